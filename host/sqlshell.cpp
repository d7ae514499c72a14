#include "host/sqlshell.h"

#include <QRegularExpression>

namespace korva::host {

void runAndPrint(sql::Connection &connection, const QString &statement, const sql::Binds &binds, QTextStream &out)
{
    auto result = connection.execute(statement, binds);
    if (!result.cursor)
        return;
    QStringList header;
    for (const auto &column : result.cursor->columns())
        header << column.name;
    out << header.join(u'\t') << '\n';
    while (result.cursor->next()) {
        QStringList fields;
        for (int i = 0; i < int(result.cursor->columns().size()); ++i) {
            QString text = sql::displayText(result.cursor->value(i), result.cursor->columns()[size_t(i)].type, connection.session());
            text.replace(u'\t', u' ').replace(u'\n', u' ');
            fields << text;
        }
        out << fields.join(u'\t') << '\n';
    }
}

QStringList splitStatements(const QString &text)
{
    static const QRegularExpression blockStart(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("\\bEND\\s*;\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString current;
    for (const QString &line : text.split(u'\n')) {
        if (current.trimmed().isEmpty() && line.trimmed().isEmpty())
            continue;
        current += line + u'\n';
        const QString trimmed = current.trimmed();
        const bool block = blockStart.match(trimmed).hasMatch();
        if ((block && blockEnd.match(trimmed).hasMatch()) || (!block && trimmed.endsWith(u';'))) {
            statements << (block ? trimmed : trimmed.chopped(1));
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace korva::host
