#include "platform/sql/pgconnection.h"

#include "platform/sql/columntype.h"
#include "platform/sql/enginescript.h"
#include "platform/sql/error.h"
#include "platform/sql/parser.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgcopyrowloader.h"
#include "platform/sql/pgcursor.h"
#include "platform/sql/routines.h"
#include "platform/sql/servercolumntype.h"
#include "platform/sql/servername.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tabledefinition.h"

#include "platform/invariant/invariant.h"

#include <QStringList>

namespace korva::sql {

using namespace ast;

namespace {

[[noreturn]] void notOnServer(const QString &what)
{
    throw SqlError(3001, QStringLiteral("unimplemented feature: %1 on a database server").arg(what));
}

} // namespace

void prepareServerDatabase(PgSession &server)
{
    server.runScript(engineScript(QStringLiteral("pgengine.sql")));
    prepareServerSecurity(server);
}

// Oracle's user names are upper case whichever case they are typed in, and so
// are the server's login roles; a quoted name is taken as it is written, as
// Oracle does, which reaches the roles a server already has ("postgres").
// No name: the URI's own user, or libpq's default.
QString PgConnection::serverLogin(const QString &user)
{
    if (user.size() >= 2 && user.startsWith(u'"') && user.endsWith(u'"'))
        return user.mid(1, user.size() - 2);
    return user.toUpper();
}

std::unique_ptr<PgConnection> PgConnection::open(const QString &uri, const QString &user, const QString &password,
                                                 Options options)
{
    std::unique_ptr<PgConnection> connection(
        new PgConnection(PgSession::connect(uri, serverLogin(user), password), std::move(options.routines)));
    auto sessionUser = connection->m_server->execute(QStringLiteral("SELECT session_user::text"));
    sessionUser->next();
    connection->m_session.user = QString::fromUtf8(sessionUser->text(0));
    sessionUser.reset();
    connection->m_security.enableRoleWithoutPassword();
    return connection;
}

PgConnection::PgConnection(std::unique_ptr<PgSession> server, std::shared_ptr<RoutineRegistry> routines)
    : Connection(std::move(routines)), m_server(std::move(server)), m_catalog(*m_server), m_security(*m_server, m_session)
{
}

PgConnection::~PgConnection() = default;

void PgConnection::cancel() noexcept
{
    m_server->cancel();
}

// The server checks every privilege itself, and runs views with their owner's;
// a session-scoped table's rows are the session's own copy, which the session
// may use only as the shared table's grants allow.
TranslationContext PgConnection::context(const Binds &binds)
{
    TranslationContext context = sessionContext(m_catalog, binds);
    context.checkTableAccess = [this](const TableInfo &table, const QString &privilege) {
        if (!table.sessionScoped || definerRights())
            return;
        auto allowed = m_server->execute(QStringLiteral("SELECT has_table_privilege($1, $2)::text"),
                                         {Value(serverObject(table.schema, table.name)), Value(privilege)});
        if (!allowed->next() || allowed->text(0) != "true")
            throw SqlError(1031, QStringLiteral("insufficient privileges"));
    };
    context.dialect = Dialect::PostgreSql;
    context.session = &m_session;
    return context;
}

// A session's own copy of a shared table holds a few rows: statements find it.
std::unique_ptr<RowLoader> PgConnection::openRowLoader(const TableInfo &table, std::vector<ColumnInfo> columns)
{
    if (table.sessionScoped)
        return Connection::openRowLoader(table, std::move(columns));
    return std::make_unique<PgCopyRowLoader>(*m_server, table, std::move(columns));
}

// A transaction inside another is a savepoint of the outer one, which alone commits.
void PgConnection::beginTransaction()
{
    beginStatement();
}

void PgConnection::commitTransaction()
{
    commitStatement();
}

void PgConnection::rollbackTransaction() noexcept
{
    rollbackStatement();
    try {
        m_security.restoreRole();
    } catch (const SqlError &) {
        // A broken connection has rolled back already.
    }
}

std::vector<Value> PgConnection::parameters(const Translation &translation, const Binds &binds)
{
    std::vector<Value> values;
    values.reserve(translation.binds.size());
    BindLookup lookup(binds);
    for (const QString &name : translation.binds) {
        if (name == sysdateBind) {
            KORVA_ASSERT(m_session.clock);
            values.push_back(Value(DateValue{m_session.clock()}));
            continue;
        }
        const Value *value = lookup.find(name);
        if (!value)
            throw SqlError(1008, QStringLiteral("not all variables bound"));
        values.push_back(*value);
    }
    return values;
}

std::unique_ptr<Cursor> PgConnection::openCursor(const Translation &translation, const Binds &binds)
{
    return std::make_unique<PgCursor>(m_server->execute(translation.sql, parameters(translation, binds)), translation.columns);
}

// One statement on its own is atomic on the server as it stands.
int PgConnection::runDml(const Translation &translation, const Binds &binds)
{
    return int(m_server->execute(translation.sql, parameters(translation, binds))->rowsAffected());
}

// A transaction of its own, or a savepoint inside the one already open.
void PgConnection::beginStatement()
{
    m_server->run(m_openScopes > 0 ? QStringLiteral("SAVEPOINT korva_statement") : QStringLiteral("BEGIN"));
    m_scopes.push_back(m_openScopes > 0);
    ++m_openScopes;
}

void PgConnection::commitStatement()
{
    const bool nested = m_scopes.back();
    m_scopes.pop_back();
    --m_openScopes;
    m_server->run(nested ? QStringLiteral("RELEASE korva_statement") : QStringLiteral("COMMIT"));
}

void PgConnection::rollbackStatement() noexcept
{
    const bool nested = m_scopes.back();
    m_scopes.pop_back();
    --m_openScopes;
    try {
        if (nested) {
            m_server->run(QStringLiteral("ROLLBACK TO korva_statement"));
            m_server->run(QStringLiteral("RELEASE korva_statement"));
        } else {
            m_server->run(QStringLiteral("ROLLBACK"));
        }
        restoreSessionState();
    } catch (const SqlError &) {
        // The original error is the one to report.
    }
}

// The variables of the engine's routines that hold one value, as settings of
// the server's session, which the server's routines read.
void PgConnection::sessionStateChanged()
{
    publishSettings(false);
}

void PgConnection::restoreSessionState()
{
    publishSettings(true);
}

void PgConnection::publishSettings(bool again)
{
    QHash<QString, QString> wanted;
    for (auto it = m_session.variables.constBegin(); it != m_session.variables.constEnd(); ++it) {
        const int type = it.value().typeId();
        if (type != QMetaType::QVariantList && type != QMetaType::QVariantMap)
            wanted.insert(serverSessionSetting(it.key()), it.value().toString());
    }
    for (auto it = m_settings.constBegin(); it != m_settings.constEnd(); ++it)
        if (!wanted.contains(it.key()))
            wanted.insert(it.key(), QString()); // gone from the session: empty on the server, and kept so after a rollback
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (again || m_settings.value(it.key(), QStringLiteral("\x1f")) != *it)
            m_server->execute(QStringLiteral("SELECT set_config($1, coalesce($2, ''), false)"), {Value(it.key()), Value(*it)});
    m_settings = wanted;
}

// The server checks the rights to another schema itself.
void PgConnection::checkSchemaRights(const QString &) {}

// What the session may see changes with its roles and grants.
void PgConnection::runSecurity(const Statement &statement)
{
    m_security.run(statement, context({}));
    m_catalog.invalidate();
}

// A routine runs here, in the engine; every statement it runs is checked by the
// server with the session's own rights.
bool PgConnection::mayExecute(const Routine &)
{
    return true;
}

void PgConnection::createTable(const Statement &statement, const QString &schema)
{
    const QStringList primaryKey = checkedPrimaryKey(statement);
    QStringList parts;
    for (const auto &column : statement.columnDefinitions) {
        QString sql = serverIdentifier(column.name.text) + u' ' + serverColumnType(column.type)
            + columnConstraints(column, primaryKey);
        // The server's numeric goes far past Oracle's NUMBER; the check's name tells which error it is,
        // and holds the column's place rather than its name, which may take all the length the server keeps.
        if (isOracleNumber(column.type) && !numberLimits(column.type))
            sql += QStringLiteral(" CONSTRAINT %1 CHECK (abs(%2) < 1e126)")
                       .arg(quotedName(QStringLiteral("num$%1").arg(parts.size() + 1)), serverIdentifier(column.name.text));
        parts << sql;
    }
    auto columnList = [](const auto &names, auto text) {
        QStringList quoted;
        for (const auto &name : names)
            quoted << serverIdentifier(text(name));
        return quoted.join(u", ");
    };
    if (!primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(columnList(primaryKey, [](const QString &n) { return n; }));
    for (const auto &key : statement.uniqueKeys)
        parts << QStringLiteral("UNIQUE (%1)").arg(columnList(key, [](const Name &n) { return n.text; }));
    const QString table = serverObject(schema, statement.object.back().text);
    m_server->run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, parts.join(u", ")));
    if (statement.sessionScoped) {
        m_server->run(QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(table, textLiteral(PgCatalog::sessionScopedMark)));
        // The shared table holds no rows, whoever writes to it outside the engine:
        // row security without a policy lets none in, its owner's included.
        m_server->run(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
        m_server->run(QStringLiteral("ALTER TABLE %1 FORCE ROW LEVEL SECURITY").arg(table));
    }
    giveToSchemaOwner("TABLE", table, schema);
}

void PgConnection::createIndex(const Statement &statement, const QString &schema)
{
    const QualifiedName &table = statement.onObject;
    const QString tableSchema = table.size() == 2 ? table[0].text : m_session.user;
    const auto info = m_catalog.find(tableSchema, table.back().text);
    checkIndexColumns(statement, info);
    if (tableSchema != schema)
        notOnServer(QStringLiteral("an index in another schema than its table's"));
    QStringList columns;
    for (const auto &column : statement.columns)
        columns << serverIdentifier(column.text);
    const QString unique = statement.unique ? QStringLiteral("UNIQUE ") : QString();
    m_server->run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(unique, serverIdentifier(statement.object.back().text), serverObject(tableSchema, table.back().text),
                           columns.join(u", ")));
    // This connection's copy was made before the index; later copies take it with them.
    if (info->sessionScoped)
        m_server->run(QStringLiteral("CREATE %1INDEX ON %2 (%3)")
                          .arg(unique, serverSessionTable(tableSchema, table.back().text), columns.join(u", ")));
}

