// The server keeps users, roles and grants; the engine checks here only what
// the server cannot (a role's password) and turns the server's answers into
// the errors Oracle gives. No password travels to the server: a user's goes
// as its SCRAM verifier, a role's as its salted hash.
#include "platform/sql/pgsecurity.h"

#include "platform/sql/catalog.h"
#include "platform/sql/enginescript.h"
#include "platform/sql/error.h"
#include "platform/sql/passwordhash.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/routines.h"
#include "platform/sql/servername.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/sqltext.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace korva::sql {

using namespace ast;

namespace {

// Only these read or write the role passwords; each runs as its owner.
const QString roleSalt = QStringLiteral("sys.\"korva$role_salt\"");
// Kept as the bare name because it serves two ways: followed by arguments it is a call, and
// followed by "(text, bytea)" it is the signature to_regprocedure looks up.
const QString rolePasswordMatches = QStringLiteral("sys.\"korva$role_password_matches\"");

// Shared by the DBA check and the grant option check, so both refuse with the same Oracle error.
// It never returns, so callers need nothing after it.
[[noreturn]] void insufficientPrivileges()
{
    throw SqlError(1031, QStringLiteral("insufficient privileges"));
}

// PUBLIC is a keyword to the server. In quotes it would name a role called PUBLIC instead of
// everyone, so it alone goes unquoted.
QString grantee(const Name &name)
{
    return name.text == QLatin1String("PUBLIC") ? QStringLiteral("PUBLIC") : quotedName(name.text);
}

QString granteeList(const Statement &statement)
{
    QStringList names;
    for (const auto &name : statement.grantees)
        names << grantee(name);
    return names.join(u", ");
}

// Bytes travel as hex text for the server's decode(): 0x0a 0xff goes as "0aff". Null bytes become
// SQL NULL, which decode() passes through as NULL; that is how a role without a password is told.
Value hex(const QByteArray &bytes)
{
    return bytes.isNull() ? Value() : Value(QString::fromLatin1(bytes.toHex()));
}

// Asks a question whose answer is one boolean, which the server writes as "t" or "f". No row, NULL
// and false all count as no, so a check that cannot be answered refuses.
bool yes(PgSession &server, const QString &sql, const std::vector<Value> &params)
{
    auto rows = server.execute(sql, params);
    return rows->next() && !rows->isNull(0) && rows->text(0) == "t";
}

} // namespace

void prepareServerSecurity(PgSession &server)
{
    server.runScript(engineScript(QStringLiteral("pgsecurity.sql")));
}

// By a superuser, for an account made before or outside the engine: it becomes
// one of the ERP's, which the ERP's DBAs may manage.
void grantServerDba(PgSession &server, const QString &user)
{
    const QString role = quotedName(user);
    server.run(QStringLiteral("GRANT \"korva$account\", \"korva$dba\" TO %1").arg(role));
    server.run(QStringLiteral("ALTER ROLE %1 INHERIT").arg(role));
}

// Asks the password function, with NULL for the password, about each role the login user is a
// member of. On a server without that function to_regprocedure gives NULL, and the CASE then keeps
// has_function_privilege from raising an error on an unknown name.
void PgSecurity::enableRoleWithoutPassword()
{
    // Only members of a role may call the function that tells a role without a password.
    if (!yes(m_server, QStringLiteral("SELECT CASE WHEN to_regprocedure($1::text) IS NULL THEN false"
                                      " ELSE has_function_privilege($1::text, 'EXECUTE') END"),
             {Value(rolePasswordMatches + QStringLiteral("(text, bytea)"))}))
        return;
    // A superuser is a member of every role to pg_has_role, and would lose its rights to one.
    auto rows = m_server.execute(QStringLiteral("SELECT name FROM sys.\"korva$roles\""
                                                " WHERE pg_has_role(session_user, name, 'MEMBER') AND %1(name, NULL)"
                                                " AND NOT (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = session_user)")
                                     .arg(rolePasswordMatches));
    QStringList roles;
    while (rows->next())
        roles << QString::fromUtf8(rows->text(0));
    // The result is let go before the same session is given its next statement.
    rows.reset();
    // SET ROLE switches to a single role. With two candidates, say CLERK and BUYER, there is no
    // telling which is meant, so neither is enabled and the session keeps the user's own rights.
    if (roles.size() != 1)
        return;
    m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(roles[0])));
    // Recorded after the server has switched, because restoreRole() later sets the server by this
    // record.
    m_session.enabledRoles = {roles[0]};
}

