// What every backend's session does alike: the translation cache, the
// session's settings, transactions, and finding the backend a name asks for.
#include "platform/sql/connection.h"

#include "platform/sql/error.h"
#include "platform/sql/insertrowloader.h"
#include "platform/sql/oraclefunctions.h"
#include "platform/sql/parser.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/routines.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/serveruri.h"
#include "platform/sql/sqliteconnection.h"

#include "platform/invariant/invariant.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace korva::sql {

using namespace ast;

namespace {

// An unquoted Oracle name, as Oracle stores it (upper case); empty when it is none.
QString plainName(const QString &name)
{
    // The first character must be a letter, so an empty or quoted name does not match and comes
    // back empty. Callers take that as "no such name".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    return plain.match(name).hasMatch() ? name.toUpper() : QString();
}

// Only names and types go in, not values, so running a statement with ID 5 and then with ID 7
// shares one translation if both are of the same type. Names are upper-cased because binds are
// found without regard to case.
QString bindSignature(const Binds &binds)
{
    QStringList parts;
    parts.reserve(binds.size());
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        parts << it.key().toUpper() + u'=' + QLatin1String(typeName(it.value().type()));
    // QHash iterates in no fixed order; without sorting, the same binds could give different keys.
    parts.sort();
    return parts.join(u';');
}

} // namespace

std::unique_ptr<Connection> Connection::open(const QString &database, const QString &user, const QString &password,
                                             Options options)
{
    if (isServerUri(database))
        return PgConnection::open(database, user, password, std::move(options));
    return SqliteConnection::open(database, user, password, std::move(options));
}

std::unique_ptr<Connection> Connection::create(const QString &path, const QString &owner, Options options)
{
    if (isServerUri(path))
        throw SqlError(1119, QStringLiteral("error in creating database file '%1': a server's database is made on the server").arg(path));
    return SqliteConnection::create(path, owner, std::move(options));
}

// A null registry means the shared global one, so m_routines can be used without a check as long
// as global() supplies one.
Connection::Connection(std::shared_ptr<RoutineRegistry> routines)
    : m_routines(routines ? std::move(routines) : RoutineRegistry::global())
{
}

Connection::~Connection() = default;

std::unique_ptr<Cursor> Connection::query(const QString &text, const Binds &binds)
{
    // The text is executed first and the cursor tested afterwards, so a statement that yields
    // none, such as an INSERT, has run by the time this throws.
    Result result = execute(text, binds);
    if (!result.cursor)
        throw SqlError(24374, QStringLiteral("define not done before fetch or execute and fetch"));
    return std::move(result.cursor);
}

// Whatever can change a translation must either be part of this key or clear the cache when it
// changes. U+001F separates the parts so that the end of the text does not run into the bind
// types.
QString Connection::cacheKey(const QString &text, const Binds &binds) const
{
    // Translations made with a routine's rights skipped the caller's checks: keep them apart.
    // A server's text spells the session's formats and clock out.
    return text + u'\x1f' + bindSignature(binds) + (m_definerDepth > 0 ? QStringLiteral("\x1f*") : QString()) + u'\x1f'
        + m_session.nlsDateFormat + m_session.nlsNumericCharacters + (m_session.clock ? u'c' : u'-');
}

TranslationContext Connection::sessionContext(const TableLookup &catalog, const Binds &binds) const
{
    // The bind lookup sits behind a shared pointer because find() fills its index and is not
    // const, while the closure's call operator is. BindLookup keeps its own hash, so the closure
    // may outlive the caller's binds.
    return TranslationContext{
        catalog,
        *m_routines,
        m_session.user,
        [lookup = std::make_shared<BindLookup>(binds)](const QString &name) {
            // A bind without a value is no error at this point; its type is just Unknown.
            const Value *value = lookup->find(name);
            return value ? value->type() : Type::Unknown;
        },
        [](const TableInfo &, const QString &) {},
        [](const Routine &) {},
        QString()};
}

bool Connection::isTranslated(const QString &text, const Binds &binds) const
{
    return m_translations.contains(cacheKey(text, binds));
}

