/*
 * Stores one stop of a monitoring request and binds its four elements for SOAP. Each setter raises
 * a Specified flag that nothing here lowers; the expected arrival date is an owned pointer, the
 * other values are copies.
 */
#include "services/smppontomodelointegracao2.h"

namespace korva::services {

// The date-time objects it holds go with it.
SMPPontoModeloIntegracao2::~SMPPontoModeloIntegracao2()
{
    // Null if never assigned, which delete accepts.
    delete m_DataPrevisaoChegada;
}

void SMPPontoModeloIntegracao2::SetCNPJ(const QString &value)
{
    m_CNPJ = value;
    m_CNPJSpecified = true;
}

void SMPPontoModeloIntegracao2::SetDataPrevisaoChegada(soap::XsDateTime *value)
{
    soap::replaceOwned(m_DataPrevisaoChegada, value);
    // Raised for a null date as well.
    m_DataPrevisaoChegadaSpecified = true;
}

void SMPPontoModeloIntegracao2::SetIdPonto(qint32 value)
{
    m_IdPonto = value;
    m_IdPontoSpecified = true;
}

// Assigning 0 still counts as given.
void SMPPontoModeloIntegracao2::SetOrdem(qint16 value)
{
    m_Ordem = value;
    m_OrdemSpecified = true;
}

QList<soap::PropertyBinding> SMPPontoModeloIntegracao2::properties()
{
    using soap::bindProperty;
    using C = SMPPontoModeloIntegracao2;
    // Each row joins an element name to its getter, setter and stored test.
    return {
        bindProperty("CNPJ", &C::CNPJ, &C::SetCNPJ, &C::IsCNPJStored),
        bindProperty("DataPrevisaoChegada", &C::DataPrevisaoChegada, &C::SetDataPrevisaoChegada, &C::IsDataPrevisaoChegadaStored),
        bindProperty("IdPonto", &C::IdPonto, &C::SetIdPonto, &C::IsIdPontoStored),
        bindProperty("Ordem", &C::Ordem, &C::SetOrdem, &C::IsOrdemStored),
    };
}

} // namespace korva::services
