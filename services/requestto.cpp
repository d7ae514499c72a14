/*
 * Binds the context and the field list of a transaction.
 */
#include "services/requestto.h"

namespace korva::services {

requestTO::~requestTO()
{
    // The vector holds raw pointers and would not delete the items itself.
    soap::freeOwnedItems(fields);
}

QList<soap::PropertyBinding> requestTO::properties()
{
    return {soap::bindField("context", &requestTO::context), soap::bindField("fields", &requestTO::fields)};
}

} // namespace korva::services
