// The number format the module shows and reads numbers in. The module runs in
// a Brazilian setting (',' decimal, '.' thousands) whatever the locale of the
// process that loads it, as it keeps its own short date format.
#pragma once

#include <QLocale>

namespace korva::data {

const QLocale &numberLocale();

} // namespace korva::data
