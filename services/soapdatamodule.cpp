#include "services/soapdatamodule.h"

namespace korva::services {

InterfaceBinding soapDataModuleInterface(const QString &name)
{
    const QString nameSpace = "urn:U_SDM-" + name;
    return {name, nameSpace, "utf-8", nameSpace + "#%operationName%", soap::InvokeStyle::Rpc};
}

QList<soap::OperationInfo> soapDataModuleOperations(const QList<OperationParameters> &own)
{
    const QStringList dataProvider = {
        "AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
        "AS_GetParams",    "AS_RowRequest", "AS_Execute",
    };
    return shapedOperations(own, {}) + shapedOperations(dataProvider, {});
}

} // namespace korva::services