// Brings the server back to the role the session state records, for use when the server's own
// setting may have been undone. The record holds at most one name, since each place here that
// fills it assigns a single role, so its first element is all of it.
void PgSecurity::restoreRole()
{
    if (m_session.enabledRoles.isEmpty())
        m_server.run(QStringLiteral("RESET ROLE"));
    else
        m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(*m_session.enabledRoles.constBegin())));
}

// The server keeps login users and roles in one list, so one name cannot serve as both. The match
// is exact, letter case included.
bool PgSecurity::isUserOrRole(const QString &name)
{
    return m_server.execute(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1"), {Value(name)})->next();
}

// Reads the engine's own list instead of pg_roles, so a login user does not pass for a role merely
// because the server calls both roles.
bool PgSecurity::isRole(const QString &name)
{
    return m_server.execute(QStringLiteral("SELECT 1 FROM sys.\"korva$roles\" WHERE name = $1"), {Value(name)})->next();
}

QString PgSecurity::sessionUser() const
{
    return m_session.user;
}

// The server checks again; this gives Oracle's error before it does.
void PgSecurity::requireDba()
{
    // pg_has_role raises an error for a role that does not exist, so to_regrole is tried first and
    // a server without korva$dba answers no. session_user stays the login user under SET ROLE, so
    // the right counts whichever role is enabled.
    if (!yes(m_server, QStringLiteral("SELECT CASE WHEN to_regrole('korva$dba') IS NULL THEN false"
                                      " ELSE pg_has_role(session_user, 'korva$dba', 'MEMBER') END"),
             {}))
        insufficientPrivileges();
}

// The user must exist, or the cast to regrole fails with the server's error. The name goes in
// quoted because that cast folds unquoted names to lower case. pg_class covers tables, views,
// indexes and sequences, pg_proc the functions and procedures.
bool PgSecurity::ownsObjects(const QString &user)
{
    return yes(m_server, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_class WHERE relowner = $1::text::regrole)"
                                        " OR EXISTS (SELECT 1 FROM pg_catalog.pg_proc WHERE proowner = $1::text::regrole)"),
               {Value(quotedName(user))});
}

// The engine's functions make and drop accounts: the DBA holds no right to do it itself.
void PgSecurity::createAccount(const Statement &statement)
{
    const QString name = statement.object[0].text;
    if (statement.kind == StatementKind::CreateRole) {
        // A role without a password sends NULL for both salt and hash, and the later checks in
        // enableRoleWithoutPassword() and setRole() ask about it with a NULL candidate.
        const PasswordHash hash = statement.password.isNull() ? PasswordHash{} : hashPassword(statement.password);
        m_server.execute(QStringLiteral("SELECT sys.\"korva$create_role\"($1, decode($2::text, 'hex'), decode($3::text, 'hex'))"),
                         {Value(name), hex(hash.salt), hex(hash.hash)});
        return;
    }
    // No password gives a NULL verifier, not the verifier of an empty password. The account's name
    // is then sent twice, as it stands and in serverName()'s spelling, the one that
    // serverRoutines() also looks schemas up by.
    const Value verifier = statement.password.isNull() ? Value() : Value(m_server.passwordVerifier(name, statement.password));
    // Externally: the server's own authentication (pg_hba.conf) decides.
    m_server.execute(QStringLiteral("SELECT sys.\"korva$create_user\"($1, $2, $3, $4::boolean)"),
                     {Value(name), Value(serverName(name)), verifier,
                      Value(statement.externally ? QStringLiteral("true") : QStringLiteral("false"))});
}

