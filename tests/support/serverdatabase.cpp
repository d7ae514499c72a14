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

} // namespace

std::optional<ServerDatabase> ServerDatabase::create(const QString &name)
{
    if (clusterUri().isEmpty())
        return std::nullopt;
    const QString database = QStringLiteral("korva_") + name.toLower();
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

} // namespace korva::test
