// The server keeps users, roles and grants; the engine checks here only what
// the server cannot (a role's password) and turns the server's answers into
// the errors Oracle gives. No password travels to the server: a user's goes
// as its SCRAM verifier, a role's as its salted hash.
#include "platform/sql/pgsecurity.h"

#include "platform/sql/catalog.h"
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
const QString keepRole = QStringLiteral("sys.\"korva$keep_role\"(text, bytea, bytea)");
const QString roleSalt = QStringLiteral("sys.\"korva$role_salt\"(text)");
const QString rolePasswordMatches = QStringLiteral("sys.\"korva$role_password_matches\"(text, bytea)");

// A function of those, named for a call.
QString called(const QString &signature)
{
    return signature.section(u'(', 0, 0);
}

[[noreturn]] void insufficientPrivileges()
{
    throw SqlError(1031, QStringLiteral("insufficient privileges"));
}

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

Value hex(const QByteArray &bytes)
{
    return bytes.isNull() ? Value() : Value(QString::fromLatin1(bytes.toHex()));
}

bool yes(PgSession &server, const QString &sql, const std::vector<Value> &params)
{
    auto rows = server.execute(sql, params);
    return rows->next() && !rows->isNull(0) && rows->text(0) == "t";
}

} // namespace

void prepareServerSecurity(PgSession &server)
{
    const char *statements[] = {
        "CREATE TABLE IF NOT EXISTS sys.\"korva$roles\" (name text PRIMARY KEY, salt bytea, hash bytea)",
        "REVOKE ALL ON sys.\"korva$roles\" FROM PUBLIC",
        // Which names are Oracle roles is no secret; their hashes are.
        "GRANT SELECT (name) ON sys.\"korva$roles\" TO PUBLIC",
        "CREATE OR REPLACE FUNCTION sys.\"korva$keep_role\"(text, bytea, bytea) RETURNS void LANGUAGE sql"
        " SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS"
        " $$INSERT INTO sys.\"korva$roles\" (name, salt, hash) VALUES ($1, $2, $3)"
        " ON CONFLICT (name) DO UPDATE SET salt = EXCLUDED.salt, hash = EXCLUDED.hash$$",
        "CREATE OR REPLACE FUNCTION sys.\"korva$role_salt\"(text) RETURNS bytea LANGUAGE sql STABLE"
        " SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS"
        " $$SELECT salt FROM sys.\"korva$roles\" WHERE name = $1$$",
        "CREATE OR REPLACE FUNCTION sys.\"korva$role_password_matches\"(text, bytea) RETURNS boolean LANGUAGE sql STABLE"
        " SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS"
        " $$SELECT EXISTS (SELECT 1 FROM sys.\"korva$roles\" WHERE name = $1 AND (hash IS NULL OR hash = $2))$$",
    };
    for (const char *statement : statements)
        server.run(QString::fromLatin1(statement));
    server.run(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1, %2, %3 FROM PUBLIC").arg(keepRole, roleSalt, rolePasswordMatches));
}

// INHERIT: a DBA's rights hold from log-in, as Oracle's DBA role does.
void grantServerDba(PgSession &server, const QString &user)
{
    const QString role = quotedName(user);
    auto database = server.execute(QStringLiteral("SELECT current_database()"));
    database->next();
    const QString databaseName = quotedName(QString::fromUtf8(database->text(0)));
    database.reset();
    server.run(QStringLiteral("ALTER ROLE %1 CREATEROLE INHERIT").arg(role));
    server.run(QStringLiteral("GRANT pg_read_all_data, pg_write_all_data TO %1 WITH ADMIN OPTION").arg(role));
    server.run(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2 WITH GRANT OPTION").arg(databaseName, role));
    server.run(QStringLiteral("GRANT EXECUTE ON FUNCTION %1, %2, %3 TO %4 WITH GRANT OPTION")
                   .arg(keepRole, roleSalt, rolePasswordMatches, role));
}

void PgSecurity::enableRoleWithoutPassword()
{
    // Only members of a role may call the function that tells a role without a password.
    if (!yes(m_server, QStringLiteral("SELECT CASE WHEN to_regprocedure($1::text) IS NULL THEN false"
                                      " ELSE has_function_privilege($1::text, 'EXECUTE') END"),
             {Value(rolePasswordMatches)}))
        return;
    auto rows = m_server.execute(QStringLiteral("SELECT name FROM sys.\"korva$roles\""
                                                " WHERE pg_has_role(session_user, name, 'MEMBER') AND %1(name, NULL)")
                                     .arg(called(rolePasswordMatches)));
    QStringList roles;
    while (rows->next())
        roles << QString::fromUtf8(rows->text(0));
    rows.reset();
    if (roles.size() != 1)
        return;
    m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(roles[0])));
    m_session.enabledRoles = {roles[0]};
}

