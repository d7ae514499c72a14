#include "platform/report/region.h"

namespace korva::report {

Region::Region(QObject *parent, const QString &name) : Component(parent, name)
{
}

QList<Component *> Region::components() const
{
    QList<Component *> result;
    for (QObject *child : children()) {
        if (auto *c = qobject_cast<Component *>(child))
            result.append(c);
    }
    return result;
}

} // namespace korva::report