// CASCADE is handed on as the statement has it. Whether the account still owns anything is not
// looked at here; ownsObjects() answers that.
void PgSecurity::dropAccount(const Statement &statement)
{
    const QString name = statement.object[0].text;
    m_server.execute(QStringLiteral("SELECT sys.\"korva$drop_account\"($1, $2, $3::boolean)"),
                     {Value(name), Value(serverName(name)),
                      Value(statement.cascade ? QStringLiteral("true") : QStringLiteral("false"))});
}

void PgSecurity::grantRoles(const Statement &statement)
{
    changeRoles(statement, true);
}

void PgSecurity::revokeRoles(const Statement &statement)
{
    changeRoles(statement, false);
}

// Works pair by pair: two roles to two grantees make four changes, with both grantees of the first
// role done before the second role. A pair that fails throws after the earlier ones have been
// made, and this method does not take those back itself.
void PgSecurity::changeRoles(const Statement &statement, bool granted)
{
    for (const QString &role : statement.privileges) {
        for (const auto &name : statement.grantees) {
            // DBA is Oracle's name for the server role korva$dba, so it skips the lookup among the
            // engine's roles and has a server function of its own.
            const bool dba = role == QLatin1String("DBA");
            if (!dba && !isRole(role))
                throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
            const QString held = dba ? QStringLiteral("korva$dba") : role;
            // Counts direct membership only, unlike pg_has_role, which also counts a role held
            // through another role: a revoke can take back only a direct grant. The question is
            // asked for a grant too, where the answer is not used but the casts make the server
            // reject a grantee it does not know.
            const bool holds = yes(m_server, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members"
                                                            " WHERE roleid = $1::text::regrole AND member = $2::text::regrole)"),
                                   {Value(quotedName(held)), Value(quotedName(name.text))});
            if (!granted && !holds)
                throw SqlError(1951, QStringLiteral("ROLE '%1' not granted to '%2'").arg(role, name.text));
            if (dba)
                m_server.execute(QStringLiteral("SELECT sys.\"korva$grant_dba\"($1, $2::boolean)"),
                                 {Value(name.text), Value(granted ? QStringLiteral("true") : QStringLiteral("false"))});
            else
                m_server.execute(QStringLiteral("SELECT sys.\"korva$grant_role\"($1, $2, $3::boolean)"),
                                 {Value(role), Value(name.text), Value(granted ? QStringLiteral("true") : QStringLiteral("false"))});
        }
    }
}

