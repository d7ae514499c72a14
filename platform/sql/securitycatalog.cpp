// Users, roles and privileges live in the KORVA$ bookkeeping tables of the
// database file; this is the only code that reads or writes them, so every
// decision about who may log in, see, change or run something is made here.
#include "platform/sql/securitycatalog.h"

#include "platform/sql/catalog.h"
#include "platform/sql/error.h"
#include "platform/sql/parser.h"
#include "platform/sql/passwordhash.h"
#include "platform/sql/routines.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/sqliteutil.h"
#include "platform/sql/sqltext.h"

#include <QDir>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace korva::sql {

using namespace ast;

namespace {

[[noreturn]] void insufficientPrivileges()
{
    throw SqlError(1031, QStringLiteral("insufficient privileges"));
}

} // namespace

// Finds the account, checks its credentials and only then writes the user and the enabled roles to
// the session, so a refused log-in leaves the session as it was. An unknown name and a wrong
// password raise the same ORA-01017, which does not tell the caller whether the account exists.
void SecurityCatalog::logIn(const QString &user, const QString &password, const QString &sharedFile)
{
    const auto denied = [] { return SqlError(1017, QStringLiteral("invalid username/password; logon denied")); };
    QString name = user.toUpper();
    if (name.isEmpty()) {
        // An empty name stands for the file's owner: of the users with externally = 1, the one
        // with the lowest rowid.
        SqliteStatement owner(m_db, "SELECT name FROM \"KORVA$USERS\" WHERE externally = 1 ORDER BY rowid LIMIT 1");
        if (!owner.step())
            throw denied();
        name = owner.columnText(0);
    }
    SqliteStatement account(m_db, "SELECT salt, hash, externally FROM \"KORVA$USERS\" WHERE name = ?");
    account.bindText(1, name);
    if (!account.step())
        throw denied();
    const bool externally = account.columnInt(2) != 0;
    // The owner is authenticated by access to the file; everyone else by password.
    if (externally && !sharedFile.isEmpty())
        throw SqlError(1017, QStringLiteral("invalid username/password; logon denied: database file '%1' is open to other users, "
                                            "and its owner logs in without a password only to a file that is theirs alone")
                                 .arg(QDir::toNativeSeparators(sharedFile)));
    if (!externally && !verifyPassword(password, account.columnBlob(0), account.columnBlob(1)))
        throw denied();
    m_session.user = name;
    // Roles without a password are enabled at log-in, as Oracle's default roles are.
    SqliteStatement roles(m_db, "SELECT g.role FROM \"KORVA$ROLE_GRANTS\" g JOIN \"KORVA$ROLES\" r ON r.name = g.role"
                                " WHERE g.grantee = ? AND r.hash IS NULL");
    roles.bindText(1, name);
    while (roles.step())
        m_session.enabledRoles.insert(roles.columnText(0));
}

// Reads the flag afresh for the named user. ownerHolds needs this form, because a view's owner may
// be someone other than the session's user. An unknown name is no DBA.
bool SecurityCatalog::isDba(const QString &user)
{
    SqliteStatement dba(m_db, "SELECT dba FROM \"KORVA$USERS\" WHERE name = ?");
    dba.bindText(1, user);
    return dba.step() && dba.columnInt(0) != 0;
}

// The answer for the session's user is kept in m_isDba, as the access checks ask for it
// repeatedly. Code that changes the dba column or removes a user must reset it, as grantRoles,
// revokeRoles and dropAccount do, or the session goes on with the old answer.
bool SecurityCatalog::isDba()
{
    if (!m_isDba)
        m_isDba = isDba(m_session.user);
    return *m_isDba;
}

void SecurityCatalog::requireDba()
{
    if (!isDba())
        insufficientPrivileges();
}

bool SecurityCatalog::isUserOrRole(const QString &name)
{
    // ?1 stands twice but is one parameter, so a single bind serves both halves of the union.
    SqliteStatement known(m_db, "SELECT 1 FROM \"KORVA$USERS\" WHERE name = ?1 UNION ALL SELECT 1 FROM \"KORVA$ROLES\" WHERE name = ?1");
    known.bindText(1, name);
    return known.step();
}

bool SecurityCatalog::isRole(const QString &name)
{
    SqliteStatement role(m_db, "SELECT 1 FROM \"KORVA$ROLES\" WHERE name = ?");
    role.bindText(1, name);
    return role.step();
}

