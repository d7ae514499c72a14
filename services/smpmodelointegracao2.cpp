/*
 * Holds the values of a monitoring request and publishes them as a table of SOAP properties. A
 * setter stores its value and raises the matching Specified flag; the Is...Stored method reports
 * that flag, and properties() binds it beside the getter and setter. Strings and numbers are plain
 * copies, while the start date and the four arrays hold raw pointers the request owns, so their
 * setters go through the soap replace helpers and the destructor frees them. Nothing in the class
 * lowers a flag again, so an element once assigned stays marked for the object's whole life.
 */
#include "services/smpmodelointegracao2.h"

namespace korva::services {

// Each array in turn, item by item, then the single objects.
SMPModeloIntegracao2::~SMPModeloIntegracao2()
{
    // A vector of raw pointers releases only its own storage when it is destroyed, so the items
    // must be freed here, before the members go.
    soap::freeOwnedItems(m_Motoristas);
    soap::freeOwnedItems(m_Pontos);
    soap::freeOwnedItems(m_Rastreadores);
    soap::freeOwnedItems(m_Veiculos);
    // Still null when no start date was ever assigned; delete on null does nothing, so no test is
    // needed.
    delete m_DataInicioViagem;
}

// The flag tells an assigned year from an untouched one, which the value cannot: after
// SetAnoSMP(0) the member holds the same 0 it started with, yet IsAnoSMPStored() is true.
void SMPModeloIntegracao2::SetAnoSMP(qint16 value)
{
    m_AnoSMP = value;
    m_AnoSMPSpecified = true;
}

// An empty string counts as assigned too, since the flag is raised without looking at the value.
void SMPModeloIntegracao2::SetCNPJEmbarcador(const QString &value)
{
    m_CNPJEmbarcador = value;
    m_CNPJEmbarcadorSpecified = true;
}

void SMPModeloIntegracao2::SetCNPJTransportadora(const QString &value)
{
    m_CNPJTransportadora = value;
    m_CNPJTransportadoraSpecified = true;
}

void SMPModeloIntegracao2::SetDataInicioViagem(soap::XsDateTime *value)
{
    // The member is an owning pointer; a plain assignment would lose the only reference to an
    // earlier date and leak it.
    soap::replaceOwned(m_DataInicioViagem, value);
    // Raised for a null value as well, so passing null does not withdraw the element.
    m_DataInicioViagemSpecified = true;
}

void SMPModeloIntegracao2::SetDocumentoControle(const QString &value)
{
    m_DocumentoControle = value;
    m_DocumentoControleSpecified = true;
}

void SMPModeloIntegracao2::SetIdEmitenteEmbarcador(qint32 value)
{
    m_IdEmitenteEmbarcador = value;
    m_IdEmitenteEmbarcadorSpecified = true;
}

void SMPModeloIntegracao2::SetIdEmitenteTransportadora(qint32 value)
{
    m_IdEmitenteTransportadora = value;
    m_IdEmitenteTransportadoraSpecified = true;
}

void SMPModeloIntegracao2::SetIdRota(qint32 value)
{
    m_IdRota = value;
    m_IdRotaSpecified = true;
}

void SMPModeloIntegracao2::SetIdSMP(qint64 value)
{
    m_IdSMP = value;
    m_IdSMPSpecified = true;
}

void SMPModeloIntegracao2::SetIdTipoOperacao(qint16 value)
{
    m_IdTipoOperacao = value;
    m_IdTipoOperacaoSpecified = true;
}

void SMPModeloIntegracao2::SetManifesto(const QString &value)
{
    m_Manifesto = value;
    m_ManifestoSpecified = true;
}

void SMPModeloIntegracao2::SetMotoristas(ArrayOfMotoristaModeloIntegracao value)
{
    // The parameter is already the setter's own vector, so moving it on avoids a second copy of
    // the pointer list. A caller that passed a named vector still holds the same pointers and must
    // not delete them.
    soap::replaceOwnedItems(m_Motoristas, std::move(value));
    // An empty array also counts as assigned.
    m_MotoristasSpecified = true;
}

void SMPModeloIntegracao2::SetNomeRota(const QString &value)
{
    m_NomeRota = value;
    m_NomeRotaSpecified = true;
}

void SMPModeloIntegracao2::SetNomeSolicitante(const QString &value)
{
    m_NomeSolicitante = value;
    m_NomeSolicitanteSpecified = true;
}

void SMPModeloIntegracao2::SetNumeroSMP(qint32 value)
{
    m_NumeroSMP = value;
    m_NumeroSMPSpecified = true;
}

void SMPModeloIntegracao2::SetObservacao(const QString &value)
{
    m_Observacao = value;
    m_ObservacaoSpecified = true;
}

void SMPModeloIntegracao2::SetPontos(ArrayOfSMPPontoModeloIntegracao value)
{
    soap::replaceOwnedItems(m_Pontos, std::move(value));
    m_PontosSpecified = true;
}

void SMPModeloIntegracao2::SetRastreadores(ArrayOfRastreadorModeloIntegracao value)
{
    soap::replaceOwnedItems(m_Rastreadores, std::move(value));
    m_RastreadoresSpecified = true;
}

void SMPModeloIntegracao2::SetStatus(const QString &value)
{
    m_Status = value;
    m_StatusSpecified = true;
}

void SMPModeloIntegracao2::SetVeiculos(ArrayOfVeiculoModeloIntegracao value)
{
    soap::replaceOwnedItems(m_Veiculos, std::move(value));
    m_VeiculosSpecified = true;
}

// Needs no object: the rows hold member pointers, to be applied to a request later. The base
// class's properties are not part of this list.
QList<soap::PropertyBinding> SMPModeloIntegracao2::properties()
{
    using soap::bindProperty;
    using C = SMPModeloIntegracao2;
    // A new element needs its row here besides its members and methods. The compiler catches a
    // mix-up only where the types differ: IdRota paired with SetNumeroSMP would compile, both
    // being qint32.
    return {
        bindProperty("AnoSMP", &C::AnoSMP, &C::SetAnoSMP, &C::IsAnoSMPStored),
        bindProperty("CNPJEmbarcador", &C::CNPJEmbarcador, &C::SetCNPJEmbarcador, &C::IsCNPJEmbarcadorStored),
        bindProperty("CNPJTransportadora", &C::CNPJTransportadora, &C::SetCNPJTransportadora, &C::IsCNPJTransportadoraStored),
        bindProperty("DataInicioViagem", &C::DataInicioViagem, &C::SetDataInicioViagem, &C::IsDataInicioViagemStored),
        bindProperty("DocumentoControle", &C::DocumentoControle, &C::SetDocumentoControle, &C::IsDocumentoControleStored),
        bindProperty("IdEmitenteEmbarcador", &C::IdEmitenteEmbarcador, &C::SetIdEmitenteEmbarcador, &C::IsIdEmitenteEmbarcadorStored),
        bindProperty("IdEmitenteTransportadora", &C::IdEmitenteTransportadora, &C::SetIdEmitenteTransportadora, &C::IsIdEmitenteTransportadoraStored),
        bindProperty("IdRota", &C::IdRota, &C::SetIdRota, &C::IsIdRotaStored),
        bindProperty("IdSMP", &C::IdSMP, &C::SetIdSMP, &C::IsIdSMPStored),
        bindProperty("IdTipoOperacao", &C::IdTipoOperacao, &C::SetIdTipoOperacao, &C::IsIdTipoOperacaoStored),
        bindProperty("Manifesto", &C::Manifesto, &C::SetManifesto, &C::IsManifestoStored),
        bindProperty("Motoristas", &C::Motoristas, &C::SetMotoristas, &C::IsMotoristasStored),
        bindProperty("NomeRota", &C::NomeRota, &C::SetNomeRota, &C::IsNomeRotaStored),
        bindProperty("NomeSolicitante", &C::NomeSolicitante, &C::SetNomeSolicitante, &C::IsNomeSolicitanteStored),
        bindProperty("NumeroSMP", &C::NumeroSMP, &C::SetNumeroSMP, &C::IsNumeroSMPStored),
        bindProperty("Observacao", &C::Observacao, &C::SetObservacao, &C::IsObservacaoStored),
        bindProperty("Pontos", &C::Pontos, &C::SetPontos, &C::IsPontosStored),
        bindProperty("Rastreadores", &C::Rastreadores, &C::SetRastreadores, &C::IsRastreadoresStored),
        bindProperty("Status", &C::Status, &C::SetStatus, &C::IsStatusStored),
        bindProperty("Veiculos", &C::Veiculos, &C::SetVeiculos, &C::IsVeiculosStored),
    };
}

} // namespace korva::services
