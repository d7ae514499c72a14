// A container of components: they are placed from its top left, they hide
// with it, and a stretching region grows to hold its stretched children, so
// components set to shift relative to it move down with it.
#pragma once

#include "platform/report/component.h"

#include <QList>

namespace korva::report {

class Region : public Component
{
    Q_OBJECT
public:
    explicit Region(QObject *parent, const QString &name = {});

    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

private:
    bool m_stretch = true;
};

} // namespace korva::report
