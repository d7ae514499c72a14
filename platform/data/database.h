// The database component: a named connection the queries of a module share.
// It either adopts a connection opened by someone else (never closing it) or
// connects by itself from its parameter list when a query needs it.
#pragma once

#include "platform/data/korvadbhandle.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct KorvaDbConnection;

namespace korva::sql {
class Connection;
}

namespace korva::data {

class Query;
class Session;

class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(const QString &databaseName, QObject *parent = nullptr, Session *session = nullptr);
    ~Database() override;

    QString databaseName() const { return m_name; }
    Session &session() const { return *m_session; }

    // name=value lines; only replaceable while not connected.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &params);
    // The value of the first line named name (names ignore case); empty when absent.
    QString paramValue(const QString &name) const;

    // Parameters used when connecting by itself: "SERVER NAME" (the database
    // file), "USER NAME" and "PASSWORD".
    void setAfterConnect(std::function<void()> handler) { m_afterConnect = std::move(handler); }

    // From now on works only on handles it is given: a failed hand-over never
    // leaves it logging in by itself under credentials its host did not give.
    void refuseOwnConnection() { m_mayConnectByItself = false; }

    bool isConnected() const { return m_connection != nullptr; }
    bool hasAdoptedHandle() const { return m_adopted != nullptr; }
    KorvaDbHandle handle() const { return m_adopted; }

    // Refuses a handle of another session with "Database handle owned by a different session".
    void adoptHandle(KorvaDbHandle handle);
    // Forgets an adopted handle; the connection stays open for its owner.
    void dropHandle();
    // Closes the open queries, then closes an own connection or drops an adopted one.
    void close();
    void closeDataSets();

    // The connection, connecting by itself first when there is none. Throws DatabaseError.
    sql::Connection &connection();

private:
    friend class Query;
    void attach(Query *query);
    void detach(Query *query);

    QString m_name;
    Session *m_session;
    QStringList m_params;
    std::function<void()> m_afterConnect;
    KorvaDbHandle m_adopted = nullptr;
    bool m_mayConnectByItself = true;
    std::shared_ptr<KorvaDbConnection> m_connection;
    QList<Query *> m_queries;
};

} // namespace korva::data
