// Bands: made with their kind and name; the components they hold are their
// children, which the layout engine reads.
#include "platform/report/band.h"

namespace korva::report {

Band::Band(Kind kind, QObject *parent, const QString &name) : QObject(parent), m_kind(kind)
{
    setObjectName(name);
}

} // namespace korva::report
