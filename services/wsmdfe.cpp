// The transport-management platform: cargo manifests.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

// Registers the IMDFe interface from a list of names with one common shape, and adds no data
// classes.
void registerWSMDFe(ServiceRegistrations &registrations)
{
    const QStringList operations = {
        "BuscarMDFes", "BuscarMDFesPorCarga", "BuscarMDFesPorPeriodo", "BuscarMDFePorProtocolo",
        "SolicitarEncerramentoMDFePorChaveCTe", "EnviarArquivoXMLMDFe", "ConsultaStatusMDFePorChaveCTe",
        "SolicitarEmissaoMDFe", "BuscarMDFesPorMDFeManual", "EnviarMDFeAquaviario",
        "AtualizarSituacaoMDFeAquaviario",
    };
    // Every name above gets the same shape, so none can carry settings of its own here.
    registrations.addInterface(wcfInterface("IMDFe"), shapedOperations(operations, wcfOperationShape()));
}

} // namespace korva::services
