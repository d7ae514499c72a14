// A straight line along the top (horizontal) or the left (vertical) edge of
// its box; the weight is in points.
#pragma once

#include "platform/report/component.h"

namespace korva::report {

class Line : public Component
{
    Q_OBJECT
public:
    enum class Orientation { Horizontal, Vertical };

    explicit Line(QObject *parent, const QString &name = {});

    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }

private:
    double m_weight = 0.75;
    Orientation m_orientation = Orientation::Horizontal;
};

} // namespace korva::report
