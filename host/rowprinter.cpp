/*
 * Prints a query's rows in one of two layouts after collecting the column names as a header. Both
 * layouts turn rows into text through readRow(), which needs the cursor to stand on a row, so
 * next() is called before each read. The tab layout writes each row as it is fetched, while the
 * table keeps the whole result in memory until its column widths are known.
 */
#include "host/rowprinter.h"

#include <algorithm>
#include <vector>

namespace korva::host {

namespace {

// One line per field: tabs and line breaks inside a value would break the layout.
QStringList readRow(sql::Cursor &cursor, const sql::SessionState &session)
{
    QStringList fields;
    for (int i = 0; i < int(cursor.columns().size()); ++i) {
        QString text = sql::displayText(cursor.value(i), cursor.columns()[size_t(i)].type, session);
        text.replace(u'\t', u' ').replace(u'\n', u' ');
        fields << text;
    }
    return fields;
}

void printTabs(sql::Cursor &cursor, const sql::SessionState &session, const QStringList &header, QTextStream &out)
{
    out << header.join(u'\t') << '\n';
    while (cursor.next())
        out << readRow(cursor, session).join(u'\t') << '\n';
}

// Every row is read before the first is printed: the widths depend on all of them.
void printTable(sql::Cursor &cursor, const sql::SessionState &session, const QStringList &header, QTextStream &out)
{
    // widths, header and the rows share the column index. A header of ID with the values 7 and
    // 1234 gives a width of 2, then 2, then 4.
    std::vector<qsizetype> widths;
    for (const QString &name : header)
        widths.push_back(name.size());
    std::vector<QStringList> rows;
    while (cursor.next()) {
        rows.push_back(readRow(cursor, session));
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], rows.back()[qsizetype(i)].size());
    }
    const auto printLine = [&](const QStringList &fields) {
        QStringList cells;
        for (size_t i = 0; i < widths.size(); ++i) {
            // Numbers line up on their last digit, as Oracle's tools show them.
            const bool number = cursor.columns()[i].type == sql::Type::Number;
            const QString &field = fields[qsizetype(i)];
            cells << (number ? field.rightJustified(widths[i]) : field.leftJustified(widths[i]));
        }
        QString line = cells.join(u' ');
        // Left-justified cells are padded to the full width, so a text column at the end, or empty
        // cells there, would leave blanks at the end of the line.
        while (line.endsWith(u' '))
            line.chop(1);
        out << line << '\n';
    };
    printLine(header);
    QStringList rules;
    for (const qsizetype width : widths)
        rules << QString(width, u'-');
    out << rules.join(u' ') << '\n';
    for (const QStringList &row : rows)
        printLine(row);
    // An empty result still prints the header and the dashes before this line.
    out << '\n' << (rows.empty() ? QStringLiteral("no rows selected") : rows.size() == 1 ? QStringLiteral("1 row selected.")
                                                                         : QStringLiteral("%1 rows selected.").arg(rows.size()))
        << '\n';
}

} // namespace

void printRows(sql::Cursor &cursor, const sql::SessionState &session, RowLayout layout, QTextStream &out)
{
    QStringList header;
    for (const auto &column : cursor.columns())
        header << column.name;
    if (layout == RowLayout::Tabs)
        printTabs(cursor, session, header, out);
    else
        printTable(cursor, session, header, out);
}

} // namespace korva::host
