// The service for invoices addressed to the company: the stored XML of one
// invoice, and the invoices addressed to a CNPJ over a period.
#include "services/nfestruct.h"
#include "services/soapdatamodule.h"
#include "services/sourcemodules.h"

namespace korva::services {

void registerWS_MDE(ServiceRegistrations &registrations)
{
    registrations.addInterface(
        {"ISDM", "urn:U_SDM-ISDM", "utf-8", "urn:U_SDM-ISDM#%operationName%", soap::InvokeStyle::Rpc},
        soapDataModuleOperations({
            {"XmlArmazenado", {"grupo", "chave"}},
            {"ConsultaNotasDestinadas", {"grupo", "cnpj", "datainicial", "datafinal", "limit", "customwhere"}},
        }));
    registrations.addClass<NFeStruct>("urn:U_SDM", "NFeStruct");
    registrations.addArray<ArrayOfNFeStruct>("urn:U_SDM", "ArrayOfNFeStruct");
}

} // namespace korva::services
