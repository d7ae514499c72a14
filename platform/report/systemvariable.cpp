// System variables: the print date, date and time, page number and "page
// of pages" texts for a print time and page.
#include "platform/report/systemvariable.h"

#include "platform/clock/localclock.h"

namespace korva::report {

SystemVariable::SystemVariable(QObject *parent, const QString &name, Kind kind)
    : TextComponent(parent, name), m_kind(kind)
{
}

// The date kinds use only printTime and the page kinds only the two numbers, so one call serves
// both.
QString SystemVariable::textFor(const QDateTime &printTime, int page, int pageCount) const
{
    switch (m_kind) {
    case Kind::PrintDate:
        return printTime.toString(m_displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : m_displayFormat);
    case Kind::PrintDateTime:
        return printTime.toString(m_displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : m_displayFormat);
    case Kind::PageNumber:
    case Kind::PageOfPages:
        return pageText(m_kind, m_displayFormat, page, pageCount);
    }
    return {};
}

QString SystemVariable::pageText(Kind kind, const QString &displayFormat, int page, int pageCount)
{
    // With the format "Fl. %1", page 3 gives "Fl. 3".
    if (kind == Kind::PageNumber)
        return displayFormat.isEmpty() ? QString::number(page) : displayFormat.arg(page);
    const QString count = pageCount < 0 ? QStringLiteral("?") : QString::number(pageCount);
    // Each arg call fills the lowest-numbered marker left, so the page must go in before the
    // count. Page 3 with a count of -1 gives "Página 3 de ?"; a custom format needs both markers
    // to show both values.
    return (displayFormat.isEmpty() ? QStringLiteral("Página %1 de %2") : displayFormat).arg(page).arg(count);
}

QString SystemVariable::currentText() const
{
    // With no layout running, the page kinds read as page 1 of 1.
    return textFor(clock::localNow(), 1, 1);
}

} // namespace korva::report
