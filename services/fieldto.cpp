/*
 * Binds both texts directly, with no test for unset values.
 */
#include "services/fieldto.h"

namespace korva::services {

QList<soap::PropertyBinding> fieldTO::properties()
{
    return {soap::bindField("key", &fieldTO::key), soap::bindField("value", &fieldTO::value)};
}

} // namespace korva::services
