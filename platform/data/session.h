// The database layer's session: it owns the connections opened in it and
// knows the database components by name. One default session per process.
#pragma once

#include "platform/data/korvadbhandle.h"

#include <QHash>
#include <QString>

#include <memory>

namespace korva::sql {
class Connection;
}
namespace korva::data {
class Session;
}

// A connection handed between components; it remembers its session.
struct KorvaDbConnection {
    korva::data::Session *session;
    std::unique_ptr<korva::sql::Connection> connection;
};

namespace korva::data {

class Database;

class Session
{
public:
    static Session &defaultSession();

    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Opens a connection that this session owns until closeHandle. Throws DatabaseError.
    KorvaDbHandle openHandle(const QString &databaseFile, const QString &user, const QString &password);
    void closeHandle(KorvaDbHandle handle);
    bool owns(KorvaDbHandle handle) const;
    // The connection behind a handle, kept alive for its holder even after the host closes the handle.
    std::shared_ptr<KorvaDbConnection> share(KorvaDbHandle handle) const;
    // Connections a database component opens by itself belong to the session too.
    std::shared_ptr<KorvaDbConnection> adoptConnection(std::unique_ptr<sql::Connection> connection);

    // Database components register under their name; lookups ignore case.
    void registerDatabase(Database *database);
    void unregisterDatabase(Database *database);
    Database *findDatabase(const QString &name) const;

private:
    QHash<KorvaDbHandle, std::shared_ptr<KorvaDbConnection>> m_handles; // shared: a closing handle may still be in use
    QHash<QString, Database *> m_databases;
};

} // namespace korva::data
