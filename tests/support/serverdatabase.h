// A database of its own on the test run's private PostgreSQL server
// (scripts/pgcluster, named by KORVA_TEST_POSTGRES), made fresh for a test.
#pragma once

#include "platform/sql/connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korva::sql {
class PgSession;
}

namespace korva::test {

class ServerDatabase
{
public:
    // Nothing when the run has no server: the test skips itself.
    static std::optional<ServerDatabase> create(const QString &name);

    QString uri() const { return m_uri; }
    // The server's superuser on this database, for setting a test up.
    std::unique_ptr<sql::PgSession> administer() const;
    // Makes an ERP user (a login role named in upper case) with a schema of
    // its own; returns its password.
    QString makeUser(const QString &user) const;
    // Tests that make the same accounts of the whole server run one at a
    // time: the next waits until the returned session of this one closes.
    std::unique_ptr<sql::PgSession> holdAccounts(int lock) const;
    // Drops these accounts of the whole server and what they own in its
    // test databases, for a test that makes them itself.
    void dropRoles(const QStringList &roles) const;
    // makeUser, logged in through the engine.
    std::unique_ptr<sql::Connection> logIn(const QString &user) const;

    // A fresh copy, for one test, of a database the whole run shares whose
    // rows belong to the ERP's accounts, made by build when it is missing or
    // those accounts were made again since. The copy keeps the accounts from
    // being dropped until it is dropped itself (see the .cpp).
    static std::optional<ServerDatabase> copyOf(const QString &templateName, const QString &name,
                                                const std::function<void(const ServerDatabase &)> &build);
    // Drops a copy and lets go of the accounts it held.
    void drop();

private:
    explicit ServerDatabase(QString uri) : m_uri(std::move(uri)) {}
    QString m_uri;
    // A copy's hold on the accounts its rows were made for.
    std::shared_ptr<sql::PgSession> m_accounts;
};

} // namespace korva::test
