// How the services built as SOAP data modules are bound: RPC style under
// "urn:U_SDM-<interface>", with the data-provider operations every such
// module carries besides its own.
#pragma once

#include "services/operationshape.h"
#include "services/serviceregistrations.h"

namespace korva::services {

InterfaceBinding soapDataModuleInterface(const QString &name);
// The module's own operations followed by the data-provider ones.
QList<soap::OperationInfo> soapDataModuleOperations(const QList<OperationParameters> &own);

} // namespace korva::services