// Returns a copy, so the caller's translation stays valid when the cache is cleared. A text that
// fails to parse or translate throws before the insert and is tried afresh next time.
Translation Connection::translate(const QString &text, const Binds &binds)
{
    const QString key = cacheKey(text, binds);
    if (auto it = m_translations.constFind(key); it != m_translations.constEnd())
        return **it;
    const auto statement = parseStatement(text);
    Translation translation;
    if (statement->kind == StatementKind::Select)
        translation = translateQuery(*statement->select, text, context(binds));
    else if (statement->kind == StatementKind::Insert || statement->kind == StatementKind::Update
             || statement->kind == StatementKind::Delete)
        translation = translateDml(*statement, context(binds));
    else
        throw SqlError(900, QStringLiteral("invalid SQL statement"));
    // The cache records no order of use, so it is emptied as a whole. The test comes before the
    // insert: it can grow to 513 entries, and the next new text then empties it and becomes the
    // only one.
    if (m_translations.size() > 512)
        m_translations.clear();
    m_translations.insert(key, std::make_shared<const Translation>(translation));
    return translation;
}

std::unique_ptr<RowLoader> Connection::loadRows(const QString &table, const QStringList &columns)
{
    const QStringList parts = table.split(u'.');
    const QString name = plainName(parts.back());
    // "emp" is looked up in the session user's schema, "scott.emp" in SCOTT. More than two parts
    // are refused just below.
    const QString schema = parts.size() == 2 ? plainName(parts.front()) : m_session.user;
    if (parts.size() > 2 || name.isEmpty() || schema.isEmpty())
        throw SqlError(903, QStringLiteral("invalid table name"));
    // No binds are needed, as the context is built only to reach its catalog.
    const std::optional<TableInfo> info = context({}).catalog.find(schema, name);
    if (!info)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    if (info->isView)
        throw SqlError(1732, QStringLiteral("data manipulation operation not legal on this view"));
    std::vector<ColumnInfo> loaded;
    for (const QString &column : columns) {
        const QString wanted = plainName(column);
        // A column name that is not plain folds to an empty text, which must not match anything.
        const auto found = std::find_if(info->columns.begin(), info->columns.end(),
                                        [&](const ColumnInfo &c) { return !wanted.isEmpty() && c.name == wanted; });
        if (found == info->columns.end())
            throw SqlError(904, QStringLiteral("\"%1\": invalid identifier").arg(column.toUpper()));
        // Columns keep the order the caller gave, not the table's.
        loaded.push_back(*found);
    }
    return openRowLoader(*info, std::move(loaded));
}

std::unique_ptr<RowLoader> Connection::openRowLoader(const TableInfo &table, std::vector<ColumnInfo> columns)
{
    return std::make_unique<InsertRowLoader>(*this, table, std::move(columns));
}

Connection::Result Connection::execute(const QString &text, const Binds &binds)
{
    Result result;
    if (!definerRights())
        m_session.statementCache.clear(); // a statement of the session's own, not one a routine runs
    if (isTranslated(text, binds)) {
        // Known query or DML: skip the parser.
        const Translation translation = translate(text, binds);
        // Only a translation with columns is answered here. Anything else goes on to the parser,
        // and runStatement then gets the cached translation through translate.
        if (!translation.columns.empty()) {
            result.cursor = openCursor(translation, binds);
            return result;
        }
    }
    const auto statement = parseStatement(text);
    runStatement(*statement, text, binds, result);
    return result;
}

void Connection::runStatement(const Statement &statement, const QString &text, const Binds &binds, Result &result)
{
    switch (statement.kind) {
    case StatementKind::Select:
        result.cursor = openCursor(translate(text, binds), binds);
        return;
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete: {
        // A null text marks a member of a block, which has no text of its own to serve as a cache
        // key. It is translated straight from the tree and not cached.
        const Translation translation = text.isNull() ? translateDml(statement, context(binds)) : translate(text, binds);
        // Added, not assigned, because the members of a block share one result: updates of 3 and 2
        // rows report 5.
        result.rowsAffected += runDml(translation, binds);
        return;
    }
    case StatementKind::Block: {
        // One scope spans all members, and an exception from any of them leaves before commit().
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
        // Comes after the commit, so a statement that failed does not reach it.
        schemaChanged();
        return;
    }
    case StatementKind::CreateUser:
    case StatementKind::CreateRole:
    case StatementKind::Grant:
    case StatementKind::Revoke:
    case StatementKind::SetRole: {
        StatementScope scope(*this);
        runSecurity(statement);
        scope.commit();
        // Rights are checked while translating, and a cached translation would not repeat the
        // check. After a change of grants or roles, statements must therefore be translated again.
        forgetTranslations();
        return;
    }
    case StatementKind::DropAccount: {
        StatementScope scope(*this);
        runSecurity(statement);
        scope.commit();
        schemaChanged(); // a user's objects may go with it
        return;
    }
    case StatementKind::AlterSession:
        // No cache is cleared here: the formats are part of cacheKey, so a new format simply leads
        // to other entries.
        alterSession(statement);
        return;
    case StatementKind::Commit:
    case StatementKind::Rollback:
    case StatementKind::Null:
        // Every statement commits on its own, as the host's autocommit sessions do.
        return;
    }
}

