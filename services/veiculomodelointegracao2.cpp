/*
 * Keeps a vehicle's plate and whether it was assigned; an empty plate that was set still counts,
 * as only the flag is reported.
 */
#include "services/veiculomodelointegracao2.h"

namespace korva::services {

void VeiculoModeloIntegracao2::SetPlaca(const QString &value)
{
    m_Placa = value;
    m_PlacaSpecified = true;
}

QList<soap::PropertyBinding> VeiculoModeloIntegracao2::properties()
{
    using soap::bindProperty;
    using C = VeiculoModeloIntegracao2;
    return {
        bindProperty("Placa", &C::Placa, &C::SetPlaca, &C::IsPlacaStored),
    };
}

} // namespace korva::services