// A grant reaches the session in one of three ways: to its user, to PUBLIC, or to a role enabled
// now; a role granted but not enabled gives nothing here. A row ALL answers for whatever privilege
// is asked. Rows ending in WITH GRANT OPTION do not match, which is why grantOnObject writes the
// plain privilege beside them.
bool SecurityCatalog::hasPrivilege(const QString &object, const QString &privilege)
{
    SqliteStatement grants(m_db, "SELECT grantee FROM \"KORVA$PRIVILEGES\" WHERE object = ? AND privilege IN (?, 'ALL')");
    grants.bindText(1, object);
    grants.bindText(2, privilege);
    while (grants.step()) {
        const QString grantee = grants.columnText(0);
        if (grantee == m_session.user || grantee == QLatin1String("PUBLIC") || m_session.enabledRoles.contains(grantee))
            return true;
    }
    return false;
}

void SecurityCatalog::checkTableAccess(const TableInfo &table, const QString &privilege)
{
    if (table.schema == m_session.user || (table.schema == QLatin1String("SYS") && privilege == QLatin1String("SELECT")))
        return;
    if (isDba() || hasPrivilege(table.qualifiedName(), privilege))
        return;
    // Whoever may read the table knows that it exists, so a refused change says ORA-01031; whoever
    // may not read it gets ORA-00942, as if it were not there. With only SELECT granted, DELETE
    // raises 1031; with only INSERT granted, DELETE raises 942.
    if (privilege != QLatin1String("SELECT") && hasPrivilege(table.qualifiedName(), QStringLiteral("SELECT")))
        insufficientPrivileges();
    throw SqlError(942, QStringLiteral("table or view does not exist"));
}

bool SecurityCatalog::mayExecute(const Routine &routine)
{
    const QStringList parts = routine.name.split(u'.');
    if (parts[0] == m_session.user || isDba())
        return true;
    // A grant on a package covers the routines in it: for HR.PAY.RAISE, EXECUTE on HR.PAY.RAISE or
    // on HR.PAY is enough. HR.RAISE has no package and needs a grant of its own.
    return hasPrivilege(routine.name, QStringLiteral("EXECUTE"))
        || (parts.size() == 3 && hasPrivilege(parts[0] + u'.' + parts[1], QStringLiteral("EXECUTE")));
}

// Tells whether a view's owner may use an object, whoever the session's user is. Only grants to
// the owner by name or to PUBLIC count, not those that come through a role, as Oracle also
// requires of a view's owner.
bool SecurityCatalog::ownerHolds(const QString &owner, const QString &object, const QString &privilege, bool grantable)
{
    if (object.section(u'.', 0, 0) == owner || isDba(owner))
        return true;
    const QString suffix = grantable ? QStringLiteral(" WITH GRANT OPTION") : QString();
    SqliteStatement grants(m_db, "SELECT 1 FROM \"KORVA$PRIVILEGES\" WHERE object = ? AND privilege IN (?, ?) AND grantee IN (?, 'PUBLIC')");
    grants.bindText(1, object);
    // With grantable set, SELECT is looked up as "SELECT WITH GRANT OPTION" or "ALL WITH GRANT
    // OPTION", and a plain SELECT row no longer suffices.
    grants.bindText(2, privilege + suffix);
    grants.bindText(3, QStringLiteral("ALL") + suffix);
    grants.bindText(4, owner);
    return grants.step();
}