void Connection::runCall(const Statement &call, const Binds &binds)
{
    const QString name = joined(call.object);
    // The name is tried as written first and then under the session user's schema: PKG.RUN, then
    // SCOTT.PKG.RUN for a user SCOTT.
    const Routine *routine = m_routines->find(name);
    if (!routine)
        routine = m_routines->find(m_session.user + u'.' + name);
    // A missing routine, a function and a routine the user may not execute all give the same
    // error, so the message does not reveal which it was.
    if (!routine || routine->isFunction || !mayExecute(*routine))
        throw SqlError(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    if (int(call.arguments.size()) < routine->minArguments || int(call.arguments.size()) > routine->maxArguments)
        throw SqlError(6550, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                                 .arg(routine->name.section(u'.', -1)));
    std::vector<Value> arguments;
    if (!call.arguments.empty()) {
        // All arguments are evaluated as one query with a column for each, so a single next()
        // makes them all available and they are read by position. The cursor ends with this block,
        // before the routine's body runs.
        const Translation translation = translateExpressions(call.arguments, context(binds));
        const auto cursor = openCursor(translation, binds);
        cursor->next();
        for (int i = 0; i < int(translation.columns.size()); ++i)
            arguments.push_back(cursor->value(i));
    }
    RoutineContext routineContext{*this, m_session};
    // Taken only now, so the arguments were translated and evaluated with the caller's own rights
    // and just the body runs with the definer's.
    DefinerRights rights(*this);
    routine->body(routineContext, arguments);
    sessionStateChanged();
}

// Another schema than the session's own takes rights the database checks.
void Connection::runDdl(const Statement &statement)
{
    const QualifiedName &name = statement.object;
    if (name.size() > 2)
        throw SqlError(903, QStringLiteral("invalid table name"));
    const QString schema = name.size() == 2 ? name[0].text : m_session.user;
    // Checked once for all four kinds, before any of them changes the schema.
    checkSchemaRights(schema);
    switch (statement.kind) {
    case StatementKind::CreateTable: createTable(statement, schema); return;
    case StatementKind::CreateIndex: createIndex(statement, schema); return;
    case StatementKind::CreateView: createView(statement, schema); return;
    case StatementKind::Drop: drop(statement, schema); return;
    // runStatement passes only the four kinds above.
    default: break;
    }
}

void Connection::alterSession(const Statement &statement)
{
    if (statement.text == QLatin1String("NLS_DATE_FORMAT")) {
        oracle::formatDate(0, statement.value); // refuses an unknown format now, not at the next query
        // Set only after the format was accepted, so a refused one leaves the session's old format
        // in force.
        m_session.nlsDateFormat = statement.value;
    } else if (statement.text == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
        // Oracle expects exactly two characters, the decimal character and then the group
        // separator, as in ",.".
        if (statement.value.size() != 2)
            throw SqlError(12705, QStringLiteral("Cannot access NLS data files or invalid environment specified"));
        m_session.nlsNumericCharacters = statement.value;
    } else if (statement.text != QLatin1String("NLS_LANGUAGE") && statement.text != QLatin1String("NLS_TERRITORY")) {
        // NLS_LANGUAGE and NLS_TERRITORY are accepted without changing anything; other parameters
        // end here.
        throw SqlError(2248, QStringLiteral("invalid option for ALTER SESSION"));
    }
}

Connection::Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    // If this throws, the object was never constructed and its destructor does not run, so no
    // rollback is tried for a transaction that did not begin.
    m_connection.beginTransaction();
}

Connection::Transaction::~Transaction()
{
    // Leaving the scope without commit(), by return or exception, rolls the work back.
    if (!m_done)
        m_connection.rollbackTransaction();
}

void Connection::Transaction::commit()
{
    KORVA_ASSERT(!m_done);
    m_connection.commitTransaction();
    // Set only after the commit succeeded; if commitTransaction throws, the destructor still rolls
    // back.
    m_done = true;
}

} // namespace korva::sql
