#include "database/demodatabase.h"

#include "database/demousers.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"

#include "platform/sql/connection.h"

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
    // The file's owner is whoever may open the file; the ERP's people log in with passwords.
    auto owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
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
    settings.setValue(QStringLiteral("database/file"), path);
    settings.save();
}

} // namespace korva::database
