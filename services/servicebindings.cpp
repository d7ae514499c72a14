/*
 * Runs the source modules' registrations against the SOAP registries and keeps the resulting
 * object until unload. Destroying that object is what takes the registrations back.
 */
#include "services/servicebindings.h"

#include "services/sourcemodules.h"

#include <memory>

namespace korva::services {

void registerServiceBindings(ServiceRegistrations &registrations)
{
    registerWSCargas(registrations);
    registerWSNFe(registrations);
    registerWSCTe(registrations);
    registerWSMDFe(registrations);
    registerApisulLog(registrations);
    registerTrackingIntegration(registrations);
    registerWS_PamCard(registrations);
    registerWS_CEP(registrations);
    registerWS_MDE(registrations);
    registerInvoiceCareServices1(registrations);
}

static std::unique_ptr<ServiceRegistrations> &loaded()
{
    static std::unique_ptr<ServiceRegistrations> registrations;
    return registrations;
}

void loadServiceBindings()
{
    // Filled as a local first: if a registration throws, its destructor undoes what was already
    // added and loaded() keeps its former value.
    auto registrations = std::make_unique<ServiceRegistrations>(soap::invocationRegistry(), soap::remotableTypeRegistry());
    registerServiceBindings(*registrations);
    loaded() = std::move(registrations);
}

void unloadServiceBindings()
{
    loaded().reset();
}

} // namespace korva::services
