#include "database/demodatabase.h"

#include "database/demousers.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"
#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <QDir>
#include <QFileInfo>

namespace korva::database {

static QString chosenPassword(const char *environment, const QString &stored)
{
    const QString fromEnvironment = qEnvironmentVariable(environment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return stored.isEmpty() ? data::randomPassword() : stored;
}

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
            const QString role = QLatin1String(erpRole);
            const QString rolePassword = chosenPassword("KORVA_ROLE_PASSWORD", settings.storedRolePassword(role));
            installErpSchema(*owner, rolePassword);
            settings.setRolePassword(role, rolePassword);
            for (const DemoUser &user : demoUsers()) {
                const QString password = chosenPassword("KORVA_DEMO_PASSWORD", settings.storedPassword(user.name));
                createErpUser(*owner, user.name, password);
                if (user.dba)
                    owner->execute(QStringLiteral("GRANT DBA TO %1").arg(user.name));
                settings.setPassword(user.name, password);
            }
            generateDemoData(*owner, size);
        } // closed: its log is folded into the file
        // The passwords first: a database nobody can log in to would be lost too.
        settings.setValue(QStringLiteral("database/file"), path);
        // Never the administrator: the module's own connection needs only the role.
        settings.setValue(QStringLiteral("database/user_name"), QString::fromLatin1(demoModuleUser).toLower());
        settings.save();
        staged.commit();
    } catch (const std::exception &error) {
        throw files::FileError(QStringLiteral("Não foi possível criar o banco de demonstração \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
    }
}

} // namespace korva::database
