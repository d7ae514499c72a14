/*
 * Keeps open connections by handle and database components by lower-case name. A handle is the
 * plain address of its shared KorvaDbConnection, so openHandle, owns, share and closeHandle all
 * use it as the key. A connection passed to adoptConnection gets the session pointer but no entry
 * in m_handles: its caller holds it, and owns does not know it.
 */
#include "platform/data/session.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"

namespace korva::data {

Session &Session::defaultSession()
{
    static Session session;
    return session;
}

Session::Session() = default;

Session::~Session() = default;

KorvaDbHandle Session::openHandle(const QString &databaseFile, const QString &user, const QString &password)
{
    try {
        auto handle = std::make_shared<KorvaDbConnection>();
        handle->session = this;
        handle->connection = sql::Connection::open(databaseFile, user, password);
        // Reached once the open has succeeded, so a failed one leaves no entry.
        m_handles.insert(handle.get(), handle);
        return handle.get();
    } catch (const sql::SqlError &error) {
        throw DatabaseError(error.text());
    }
}

void Session::closeHandle(KorvaDbHandle handle)
{
    m_handles.remove(handle);
}

bool Session::owns(KorvaDbHandle handle) const
{
    return handle && m_handles.contains(handle);
}

std::shared_ptr<KorvaDbConnection> Session::share(KorvaDbHandle handle) const
{
    // An unknown handle gives a null pointer.
    return m_handles.value(handle);
}

std::shared_ptr<KorvaDbConnection> Session::adoptConnection(std::unique_ptr<sql::Connection> connection)
{
    auto handle = std::make_shared<KorvaDbConnection>();
    handle->session = this;
    handle->connection = std::move(connection);
    return handle;
}

void Session::registerDatabase(Database *database)
{
    // A second component of the same name replaces the first.
    m_databases.insert(database->databaseName().toLower(), database);
}

void Session::unregisterDatabase(Database *database)
{
    // Searches by pointer, so a component renamed since it registered is still found, and a
    // namesake's entry stays.
    for (auto it = m_databases.begin(); it != m_databases.end();) {
        if (it.value() == database)
            it = m_databases.erase(it);
        else
            ++it;
    }
}

Database *Session::findDatabase(const QString &name) const
{
    return m_databases.value(name.toLower(), nullptr);
}

} // namespace korva::data
