// How the services built on .NET are bound: each operation's result is an
// optional, nillable "<operation>Result" element and its parameters are
// nillable elements of the service's namespace; WCF services also put the
// interface's name in every action.
#pragma once

#include "services/operationshape.h"
#include "services/serviceregistrations.h"

#include <QLatin1String>

namespace korva::services {

// The namespace .NET gives a service whose author named none.
inline constexpr QLatin1String dotNetServiceNamespace("http://tempuri.org/");
// WCF data contracts live under this prefix followed by the CLR namespace.
inline constexpr QLatin1String dataContractPrefix("http://schemas.datacontract.org/2004/07/");

// Document style, utf-8, action "http://tempuri.org/<interface>/<operation>".
InterfaceBinding wcfInterface(const QString &name);
OperationShape dotNetOperationShape(const QString &serviceNamespace, const QStringList &leadingParameters = {});
OperationShape wcfOperationShape(const QStringList &leadingParameters = {});

} // namespace korva::services
