/*
 * Fills in the bindings that .NET services have in common, so a registration supplies only the
 * interface name or the leading parameters.
 */
#include "services/dotnetbinding.h"

namespace korva::services {

InterfaceBinding wcfInterface(const QString &name)
{
    return {name, dotNetServiceNamespace, "utf-8", dotNetServiceNamespace + name + "/%operationName%",
            soap::InvokeStyle::Document};
}

OperationShape dotNetOperationShape(const QString &serviceNamespace, const QStringList &leadingParameters)
{
    // Filled by position: the suffix is "Result" and the fixed return name stays empty, since a
    // fixed name would override the suffix.
    return {"Result", {}, soap::ElementFlag::Optional | soap::ElementFlag::Nillable, serviceNamespace,
            soap::ElementFlag::Nillable, leadingParameters};
}

OperationShape wcfOperationShape(const QStringList &leadingParameters)
{
    return dotNetOperationShape(dotNetServiceNamespace, leadingParameters);
}

} // namespace korva::services
