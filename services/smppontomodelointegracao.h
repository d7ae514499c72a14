// The global element "SMPPontoModeloIntegracao", bound to its type's class.
#pragma once

#include "services/smppontomodelointegracao2.h"

namespace korva::services {

class SMPPontoModeloIntegracao : public SMPPontoModeloIntegracao2
{
};

} // namespace korva::services