// Finds the server's functions for an Oracle name, which must have at least an owner and one more
// part; both callers put the session's user before a bare name. An empty list means that no
// function matches.
QStringList PgSecurity::serverRoutines(const QString &oracleName)
{
    // OWNER.PACKAGE.NAME and OWNER.NAME are one function; OWNER.PACKAGE all of the package's.
    const QStringList parts = oracleName.split(u'.');
    // The parts after the owner are joined: ERP.PKG.RUN gives PKG_RUN, then put in the server's
    // spelling.
    const QString function = serverName(parts.mid(1).join(u'_'));
    // Only a two-part name can be a whole package, so ERP.PKG also matches what begins with PKG
    // and an underscore. For three parts the prefix is NULL, starts_with then yields NULL, and
    // only the exact name matches.
    const Value packagePrefix = parts.size() == 2 ? Value(function + u'_') : Value();
    // Each overload comes back as its own quoted name with its arguments, ready to be put into a
    // GRANT or REVOKE without further quoting.
    auto rows = m_server.execute(
        QStringLiteral("SELECT format('%I.%I(%s)', n.nspname, p.proname, pg_catalog.pg_get_function_identity_arguments(p.oid))"
                       " FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                       " WHERE n.nspname = $1 AND (p.proname = $2 OR starts_with(p.proname, $3::text))"),
        {Value(serverName(parts[0])), Value(function), packagePrefix});
    QStringList routines;
    while (rows->next())
        routines << QString::fromUtf8(rows->text(0));
    return routines;
}

// Settles what the object is, checks the whole statement, and only then runs the GRANT. USAGE on
// the schema comes last and only from a grantor who may pass it on, so a grantee of another
// grantor needs it from elsewhere.
void PgSecurity::grantOnObject(const Statement &statement, const TranslationContext &sessionContext)
{
    const QualifiedName &object = statement.onObject;
    // A bare name belongs to the session's user: ORDERS said by ANN becomes ANN.ORDERS, from which
    // the owner and the table name are cut at the dot.
    const QString objectName = object.size() == 1 ? m_session.user + u'.' + object[0].text : joined(object);
    const QString owner = objectName.section(u'.', 0, 0);
    // A name of three parts can only be a routine in a package, so the catalog is not asked. A
    // table or view is tried before any routine.
    const std::optional<TableInfo> table =
        object.size() <= 2 ? sessionContext.catalog.find(owner, objectName.section(u'.', 1, 1)) : std::nullopt;
    QStringList routines;
    if (!table) {
        routines = serverRoutines(objectName);
        // A routine the engine runs has no function on the server: the server checks what it runs.
        bool engineRoutine = sessionContext.routines.find(objectName) != nullptr;
        // Ids run from 0 until at() gives null. The dot ends the prefix, so ERP.PKG finds
        // ERP.PKG.RUN but not ERP.PKG2.RUN.
        for (int id = 0; !engineRoutine && sessionContext.routines.at(id); ++id)
            engineRoutine = sessionContext.routines.at(id)->name.startsWith(objectName + u'.');
        if (routines.isEmpty() && !engineRoutine)
            throw SqlError(942, QStringLiteral("table or view does not exist"));
    }
    if (statement.withGrantOption)
        for (const auto &name : statement.grantees)
            if (isRole(name.text))
                throw SqlError(1926, QStringLiteral("cannot GRANT to a role WITH GRANT OPTION"));
    static const QSet<QString> tablePrivileges = {"SELECT", "INSERT", "UPDATE", "DELETE", "ALL"};
    static const QSet<QString> routinePrivileges = {"EXECUTE", "ALL"};
    QStringList privileges;
    for (const QString &privilege : statement.privileges) {
        if (!(table ? tablePrivileges : routinePrivileges).contains(privilege))
            throw SqlError(990, QStringLiteral("missing or invalid privilege"));
        // ALL is spelled out for a table only. For routines this list serves just as a check,
        // since the GRANT below always says EXECUTE.
        privileges << (privilege == QLatin1String("ALL") && table ? QStringLiteral("ALL PRIVILEGES") : privilege);
    }
    const QString suffix = statement.withGrantOption ? QStringLiteral(" WITH GRANT OPTION") : QString();
    const QString grantees = granteeList(statement);
    if (table) {
        const QString relation = serverObject(owner, table->name);
        // The server passes on silently less than asked when the grantor lacks the grant option: refuse instead.
        for (const QString &privilege : privileges) {
            // ALL PRIVILEGES is no name has_table_privilege takes, so it is asked as four rights.
            // They are asked one at a time because a list in a single call is answered with true
            // as soon as one of them is held.
            const QStringList asked = privilege == QLatin1String("ALL PRIVILEGES")
                ? QStringList{"SELECT", "INSERT", "UPDATE", "DELETE"}
                : QStringList{privilege};
            for (const QString &each : asked)
                if (!yes(m_server, QStringLiteral("SELECT has_table_privilege($1::text, $2::text)"),
                         {Value(relation), Value(each + QStringLiteral(" WITH GRANT OPTION"))}))
                    insufficientPrivileges();
        }
        // A grant to the owner alone hands the view's data to no one new, so the view's sources
        // need no check. PUBLIC differs from the owner's name and counts as others.
        const bool toOthers = std::any_of(statement.grantees.begin(), statement.grantees.end(),
                                          [&](const Name &name) { return name.text != owner; });
        if (table->isView && toOthers)
            requireViewOwnersGrantOption(relation);
        m_server.run(QStringLiteral("GRANT %1 ON TABLE %2 TO %3%4").arg(privileges.join(u", "), relation, grantees, suffix));
    } else if (!routines.isEmpty()) {
        // One statement takes the whole list, so a package's functions are granted together or not
        // at all.
        m_server.run(QStringLiteral("GRANT EXECUTE ON ROUTINE %1 TO %2%3").arg(routines.join(u", "), grantees, suffix));
    } else {
        return;
    }
    // The grantee must reach the schema to use what it was granted there.
    if (yes(m_server, QStringLiteral("SELECT has_schema_privilege($1::text, 'USAGE WITH GRANT OPTION')"),
            {Value(serverName(owner))}))
        m_server.run(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2%3").arg(serverIdentifier(owner), grantees, suffix));
}

// The server does not complain when a REVOKE has nothing to take, so holds() is asked twice:
// before, to refuse what a grantee does not have, and after, to find what is still there because
// someone else granted it.
void PgSecurity::revokeOnObject(const Statement &statement)
{
    const QualifiedName &object = statement.onObject;
    const QString objectName = object.size() == 1 ? m_session.user + u'.' + object[0].text : joined(object);
    const QString relation = serverObject(objectName.section(u'.', 0, 0), objectName.section(u'.', 1, 1));
    // Stays empty for a table or view. It is also empty when nothing by that name exists;
    // to_regclass then gives NULL, the table query finds no row, and the first loop below refuses
    // with 1927.
    QStringList routines;
    if (object.size() > 2 || !yes(m_server, QStringLiteral("SELECT to_regclass($1::text) IS NOT NULL"), {Value(relation)}))
        routines = serverRoutines(objectName);
    // What a grantee holds of a privilege, on the table or on any routine of the package.
    // PUBLIC is no role: the server's grant lists name it 0.
    const auto holds = [&](const QString &privilege, const Name &grantee) {
        // ALL is satisfied by any one privilege: a grantee with just SELECT passes the first
        // check, and after the REVOKE any single privilege left fails the second.
        if (routines.isEmpty())
            return yes(m_server, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_class c, aclexplode(c.relacl) a"
                                                " WHERE c.oid = to_regclass($1::text) AND a.grantee = coalesce(to_regrole($2::text)::oid, 0)"
                                                " AND ($3::text = 'ALL' OR a.privilege_type = $3::text))"),
                       {Value(relation), Value(quotedName(grantee.text)), Value(privilege)});
        // A routine has only EXECUTE to hold, so the privilege asked for is not compared. The
        // routines are joined by line breaks because their argument lists contain commas.
        return yes(m_server, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_proc p, aclexplode(p.proacl) a"
                                            " WHERE p.oid = ANY(string_to_array($1::text, E'\\n')::regprocedure[])"
                                            " AND a.grantee = coalesce(to_regrole($2::text)::oid, 0) AND a.privilege_type = 'EXECUTE')"),
                   {Value(routines.join(u'\n')), Value(quotedName(grantee.text))});
    };
    // Every pair is checked before anything is revoked, so one grantee without the privilege stops
    // the whole statement.
    for (const QString &privilege : statement.privileges)
        for (const auto &grantee : statement.grantees)
            if (!holds(privilege, grantee))
                throw SqlError(1927, QStringLiteral("cannot REVOKE privileges you did not grant"));
    // ALL beside other privileges already covers them, and the server's grammar takes it only on
    // its own, so it replaces the list.
    const QStringList privileges(statement.privileges.begin(), statement.privileges.end());
    if (routines.isEmpty())
        m_server.run(QStringLiteral("REVOKE %1 ON TABLE %2 FROM %3")
                         .arg(privileges.contains(QStringLiteral("ALL")) ? QStringLiteral("ALL PRIVILEGES") : privileges.join(u", "),
                              relation, granteeList(statement)));
    else
        m_server.run(QStringLiteral("REVOKE EXECUTE ON ROUTINE %1 FROM %2").arg(routines.join(u", "), granteeList(statement)));
    // The server revokes silently nothing of what another gave.
    for (const QString &privilege : statement.privileges)
        for (const auto &grantee : statement.grantees)
            if (holds(privilege, grantee))
                throw SqlError(1927, QStringLiteral("cannot REVOKE privileges you did not grant"));
}

