// Images: made with their name; the page painter draws the bitmap.
#include "platform/report/image.h"

namespace korva::report {

Image::Image(QObject *parent, const QString &name) : Component(parent, name)
{
}

} // namespace korva::report
