// The global element "SMPModeloIntegracao": the request a caller builds and
// sends, bound to its type's class.
#pragma once

#include "services/smpmodelointegracao2.h"

namespace korva::services {

class SMPModeloIntegracao : public SMPModeloIntegracao2
{
};

} // namespace korva::services