// Makes the context in which a view's text is translated: names resolve in the owner's schema, and
// both checks ask what the owner holds instead of the session. With grantable they ask for the
// right to pass a privilege on and fail with ORA-01720, otherwise with ORA-01031. The checks
// capture this, so the context must not outlive the catalog.
TranslationContext SecurityCatalog::ownerContext(TranslationContext sessionContext, const QString &owner,
                                                 const QString &view, bool grantable)
{
    TranslationContext context = std::move(sessionContext);
    context.currentSchema = owner;
    context.definingView = view;
    auto refuse = [grantable](const QString &object) {
        if (grantable)
            throw SqlError(1720, QStringLiteral("grant option does not exist for '%1'").arg(object));
        insufficientPrivileges();
    };
    // sessionCheck copies the session's own check before the assignment replaces it, since the new
    // check still calls it.
    context.checkTableAccess = [this, owner, grantable, refuse, sessionCheck = context.checkTableAccess](
                                   const TableInfo &table, const QString &privilege) {
        if ((table.schema == QLatin1String("SYS") && privilege == QLatin1String("SELECT"))
            || ownerHolds(owner, table.qualifiedName(), privilege, grantable))
            return;
        if (!grantable && sessionCheck)
            sessionCheck(table, privilege); // what the session cannot see at all does not exist
        refuse(table.qualifiedName());
    };
    context.checkExecute = [this, owner, grantable, refuse](const Routine &routine) {
        const QStringList parts = routine.name.split(u'.');
        const QString package = parts.size() == 3 ? parts[0] + u'.' + parts[1] : QString();
        if (ownerHolds(owner, routine.name, QStringLiteral("EXECUTE"), grantable)
            || (!package.isEmpty() && ownerHolds(owner, package, QStringLiteral("EXECUTE"), grantable)))
            return;
        // The error names the package where there is one: HR.PAY for HR.PAY.RAISE.
        refuse(package.isEmpty() ? routine.name : package);
    };
    return context;
}

// Both inserts take name, salt and hash in the same places, so the same binds serve them; only a
// user has a fourth value. Without a password, salt and hash are NULL, and for a role that NULL
// has a meaning: logIn enables it unasked and setRole wants no password.
void SecurityCatalog::createAccount(const Statement &statement)
{
    const bool user = statement.kind == StatementKind::CreateUser;
    const QString name = statement.object[0].text;
    SqliteStatement insert(m_db, user ? "INSERT INTO \"KORVA$USERS\"(name, salt, hash, externally) VALUES (?, ?, ?, ?)"
                                      : "INSERT INTO \"KORVA$ROLES\"(name, salt, hash) VALUES (?, ?, ?)");
    insert.bindText(1, name);
    if (statement.password.isNull()) {
        insert.bindNull(2);
        insert.bindNull(3);
    } else {
        const PasswordHash hash = hashPassword(statement.password);
        insert.bindBlob(2, hash.salt);
        insert.bindBlob(3, hash.hash);
    }
    if (user)
        insert.bindInt(4, statement.externally ? 1 : 0);
    insert.stepDone();
}

QString SecurityCatalog::sessionUser() const
{
    return m_session.user;
}

// Tables are "SCHEMA.NAME" in SQLite, views rows of KORVA$VIEWS.
bool SecurityCatalog::ownsObjects(const QString &user)
{
    // The schema is compared with substr and not LIKE, where an underscore in a name would match
    // any character. For HR the first three characters must be "HR.", so HR2.T does not count.
    SqliteStatement owned(m_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND substr(name, 1, length(?1) + 1) = ?1 || '.'"
                                " UNION ALL SELECT 1 FROM \"KORVA$VIEWS\" WHERE substr(name, 1, length(?1) + 1) = ?1 || '.'");
    owned.bindText(1, user);
    return owned.step();
}

// Serves users and roles alike: the deletes that do not concern the kind of account find no rows.
void SecurityCatalog::dropAccount(const Statement &statement)
{
    const QString name = statement.object[0].text;
    if (statement.cascade) {
        QStringList tables;
        {
            // Read whole first: SQLite drops nothing while a statement of the connection still reads.
            SqliteStatement owned(m_db, "SELECT name FROM sqlite_schema WHERE type = 'table'"
                                        " AND substr(name, 1, length(?1) + 1) = ?1 || '.'");
            owned.bindText(1, name);
            while (owned.step())
                tables << owned.columnText(0);
        }
        // The stored name is one identifier with a point in it, so it is quoted whole, as in
        // main."HR.T". Without main, SQLite would look among the connection's temporary tables
        // first.
        for (const QString &table : std::as_const(tables))
            execSqlite(m_db, QStringLiteral("DROP TABLE main.%1").arg(quotedName(table)));
    }
    // Grants go in both directions: those the account received and those on its objects or of the
    // role itself. A row left behind would hand its rights to a later account of the same name.
    static const char *const forget[] = {
        "DELETE FROM \"KORVA$VIEWS\" WHERE substr(name, 1, length(?1) + 1) = ?1 || '.'",
        "DELETE FROM \"KORVA$SESSION_TABLES\" WHERE substr(name, 1, length(?1) + 1) = ?1 || '.'",
        "DELETE FROM \"KORVA$PRIVILEGES\" WHERE grantee = ?1 OR substr(object, 1, length(?1) + 1) = ?1 || '.'",
        "DELETE FROM \"KORVA$ROLE_GRANTS\" WHERE grantee = ?1 OR role = ?1",
        "DELETE FROM \"KORVA$USERS\" WHERE name = ?1",
        "DELETE FROM \"KORVA$ROLES\" WHERE name = ?1",
    };
    for (const char *sql : forget) {
        SqliteStatement remove(m_db, sql);
        remove.bindText(1, name);
        remove.stepDone();
    }
    m_isDba.reset();
}

