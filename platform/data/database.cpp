/*
 * Shares one connection among the attached queries, either adopted through a handle or opened on
 * first demand from the parameters. m_connection says whether there is a connection at all;
 * m_adopted is set only when it came from a handle. The queries are closed before the connection
 * is released, so they do not stay open on one that is gone.
 */
#include "platform/data/database.h"

#include "platform/data/databaseerror.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"

namespace korva::data {

Database::Database(const QString &databaseName, QObject *parent, Session *session)
    : QObject(parent), m_name(databaseName), m_session(session ? session : &Session::defaultSession())
{
    setObjectName(databaseName);
    m_session->registerDatabase(this);
}

Database::~Database()
{
    close();
    // Queries may outlive the database, so their pointers back to it are cleared.
    for (Query *query : std::as_const(m_queries))
        query->m_database = nullptr;
    m_session->unregisterDatabase(this);
}

void Database::setParams(const QStringList &params)
{
    if (isConnected())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    m_params = params;
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        // Splits at the first equals sign: "KEY=a=b" gives "a=b". Lines without one are skipped.
        const int eq = int(line.indexOf(u'='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::adoptHandle(KorvaDbHandle handle)
{
    // Checked before close(), so a refused handle leaves the present connection as it was.
    if (!m_session->owns(handle))
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    if (m_adopted == handle)
        return;
    close();
    m_connection = m_session->share(handle);
    m_adopted = handle;
}

void Database::dropHandle()
{
    // A connection opened by itself has no adopted handle and is left open here.
    if (!m_adopted)
        return;
    closeDataSets();
    m_adopted = nullptr;
    m_connection.reset();
}

void Database::closeDataSets()
{
    for (Query *query : std::as_const(m_queries))
        query->close();
}

void Database::close()
{
    closeDataSets();
    m_adopted = nullptr;
    m_connection.reset();
}

sql::Connection &Database::connection()
{
    // m_connection is set before the after-connect handler runs, so a handler that asks for the
    // connection gets this one instead of opening a second.
    if (!m_connection) {
        if (!m_mayConnectByItself)
            throw DatabaseError(QStringLiteral("Database %1 is not connected: it works only on the connection its host hands over").arg(m_name));
        try {
            m_connection = m_session->adoptConnection(
                sql::Connection::open(paramValue(QStringLiteral("SERVER NAME")), paramValue(QStringLiteral("USER NAME")),
                                      paramValue(QStringLiteral("PASSWORD"))));
        } catch (const sql::SqlError &error) {
            throw DatabaseError(error.text());
        }
        // A failing handler leaves the connection open; its error reaches whoever needed the connection.
        if (m_afterConnect)
            m_afterConnect();
    }
    return *m_connection->connection;
}

void Database::attach(Query *query)
{
    if (!m_queries.contains(query))
        m_queries.append(query);
}

void Database::detach(Query *query)
{
    m_queries.removeAll(query);
}

} // namespace korva::data
