// The ERP's database as the report module finds it: schemas, the shipped-box
// view, error messages, the role KORVA_USER with its grants, and the server
// routines the module calls.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace korva::sql {
class Connection;
class RoutineRegistry;
}

namespace korva::database {

inline constexpr char erpRole[] = "KORVA_USER";

// Registers the ERP's server routines (KORVA.PKG_KORVA.GET_EMPRESA, ...).
void registerErpRoutines(sql::RoutineRegistry &registry);
// The same on the process-wide registry, once; tools call it at start.
void registerErpRoutines();

// Creates everything on a DBA session of an empty database; the session's
// routine registry must hold the ERP's routines. The role password is a
// setting of the installation, never part of the code.
void installErpSchema(sql::Connection &dba, const QString &rolePassword);

// The accounts that own the ERP's schemas (KORVA, KORVA_VEN, ...), as its DDL makes them.
QStringList erpSchemaAccounts();

// An ERP user: logs in with password and may enable KORVA_USER.
void createErpUser(sql::Connection &dba, const QString &name, const QString &password);

// An in-memory ERP database without rows, owned by the DBA SYSTEM, for tests
// that insert just the rows they need.
std::unique_ptr<sql::Connection> createErpFixture(const QString &rolePassword = QStringLiteral("Fixture#Role1"));

} // namespace korva::database
