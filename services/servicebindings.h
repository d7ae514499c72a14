// The web-service client bindings of the module: registered with the SOAP
// run time's registries while the library loads, taken back as it unloads.
// Nothing in the module calls the services.
#pragma once

namespace korva::services {

class ServiceRegistrations;

// Every source module's registrations, in source-module order.
void registerServiceBindings(ServiceRegistrations &registrations);

// With the registries of the loaded library. Loading twice throws SoapError;
// unloading what was not loaded does nothing.
void loadServiceBindings();
void unloadServiceBindings();

} // namespace korva::services
