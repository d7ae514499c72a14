// korva-sql's log-in: the database its options name, opened or (with
// --create) made, and the role enabled. A refused log-in says as which user
// and where the password was looked for, never the password.
#pragma once

#include "host/korvasqloptions.h"

#include "platform/sql/connection.h"

#include <memory>

namespace korva::data {
class LocalSettings;
}

namespace korva::host {

std::unique_ptr<sql::Connection> logInKorvaSql(const KorvaSqlOptions &options, const data::LocalSettings &settings);

} // namespace korva::host
