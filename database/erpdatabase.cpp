// Installs the ERP's database on a DBA session: the DDL files, the error
// messages, the role KORVA_USER and what it may read, write and run.
#include "database/erpdatabase.h"

#include "platform/sql/connection.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/routines.h"
#include "platform/sql/script.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace korva::database {

static QString resourceText(const QString &name)
{
    QFile file(QStringLiteral(":/korva/database/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Oracle names are case-insensitive unquoted; the DDL files write them as the ERP does.
static QStringList objectsCreatedBy(const QString &script, const char *kind)
{
    QStringList names;
    const QRegularExpression create(QStringLiteral("CREATE\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?%1\\s+([A-Z0-9_$]+\\.[A-Z0-9_$]+)").arg(QLatin1String(kind)),
                                    QRegularExpression::CaseInsensitiveOption);
    for (auto it = create.globalMatch(script); it.hasNext();)
        names << it.next().captured(1).toUpper();
    return names;
}

static QString quotedPassword(const QString &password)
{
    // A quoted identifier keeps the password's case; a double quote cannot be part of it.
    if (password.isEmpty() || password.contains(u'"'))
        qFatal("a password must be non-empty and hold no double quote");
    return u'"' + password + u'"';
}

void installErpSchema(sql::Connection &dba, const QString &rolePassword)
{
    const QString schema = resourceText(QStringLiteral("schema.sql"));
    const QString views = resourceText(QStringLiteral("views.sql"));
    {
        sql::Connection::Transaction transaction(dba);
        sql::runScript(dba, schema);
        sql::runScript(dba, views);
        sql::runScript(dba, resourceText(QStringLiteral("messages.sql")));
        transaction.commit();
    }
    // The routines statements call run on a server as its own functions.
    if (auto *server = dynamic_cast<sql::PgConnection *>(&dba))
        server->server().runScript(resourceText(QStringLiteral("serverroutines.sql")));

    dba.execute(QStringLiteral("CREATE ROLE %1 IDENTIFIED BY %2").arg(QLatin1String(erpRole), quotedPassword(rolePassword)));
    const QString role = QLatin1String(erpRole);
    for (const QString &object : objectsCreatedBy(schema, "TABLE") + objectsCreatedBy(views, "VIEW"))
        dba.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(object, role));
    // The module consumes the hand-over rows and empties the inconsistency list.
    dba.execute(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON KORVA.KORVA_SESSION TO %1").arg(role));
    dba.execute(QStringLiteral("GRANT DELETE ON KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO TO %1").arg(role));

    sql::RoutineRegistry routines;
    registerErpRoutines(routines);
    QSet<QString> units; // packages, and routines outside one
    for (int id = 0; routines.at(id); ++id) {
        const QStringList parts = routines.at(id)->name.split(u'.');
        units.insert(parts.size() == 3 ? parts[0] + u'.' + parts[1] : routines.at(id)->name);
    }
    for (const QString &unit : units)
        dba.execute(QStringLiteral("GRANT EXECUTE ON %1 TO %2").arg(unit, role));
}

QStringList erpSchemaAccounts()
{
    static const QRegularExpression account(QStringLiteral("CREATE\\s+USER\\s+([A-Z0-9_$]+)\\s+NO\\s+AUTHENTICATION"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = account.globalMatch(resourceText(QStringLiteral("schema.sql"))); it.hasNext();)
        names << it.next().captured(1).toUpper();
    return names;
}

void createErpUser(sql::Connection &dba, const QString &name, const QString &password)
{
    dba.execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY %2").arg(name, quotedPassword(password)));
    dba.execute(QStringLiteral("GRANT %1 TO %2").arg(QLatin1String(erpRole), name));
}

std::unique_ptr<sql::Connection> createErpFixture(const QString &rolePassword)
{
    registerErpRoutines();
    auto connection = sql::Connection::create(QStringLiteral(":memory:"), QStringLiteral("SYSTEM"));
    installErpSchema(*connection, rolePassword);
    return connection;
}

} // namespace korva::database
