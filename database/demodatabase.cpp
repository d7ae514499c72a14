#include "database/demodatabase.h"

#include "database/demousers.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"
#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/servername.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace korva::database {

namespace {

QString chosenPassword(const char *environment, const QString &stored)
{
    const QString fromEnvironment = qEnvironmentVariable(environment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return stored.isEmpty() ? data::randomPassword() : stored;
}

QString failure(const QString &database, const std::exception &error)
{
    return QStringLiteral("Não foi possível criar o banco de demonstração \"%1\": %2").arg(database, QString::fromUtf8(error.what()));
}

// The ERP, its demo users and a month of shipping on a DBA session; the
// passwords go to the settings, which the caller saves.
void fill(sql::Connection &dba, const DemoSize &size, data::LocalSettings &settings)
{
    const QString role = QLatin1String(erpRole);
    const QString rolePassword = chosenPassword("KORVA_ROLE_PASSWORD", settings.storedRolePassword(role));
    installErpSchema(dba, rolePassword);
    settings.setRolePassword(role, rolePassword);
    for (const DemoUser &user : demoUsers()) {
        const QString password = chosenPassword("KORVA_DEMO_PASSWORD", settings.storedPassword(user.name));
        createErpUser(dba, user.name, password);
        if (user.dba)
            dba.execute(QStringLiteral("GRANT DBA TO %1").arg(user.name));
        settings.setPassword(user.name, password);
    }
    generateDemoData(dba, size);
}

// Never the administrator: the module's own connection needs only the role.
void nameTheModulesLogin(data::LocalSettings &settings)
{
    settings.setValue(QStringLiteral("database/user_name"), QString::fromLatin1(demoModuleUser).toLower());
}

bool exists(sql::PgSession &server, const char *catalogQuery, const QString &name)
{
    return server.execute(QLatin1String(catalogQuery), {sql::Value(name)})->next();
}

// Schemas are the database's and accounts the whole server's: either one
// already there would stop the creation half-way. The ERP's server routines
// go to its schemas' owners, which takes a superuser.
void requireNoErp(sql::PgSession &server)
{
    if (!server.execute(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = session_user AND rolsuper"))->next())
        throw sql::SqlError(1031, QStringLiteral("insufficient privileges: the ERP is installed on a server by one of its superusers"));
    QStringList accounts = erpSchemaAccounts();
    for (const QString &account : accounts)
        if (exists(server, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", sql::serverName(account)))
            throw sql::SqlError(955, QStringLiteral("name is already used by an existing object: the database already holds the ERP (schema %1)")
                                         .arg(sql::serverName(account)));
    accounts << QLatin1String(erpRole);
    for (const DemoUser &user : demoUsers())
        accounts << user.name;
    for (const QString &account : accounts)
        if (exists(server, "SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1", account))
            throw sql::SqlError(1920, QStringLiteral("user name '%1' conflicts with another user or role name: the server's accounts "
                                                     "serve all its databases, and one of them holds the ERP or what is left of it")
                                          .arg(account));
}

// A database just made (createdb) gets what the engine needs of it, which takes a superuser.
void prepareIfNew(sql::PgSession &server)
{
    if (exists(server, "SELECT 1 FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid"
                       " WHERE n.nspname = 'sys' AND c.relname = $1",
               QStringLiteral("dual")))
        return;
    server.run(QStringLiteral("CREATE EXTENSION IF NOT EXISTS orafce"));
    sql::prepareServerDatabase(server);
}

} // namespace

void createDemoDatabase(const QString &path, const DemoSize &size, data::LocalSettings &settings)
{
    registerErpRoutines();
    if (QFileInfo::exists(path))
        throw sql::SqlError(1119, QStringLiteral("error in creating database file '%1': the file already exists").arg(QDir::toNativeSeparators(path)));
    try {
        // Built under another name beside the target and renamed when
        // complete: a kill or a full disk leaves no half-made database, and a
        // rerun removes what a killed run left, the database's log files too.
        files::StagedFile staged(path, {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
        {
            // The file's owner is whoever may open the file; the ERP's people log in with passwords.
            auto owner = sql::Connection::create(staged.path(), QStringLiteral("SYSTEM"));
            fill(*owner, size, settings);
        } // closed: its log is folded into the file
        // The passwords first: a database nobody can log in to would be lost too.
        settings.setValue(QStringLiteral("database/file"), path);
        // A server named before would come first for the module's own login.
        settings.setValue(QStringLiteral("database/server_name"), QString());
        nameTheModulesLogin(settings);
        settings.save();
        staged.commit();
    } catch (const std::exception &error) {
        throw files::FileError(failure(QDir::toNativeSeparators(path), error));
    }
}

void createServerDemoDatabase(const QString &uri, const QString &login, const QString &password, const DemoSize &size,
                              data::LocalSettings &settings)
{
    registerErpRoutines();
    try {
        auto dba = sql::PgConnection::open(uri, login, password);
        requireNoErp(dba->server());
        // One transaction, roles and schemas too: a failure or a kill leaves the server as it was.
        sql::Connection::Transaction transaction(*dba);
        prepareIfNew(dba->server());
        fill(*dba, size, settings);
        // The reports' plans need the tables' statistics from their first statement on.
        dba->server().run(QStringLiteral("ANALYZE"));
        // The passwords first: a database nobody can log in to would be lost too.
        settings.setValue(QStringLiteral("database/server_name"), uri);
        nameTheModulesLogin(settings);
        settings.save();
        transaction.commit();
    } catch (const std::exception &error) {
        throw std::runtime_error(failure(uri, error).toStdString());
    }
}

} // namespace korva::database
