/*
 * Keeps the descriptions of SOAP interfaces in one process-wide list and looks them up by name. An
 * interface has to be registered first; its action template, invoke style and operations are then
 * added to that entry, and each of these steps throws when the entry is missing. Lookups through
 * find() and operation() return null instead, leaving the caller to decide.
 */
#include "platform/soap/invocationregistry.h"

#include "platform/soap/soaperror.h"

#include <algorithm>

namespace korva::soap {

const OperationInfo *InterfaceInfo::operation(const QString &operationName) const
{
    const auto found = std::find_if(operations.cbegin(), operations.cend(),
                                    [&](const OperationInfo &each) { return each.name == operationName; });
    // Points into the operations list, so it must not be kept across a change to that list.
    return found == operations.cend() ? nullptr : &*found;
}

QStringList InterfaceInfo::operationNames() const
{
    QStringList names;
    names.reserve(operations.size());
    for (const OperationInfo &each : operations)
        names << each.name;
    return names;
}

QString InterfaceInfo::soapAction(const QString &operationName) const
{
    // replace() works in place, so it is given a copy and the template stays reusable:
    // "urn:x#%operationName%" with "Consultar" gives "urn:x#Consultar".
    QString action = soapActionTemplate;
    return action.replace(QStringLiteral("%operationName%"), operationName);
}

void InvocationRegistry::registerInterface(const QString &name, const QString &nameSpace, const QString &encoding)
{
    if (find(name))
        throw SoapError(QStringLiteral("Interface %1 registrada duas vezes").arg(name));
    InterfaceInfo added;
    added.name = name;
    added.nameSpace = nameSpace;
    added.encoding = encoding;
    m_interfaces.push_back(std::move(added));
}

void InvocationRegistry::registerDefaultSoapAction(const QString &interfaceName, const QString &actionTemplate)
{
    registered(interfaceName).soapActionTemplate = actionTemplate;
}

void InvocationRegistry::registerInvokeStyle(const QString &interfaceName, InvokeStyle style, bool unqualifiedElements)
{
    InterfaceInfo &info = registered(interfaceName);
    info.style = style;
    info.unqualifiedElements = unqualifiedElements;
}

void InvocationRegistry::registerOperation(const QString &interfaceName, const OperationInfo &operation)
{
    InterfaceInfo &info = registered(interfaceName);
    // Names are unique within one interface only; two interfaces may each have an operation of the
    // same name.
    if (info.operation(operation.name))
        throw SoapError(QStringLiteral("Operação %1 registrada duas vezes em %2").arg(operation.name, interfaceName));
    info.operations << operation;
}

void InvocationRegistry::unregisterInterface(const QString &name)
{
    // An unknown name removes nothing and raises no error.
    std::erase_if(m_interfaces, [&](const InterfaceInfo &each) { return each.name == name; });
}

const InterfaceInfo *InvocationRegistry::find(const QString &name) const
{
    const auto found = std::find_if(m_interfaces.cbegin(), m_interfaces.cend(),
                                    [&](const InterfaceInfo &each) { return each.name == name; });
    // The entry lives in a vector, so registering or removing an interface can invalidate this
    // pointer.
    return found == m_interfaces.cend() ? nullptr : &*found;
}

QStringList InvocationRegistry::interfaceNames() const
{
    QStringList names;
    for (const InterfaceInfo &each : m_interfaces)
        names << each.name;
    return names;
}

InterfaceInfo &InvocationRegistry::registered(const QString &name)
{
    const auto found = std::find_if(m_interfaces.begin(), m_interfaces.end(),
                                    [&](const InterfaceInfo &each) { return each.name == name; });
    if (found == m_interfaces.end())
        throw SoapError(QStringLiteral("Interface %1 não registrada").arg(name));
    return *found;
}

InvocationRegistry &invocationRegistry()
{
    // Built on the first call, so code that registers during static initialisation finds it ready.
    static InvocationRegistry registry;
    return registry;
}

} // namespace korva::soap
