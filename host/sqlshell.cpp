#include "host/sqlshell.h"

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

} // namespace korva::host
