// The registrations of the service bindings, kept so that unloading the
// library takes back exactly what loading put into the run time's registries.
#pragma once

#include "platform/soap/invocationregistry.h"
#include "platform/soap/remotabletyperegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <typeindex>
#include <vector>

namespace korva::services {

// How one interface is bound, before its operations.
struct InterfaceBinding
{
    QString name;
    QString nameSpace;
    QString encoding;
    QString soapActionTemplate; // empty: none
    soap::InvokeStyle style;
    bool unqualifiedElements = false;
};

class ServiceRegistrations
{
public:
    ServiceRegistrations(soap::InvocationRegistry &interfaces, soap::RemotableTypeRegistry &types);
    ~ServiceRegistrations();

    ServiceRegistrations(const ServiceRegistrations &) = delete;
    ServiceRegistrations &operator=(const ServiceRegistrations &) = delete;

    void addInterface(const InterfaceBinding &binding, const QList<soap::OperationInfo> &operations);

    template <class T>
    void addClass(const QString &nameSpace, const QString &xmlName, const QString &externalName = {})
    {
        m_types.registerClass<T>(nameSpace, xmlName, externalName);
        m_typeKeys.push_back(typeid(T));
    }
    template <class Element, class TypeClass>
    void addElementClass(const QString &nameSpace, const QString &xmlName)
    {
        m_types.registerElementClass<Element, TypeClass>(nameSpace, xmlName);
        m_typeKeys.push_back(typeid(Element));
    }
    template <class Array>
    void addArray(const QString &nameSpace, const QString &xmlName)
    {
        m_types.registerArray<Array>(nameSpace, xmlName);
        m_typeKeys.push_back(typeid(Array));
    }
    template <class T>
    void addItemName(const QString &property, const QString &itemName)
    {
        m_types.registerItemName<T>(property, itemName);
    }

    // Takes every registration back, the last first.
    void undo();

private:
    soap::InvocationRegistry &m_interfaces;
    soap::RemotableTypeRegistry &m_types;
    QStringList m_interfaceNames;
    std::vector<std::type_index> m_typeKeys;
};

} // namespace korva::services
