#include "host/korvasqllogin.h"

#include "platform/data/localsettings.h"
#include "platform/sql/error.h"
#include "platform/sql/serveruri.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <pwd.h>
#include <unistd.h>

namespace korva::host {

namespace {

// The user as the database names it: upper case, or as written when quoted.
QString databaseUser(const QString &user)
{
    if (user.size() >= 2 && user.startsWith(u'"') && user.endsWith(u'"'))
        return user.mid(1, user.size() - 2);
    return user.toUpper();
}

// Who logs in to a server without --user, as libpq chooses: the URI's user,
// else PGUSER, else the system account running the tool.
QString serverDefaultUser(const QString &uri)
{
    const QUrl url(sql::withLowerCaseScheme(uri));
    if (!url.userName().isEmpty())
        return url.userName();
    const QString inQuery = QUrlQuery(url).queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
    if (!inQuery.isEmpty())
        return inQuery;
    const QString fromEnvironment = qEnvironmentVariable("PGUSER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const passwd *account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

// Where the password of a refused log-in came from, or where none was found.
QString passwordSource(const data::LocalSettings &settings, const QString &user)
{
    if (!qEnvironmentVariableIsEmpty("KORVA_PASSWORD"))
        return QStringLiteral("the password came from KORVA_PASSWORD");
    if (!settings.storedPassword(user).isEmpty())
        return QStringLiteral("the password came from %1").arg(settings.path());
    return QStringLiteral("no password in KORVA_PASSWORD or in %1").arg(settings.path());
}

QString messageOf(const sql::SqlError &error)
{
    const QString text = error.text();
    return text.mid(text.indexOf(QLatin1String(": ")) + 2);
}

} // namespace

std::unique_ptr<sql::Connection> logInKorvaSql(const KorvaSqlOptions &options, const data::LocalSettings &settings)
{
    const bool onServer = sql::isServerUri(options.db);
    std::unique_ptr<sql::Connection> connection;
    if (options.create) {
        connection = sql::Connection::create(options.db, options.user.isEmpty() ? QStringLiteral("SYSTEM") : options.user);
    } else {
        // A file's owner needs no password; on a server the user is the URI's when --user is not given.
        const QString user = !options.user.isEmpty() ? options.user : onServer ? serverDefaultUser(options.db) : QString();
        const QString shownUser = options.user.isEmpty() ? user : databaseUser(options.user);
        try {
            connection = sql::Connection::open(options.db, options.user, user.isEmpty() ? QString() : settings.loginPassword(user));
        } catch (const sql::SqlError &error) {
            if (error.code() == 1017 && !user.isEmpty())
                throw sql::SqlError(1017, QStringLiteral("%1 as user %2; %3")
                                              .arg(messageOf(error), shownUser, passwordSource(settings, user)));
            if (error.code() == 1034 && !onServer && !QFileInfo::exists(options.db))
                throw sql::SqlError(1034, messageOf(error) + QStringLiteral("; --create makes a new one"));
            throw;
        }
    }
    if (!options.role.isEmpty()) {
        // The role password reaches the engine as a quoted name, never as text on a command line.
        const QString password = settings.rolePassword(options.role);
        if (password.contains(u'"'))
            throw sql::SqlError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(options.role.toUpper()));
        connection->execute(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(options.role, password));
    }
    return connection;
}

} // namespace korva::host
