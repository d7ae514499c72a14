// The transport-management platform: transport documents, correction letters, freight invoices.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

// Registers the ICTe interface by the same route as ICargas: a list of names, one common shape,
// one addInterface call. No data classes are added here.
void registerWSCTe(ServiceRegistrations &registrations)
{
    // Near-identical names are distinct entries, not duplicates to tidy away:
    // IntegrarDadosCTesAnteriores and IntegrarDadosCTeAnteriores differ by one letter, and
    // BuscarCTes and BuscarCTesPorPeriodo each have a Tk counterpart.
    const QStringList operations = {
        "BuscarAverbacaoCTes", "BuscarCTes", "BuscarCTesTk", "BuscarCTesPorCarga", "BuscarCTesPorOcorrencia",
        "BuscarCTesPorBoleto", "BuscarCTesPorPeriodo", "BuscarCTesPorPeriodoTk",
        "BuscarCTesComplementaresAguardandoIntegracao", "ConfirmarIntegracaoCTeComplementar", "GerarCCe",
        "EnviarCCe", "ConfirmarRecebimentoCancelamentoCTeComplementar", "BuscarCTePorProtocolo",
        "InformarPrevisaoPagamentoCTe", "ConfirmarPagamentoCTe",
        "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta", "BuscarTitulosPorPeriodo",
        "BuscarCTeCanceladoPorProtocolo", "ConfirmarConsultaCTeCancelado", "BuscarOutrosDocsPorPeriodo",
        "BuscarFaturaCTes", "QuitarTituloCTe", "BuscarFaturasCTePorProtocolo", "BuscarNotaFiscal",
        "BuscarCTesFaturadosPendenteDeIntegracao", "ConfirmarIntegracaoCTeFaturado", "VerificarSituacaoCTe",
        "EnviarArquivoXMLCTe", "AnularCTe", "IntegrarDadosCTesAnteriores", "IntegrarCTesAnteriores",
        "ReemitirCTesRejeitados", "RetornarIntegracaoPagamento", "BuscarCTePorChave", "EnviarCTeAnterior",
        "EnviarDadosAverbacao", "BuscarDadosAverbacao", "SalvarDadosDoMercante", "IntegrarDadosCTeAnteriores",
        "RealizarAnulacaoGerencial", "EnviarCTe",
    };
    // The binding and its operations go in together, so the list must be complete before this
    // call.
    registrations.addInterface(wcfInterface("ICTe"), shapedOperations(operations, wcfOperationShape()));
}

} // namespace korva::services
