// The postal-code (CEP) lookup service: addresses by postal code or by parts
// of the address.
#include "services/cepstruct.h"
#include "services/soapdatamodule.h"
#include "services/sourcemodules.h"

namespace korva::services {

void registerWS_CEP(ServiceRegistrations &registrations)
{
    registrations.addInterface(
        {"ISDMCep", "urn:U_SDM-ISDMCep", "utf-8", "urn:U_SDM-ISDMCep#%operationName%", soap::InvokeStyle::Rpc},
        soapDataModuleOperations({
            {"ConsultaCep", {"pHashAut", "cep", "pInfo"}},
            {"ConsultaEndereco", {"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}},
        }));
    registrations.addClass<CepStruct>("urn:ActionWebService", "CepStruct");
    registrations.addArray<ArrayOfCepStruct>("urn:ActionWebService", "ArrayOfCepStruct");
}

} // namespace korva::services
