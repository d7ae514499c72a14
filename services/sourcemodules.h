// Each source module of the service bindings registers its interfaces and
// data classes; servicebindings.cpp runs them in this order.
#pragma once

#include "services/serviceregistrations.h"

namespace korva::services {

void registerWSCargas(ServiceRegistrations &registrations);
void registerWSNFe(ServiceRegistrations &registrations);
void registerWSCTe(ServiceRegistrations &registrations);
void registerWSMDFe(ServiceRegistrations &registrations);
void registerApisulLog(ServiceRegistrations &registrations);
void registerTrackingIntegration(ServiceRegistrations &registrations);
void registerWS_PamCard(ServiceRegistrations &registrations);
void registerWS_CEP(ServiceRegistrations &registrations);
void registerWS_MDE(ServiceRegistrations &registrations);
void registerInvoiceCareServices1(ServiceRegistrations &registrations);

} // namespace korva::services
