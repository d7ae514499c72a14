// The fleet-tracking and delivery-scheduling service (ASP.NET): one SOAP
// binding with every operation and plain HTTP GET and POST bindings with the
// operations that take only simple values. Every operation takes the login
// and password first.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

// The service's own address, which is also its namespace; the real one is in
// the service's description.
static const char siviraServiceAddress[] = "http://sivira-full-web-service.invalid/SiviraFullWebService";

void registerTrackingIntegration(ServiceRegistrations &registrations)
{
    const QString address = siviraServiceAddress;
    const QStringList simple = {
        "sgrCancelaProgramacao", "sgrRetornaReservasCliente", "Autenticar", "GravarLog", "RetornarViagemDevolucao",
        "CancelarViagem", "RetornarAnomalias", "RetornarNFsEntregues", "RetornarStatusVeiculo",
        "ConsultarPlacaDisponivel", "CancelarViagemPlanejada",
    };
    const QStringList all = {
        "sgrImportarProgramacao", "sgrAdicionarProgramacao", "sgrCancelaProgramacao", "sgrEditarProgramacao",
        "sgrRetornaReservasCliente", "Autenticar", "ImportarViagem", "ImportarVendedor", "ImportarGerente",
        "ImportarSupervisor", "ImportarPromotor", "ImportarMotorista", "GravarLog", "ImportarCliente",
        "ImportarTransportadora", "ImportarProduto", "RetornarViagemDevolucao", "CancelarViagem",
        "ConsultaIndicadores", "ImportarRoteiroViagem", "RetornarAnomalias", "RetornarNFsEntregues",
        "RetornarStatusVeiculo", "ConsultarPlacaDisponivel", "ImportarViagemFaturada", "ImportarViagemPlanejada",
        "CancelarViagemPlanejada",
    };
    const QStringList credentials = {"Login", "Senha"};

    registrations.addInterface(
        {"SiviraFullWebServiceSoap", address, "utf-8", address + "/%operationName%", soap::InvokeStyle::Document},
        shapedOperations(all, dotNetOperationShape(address, credentials)));
    for (const char *binding : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"})
        registrations.addInterface({binding, address, "utf-8", {}, soap::InvokeStyle::PlainHttp},
                                   shapedOperations(simple, {{}, {}, {}, {}, {}, credentials}));
}

} // namespace korva::services
