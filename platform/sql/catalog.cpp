// Reads tables and views back from SQLite's own schema, caching what it found.
#include "platform/sql/catalog.h"

#include "platform/sql/error.h"
#include "platform/sql/sqliteutil.h"
#include "platform/sql/sqltext.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace korva::sql {

// Answers lookups by asking KORVA$VIEWS first and sqlite_schema second, and keeps the outcome,
// found or not, in m_tables until invalidate() clears it. Column types are derived from the
// declared text through typeOfDeclaration. Session-scoped tables are listed in
// KORVA$SESSION_TABLES; find, declareSessionScoped and openSessionTables all reach
// openSessionTable, which makes the TEMP copy that storedTableName then points to. find reads
// KORVA$VIEWS without checking that it exists, so initialize must have run on the database before.
// Declaring or forgetting a session-scoped table leaves m_tables as it was, so an entry cached
// earlier keeps its old sessionScoped flag until invalidate().
Type typeOfDeclaration(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return Type::Date;
    // Matched anywhere in the text, so that NVARCHAR2(60) and NCLOB count as text too.
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.startsWith(QLatin1String("LONG")))
        return Type::Text;
    if (t.contains(QLatin1String("BLOB")) || t.startsWith(QLatin1String("RAW")))
        return Type::Blob;
    // Whatever matched nothing above is a number: NUMBER(10,3), INTEGER, and also an empty
    // declaration.
    return Type::Number;
}

QString storedTableName(const TableInfo &table)
{
    // The dot between schema and table belongs to a single SQLite identifier. The temp. prefix is
    // added after quoting, so that SQLite reads it as the database to look in.
    const QString name = quotedName(table.qualifiedName());
    return table.sessionScoped ? QStringLiteral("temp.") + name : name;
}

// Can be run again on the same database: existing tables stay, and an owner already listed keeps
// the row as it is, since OR IGNORE drops the second insert.
void Catalog::initialize(sqlite3 *db, const QString &owner)
{
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$USERS\"(name TEXT PRIMARY KEY, salt BLOB, hash BLOB,"
                   " externally INTEGER NOT NULL DEFAULT 0, dba INTEGER NOT NULL DEFAULT 0)");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$ROLES\"(name TEXT PRIMARY KEY, salt BLOB, hash BLOB)");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$ROLE_GRANTS\"(role TEXT NOT NULL, grantee TEXT NOT NULL,"
                   " PRIMARY KEY(role, grantee))");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$PRIVILEGES\"(object TEXT NOT NULL, privilege TEXT NOT NULL,"
                   " grantee TEXT NOT NULL, PRIMARY KEY(object, privilege, grantee))");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$VIEWS\"(name TEXT PRIMARY KEY, text TEXT NOT NULL,"
                   " columns TEXT)");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"KORVA$SESSION_TABLES\"(name TEXT PRIMARY KEY)");
    execSqlite(db, "CREATE TABLE IF NOT EXISTS \"SYS.DUAL\"(\"DUMMY\" VARCHAR2(1))");
    // Inserts only into an empty table, so a repeated run does not give DUAL a second row.
    execSqlite(db, "INSERT INTO \"SYS.DUAL\" SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM \"SYS.DUAL\")");
    SqliteStatement insertOwner(db, "INSERT OR IGNORE INTO \"KORVA$USERS\"(name, externally, dba) VALUES (?, 1, 1)");
    insertOwner.bindText(1, owner);
    insertOwner.stepDone();
}

std::optional<TableInfo> Catalog::find(const QString &schema, const QString &name) const
{
    // The key is compared exactly, in the cache and in SQLite, so both parts must come in the case
    // they were stored in.
    const QString key = schema + u'.' + name;
    // A cached "not found" also ends the search here. A table created after such a miss stays
    // invisible until invalidate().
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd())
        return *it;

    std::optional<TableInfo> result;
    {
        SqliteStatement view(m_db, "SELECT text, columns FROM \"KORVA$VIEWS\" WHERE name = ?");
        view.bindText(1, key);
        if (view.step()) {
            TableInfo info{schema, name, true, false, view.columnText(0), {}, {}};
            const QString columns = view.columnText(1);
            // The view's column names are stored as one text joined by U+001F. With nothing
            // stored, viewColumnNames stays empty.
            if (!columns.isEmpty())
                info.viewColumnNames = columns.split(u'\x1f');
            result = info;
        }
    }
    if (!result) {
        SqliteStatement exists(m_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
        exists.bindText(1, key);
        if (exists.step()) {
            TableInfo info{schema, name, false, isSessionScoped(key), {}, {}, {}};
            // The copy has to exist before a statement using the temp. name from storedTableName
            // is prepared, so looking the table up creates it.
            if (info.sessionScoped)
                openSessionTable(key);
            SqliteStatement columns(m_db, "SELECT name, type, pk, (SELECT COUNT(*) FROM pragma_table_info(?1) WHERE pk > 0)"
                                          " FROM pragma_table_info(?1) ORDER BY cid");
            columns.bindText(1, key);
            while (columns.step()) {
                const QString declared = columns.columnText(1);
                // SQLite makes a column an alias of the rowid only if it is the whole primary key
                // and declared exactly INTEGER. pk is the position within the key, so the first
                // column of a two-column key has pk 1 but a count of 2, and is no rowid key.
                const bool rowidKey = columns.columnInt(2) == 1 && columns.columnInt(3) == 1 && declared == QLatin1String("INTEGER");
                info.columns.push_back(ColumnInfo{columns.columnText(0), typeOfDeclaration(declared), declared, rowidKey});
            }
            result = info;
        }
    }
    m_tables.insert(key, result);
    return result;
}

