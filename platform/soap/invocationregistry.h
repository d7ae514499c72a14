// The invocation registry: what a caller of the SOAP run time needs to know
// about each client interface to build a request - its namespace and
// encoding, the SOAP action of an operation, the binding style, and per
// operation the return element and the parameters' element namespaces.
// Interfaces are registered while the library loads and removed as it
// unloads; nothing here sends anything anywhere.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace korva::soap {

enum class InvokeStyle {
    Rpc,       // SOAP, operation wrapper with typed parts
    Document,  // SOAP, literal documents
    PlainHttp, // HTTP GET/POST bindings, no envelope and no action
};

enum class ElementFlag {
    Optional = 0x1, // may be left out
    Nillable = 0x2, // may be sent as nil
};
Q_DECLARE_FLAGS(ElementFlags, ElementFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ElementFlags)

struct ParameterInfo
{
    QString name;
    QString nameSpace;     // empty: unqualified
    ElementFlags flags;
    QString arrayItemName; // element name of each item of an array parameter
};

struct OperationInfo
{
    QString name;
    QString returnName;    // empty: the binding names no return element
    ElementFlags returnFlags;
    QList<ParameterInfo> parameters;
};

struct InterfaceInfo
{
    QString name;
    QString nameSpace;
    QString encoding;           // empty: the service states none
    QString soapActionTemplate; // "%operationName%" stands for the operation
    InvokeStyle style = InvokeStyle::Rpc;
    bool unqualifiedElements = false;
    QList<OperationInfo> operations;

    // Null when the interface has no such operation.
    const OperationInfo *operation(const QString &name) const;
    QStringList operationNames() const;
    // The template with the operation's name in place; empty without a template.
    QString soapAction(const QString &operationName) const;
};

class InvocationRegistry
{
public:
    // Each step throws SoapError for an interface registered twice, or for
    // an interface, or an operation of it, that is not (or already) registered.
    void registerInterface(const QString &name, const QString &nameSpace, const QString &encoding);
    void registerDefaultSoapAction(const QString &interfaceName, const QString &actionTemplate);
    void registerInvokeStyle(const QString &interfaceName, InvokeStyle style, bool unqualifiedElements = false);
    void registerOperation(const QString &interfaceName, const OperationInfo &operation);
    void unregisterInterface(const QString &name);

    // Null when no interface of that name is registered.
    const InterfaceInfo *find(const QString &name) const;
    // In registration order.
    QStringList interfaceNames() const;

private:
    InterfaceInfo &registered(const QString &name);

    std::vector<InterfaceInfo> m_interfaces;
};

// The registry of the loaded library.
InvocationRegistry &invocationRegistry();

} // namespace korva::soap
