// The demo database file: the ERP installed, its users with their passwords
// in the local settings, and a month of shipping.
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

} // namespace korva::database
