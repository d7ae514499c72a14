// What every backend's session does alike: the translation cache, the
// session's settings, transactions, and finding the backend a name asks for.
#include "platform/sql/connection.h"

#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions.h"
#include "platform/sql/parser.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/routines.h"
#include "platform/sql/serveruri.h"
#include "platform/sql/sqliteconnection.h"

#include "platform/invariant/invariant.h"

#include <QStringList>

namespace korva::sql {

using namespace ast;

namespace {

QString bindSignature(const Binds &binds)
{
    QStringList parts;
    parts.reserve(binds.size());
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        parts << it.key().toUpper() + u'=' + QLatin1String(typeName(it.value().type()));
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

Connection::Connection(std::shared_ptr<RoutineRegistry> routines)
    : m_routines(routines ? std::move(routines) : RoutineRegistry::global())
{
}

Connection::~Connection() = default;

std::unique_ptr<Cursor> Connection::query(const QString &text, const Binds &binds)
{
    Result result = execute(text, binds);
    if (!result.cursor)
        throw SqlError(24374, QStringLiteral("define not done before fetch or execute and fetch"));
    return std::move(result.cursor);
}

QString Connection::cacheKey(const QString &text, const Binds &binds) const
{
    // Translations made with a routine's rights skipped the caller's checks: keep them apart.
    // A server's text spells the session's formats and clock out.
    return text + u'\x1f' + bindSignature(binds) + (m_definerDepth > 0 ? QStringLiteral("\x1f*") : QString()) + u'\x1f'
        + m_session.nlsDateFormat + m_session.nlsNumericCharacters + (m_session.clock ? u'c' : u'-');
}

bool Connection::isTranslated(const QString &text, const Binds &binds) const
{
    return m_translations.contains(cacheKey(text, binds));
}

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
    if (m_translations.size() > 512)
        m_translations.clear();
    m_translations.insert(key, std::make_shared<const Translation>(translation));
    return translation;
}

void Connection::alterSession(const Statement &statement)
{
    if (statement.text == QLatin1String("NLS_DATE_FORMAT")) {
        oracle::formatDate(0, statement.value); // refuses an unknown format now, not at the next query
        m_session.nlsDateFormat = statement.value;
    } else if (statement.text == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
        if (statement.value.size() != 2)
            throw SqlError(12705, QStringLiteral("Cannot access NLS data files or invalid environment specified"));
        m_session.nlsNumericCharacters = statement.value;
    } else if (statement.text != QLatin1String("NLS_LANGUAGE") && statement.text != QLatin1String("NLS_TERRITORY")) {
        throw SqlError(2248, QStringLiteral("invalid option for ALTER SESSION"));
    }
}

Connection::Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.beginTransaction();
}

Connection::Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollbackTransaction();
}

void Connection::Transaction::commit()
{
    KORVA_ASSERT(!m_done);
    m_connection.commitTransaction();
    m_done = true;
}

} // namespace korva::sql
