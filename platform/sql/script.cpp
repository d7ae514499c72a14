// Scripts as korva-sql and the database files hold them: split into
// statements (a BEGIN ... END; block kept whole) and run in order.
#include "platform/sql/script.h"

#include "platform/sql/connection.h"

#include <QRegularExpression>

namespace korva::sql {

QStringList splitStatements(const QString &text)
{
    static const QRegularExpression blockStart(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("\\bEND\\s*;\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString current;
    for (const QString &line : text.split(u'\n')) {
        // Blank and "--" lines are dropped only while no statement has begun; within one they are
        // kept as part of its text.
        if (current.trimmed().isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1String("--"))))
            continue;
        current += line + u'\n';
        const QString trimmed = current.trimmed();
        const bool block = blockStart.match(trimmed).hasMatch();
        // A line ending in ';' closes a plain statement, but a block stays open until its text
        // ends in END;.
        if ((block && blockEnd.match(trimmed).hasMatch()) || (!block && trimmed.endsWith(u';'))) {
            // A plain statement loses its ';' and a block keeps it: "SELECT 1;" gives "SELECT 1".
            statements << (block ? trimmed : trimmed.chopped(1));
            current.clear();
        }
    }
    // A last statement without a ';' still counts.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void runScript(Connection &connection, const QString &text)
{
    for (const QString &statement : splitStatements(text)) {
        auto result = connection.execute(statement);
        // The rows are read and discarded, so a query runs to its end before the next statement
        // starts.
        if (result.cursor)
            while (result.cursor->next()) {
            }
    }
}

} // namespace korva::sql
