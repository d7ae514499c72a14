// Labels: a caption set at design time or by a band's handler.
#include "platform/report/label.h"

namespace korva::report {

Label::Label(QObject *parent, const QString &name, const QString &caption)
    : TextComponent(parent, name), m_caption(caption)
{
}

} // namespace korva::report