void PgSecurity::restoreRole()
{
    if (m_session.enabledRoles.isEmpty())
        m_server.run(QStringLiteral("RESET ROLE"));
    else
        m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(*m_session.enabledRoles.constBegin())));
}

bool PgSecurity::isUserOrRole(const QString &name)
{
    return m_server.execute(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1"), {Value(name)})->next();
}

bool PgSecurity::isRole(const QString &name)
{
    return m_server.execute(QStringLiteral("SELECT 1 FROM sys.\"korva$roles\" WHERE name = $1"), {Value(name)})->next();
}

// The server checks again; this gives Oracle's error before it does.
void PgSecurity::requireDba()
{
    if (!m_server.execute(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user"
                                         " AND (rolcreaterole OR rolsuper)"))
             ->next())
        insufficientPrivileges();
}

void PgSecurity::createAccount(const Statement &statement)
{
    const bool user = statement.kind == StatementKind::CreateUser;
    const QString name = statement.object[0].text;
    const QString role = quotedName(name);
    if (!user) {
        m_server.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role));
        const PasswordHash hash = statement.password.isNull() ? PasswordHash{} : hashPassword(statement.password);
        m_server.execute(QStringLiteral("SELECT %1($1, decode($2::text, 'hex'), decode($3::text, 'hex'))").arg(called(keepRole)),
                         {Value(name), hex(hash.salt), hex(hash.hash)});
        return;
    }
    // NOINHERIT: the ERP's rights stay off until SET ROLE asks for them.
    QString create = QStringLiteral("CREATE ROLE %1 NOINHERIT").arg(role);
    if (!statement.password.isNull())
        create += QStringLiteral(" LOGIN PASSWORD ") + textLiteral(m_server.passwordVerifier(name, statement.password));
    else if (statement.externally)
        create += QStringLiteral(" LOGIN"); // the server's own authentication (pg_hba.conf) decides
    else
        create += QStringLiteral(" NOLOGIN");
    m_server.run(create);
    // The server gives a schema to a role only through one of its members.
    m_server.run(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(role));
    m_server.run(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(serverIdentifier(name), role));
    m_server.run(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(role));
}

void PgSecurity::grantRoles(const Statement &statement)
{
    requireDba();
    for (const QString &role : statement.privileges) {
        for (const auto &name : statement.grantees) {
            if (role == QLatin1String("DBA")) {
                grantServerDba(m_server, name.text);
                continue;
            }
            if (!isRole(role))
                throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
            m_server.run(QStringLiteral("GRANT %1 TO %2").arg(quotedName(role), grantee(name)));
            // Members check the role's password in SET ROLE.
            m_server.run(QStringLiteral("GRANT EXECUTE ON FUNCTION %1, %2 TO %3")
                             .arg(roleSalt, rolePasswordMatches, grantee(name)));
        }
    }
}

