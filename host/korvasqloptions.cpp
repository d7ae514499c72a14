/*
 * Turns korva-sql's arguments into a KorvaSqlOptions in two steps. A loop first reads the
 * arguments from left to right and refuses what is malformed by itself; checks on how the options
 * go together follow. Every refusal is thrown as a UsageError, which the tool's main prints above
 * the usage text. Nothing here opens a database or reads a password.
 */
#include "host/korvasqloptions.h"

#include "platform/sql/serveruri.h"

#include <QRegularExpression>

namespace korva::host {

// const alone would keep this array private to the file; the extern declaration in the header
// makes it visible to main.
const char korvaSqlUsage[] =
    "usage: korva-sql --db FILE|URI [--create] [--user NAME [--role ROLE]] [--bind NAME=VALUE ...] [--translate]\n"
    "                 [-e STATEMENT ... | -f SCRIPT]\n"
    "       korva-sql --create-demo FILE|URI [--user NAME] [--boxes N]\n"
    "       korva-sql --help | --version\n"
    "Without -e or -f, statements are read from standard input, each ending with ';'; at a terminal each runs\n"
    "as its ';' is typed (a block's with a '/' line), and exit, quit or Ctrl-D leaves.\n"
    "A database file is made only with --create.\n"
    "Passwords come from KORVA_PASSWORD and KORVA_ROLE_PASSWORD or from the local settings file.\n";

namespace {

[[noreturn]] void refuse(const QString &why)
{
    throw UsageError(why.toStdString());
}

} // namespace

KorvaSqlOptions parseKorvaSqlOptions(const QStringList &arguments)
{
    KorvaSqlOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // Moves i on to the value, so the loop's ++i then steps past it: for "--db demo.db -e X",
        // i goes from 0 to 1 here and the loop goes on at 2. A value may begin with a dash.
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                refuse(QStringLiteral("%1 needs a value").arg(arg));
            return arguments[++i];
        };
        if (arg == u"--help" || arg == u"-h") {
            o.help = true;
        } else if (arg == u"--version") {
            o.version = true;
        } else if (arg == u"--db") {
            o.db = value();
        } else if (arg == u"--create") {
            o.create = true;
        } else if (arg == u"--user") {
            o.user = value();
        } else if (arg == u"--role") {
            o.role = value();
        } else if (arg == u"--bind") {
            const QString bind = value();
            // Splits at the first '=': "N=a=b" binds N to "a=b", and "N=" binds empty text. No '='
            // gives -1 and an empty name gives 0, both refused.
            const qsizetype eq = bind.indexOf(u'=');
            if (eq <= 0)
                refuse(QStringLiteral("--bind takes NAME=VALUE, not %1").arg(bind));
            o.binds.insert(bind.left(eq), sql::Value(bind.mid(eq + 1)));
        } else if (arg == u"-e") {
            o.statements << value();
        } else if (arg == u"-f") {
            o.scriptFile = value();
        } else if (arg == u"--translate") {
            o.translateOnly = true;
        } else if (arg == u"--create-demo") {
            o.demoTarget = value();
        } else if (arg == u"--boxes") {
            bool ok = false;
            // 0 is refused because in the options it stands for the demo's default size.
            o.boxes = value().toInt(&ok);
            if (!ok || o.boxes < 1)
                refuse(QStringLiteral("--boxes takes a number of boxes, 1 or more"));
        } else {
            refuse(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    // These three need no --db, so they leave before the checks below.
    if (o.help || o.version || !o.demoTarget.isEmpty())
        return o;
    // logInKorvaSql puts the role unquoted into a SET ROLE statement, so a plain identifier is
    // required; "a b" is refused.
    static const QRegularExpression roleName(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    if (o.db.isEmpty())
        refuse(QStringLiteral("--db names the database"));
    if (o.create && sql::isServerUri(o.db))
        refuse(QStringLiteral("--create makes a database file; a server's database is made on the server"));
    if (!o.role.isEmpty() && o.user.isEmpty())
        refuse(QStringLiteral("--role needs --user"));
    if (!o.role.isEmpty() && !roleName.match(o.role).hasMatch())
        refuse(QStringLiteral("--role takes a role's name, not %1").arg(o.role));
    // main runs the -e statements and returns, so a script given as well would be silently
    // ignored.
    if (!o.statements.isEmpty() && !o.scriptFile.isEmpty())
        refuse(QStringLiteral("-e and -f do not go together"));
    return o;
}

} // namespace korva::host
