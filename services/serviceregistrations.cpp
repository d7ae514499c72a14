/*
 * Passes registrations on to the two SOAP registries and remembers what was added, so that undo()
 * or the destructor can remove exactly that.
 */
#include "services/serviceregistrations.h"

#include <algorithm>

namespace korva::services {

ServiceRegistrations::ServiceRegistrations(soap::InvocationRegistry &interfaces, soap::RemotableTypeRegistry &types)
    : m_interfaces(interfaces), m_types(types)
{
}

ServiceRegistrations::~ServiceRegistrations()
{
    undo();
}

void ServiceRegistrations::addInterface(const InterfaceBinding &binding, const QList<soap::OperationInfo> &operations)
{
    m_interfaces.registerInterface(binding.name, binding.nameSpace, binding.encoding);
    // Noted only after registerInterface() returns: if that throws, undo() will not remove an
    // interface this object did not add, yet a failure further down is still undone.
    m_interfaceNames << binding.name;
    m_interfaces.registerDefaultSoapAction(binding.name, binding.soapActionTemplate);
    m_interfaces.registerInvokeStyle(binding.name, binding.style, binding.unqualifiedElements);
    for (const soap::OperationInfo &operation : operations)
        m_interfaces.registerOperation(binding.name, operation);
}

void ServiceRegistrations::undo()
{
    // Types go first, then interfaces, each in reverse order of registration. The emptied lists
    // make a second undo() do nothing.
    std::for_each(m_typeKeys.rbegin(), m_typeKeys.rend(), [this](std::type_index type) { m_types.unregisterType(type); });
    m_typeKeys.clear();
    std::for_each(m_interfaceNames.crbegin(), m_interfaceNames.crend(),
                  [this](const QString &name) { m_interfaces.unregisterInterface(name); });
    m_interfaceNames.clear();
}

} // namespace korva::services
