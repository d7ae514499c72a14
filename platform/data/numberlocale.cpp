/*
 * Hands its callers one shared Brazilian Portuguese QLocale, built on the first call.
 */
#include "platform/data/numberlocale.h"

namespace korva::data {

const QLocale &numberLocale()
{
    static const QLocale brazilian(QLocale::Portuguese, QLocale::Brazil);
    return brazilian;
}

} // namespace korva::data
