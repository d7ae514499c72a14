// The demo database, a file or on a server: the ERP installed, its users
// with their passwords in the local settings, and a month of shipping.
#pragma once

#include "database/demodata.h"

#include <QString>

namespace korva::data {
class LocalSettings;
}

namespace korva::database {

// Creates FILE (which must not exist): all of it, or nothing. Passwords come
// from the environment (KORVA_DEMO_PASSWORD for every demo user,
// KORVA_ROLE_PASSWORD for the role), else from the settings, else are made up;
// they are saved in the settings before the file takes its name.
void createDemoDatabase(const QString &path, const DemoSize &size, data::LocalSettings &settings);

// Builds the same on the PostgreSQL database uri names, logged in as login (a
// superuser of the server, who may create roles, schemas and the ERP's
// server routines), in one transaction: all of it, or nothing. A database
// just made gets orafce and what the engine needs. A database that holds the
// ERP's schemas, or a server that has its accounts already, is refused before
// anything is made. Passwords as for a file; the settings name the server
// instead of a file.
void createServerDemoDatabase(const QString &uri, const QString &login, const QString &password, const DemoSize &size,
                              data::LocalSettings &settings);

} // namespace korva::database
