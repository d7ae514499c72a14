// The global element "MotoristaModeloIntegracao", bound to its type's class.
#pragma once

#include "services/motoristamodelointegracao2.h"

namespace korva::services {

class MotoristaModeloIntegracao : public MotoristaModeloIntegracao2
{
};

} // namespace korva::services