// Databases made before session-scoped tables existed have none.
bool Catalog::knowsSessionTables() const
{
    return SqliteStatement(m_db, "SELECT 1 FROM sqlite_schema WHERE name = 'KORVA$SESSION_TABLES'").step();
}

// Asks knowsSessionTables first, because SQLite cannot prepare a select on a table that does not
// exist.
bool Catalog::isSessionScoped(const QString &qualified) const
{
    if (!knowsSessionTables())
        return false;
    SqliteStatement scoped(m_db, "SELECT 1 FROM \"KORVA$SESSION_TABLES\" WHERE name = ?");
    scoped.bindText(1, qualified);
    return scoped.step();
}

// The shared table must already be there, since its copy is made from the definition in
// sqlite_schema. The name is a primary key, so SQLite refuses to declare it twice.
void Catalog::declareSessionScoped(const QString &qualified)
{
    SqliteStatement declare(m_db, "INSERT INTO \"KORVA$SESSION_TABLES\"(name) VALUES (?)");
    declare.bindText(1, qualified);
    declare.stepDone();
    openSessionTable(qualified);
}

void Catalog::forgetSessionScoped(const QString &qualified)
{
    // An ordinary table ends here, so this can be called for whichever table was dropped.
    if (!isSessionScoped(qualified))
        return;
    SqliteStatement forget(m_db, "DELETE FROM \"KORVA$SESSION_TABLES\" WHERE name = ?");
    forget.bindText(1, qualified);
    forget.stepDone();
    // IF EXISTS, because this connection may not have opened its copy yet.
    execSqlite(m_db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quotedName(qualified)));
}

void Catalog::openSessionTables() const
{
    if (!knowsSessionTables())
        return;
    SqliteStatement tables(m_db, "SELECT name FROM \"KORVA$SESSION_TABLES\"");
    // Names are read to the end first, so that the CREATE statements of openSessionTable do not
    // run in the middle of this select.
    QStringList names;
    while (tables.step())
        names << tables.columnText(0);
    for (const QString &name : std::as_const(names))
        openSessionTable(name);
}

// The shared table's own definition and indexes, made again in TEMP.
void Catalog::openSessionTable(const QString &qualified) const
{
    SqliteStatement opened(m_db, "SELECT 1 FROM sqlite_temp_schema WHERE type = 'table' AND name = ?");
    opened.bindText(1, qualified);
    // A copy already open is kept along with its rows.
    if (opened.step())
        return;
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE "));
    // SQLite wants the database on the index name, not on the table after ON: CREATE UNIQUE INDEX
    // "X" ON ... becomes CREATE UNIQUE INDEX temp."X" ON ... The anchor limits the replacement to
    // the head of the statement.
    static const QRegularExpression createIndex(QStringLiteral("^CREATE (UNIQUE )?INDEX "));
    // The comparison gives 0 for the table and 1 for an index, so the table is created before its
    // indexes. Indexes without SQL are those SQLite builds for UNIQUE and PRIMARY KEY, and CREATE
    // TABLE makes them again by itself.
    SqliteStatement definitions(m_db, "SELECT type, sql FROM sqlite_schema WHERE tbl_name = ? AND sql IS NOT NULL"
                                      " ORDER BY type = 'index'");
    definitions.bindText(1, qualified);
    QStringList statements;
    while (definitions.step()) {
        QString sql = definitions.columnText(1);
        if (definitions.columnText(0) == QLatin1String("table"))
            sql.replace(createTable, QStringLiteral("CREATE TEMP TABLE "));
        else
            sql.replace(createIndex, QStringLiteral("CREATE \\1INDEX temp."));
        statements << sql;
    }
    for (const QString &sql : std::as_const(statements))
        execSqlite(m_db, sql);
}

} // namespace korva::sql
