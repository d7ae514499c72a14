#include "serverdatabase.h"

#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/sqltext.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QUrl>

namespace korva::test {

namespace {

QString clusterUri()
{
    return qEnvironmentVariable("KORVA_TEST_POSTGRES");
}

QString withDatabase(const QString &uri, const QString &database)
{
    QUrl url(uri);
    url.setPath(u'/' + database);
    return url.toString();
}

// One password for the test users of a whole run, whichever test process
// makes them first: the throwaway cluster's own name makes it.
QString testPassword()
{
    return QString::fromLatin1(QCryptographicHash::hash(clusterUri().toUtf8() + "korva-test-users", QCryptographicHash::Sha256).toHex());
}

std::unique_ptr<sql::PgSession> clusterSession()
{
    return sql::PgSession::connect(withDatabase(clusterUri(), QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
}

// A database name of at most 63 bytes for a test's name, unique per name.
QString databaseName(const QString &name)
{
    QString database = QStringLiteral("korva_") + name.toLower();
    for (QChar &c : database)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z')))
            c = u'_';
    if (database.size() > 60)
        database = database.left(51) + u'_' + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return database;
}

// The ERP's accounts (KORVA_USER, the schema owners, the ERP users) belong to
// the whole server, while ctest runs test processes at once. Fixtures that
// drop and make them hold this lock exclusively; a copy of a shared database
// holds it shared for its test's life, so nobody drops the accounts under it.
constexpr std::int64_t erpAccountsLock = 7307;
// Which accounts a shared database was built for: the id KORVA_USER had then,
// kept as the database's comment. A fixture that dropped them (DROP OWNED
// empties the shared database too) leaves a different id or none.
constexpr char erpAccount[] = "KORVA_USER";

bool builtForTheAccounts(sql::PgSession &cluster, const QString &database)
{
    auto rows = cluster.execute(QStringLiteral("SELECT 1 FROM pg_database d JOIN pg_roles r ON r.rolname = $2 "
                                               "WHERE d.datname = $1 AND shobj_description(d.oid, 'pg_database') = r.oid::text"),
                                {sql::Value(database), sql::Value(QString::fromLatin1(erpAccount))});
    return rows->next();
}

} // namespace

std::optional<ServerDatabase> ServerDatabase::create(const QString &name)
{
    if (clusterUri().isEmpty())
        return std::nullopt;
    const QString database = databaseName(name);
    {
        auto cluster = sql::PgSession::connect(withDatabase(clusterUri(), QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
        cluster->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(sql::quotedName(database)));
        cluster->run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(sql::quotedName(database)));
    }
    ServerDatabase created(withDatabase(clusterUri(), database));
    auto admin = created.administer();
    admin->run(QStringLiteral("CREATE EXTENSION orafce"));
    sql::prepareServerDatabase(*admin);
    return created;
}

std::unique_ptr<sql::PgSession> ServerDatabase::administer() const
{
    return sql::PgSession::connect(m_uri, QStringLiteral("postgres"), QString());
}

QString ServerDatabase::makeUser(const QString &user) const
{
    const QString role = sql::quotedName(user.toUpper());
    {
        // Roles belong to the whole server, which tests running at once share: one at a time.
        auto cluster = sql::PgSession::connect(withDatabase(clusterUri(), QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
        cluster->execute(QStringLiteral("SELECT pg_advisory_lock(7305)"));
        cluster->run(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %1) THEN CREATE ROLE %2 LOGIN; END IF; END$$")
                         .arg(sql::textLiteral(user.toUpper()), role));
        cluster->run(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD %2").arg(role, sql::textLiteral(testPassword())));
        cluster->execute(QStringLiteral("SELECT pg_advisory_unlock(7305)"));
    }
    administer()->run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1 AUTHORIZATION %2").arg(sql::quotedName(user.toLower()), role));
    return testPassword();
}

std::unique_ptr<sql::PgSession> ServerDatabase::holdAccounts(int lock) const
{
    auto session = sql::PgSession::connect(withDatabase(clusterUri(), QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
    session->execute(QStringLiteral("SELECT pg_advisory_lock($1)"), {sql::Value(std::int64_t(lock))});
    return session;
}

void ServerDatabase::dropRoles(const QStringList &roles) const
{
    auto cluster = sql::PgSession::connect(withDatabase(clusterUri(), QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
    cluster->execute(QStringLiteral("SELECT pg_advisory_lock(7305)"));
    QStringList databases;
    for (auto rows = cluster->execute(QStringLiteral("SELECT datname::text FROM pg_database WHERE datname LIKE 'korva%'")); rows->next();)
        databases << QString::fromUtf8(rows->text(0));
    for (const QString &role : roles) {
        if (!cluster->execute(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {sql::Value(role)})->next())
            continue;
        for (const QString &database : databases) {
            try {
                sql::PgSession::connect(withDatabase(clusterUri(), database), QStringLiteral("postgres"), QString())
                    ->run(QStringLiteral("DROP OWNED BY %1 CASCADE").arg(sql::quotedName(role)));
            } catch (const sql::SqlError &) {
                // Another test's database, dropped since: nothing of the role's is left there.
            }
        }
        cluster->run(QStringLiteral("DROP ROLE %1").arg(sql::quotedName(role)));
    }
    cluster->execute(QStringLiteral("SELECT pg_advisory_unlock(7305)"));
}

std::unique_ptr<sql::Connection> ServerDatabase::logIn(const QString &user) const
{
    return sql::PgConnection::open(m_uri, user, makeUser(user));
}

std::optional<ServerDatabase> ServerDatabase::copyOf(const QString &templateName, const QString &name,
                                                     const std::function<void(const ServerDatabase &)> &build)
{
    if (clusterUri().isEmpty())
        return std::nullopt;
    const QString source = databaseName(templateName);
    std::shared_ptr<sql::PgSession> cluster = clusterSession();
    const sql::Value lock(erpAccountsLock);
    for (;;) {
        cluster->execute(QStringLiteral("SELECT pg_advisory_lock_shared($1)"), {lock});
        if (builtForTheAccounts(*cluster, source))
            break;
        // Built by whoever gets the lock alone first; the others find it done.
        cluster->execute(QStringLiteral("SELECT pg_advisory_unlock_shared($1)"), {lock});
        auto alone = clusterSession();
        alone->execute(QStringLiteral("SELECT pg_advisory_lock($1)"), {lock});
        if (!builtForTheAccounts(*alone, source)) {
            build(*create(templateName));
            QString accounts;
            if (auto role = alone->execute(QStringLiteral("SELECT oid::text FROM pg_roles WHERE rolname = $1"),
                                           {sql::Value(QString::fromLatin1(erpAccount))});
                role->next())
                accounts = QString::fromUtf8(role->text(0));
            alone->run(QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(sql::quotedName(source), sql::textLiteral(accounts)));
        }
    }
    const QString database = databaseName(name);
    cluster->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(sql::quotedName(database)));
    cluster->run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(sql::quotedName(database), sql::quotedName(source)));
    ServerDatabase copy(withDatabase(clusterUri(), database));
    copy.m_accounts = std::move(cluster);
    return copy;
}

void ServerDatabase::drop()
{
    clusterSession()->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(sql::quotedName(QUrl(m_uri).path().mid(1))));
    m_accounts.reset();
}

} // namespace korva::test