void SecurityCatalog::grantRoles(const Statement &statement)
{
    for (const QString &role : statement.privileges) {
        for (const auto &grantee : statement.grantees) {
            // DBA is a flag on the user and not a row of KORVA$ROLE_GRANTS, so it is dealt with
            // before the test for a known role.
            if (role == QLatin1String("DBA")) {
                SqliteStatement dba(m_db, "UPDATE \"KORVA$USERS\" SET dba = 1 WHERE name = ?");
                dba.bindText(1, grantee.text);
                dba.stepDone();
                m_isDba.reset();
                continue;
            }
            if (!isRole(role))
                throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
            SqliteStatement grant(m_db, "INSERT OR IGNORE INTO \"KORVA$ROLE_GRANTS\"(role, grantee) VALUES (?, ?)");
            grant.bindText(1, role);
            grant.bindText(2, grantee.text);
            grant.stepDone();
        }
    }
}

// Oracle refuses to revoke what was not granted; each row stands for one grant.
void SecurityCatalog::revokeRoles(const Statement &statement)
{
    for (const QString &role : statement.privileges) {
        for (const auto &grantee : statement.grantees) {
            const bool dba = role == QLatin1String("DBA");
            if (!dba && !isRole(role))
                throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
            // The test for 'DBA' is true whenever this form is chosen; it gives both forms the
            // same two parameters, so the binds below fit either. The condition dba = 1 makes a
            // user who was no DBA change no row, which raises ORA-01951 below.
            SqliteStatement revoke(m_db, dba ? "UPDATE \"KORVA$USERS\" SET dba = 0 WHERE name = ?2 AND dba = 1 AND ?1 = 'DBA'"
                                             : "DELETE FROM \"KORVA$ROLE_GRANTS\" WHERE role = ?1 AND grantee = ?2");
            revoke.bindText(1, role);
            revoke.bindText(2, grantee.text);
            revoke.stepDone();
            // sqlite3_changes counts the rows of the connection's latest change, so it must be
            // read before another statement writes.
            if (sqlite3_changes(m_db) == 0)
                throw SqlError(1951, QStringLiteral("ROLE '%1' not granted to '%2'").arg(role, grantee.text));
            m_isDba.reset();
        }
    }
}

void SecurityCatalog::revokeOnObject(const Statement &statement)
{
    const QualifiedName &object = statement.onObject;
    // A bare name means the session user's own object: for HR, T becomes HR.T. For another schema
    // the session needs to be a DBA.
    const QString objectName = object.size() == 1 ? m_session.user + u'.' + object[0].text : joined(object);
    if (objectName.section(u'.', 0, 0) != m_session.user)
        requireDba();
    // Each pair of privilege and grantee must remove at least one row, or ORA-01927 follows.
    // SELECT removes "SELECT" and "SELECT WITH GRANT OPTION"; ALL removes whatever rows the
    // grantee has on the object.
    for (const QString &privilege : statement.privileges) {
        for (const auto &grantee : statement.grantees) {
            // The right to pass a privilege on goes with it.
            SqliteStatement revoke(m_db, "DELETE FROM \"KORVA$PRIVILEGES\" WHERE object = ?1 AND grantee = ?3"
                                         " AND (?2 = 'ALL' OR privilege = ?2 OR privilege = ?2 || ' WITH GRANT OPTION')");
            revoke.bindText(1, objectName);
            revoke.bindText(2, privilege);
            revoke.bindText(3, grantee.text);
            revoke.stepDone();
            if (sqlite3_changes(m_db) == 0)
                throw SqlError(1927, QStringLiteral("cannot REVOKE privileges you did not grant"));
        }
    }
}

