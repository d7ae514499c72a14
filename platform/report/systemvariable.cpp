#include "platform/report/systemvariable.h"

#include "platform/ui/localclock.h"

namespace korva::report {

SystemVariable::SystemVariable(QObject *parent, const QString &name, Kind kind)
    : TextComponent(parent, name), m_kind(kind)
{
}

QString SystemVariable::textFor(const QDateTime &printTime, int page, int pageCount) const
{
    switch (m_kind) {
    case Kind::PrintDate:
        return printTime.toString(m_displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : m_displayFormat);
    case Kind::PrintDateTime:
        return printTime.toString(m_displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : m_displayFormat);
    case Kind::PageNumber:
        return m_displayFormat.isEmpty() ? QString::number(page) : m_displayFormat.arg(page);
    case Kind::PageOfPages:
        return (m_displayFormat.isEmpty() ? QStringLiteral("Página %1 de %2") : m_displayFormat).arg(page).arg(pageCount);
    }
    return {};
}

QString SystemVariable::currentText() const
{
    return textFor(ui::localNow(), 1, 1);
}

} // namespace korva::report
