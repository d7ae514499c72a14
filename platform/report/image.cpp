#include "platform/report/image.h"

namespace korva::report {

Image::Image(QObject *parent, const QString &name) : Component(parent, name)
{
}

bool Image::loadFromData(const QByteArray &data)
{
    m_image = QImage::fromData(data);
    return !m_image.isNull();
}

} // namespace korva::report