// Resolves the object to a table, view, routine or package, checks that the grant is allowed, and
// then writes the rows that hasPrivilege and ownerHolds read.
void SecurityCatalog::grantOnObject(const Statement &statement, const TranslationContext &sessionContext)
{
    const QualifiedName &object = statement.onObject;
    const QString objectName = object.size() == 1 ? m_session.user + u'.' + object[0].text : joined(object);
    const QString owner = objectName.section(u'.', 0, 0);
    if (owner != m_session.user)
        requireDba();
    // A name of three parts can only be a routine in a package, so the table catalog is not asked
    // for it.
    const std::optional<TableInfo> table =
        object.size() <= 2 ? sessionContext.catalog.find(owner, objectName.section(u'.', 1, 1)) : std::nullopt;
    const RoutineRegistry &routines = sessionContext.routines;
    bool isRoutine = routines.find(objectName) != nullptr;
    if (!isRoutine) {
        // A package is named by the routines it holds.
        const QString prefix = objectName + u'.';
        // Ids run from 0 without gaps, so the first null marks the end. The prefix ends in a
        // point: "HR.PAY." finds HR.PAY.RAISE but not HR.PAYROLL.RUN.
        for (int id = 0; routines.at(id); ++id)
            isRoutine = isRoutine || routines.at(id)->name.startsWith(prefix);
    }
    if (!table && !isRoutine)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    // A view passes on what it reads: its owner must be free to pass that on.
    const bool toOthers = std::any_of(statement.grantees.begin(), statement.grantees.end(),
                                      [&](const Name &grantee) { return grantee.text != owner; });
    // The view is translated for the checks alone and the result is dropped: ownerContext throws
    // ORA-01720 at an object the owner may not pass on. A grant to the owner alone passes nothing
    // on and skips this.
    if (table && table->isView && toOthers)
        translateQuery(*parseQuery(table->viewText), table->viewText, ownerContext(sessionContext, owner, objectName, true));
    // Looks at the whole list of grantees before the first row is written.
    for (const auto &grantee : statement.grantees)
        if (statement.withGrantOption && isRole(grantee.text))
            throw SqlError(1926, QStringLiteral("cannot GRANT to a role WITH GRANT OPTION"));
    for (const QString &privilege : statement.privileges) {
        static const QSet<QString> known = {"SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE", "ALL"};
        if (!known.contains(privilege))
            throw SqlError(990, QStringLiteral("missing or invalid privilege"));
        // The right to pass a privilege on is a row of its own, beside the privilege.
        QStringList rows{privilege};
        if (statement.withGrantOption)
            rows << privilege + QStringLiteral(" WITH GRANT OPTION");
        // SELECT with the grant option to two users makes four rows, two for each user.
        for (const auto &grantee : statement.grantees) {
            for (const QString &row : rows) {
                SqliteStatement grant(m_db, "INSERT OR IGNORE INTO \"KORVA$PRIVILEGES\"(object, privilege, grantee) VALUES (?, ?, ?)");
                grant.bindText(1, objectName);
                grant.bindText(2, row);
                grant.bindText(3, grantee.text);
                grant.stepDone();
            }
        }
    }
}

// Enables one role in place of all those enabled before, the ones from log-in included: with A and
// B enabled, SET ROLE C leaves only C. The role's existence, its grant and its password are
// checked in that order before the set changes, so a refusal leaves the enabled roles as they
// were.
void SecurityCatalog::setRole(const Statement &statement)
{
    const QString role = statement.object[0].text;
    if (role == QLatin1String("NONE")) {
        m_session.enabledRoles.clear();
        return;
    }
    SqliteStatement found(m_db, "SELECT salt, hash FROM \"KORVA$ROLES\" WHERE name = ?");
    found.bindText(1, role);
    if (!found.step())
        throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
    SqliteStatement granted(m_db, "SELECT 1 FROM \"KORVA$ROLE_GRANTS\" WHERE role = ? AND grantee = ?");
    granted.bindText(1, role);
    granted.bindText(2, m_session.user);
    // A DBA may enable a role without having been granted it, but the password check below still
    // applies.
    if (!granted.step() && !isDba())
        throw SqlError(1924, QStringLiteral("role '%1' not granted or does not exist").arg(role));
    if (!found.columnIsNull(1) && !verifyPassword(statement.password, found.columnBlob(0), found.columnBlob(1)))
        throw SqlError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(role));
    m_session.enabledRoles = {role};
}

} // namespace korva::sql
