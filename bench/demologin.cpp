/*
 * Builds the demo database in the given folder, then reads the passwords back from the same
 * settings object, so the build has to come before the log-in is filled in.
 */
#include "demologin.h"

#include "database/demodatabase.h"
#include "platform/data/localsettings.h"

#include <QDir>

namespace korva::bench {

host::ErpLogin createDemoLogin(const QString &folder, int boxes)
{
    const QDir dir(folder);
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    data::LocalSettings settings(dir.filePath(QStringLiteral("korva.ini")));
    // A default-made DemoSize supplies the seed, leaving the box count as the caller's choice.
    database::createDemoDatabase(path, database::DemoSize{boxes, database::DemoSize{}.seed}, settings);
    host::ErpLogin credentials;
    credentials.databaseFile = path;
    credentials.user = QStringLiteral("ANA_SOUZA");
    credentials.password = settings.storedPassword(credentials.user);
    credentials.rolePassword = settings.storedRolePassword(QStringLiteral("KORVA_USER"));
    credentials.company = 1;
    return credentials;
}

} // namespace korva::bench
