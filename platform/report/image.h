// A bitmap (the company logo) drawn into its box, stretched to fill it or at
// its own proportions.
#pragma once

#include "platform/report/component.h"

#include <QImage>

namespace korva::report {

class Image : public Component
{
    Q_OBJECT
public:
    explicit Image(QObject *parent, const QString &name = {});

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    void clear() { m_image = QImage(); }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    // The engine keeps no state of its own; code may mark a loaded image here.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    QImage m_image;
    bool m_stretch = true;
    int m_tag = 0;
};

} // namespace korva::report