// The server lets a view's owner grant it to anyone and then reads for them
// with the owner's rights: a view passes on only what its owner may pass on.
void PgSecurity::requireViewOwnersGrantOption(const QString &view)
{
    // What the view reads, and what the owner's own views it reads read in turn.
    auto rows = m_server.execute(
        QStringLiteral("WITH RECURSIVE owner AS (SELECT relowner FROM pg_catalog.pg_class WHERE oid = $1::text::regclass),"
                       " reads(oid) AS ("
                       "  SELECT d.refobjid FROM pg_catalog.pg_rewrite r JOIN pg_catalog.pg_depend d"
                       "  ON d.classid = 'pg_catalog.pg_rewrite'::regclass AND d.objid = r.oid"
                       "  AND d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid <> r.ev_class"
                       "  WHERE r.ev_class = $1::text::regclass"
                       "  UNION"
                       "  SELECT d.refobjid FROM reads JOIN pg_catalog.pg_class c ON c.oid = reads.oid AND c.relkind = 'v'"
                       "  AND c.relowner = (SELECT relowner FROM owner)"
                       "  JOIN pg_catalog.pg_rewrite r ON r.ev_class = c.oid JOIN pg_catalog.pg_depend d"
                       "  ON d.classid = 'pg_catalog.pg_rewrite'::regclass AND d.objid = r.oid"
                       "  AND d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid <> r.ev_class)"
                       " SELECT DISTINCT n.nspname::text, c.relname::text FROM reads"
                       " JOIN pg_catalog.pg_class c ON c.oid = reads.oid"
                       " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                       " WHERE c.relowner <> (SELECT relowner FROM owner)"
                       " AND NOT has_table_privilege((SELECT relowner FROM owner), c.oid, 'SELECT WITH GRANT OPTION')"
                       " ORDER BY 1, 2"),
        {Value(view)});
    // Each row is something of another owner's that the view's owner may read at most for itself.
    // The recursion opens only the owner's own views: if ANN's view reads ANN's second view on
    // BOB's table, BOB's table is checked, but a view of BOB's is checked itself and not opened.
    // The fixed order makes the error name the same object each time.
    if (rows->next())
        throw SqlError(1720, QStringLiteral("grant option does not exist for '%1.%2'")
                                 .arg(oracleName(QString::fromUtf8(rows->text(0))), oracleName(QString::fromUtf8(rows->text(1)))));
}

