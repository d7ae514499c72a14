/*
 * Joins a module's own operations with the shared data-provider ones: the two own operations of
 * ISDMCep and the seven names below make nine.
 */
#include "services/soapdatamodule.h"

namespace korva::services {

QList<soap::OperationInfo> soapDataModuleOperations(const QList<OperationParameters> &own)
{
    const QStringList dataProvider = {
        "AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
        "AS_GetParams",    "AS_RowRequest", "AS_Execute",
    };
    return shapedOperations(own, {}) + shapedOperations(dataProvider, {});
}

} // namespace korva::services
