// The base of the risk-management service's integration models. Its own
// members follow the service's description and are not bound yet.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

namespace korva::services {

class BaseModeloIntegracao2 : public soap::Remotable
{
public:
    static QList<soap::PropertyBinding> properties() { return {}; }
};

} // namespace korva::services
