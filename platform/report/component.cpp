// Components: the report's default font (Arial, 10 points) and the
// shorthand that sets a report font from its parts.
#include "platform/report/component.h"

#include "platform/report/report.h"

namespace korva::report {

Component::Component(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

void Component::setFont(const QString &family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    setFont(font);
}

Report *Component::report() const
{
    for (QObject *p = parent(); p; p = p->parent()) {
        if (auto *r = qobject_cast<Report *>(p))
            return r;
    }
    return nullptr;
}

} // namespace korva::report
