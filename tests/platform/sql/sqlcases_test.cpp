// Runs the statement files in cases/: each holds statements with the rows or
// the Oracle error they must give, on a fresh in-memory database and on a
// fresh database of the test run's PostgreSQL server.
//
//   statement ok | statement error ORA-nnnnn[: text]   then the statement lines
//   query                                              then the statement, "----",
//                                                      the header (NAME or NAME:type) and rows
//   bind NAME number|text|date|null [VALUE]            for the next statement only
//   nls DD/MM/YYYY                                     the session's date format
//   differs postgresql: REASON                         the next statement is not run on the server
// A blank line ends a statement or a result; fields are separated by tabs,
// NULL shows as an empty field. SYSDATE is 15/12/2026 10:30:00.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/value.h"

#include "serverdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <iostream>

#include <gtest/gtest.h>

using namespace korva::sql;

namespace {

// One statement with all that applies to it, or one nls line, which has just its line, kind and
// nls set.
struct Block {
    // Counted from 1, for the messages.
    int line = 0;
    QString kind;     // "statement ok", "statement error ...", "query"
    QString sql;
    // The header line first, then the rows, as they stand in the file.
    QStringList expected;
    Binds binds;
    QString nls;
    QString differsOnServer; // why the server cannot give Oracle's result here
};

// Reads the file in one pass. Lines of bind and differs are gathered until the next statement
// takes them, while nls becomes a block of its own, so it takes effect at its place among the
// statements.
std::vector<Block> readCases(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    std::vector<Block> blocks;
    Binds binds;
    QString differs;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QLatin1String("bind "))) {
            const QStringList parts = line.split(u' ');
            // The value may hold spaces: "bind A text um dois" gives the parts "um" and "dois",
            // joined again here.
            const QString value = parts.mid(3).join(u' ');
            const QString &type = parts.value(2);
            // The point decides the type: "7" is bound as an integer, "7.0" as a double.
            if (type == QLatin1String("number"))
                binds.insert(parts[1], value.contains(u'.') ? Value(value.toDouble()) : Value(std::int64_t(value.toLongLong())));
            else if (type == QLatin1String("text"))
                binds.insert(parts[1], Value(value));
            else if (type == QLatin1String("date"))
                binds.insert(parts[1], Value::date(QDateTime::fromString(value, Qt::ISODate)));
            else
                binds.insert(parts[1], Value());
            continue;
        }
        if (line.startsWith(QLatin1String("differs postgresql:"))) {
            // Cuts at the first colon only, so the reason may hold colons itself.
            differs = line.section(u':', 1).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("nls "))) {
            Block settings;
            settings.line = i + 1;
            settings.kind = QStringLiteral("nls");
            settings.nls = line.mid(4).trimmed();
            blocks.push_back(std::move(settings));
            continue;
        }
        // What is not one of the lines above starts a statement; its kind is not checked here.
        Block block;
        block.line = i + 1;
        block.kind = line.trimmed();
        block.binds = binds;
        block.differsOnServer = differs;
        // Cleared once taken, or the binds and the reason would reach later statements too.
        binds.clear();
        differs.clear();
        QStringList sql;
        // Moves the outer loop's index on, so the statement's lines are not read again as blocks.
        for (++i; i < lines.size() && !lines[i].trimmed().isEmpty() && lines[i] != QLatin1String("----"); ++i)
            sql << lines[i];
        block.sql = sql.join(u'\n');
        if (i < lines.size() && lines[i] == QLatin1String("----")) {
            // Not trimmed, unlike the test for a statement's end: a row of two NULLs is a line
            // with a single tab, and trimming would end the result there.
            for (++i; i < lines.size() && !lines[i].isEmpty(); ++i)
                block.expected << lines[i];
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Writes the cursor's rows in the form of the case file, so the two can be compared as text.
QStringList actualRows(Cursor &cursor, const QStringList &expectedHeader, const SessionState &session)
{
    QStringList header;
    for (int i = 0; i < int(cursor.columns().size()); ++i) {
        const auto &column = cursor.columns()[size_t(i)];
        // The type is shown just for the columns whose expected header asks for it: NAME gives the
        // name alone, NAME:type gives both. Columns beyond the expected header get the name alone.
        const bool withType = i < expectedHeader.size() && expectedHeader[i].contains(u':');
        header << (withType ? column.name + u':' + QLatin1String(typeName(column.type)) : column.name);
    }
    QStringList rows{header.join(u'\t')};
    while (cursor.next()) {
        QStringList fields;
        // The session goes along because its date format decides how a date is shown.
        for (int i = 0; i < int(cursor.columns().size()); ++i)
            fields << displayText(cursor.value(i), cursor.columns()[size_t(i)].type, session);
        rows << fields.join(u'\t');
    }
    return rows;
}

// File stands here for the engine's in-memory database.
enum class Backend { File, Server };

class SqlCases : public testing::TestWithParam<std::tuple<std::string, Backend>>
{
};

TEST_P(SqlCases, GiveOraclesResults)
{
    const QString path = QString::fromStdString(std::get<0>(GetParam()));
    const bool onServer = std::get<1>(GetParam()) == Backend::Server;
    std::unique_ptr<Connection> connection;
    if (onServer) {
        // Named after the case file, so files run at the same time do not share a database.
        const auto database = korva::test::ServerDatabase::create(QStringLiteral("case_") + QFileInfo(path).baseName());
        if (!database)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        connection = database->logIn(QStringLiteral("SYSTEM"));
    } else {
        connection = Connection::create(QStringLiteral(":memory:"), QStringLiteral("SYSTEM"));
    }
    // A fixed clock, so that results with SYSDATE can be written down in the files.
    connection->session().clock = [] { return daysFromDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30))); };
    QStringList differences;
    for (const Block &block : readCases(path)) {
        const std::string where = (QFileInfo(path).fileName() + QStringLiteral(":%1").arg(block.line)).toStdString();
        // The statement is left out altogether, so later ones in the file cannot count on its
        // effect on the server.
        if (onServer && !block.differsOnServer.isEmpty()) {
            differences << QStringLiteral("%1: %2").arg(QString::fromStdString(where), block.differsOnServer);
            continue;
        }
        if (block.kind == QLatin1String("nls")) {
            connection->session().nlsDateFormat = block.nls;
            continue;
        }
        if (block.kind.startsWith(QLatin1String("statement error"))) {
            // What is left is matched as a beginning: "ORA-00942" accepts whatever text follows
            // it, and a bare "statement error" accepts every SqlError.
            const QString expected = block.kind.mid(int(strlen("statement error"))).trimmed();
            try {
                auto result = connection->execute(block.sql, block.binds);
                // Some errors come only when a row is fetched, so the rows are read to the end
                // before the statement counts as having worked.
                if (result.cursor)
                    while (result.cursor->next()) {
                    }
                ADD_FAILURE() << where << ": no error, expected " << expected.toStdString();
            } catch (const SqlError &error) {
                EXPECT_TRUE(error.text().startsWith(expected)) << where << ": got " << error.text().toStdString();
            }
            continue;
        }
        try {
            auto result = connection->execute(block.sql, block.binds);
            if (block.kind == QLatin1String("query")) {
                if (!result.cursor) {
                    ADD_FAILURE() << where << ": not a query";
                    continue;
                }
                // With no expected lines, value(0) gives an empty string where an index would
                // fail.
                const QStringList header = block.expected.value(0).split(u'\t');
                const QStringList rows = actualRows(*result.cursor, header, connection->session());
                // Joined into one text, so a failure shows the whole result, header included.
                EXPECT_EQ(block.expected.join(u'\n').toStdString(), rows.join(u'\n').toStdString()) << where;
            } else if (result.cursor) {
                // A "statement ok" may be a query too: its rows are read so that a late error is
                // not missed.
                while (result.cursor->next()) {
                }
            }
        } catch (const SqlError &error) {
            // The failure is noted and the file goes on, so later failures may only follow from
            // this one.
            ADD_FAILURE() << where << ": " << error.text().toStdString() << "\nSQL: " << block.sql.toStdString();
        }
    }
    // A passing test would not show what it left out, so the reasons are printed.
    if (!differences.isEmpty())
        std::cout << "Not run on the server:\n  " << differences.join(QStringLiteral("\n  ")).toStdString() << '\n';
}

// Sorted by name, so the order of the tests does not depend on the file system.
std::vector<std::string> caseFiles()
{
    std::vector<std::string> files;
    const QDir dir(QStringLiteral(KORVA_SQL_CASES_DIR));
    for (const QString &name : dir.entryList({QStringLiteral("*.test")}, QDir::Files, QDir::Name))
        files.push_back(dir.filePath(name).toStdString());
    return files;
}

// Combine pairs each file with both backends, giving two tests a file.
INSTANTIATE_TEST_SUITE_P(Files, SqlCases, testing::Combine(testing::ValuesIn(caseFiles()), testing::Values(Backend::File, Backend::Server)),
                         [](const auto &info) {
                             // GoogleTest takes only letters, digits and underscores in a test's
                             // name: date-math.test would give date_math and date_math_postgresql.
                             // Names must differ, so two files may not differ only in "-" and "_".
                             const QString file = QFileInfo(QString::fromStdString(std::get<0>(info.param))).baseName().replace(u'-', u'_');
                             return (file + (std::get<1>(info.param) == Backend::Server ? QStringLiteral("_postgresql") : QString())).toStdString();
                         });

} // namespace
