// Groups: a break field with its header and footer bands, named after
// the group.
#include "platform/report/group.h"

#include "platform/report/band.h"

namespace korva::report {

Group::Group(QObject *parent, const QString &name, const QString &breakField)
    : QObject(parent), m_breakField(breakField),
      m_header(new Band(Band::Kind::GroupHeader, this, name.isEmpty() ? QString() : name + QStringLiteral("Header"))),
      m_footer(new Band(Band::Kind::GroupFooter, this, name.isEmpty() ? QString() : name + QStringLiteral("Footer")))
{
    setObjectName(name);
}

} // namespace korva::report
