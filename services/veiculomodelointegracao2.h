// A vehicle of a monitoring request (type "VeiculoModeloIntegracao"). The
// members bound here carry a request; the full list follows the service's
// description.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class VeiculoModeloIntegracao2 : public soap::Remotable
{
public:
    QString Placa() const { return m_Placa; }
    void SetPlaca(const QString &value);
    bool IsPlacaStored() const { return m_PlacaSpecified; }

    // In the type's element order.
    static QList<soap::PropertyBinding> properties();

private:
    QString m_Placa;
    bool m_PlacaSpecified = false;
};

using ArrayOfVeiculoModeloIntegracao = std::vector<VeiculoModeloIntegracao2 *>;

} // namespace korva::services
