// The operations of the services built as SOAP data modules: the
// data-provider ones every such module carries besides its own.
#pragma once

#include "services/operationshape.h"

namespace korva::services {

// The module's own operations followed by the data-provider ones.
QList<soap::OperationInfo> soapDataModuleOperations(const QList<OperationParameters> &own);

} // namespace korva::services
