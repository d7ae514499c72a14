// The locale of the module's language, for the names the toolkit shows by
// itself (the months and days of a calendar), whatever the system's locale.
#pragma once

#include <QLocale>

namespace korva::framework {

QLocale moduleLocale();

} // namespace korva::framework
