// Regions: made with their name; the components they hold are their
// children, which the layout engine reads.
#include "platform/report/region.h"

namespace korva::report {

Region::Region(QObject *parent, const QString &name) : Component(parent, name)
{
}

} // namespace korva::report
