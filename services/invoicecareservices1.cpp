// The invoice-data service (ASP.NET): one invoice by its access key, and the
// invoices of a month.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

void registerInvoiceCareServices1(ServiceRegistrations &registrations)
{
    registrations.addInterface(
        {"InvoiceCareServicesSoap", dotNetServiceNamespace, "utf-8", dotNetServiceNamespace + "%operationName%",
         soap::InvokeStyle::Document},
        shapedOperations(
            QList<OperationParameters>{
                {"ObterDadosNFe", {"userName", "Password", "chaveNFe"}},
                {"ObterListagemNFe", {"userName", "Password", "tipoNfe", "PeriodoMesAno"}},
            },
            dotNetOperationShape(dotNetServiceNamespace)));
}

} // namespace korva::services
