#include "platform/report/band.h"

#include "platform/report/component.h"

namespace korva::report {

Band::Band(Kind kind, QObject *parent, const QString &name) : QObject(parent), m_kind(kind)
{
    setObjectName(name);
}

QList<Component *> Band::components() const
{
    QList<Component *> result;
    for (QObject *child : children()) {
        if (auto *c = qobject_cast<Component *>(child))
            result.append(c);
    }
    return result;
}

} // namespace korva::report
