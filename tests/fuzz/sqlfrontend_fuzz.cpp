// Fuzz target for the SQL front end: any text goes through the script
// splitter, lexer, parser, translator and SQLite, on a fresh small database
// per input. Only Oracle errors may come out: a crash, a sanitizer report, an
// exception of another kind or a hang is a finding.
#include "platform/sql/sqliteconnection.h"
#include "platform/sql/error.h"
#include "platform/sql/script.h"

#include <QByteArray>
#include <QSet>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <memory>

using namespace korva::sql;

namespace {

std::unique_ptr<SqliteConnection> freshDatabase()
{
    auto connection = SqliteConnection::create(QStringLiteral(":memory:"), QStringLiteral("SYSTEM"));
    connection->session().clock = [] { return 46371.4375; }; // 15/12/2026 10:30
    for (const char *statement : {
             "CREATE TABLE PEDIDO (ID NUMBER(8) PRIMARY KEY, CLIENTE VARCHAR2(20), VALOR NUMBER(10,2), EMISSAO DATE)",
             "CREATE TABLE ITEM (PEDIDO NUMBER(8), PRODUTO NUMBER(6), PESO NUMBER, LOTE VARCHAR2(10))",
             "INSERT INTO PEDIDO VALUES (1, 'Frigorífico Sul', 1250.5, SYSDATE - 3)",
             "INSERT INTO PEDIDO VALUES (2, NULL, 99.99, SYSDATE)",
             "INSERT INTO ITEM VALUES (1, 10, 12.5, 'A1')",
             "INSERT INTO ITEM VALUES (1, 11, NULL, NULL)",
             "INSERT INTO ITEM VALUES (3, 10, 7, 'B2')",
             "CREATE VIEW V_ITEM AS SELECT I.PEDIDO, I.PESO, P.CLIENTE FROM ITEM I, PEDIDO P WHERE I.PEDIDO = P.ID (+)"})
        connection->execute(QString::fromLatin1(statement));
    return connection;
}

// Joins of joins of the small tables must still end: stop a statement after
// this many SQLite steps (it then fails like any interrupted statement).
int stopLongStatements(void *steps)
{
    return ++*static_cast<int *>(steps) > 20000;
}

// KORVA_FUZZ_REPORT set: internal errors are printed once each, to find SQLite
// texts that should have been Oracle's.
void reportInternalError(const SqlError &error)
{
    static const bool report = qEnvironmentVariableIsSet("KORVA_FUZZ_REPORT");
    static QSet<QString> seen;
    if (!report || error.code() != 600 || error.text().contains(QLatin1String("unsupported construct")))
        return;
    const QString text = error.text().left(160);
    if (!seen.contains(text)) {
        seen.insert(text);
        std::fprintf(stderr, "internal error: %s\n", text.toUtf8().constData());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 8192)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static const Binds binds = {{QStringLiteral("N"), Value(std::int64_t(2))},
                                {QStringLiteral("T"), Value(QStringLiteral("A1"))},
                                {QStringLiteral("D"), Value(DateValue{46370.0})}};
    auto connection = freshDatabase();
    int steps = 0;
    sqlite3_progress_handler(connection->handle(), 100, stopLongStatements, &steps);
    const QStringList statements = splitStatements(text);
    for (qsizetype i = 0; i < statements.size() && i < 8; ++i) {
        steps = 0;
        try {
            auto result = connection->execute(statements[i], binds);
            for (int row = 0; result.cursor && row < 50 && result.cursor->next(); ++row)
                for (int column = 0; column < int(result.cursor->columns().size()); ++column)
                    displayText(result.cursor->value(column), result.cursor->columns()[size_t(column)].type,
                                connection->session());
        } catch (const SqlError &error) {
            reportInternalError(error);
        }
    }
    return 0;
}
