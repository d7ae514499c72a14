/*
 * Setting a value also raises its flag, and the bindings in properties() pass that flag's test
 * along with the getter and setter.
 */
#include "services/rastreadormodelointegracao2.h"

namespace korva::services {

void RastreadorModeloIntegracao2::SetNumeroTerminal(const QString &value)
{
    m_NumeroTerminal = value;
    // Never lowered again here: setting an empty text does not return the terminal number to
    // unset.
    m_NumeroTerminalSpecified = true;
}

void RastreadorModeloIntegracao2::SetTecnologia(const QString &value)
{
    m_Tecnologia = value;
    m_TecnologiaSpecified = true;
}

QList<soap::PropertyBinding> RastreadorModeloIntegracao2::properties()
{
    using soap::bindProperty;
    using C = RastreadorModeloIntegracao2;
    return {
        bindProperty("NumeroTerminal", &C::NumeroTerminal, &C::SetNumeroTerminal, &C::IsNumeroTerminalStored),
        bindProperty("Tecnologia", &C::Tecnologia, &C::SetTecnologia, &C::IsTecnologiaStored),
    };
}

} // namespace korva::services
