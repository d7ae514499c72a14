/*
 * Each setter stores its value and raises a flag, which the matching Is...Stored() reports.
 * properties() hands getter, setter and that test to the binding together.
 */
#include "services/motoristamodelointegracao2.h"

namespace korva::services {

void MotoristaModeloIntegracao2::SetCPF(const QString &value)
{
    m_CPF = value;
    // Raised for an empty string too, so a CPF set to "" still differs from one never set.
    m_CPFSpecified = true;
}

void MotoristaModeloIntegracao2::SetNome(const QString &value)
{
    m_Nome = value;
    m_NomeSpecified = true;
}

void MotoristaModeloIntegracao2::SetTelefone(const QString &value)
{
    m_Telefone = value;
    m_TelefoneSpecified = true;
}

QList<soap::PropertyBinding> MotoristaModeloIntegracao2::properties()
{
    using soap::bindProperty;
    using C = MotoristaModeloIntegracao2;
    return {
        bindProperty("CPF", &C::CPF, &C::SetCPF, &C::IsCPFStored),
        bindProperty("Nome", &C::Nome, &C::SetNome, &C::IsNomeStored),
        bindProperty("Telefone", &C::Telefone, &C::SetTelefone, &C::IsTelefoneStored),
    };
}

} // namespace korva::services
