// How the services built on .NET are bound: WCF services put the interface's
// name in every action and return each operation's result as an optional,
// nillable "<operation>Result" element.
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
OperationShape wcfOperationShape(const QStringList &leadingParameters = {});

} // namespace korva::services
