// The transport-management platform: loads, orders, bookings, toll vouchers.
#include "services/dotnetbinding.h"
#include "services/sourcemodules.h"

namespace korva::services {

// Adds one interface, ICargas, and no data classes or arrays. The names below are turned into
// operations that share a single shape, then handed to the registrations together with the binding
// that wcfInterface builds. Going through the registrations object, and not straight to the run
// time's registry, is what lets undo() take the interface back when the library is unloaded.
void registerWSCargas(ServiceRegistrations &registrations)
{
    // These names are plain data that the compiler cannot check, so keep each spelling as it
    // stands, odd ones included. Several differ by very little and are separate operations:
    // BuscarCargasPorTransportador, BuscarCargasPorTransportadorV2 and
    // BuscarCargaPorTransportador. Mind the commas when editing: two literals with none between
    // them are joined into one string, so two operations would silently become a single one with a
    // name that matches neither.
    const QStringList operations = {
        "GerarEncaixeRetira", "AtualizarPLPeObejtoPostalCorreios", "RecebimentoBooking", "SolicitarPreCalculoCarga",
        "InformarRotaCarga", "IntegrarValePedagioCarga", "InformarDadosTransporteCarga", "InformarEmbarqueContainer",
        "GerarCarregamento", "AjustarDatasPedido", "CallbackIntegracaoBooking", "SalvarDocumentoTransporte",
        "AdicionarCargaCompleta", "EnviarCancelamentoCarga", "EnviarCargaDocumentos", "ConfirmarFrete",
        "InformarSeparacaoMercadoria", "SalvarNavioViagemDirecao", "AlterarQuantidadeContainerBooking",
        "BuscarCargasPorTransportador", "BuscarCargasPorTransportadorV2", "ConfirmarIntegracaoCargaTransportador",
        "EncerrarCarga", "BuscaTiposDeOperacao", "BuscarModelosVeiculares", "BuscarTiposDeCargaEmbarcador",
        "ConsultarCargaAtivaPorNumero", "AtualizarPedido", "AdicionarCarga", "AdicionarAgrupamentoDeCargas",
        "AgruparCargas", "AtualizarCarga", "AtualizarValorFrete", "AtualizarStatusPreCarga", "AtualizarRolagemCarga",
        "BuscarCarga", "BuscarCargasAgrupadasAguardandoIntegracao", "ConfirmarIntegracaoCargasAgrupadas",
        "BuscarSituacaoCarga", "BuscarDocumentacao", "BuscarDocumentacoesPendentesIntegracao",
        "BuscarCargasPendentesIntegracao", "BuscarCargasRedespachoPendenteIntegracao", "AdicionarPedido",
        "TransferirPedidoEntreCargas", "RemoverPedido", "ConfirmarIntegracaoCarga", "FecharCarga", "AverbarCarga",
        "BloquearCancelamentoCarga", "InformarSinitroAvariaCarga", "BuscarCargasAguardandoConfirmacaoCancelamento",
        "ConfirmarRecebimentoCancelamentoCarga", "SolicitarCancelamentoDaCarga",
        "SolicitarCancelamentoDosDocumentosDaCarga", "SolicitarCancelamentoDoPedido",
        "ConsultarDetalhesCancelamentoDaCarga", "ConsultarDetalhesCancelamentoDocumentosDaCarga",
        "ConsultarRateioFreteProdutos", "BuscarCargaPorCodigosIntegracao", "BuscarResumoCargaPorCodigosIntegracao",
        "BuscarCarregamentoEmMontagemPendenteIntegracao", "BuscarCarregamentosPendentesIntegracao", "BuscarPreCarga",
        "ConfirmarIntegracaoCarregamento", "ConfirmarIntegracaoCarregamentoEmMontagem", "VincularCargas",
        "BloquearCargaFilaCarregamento", "LiberarCargaFilaCarregamento", "LiberarEmissaoSemNFe",
        "SolicitarEnvioEmailDocumentosDaCarga", "ConfirmarImpressaoCarga",
        "ConfirmarIntegracaoCargaComCanhotosDigitalizados", "AlterarNumeroCarga", "RemoverOutrosNumerosCarga",
        "ConsultarCargaPedido", "InformarInicioViagemCarga", "BuscarCargasCanceladasPorTransportador",
        "ConfirmarIntegracaoCancelamentoTransportador", "BuscarDiarioBordo", "AlterarPedido",
        "AtualizarModeloVeicularCarga", "BuscarReciboValePedagio", "BuscarListaReciboValePedagio",
        "BuscarDocumentoCIOT", "ConsultarAlteracoesPedidosFinalizadas", "BuscarCargasComCanhotosDigitalizados",
        "CriarFaixaTemperatura", "AtualizarFaixaTemperatura", "BuscarEDINotfisCargas", "BuscarAgrupamentoCarga",
        "ConfirmarConsultaAlteracoesPedidosFinalizadas", "BuscarCargaPedidoDestinado", "BuscarDetalhesValePedagio",
        "ConfirmarIntegracaoCargaPedidoDestinado", "DisponibilizarCargaPedidosDestinadoParaSeparacao",
        "BuscarCargaPorTransportador", "SalvarProduto", "IniciarViagem", "FinalizarViagem",
        "AtualizarPrevisaoEntrega",
    };
    // One shape serves the whole list, so an operation that fits it needs only its name above. One
    // with a different shape would need its own shapedOperations call, its result added to this
    // list with +, as soapDataModuleOperations does.
    registrations.addInterface(wcfInterface("ICargas"), shapedOperations(operations, wcfOperationShape()));
}

} // namespace korva::services
