// The transport-management platform: electronic invoices and signed delivery receipts.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

// Registers one web-service interface, INFe, together with the names of the operations it offers.
// The names are collected in a local list, given a common operation shape and handed to the
// caller's registrations object in a single call.
void registerWSNFe(ServiceRegistrations &registrations)
{
    // The names are plain text, so the compiler cannot catch a misspelt one. An operation left out
    // of the list is not registered by this function.
    const QStringList operations = {
        "BuscarNotasFiscaisVinculadas", "EnviarStreamImagemCanhoto", "EnviarImagemCanhotoLeituraOCR",
        "EnviarImagemCanhoto", "BuscarCargasAguardandoNotasFiscais",
        "ConfirmarRecebimentoCargaAguardandoNotasFiscais", "EnviarArquivoXMLNFe", "IntegrarNotasFiscais",
        "IntegrarNotasFiscaisComAverbacaoeValePedagio", "IntegrarNotaFiscal", "InformarCancelamentoNotaFiscal",
        "IntegrarNotaFiscalPorPedido", "SolicitarNotasFiscais", "BuscarCanhotosAvulsos",
        "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
        "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario", "ExcluirNotaFiscalPorChave",
        "ExcluirNotaFiscal", "RemoverNotaFiscal", "InformarNotasFiscaisPorNumeroControle",
        "InformarDadosContabeisNotaFiscal", "IntegrarDadosNotasFiscais", "EnviarStreamImagemOcorrencia",
        "EnviarDigitalizacaoCanhoto", "EnviarImagemOcorrencia", "BuscarCanhotosNotasFiscaisDigitalizados",
        "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", "BuscarCanhoto", "BuscarCanhotoPorChaveNFe",
        "SolicitarCancelamentoDoPedido", "EnvioNFeColeta", "BuscarNotasPorNumeroCarga", "EnviarXMLNotaFiscal",
        "VincularNotaFiscal",
    };
    // One shape serves the whole list, so an operation that needs a different shape cannot simply
    // be added to it.
    registrations.addInterface(wcfInterface("INFe"), shapedOperations(operations, wcfOperationShape()));
}

} // namespace korva::services
