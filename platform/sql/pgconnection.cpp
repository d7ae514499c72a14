#include "platform/sql/pgconnection.h"

#include "platform/sql/columntype.h"
#include "platform/sql/error.h"
#include "platform/sql/parser.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgcursor.h"
#include "platform/sql/routines.h"
#include "platform/sql/servercolumntype.h"
#include "platform/sql/servername.h"
#include "platform/sql/sqltext.h"

#include "platform/invariant/invariant.h"

#include <QSet>
#include <QStringList>

namespace korva::sql {

using namespace ast;

namespace {

// "schema"."name" on the server, of Oracle's names.
QString serverObject(const QString &schema, const QString &name)
{
    return serverIdentifier(schema) + u'.' + serverIdentifier(name);
}

QString defaultLiteral(const Expr &e)
{
    switch (e.kind) {
    case ExprKind::Null: return QStringLiteral("NULL");
    case ExprKind::Number: return e.text;
    case ExprKind::String: return e.text.isEmpty() ? QStringLiteral("NULL") : textLiteral(e.text);
    case ExprKind::Unary:
        if (e.args[0]->kind == ExprKind::Number)
            return u'(' + e.text + e.args[0]->text + u')';
        break;
    default: break;
    }
    throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: DEFAULT expression]"));
}

[[noreturn]] void notOnServer(const QString &what)
{
    throw SqlError(3001, QStringLiteral("unimplemented feature: %1 on a database server").arg(what));
}

} // namespace

void prepareServerDatabase(PgSession &server)
{
    server.run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS sys"));
    server.run(QStringLiteral("CREATE TABLE IF NOT EXISTS sys.dual (dummy varchar(1))"));
    server.run(QStringLiteral("INSERT INTO sys.dual SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM sys.dual)"));
    server.run(QStringLiteral("GRANT USAGE ON SCHEMA sys TO PUBLIC"));
    server.run(QStringLiteral("GRANT SELECT ON sys.dual TO PUBLIC"));
}