QStringList PgSecurity::serverRoutines(const QString &oracleName)
{
    // OWNER.PACKAGE.NAME and OWNER.NAME are one function; OWNER.PACKAGE all of the package's.
    const QStringList parts = oracleName.split(u'.');
    const QString function = serverName(parts.mid(1).join(u'_'));
    const Value packagePrefix = parts.size() == 2 ? Value(function + u'_') : Value();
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

void PgSecurity::grantOnObject(const Statement &statement, const TranslationContext &sessionContext)
{
    const QualifiedName &object = statement.onObject;
    const QString objectName = object.size() == 1 ? m_session.user + u'.' + object[0].text : joined(object);
    const QString owner = objectName.section(u'.', 0, 0);
    const std::optional<TableInfo> table =
        object.size() <= 2 ? sessionContext.catalog.find(owner, objectName.section(u'.', 1, 1)) : std::nullopt;
    QStringList routines;
    if (!table) {
        routines = serverRoutines(objectName);
        // A routine the engine runs has no function on the server: the server checks what it runs.
        bool engineRoutine = sessionContext.routines.find(objectName) != nullptr;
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
        privileges << (privilege == QLatin1String("ALL") && table ? QStringLiteral("ALL PRIVILEGES") : privilege);
    }
    const QString suffix = statement.withGrantOption ? QStringLiteral(" WITH GRANT OPTION") : QString();
    const QString grantees = granteeList(statement);
    if (table) {
        const QString relation = serverObject(owner, table->name);
        // The server passes on silently less than asked when the grantor lacks the grant option: refuse instead.
        for (const QString &privilege : privileges) {
            const QStringList asked = privilege == QLatin1String("ALL PRIVILEGES")
                ? QStringList{"SELECT", "INSERT", "UPDATE", "DELETE"}
                : QStringList{privilege};
            for (const QString &each : asked)
                if (!yes(m_server, QStringLiteral("SELECT has_table_privilege($1::text, $2::text)"),
                         {Value(relation), Value(each + QStringLiteral(" WITH GRANT OPTION"))}))
                    insufficientPrivileges();
        }
        const bool toOthers = std::any_of(statement.grantees.begin(), statement.grantees.end(),
                                          [&](const Name &name) { return name.text != owner; });
        if (table->isView && toOthers)
            requireViewOwnersGrantOption(relation);
        m_server.run(QStringLiteral("GRANT %1 ON TABLE %2 TO %3%4").arg(privileges.join(u", "), relation, grantees, suffix));
    } else if (!routines.isEmpty()) {
        m_server.run(QStringLiteral("GRANT EXECUTE ON ROUTINE %1 TO %2%3").arg(routines.join(u", "), grantees, suffix));
    } else {
        return;
    }
    // The grantee must reach the schema to use what it was granted there.
    if (yes(m_server, QStringLiteral("SELECT has_schema_privilege($1::text, 'USAGE WITH GRANT OPTION')"),
            {Value(serverName(owner))}))
        m_server.run(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2%3").arg(serverIdentifier(owner), grantees, suffix));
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
    if (rows->next())
        throw SqlError(1720, QStringLiteral("grant option does not exist for '%1.%2'")
                                 .arg(oracleName(QString::fromUtf8(rows->text(0))), oracleName(QString::fromUtf8(rows->text(1)))));
}

void PgSecurity::setRole(const Statement &statement)
{
    const QString role = statement.object[0].text;
    if (role == QLatin1String("NONE")) {
        m_server.run(QStringLiteral("RESET ROLE"));
        m_session.enabledRoles.clear();
        return;
    }
    if (!isRole(role))
        throw SqlError(1919, QStringLiteral("role '%1' does not exist").arg(role));
    if (!yes(m_server, QStringLiteral("SELECT pg_has_role(session_user, $1::text, 'MEMBER')"), {Value(role)}))
        throw SqlError(1924, QStringLiteral("role '%1' not granted or does not exist").arg(role));
    // The check runs with the user's own rights, whichever role is on now.
    m_server.run(QStringLiteral("RESET ROLE"));
    auto salt = m_server.execute(QStringLiteral("SELECT encode(%1($1::text), 'hex')").arg(called(roleSalt)), {Value(role)});
    salt->next();
    const QByteArray saltBytes = salt->isNull(0) ? QByteArray() : QByteArray::fromHex(salt->text(0).toByteArray());
    salt.reset();
    const Value candidate = saltBytes.isEmpty() ? Value() : hex(hashPassword(statement.password, saltBytes).hash);
    if (!yes(m_server, QStringLiteral("SELECT %1($1::text, decode($2::text, 'hex'))").arg(called(rolePasswordMatches)),
             {Value(role), candidate}))
        throw SqlError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(role));
    m_server.run(QStringLiteral("SET ROLE %1").arg(quotedName(role)));
    m_session.enabledRoles = {role};
}

} // namespace korva::sql