void PgSecurity::setRole(const Statement &statement)
{
    const QString role = statement.object[0].text;
    // NONE is handled before the lookup, as it names no role. The server and the session state are
    // changed together, or restoreRole() would bring the old role back.
    if (role == QLatin1String("NONE")) {
        m_server.run(QStringLiteral("RESET ROLE"));
        m_session.enabledRoles.clear();
        return;
    }
    // Existence comes first because pg_has_role raises the server's own error for an unknown name.
    if (!isRole(role))
        throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
    if (!yes(m_server, QStringLiteral("SELECT pg_has_role(session_user, $1::text, 'MEMBER')"), {Value(role)}))
        throw SqlError(1924, QStringLiteral("role '%1' not granted or does not exist").arg(role));
    // The check runs with the user's own rights, whichever role is on now.
    m_server.run(QStringLiteral("RESET ROLE"));
    auto salt = m_server.execute(QStringLiteral("SELECT encode(%1($1::text), 'hex')").arg(roleSalt), {Value(role)});
    // A SELECT without FROM gives exactly one row, so only NULL in it needs a test.
    salt->next();
    // A NULL salt means the role has no password. The candidate is then NULL as well, whatever
    // password the statement gives.
    const QByteArray saltBytes = salt->isNull(0) ? QByteArray() : QByteArray::fromHex(salt->text(0).toByteArray());
    salt.reset();
    // Hashing with the role's stored salt gives the stored hash only for the same password, so the
    // server can compare hashes without seeing the password.
    const Value candidate = saltBytes.isEmpty() ? Value() : hex(hashPassword(statement.password, saltBytes).hash);
    if (!yes(m_server, QStringLiteral("SELECT %1($1::text, decode($2::text, 'hex'))").arg(rolePasswordMatches),
             {Value(role), candidate}))
        throw SqlError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(role));
    m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(role)));
    // Replaces the set instead of adding to it, as SET ROLE on the server leaves the previous
    // role.
    m_session.enabledRoles = {role};
}

} // namespace korva::sql