// Undoes everything a statement did when it fails: a transaction of its own,
// or a savepoint inside the one already open.
class PgConnection::StatementScope
{
public:
    explicit StatementScope(PgConnection &connection) : m_connection(connection), m_nested(connection.m_openScopes > 0)
    {
        m_connection.m_server->run(m_nested ? QStringLiteral("SAVEPOINT korva_statement") : QStringLiteral("BEGIN"));
        ++m_connection.m_openScopes;
    }
    ~StatementScope()
    {
        --m_connection.m_openScopes;
        if (m_done)
            return;
        try {
            if (m_nested) {
                m_connection.m_server->run(QStringLiteral("ROLLBACK TO korva_statement"));
                m_connection.m_server->run(QStringLiteral("RELEASE korva_statement"));
            } else {
                m_connection.m_server->run(QStringLiteral("ROLLBACK"));
            }
        } catch (const SqlError &) {
            // The original error is the one to report.
        }
    }
    void commit()
    {
        KORVA_ASSERT(!m_done);
        m_connection.m_server->run(m_nested ? QStringLiteral("RELEASE korva_statement") : QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    PgConnection &m_connection;
    const bool m_nested;
    bool m_done = false;
};

std::unique_ptr<PgConnection> PgConnection::open(const QString &uri, const QString &user, const QString &password,
                                                 Options options)
{
    if (user.isEmpty())
        throw SqlError(1017, QStringLiteral("invalid username/password; logon denied"));
    // Oracle's user names are upper case whichever case they are typed in, and so are the server's login roles.
    const QString login = user.toUpper();
    std::unique_ptr<PgConnection> connection(
        new PgConnection(PgSession::connect(uri, login, password), std::move(options.routines)));
    connection->m_session.user = login;
    return connection;
}

PgConnection::PgConnection(std::unique_ptr<PgSession> server, std::shared_ptr<RoutineRegistry> routines)
    : Connection(std::move(routines)), m_server(std::move(server)), m_catalog(*m_server)
{
}

PgConnection::~PgConnection() = default;

TranslationContext PgConnection::context(const Binds &binds)
{
    TranslationContext context{
        m_catalog,
        *m_routines,
        m_session.user,
        [lookup = std::make_shared<BindLookup>(binds)](const QString &name) {
            const Value *value = lookup->find(name);
            return value ? value->type() : Type::Unknown;
        },
        // The server checks every privilege itself, and runs views with their owner's.
        [](const TableInfo &, const QString &) {},
        [](const Routine &) {},
        QString()};
    context.dialect = Dialect::PostgreSql;
    context.session = &m_session;
    return context;
}

void PgConnection::beginTransaction()
{
    m_server->run(QStringLiteral("BEGIN"));
    ++m_openScopes;
}

void PgConnection::commitTransaction()
{
    m_server->run(QStringLiteral("COMMIT"));
    --m_openScopes;
}

void PgConnection::rollbackTransaction() noexcept
{
    --m_openScopes;
    try {
        m_server->run(QStringLiteral("ROLLBACK"));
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

Connection::Result PgConnection::execute(const QString &text, const Binds &binds)
{
    Result result;
    if (!definerRights())
        m_session.statementCache.clear();
    if (isTranslated(text, binds)) {
        const Translation translation = translate(text, binds);
        if (!translation.columns.empty()) {
            result.cursor = openCursor(translation, binds);
            return result;
        }
    }
    const auto statement = parseStatement(text);
    runStatement(*statement, text, binds, result);
    return result;
}

void PgConnection::runStatement(const Statement &statement, const QString &text, const Binds &binds, Result &result)
{
    switch (statement.kind) {
    case StatementKind::Select:
        result.cursor = openCursor(translate(text, binds), binds);
        return;
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete: {
        // One statement on its own is atomic on the server as it stands.
        const Translation translation = text.isNull() ? translateDml(statement, context(binds)) : translate(text, binds);
        auto rows = m_server->execute(translation.sql, parameters(translation, binds));
        result.rowsAffected += int(rows->rowsAffected());
        return;
    }
    case StatementKind::Block: {
        StatementScope scope(*this);
        for (const auto &member : statement.body)
            runStatement(*member, QString(), binds, result);
        scope.commit();
        return;
    }
    case StatementKind::Call: {
        StatementScope scope(*this);
        runCall(statement, binds);
        scope.commit();
        return;
    }
    case StatementKind::CreateTable:
    case StatementKind::CreateIndex:
    case StatementKind::CreateView:
    case StatementKind::Drop: {
        StatementScope scope(*this);
        runDdl(statement);
        scope.commit();
        schemaChanged();
        return;
    }
    case StatementKind::AlterSession:
        alterSession(statement);
        return;
    case StatementKind::CreateUser:
    case StatementKind::CreateRole:
    case StatementKind::Grant:
    case StatementKind::SetRole:
        notOnServer(QStringLiteral("users, roles and grants"));
    case StatementKind::Commit:
    case StatementKind::Rollback:
    case StatementKind::Null:
        return;
    }
}

// The routine runs here, in the engine; every statement it runs is checked by
// the server with the session's own rights.
void PgConnection::runCall(const Statement &call, const Binds &binds)
{
    const QString name = joined(call.object);
    const Routine *routine = m_routines->find(name);
    if (!routine)
        routine = m_routines->find(m_session.user + u'.' + name);
    if (!routine || routine->isFunction)
        throw SqlError(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    if (int(call.arguments.size()) < routine->minArguments || int(call.arguments.size()) > routine->maxArguments)
        throw SqlError(6550, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                                 .arg(routine->name.section(u'.', -1)));
    std::vector<Value> arguments;
    if (!call.arguments.empty()) {
        const Translation translation = translateExpressions(call.arguments, context(binds));
        auto cursor = openCursor(translation, binds);
        cursor->next();
        for (int i = 0; i < int(translation.columns.size()); ++i)
            arguments.push_back(cursor->value(i));
    }
    RoutineContext routineContext{*this, m_session};
    routine->body(routineContext, arguments);
}

void PgConnection::runDdl(const Statement &statement)
{
    const QualifiedName &name = statement.object;
    if (name.size() > 2)
        throw SqlError(903, QStringLiteral("invalid table name"));
    const QString schema = name.size() == 2 ? name[0].text : m_session.user;
    switch (statement.kind) {
    case StatementKind::CreateTable: createTable(statement, schema); return;
    case StatementKind::CreateIndex: createIndex(statement, schema); return;
    case StatementKind::CreateView: createView(statement, schema); return;
    case StatementKind::Drop: drop(statement, schema); return;
    default: break;
    }
}

void PgConnection::createTable(const Statement &statement, const QString &schema)
{
    if (statement.sessionScoped)
        notOnServer(QStringLiteral("global temporary tables"));
    QStringList primaryKey;
    for (const auto &column : statement.columnDefinitions)
        if (column.primaryKey)
            primaryKey << column.name.text;
    for (const auto &column : statement.columns)
        primaryKey << column.text;
    QStringList parts;
    QSet<QString> seen;
    for (const auto &column : statement.columnDefinitions) {
        if (seen.contains(column.name.text.toUpper()))
            throw SqlError(957, QStringLiteral("duplicate column name"));
        seen.insert(column.name.text.toUpper());
        QString sql = serverIdentifier(column.name.text) + u' ' + serverColumnType(column.type);
        if (column.notNull || primaryKey.contains(column.name.text))
            sql += QStringLiteral(" NOT NULL");
        if (column.unique)
            sql += QStringLiteral(" UNIQUE");
        if (column.defaultValue)
            sql += QStringLiteral(" DEFAULT ") + defaultLiteral(*column.defaultValue);
        // The server's numeric goes far past Oracle's NUMBER; the check's name tells which error it is.
        if (isOracleNumber(column.type) && !numberLimits(column.type))
            sql += QStringLiteral(" CONSTRAINT %1 CHECK (abs(%2) < 1e126)")
                       .arg(quotedName(QStringLiteral("num$") + serverName(column.name.text)), serverIdentifier(column.name.text));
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
    m_server->run(QStringLiteral("CREATE TABLE %1 (%2)").arg(serverObject(schema, statement.object.back().text), parts.join(u", ")));
}

void PgConnection::createIndex(const Statement &statement, const QString &schema)
{
    const QualifiedName &table = statement.onObject;
    const QString tableSchema = table.size() == 2 ? table[0].text : m_session.user;
    const auto info = m_catalog.find(tableSchema, table.back().text);
    if (!info || info->isView)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    if (tableSchema != schema)
        notOnServer(QStringLiteral("an index in another schema than its table's"));
    QStringList columns;
    for (const auto &column : statement.columns) {
        bool known = false;
        for (const auto &c : info->columns)
            known = known || c.name == column.text;
        if (!known)
            throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quotedName(column.text)));
        columns << serverIdentifier(column.text);
    }
    m_server->run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(statement.unique ? QStringLiteral("UNIQUE ") : QString(), serverIdentifier(statement.object.back().text),
                           serverObject(tableSchema, table.back().text), columns.join(u", ")));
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
    // The server finds a view that reads itself only when a query expands it.
    try {
        m_server->run(QStringLiteral("EXPLAIN SELECT 1 FROM %1").arg(object));
    } catch (const SqlError &) {
        throw SqlError(1731, QStringLiteral("circular view definition encountered"));
    }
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
}

void PgConnection::schemaChanged()
{
    m_catalog.invalidate();
    forgetTranslations();
}

} // namespace korva::sql