void PgConnection::createView(const Statement &statement, const QString &schema)
{
    const QString view = statement.object.back().text;
    TranslationContext viewContext = context({});
    viewContext.currentSchema = schema;
    viewContext.definingView = schema + u'.' + view;
    const Translation translation = translateQuery(*statement.select, statement.text, viewContext);
    if (!translation.binds.empty())
        throw SqlError(1027, QStringLiteral("bind variables not allowed for data definition operations"));
    QStringList columns;
    for (size_t i = 0; i < translation.columns.size(); ++i)
        columns << serverIdentifier(i < statement.columns.size() ? statement.columns[i].text : translation.columns[i].name);
    const QString object = serverObject(schema, view);
    m_server->run(QStringLiteral("CREATE %1VIEW %2 (%3) AS %4")
                      .arg(statement.orReplace ? QStringLiteral("OR REPLACE ") : QString(), object, columns.join(u", "), translation.sql));
    giveToSchemaOwner("VIEW", object, schema);
    // The server finds a view that reads itself only when a query expands it.
    try {
        m_server->run(QStringLiteral("EXPLAIN SELECT 1 FROM %1").arg(object));
    } catch (const SqlError &) {
        throw SqlError(1731, QStringLiteral("circular view definition encountered"));
    }
}

// What a DBA makes in another schema belongs to that schema's owner, as in
// Oracle: a view then runs with the owner's rights, not its maker's.
void PgConnection::giveToSchemaOwner(const char *kind, const QString &object, const QString &schema)
{
    auto owner = m_server->execute(QStringLiteral("SELECT r.rolname::text FROM pg_catalog.pg_namespace n"
                                                  " JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner"
                                                  " WHERE n.nspname = $1 AND r.rolname <> current_user"),
                                   {Value(serverName(schema))});
    if (!owner->next())
        return;
    const QString role = QString::fromUtf8(owner->text(0));
    owner.reset();
    m_server->run(QStringLiteral("ALTER %1 %2 OWNER TO %3").arg(QLatin1String(kind), object, quotedName(role)));
}

void PgConnection::drop(const Statement &statement, const QString &schema)
{
    const QString name = statement.object.back().text;
    if (statement.dropKind == QLatin1String("INDEX")) {
        auto rows = m_server->execute(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
                                                     " ON n.oid = c.relnamespace WHERE c.relkind = 'i' AND n.nspname = $1"
                                                     " AND c.relname = $2"),
                                      {Value(serverName(schema)), Value(serverName(name))});
        if (!rows->next())
            throw SqlError(1418, QStringLiteral("specified index does not exist"));
        rows.reset();
        m_server->run(QStringLiteral("DROP INDEX %1").arg(serverObject(schema, name)));
        return;
    }
    const auto info = m_catalog.find(schema, name);
    const bool view = statement.dropKind == QLatin1String("VIEW");
    if (!info || info->isView != view)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    m_server->run(QStringLiteral("DROP %1 %2").arg(view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), serverObject(schema, name)));
    if (info->sessionScoped)
        m_server->run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(serverSessionTable(schema, name)));
}

void PgConnection::schemaChanged()
{
    m_catalog.invalidate();
    forgetTranslations();
}

} // namespace korva::sql
