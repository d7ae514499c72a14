// Values the report knows while it prints: the print date, date and time,
// the page number, and the page number with the page count ("Página 3 de
// 12"), which is filled in once the last page is known ("Página 3 de ?"
// until then). The display format is a date format for the dates and a text
// with %1 (page) and %2 (count) for the pages.
#pragma once

#include "platform/report/textcomponent.h"

#include <QDateTime>

namespace korva::report {

class SystemVariable : public TextComponent
{
    Q_OBJECT
public:
    enum class Kind { PrintDate, PrintDateTime, PageNumber, PageOfPages };

    explicit SystemVariable(QObject *parent, const QString &name = {}, Kind kind = Kind::PrintDate);

    Kind kind() const { return m_kind; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    bool needsPageCount() const { return m_kind == Kind::PageOfPages; }
    bool isPageNumber() const { return m_kind == Kind::PageNumber || m_kind == Kind::PageOfPages; }
    // A negative pageCount is not known yet.
    QString textFor(const QDateTime &printTime, int page, int pageCount) const;
    static QString pageText(Kind kind, const QString &displayFormat, int page, int pageCount);

    // Outside a layout there is no page: the date kinds show the current date.
    QString currentText() const override;

private:
    Kind m_kind;
    QString m_displayFormat;
};

} // namespace korva::report
