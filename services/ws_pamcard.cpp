// The freight-payment card service (a Java web service): one generic
// transaction whose request carries a context and key/value fields and whose
// answer is such a list. Its elements are unqualified and it states no
// encoding and no action.
#include "services/operationshape.h"
#include "services/requestto.h"
#include "services/sourcemodules.h"

namespace korva::services {

// The service's own namespace; the real one is in the service's description.
static const char pamCardServiceNamespace[] = "http://webservice.pamcard.invalid/";

void registerWS_PamCard(ServiceRegistrations &registrations)
{
    const QString nameSpace = pamCardServiceNamespace;
    registrations.addInterface({"WSTransacional", nameSpace, {}, {}, soap::InvokeStyle::Document, true},
                               shapedOperations(QList<OperationParameters>{{"execute", {"arg0"}}},
                                                {{}, "return", soap::ElementFlag::Optional, {}, {}, {}}));
    registrations.addClass<fieldTO>(nameSpace, "fieldTO");
    registrations.addArray<responseTO>(nameSpace, "responseTO");
    registrations.addClass<requestTO>(nameSpace, "requestTO");
}

} // namespace korva::services
