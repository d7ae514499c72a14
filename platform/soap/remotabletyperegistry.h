// The remotable-type registry: for each data class the namespace and XML
// name it travels under, how to create one and its element bindings; for
// arrays and enumerations their namespace and XML name; for array-typed
// properties the element name of their items. The serializer reads classes
// and item names from here.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace korva::soap {

struct ClassInfo
{
    QString nameSpace;
    QString xmlName;
    // Set on the class that holds a type's members when a global element of
    // the same name is bound to a class of its own: the name that tells the
    // type's binding from the element's.
    QString externalName;
    std::function<Remotable *()> create;
    QList<PropertyBinding> properties; // in element order
    QHash<QString, QString> itemNames; // array property -> item element name
    // For a global element's class: the class holding its type's members,
    // whose item names it shares.
    std::optional<std::type_index> typeClass;
};

struct TypeName
{
    QString nameSpace;
    QString xmlName;
};

struct EnumerationInfo
{
    QString nameSpace;
    QString xmlName;
    QStringList names; // the service's names, in the order of the values
};

class RemotableTypeRegistry
{
public:
    // T lists its bindings with a static properties(). Registering a type
    // twice throws SoapError.
    template <class T>
    void registerClass(const QString &nameSpace, const QString &xmlName, const QString &externalName = {})
    {
        addClass(typeid(T), ClassInfo{nameSpace, xmlName, externalName, [] { return new T; }, T::properties(), {}, {}});
    }
    // Element is the class of a global element named like the type of its
    // base TypeClass, and adds nothing to it.
    template <class Element, class TypeClass>
    void registerElementClass(const QString &nameSpace, const QString &xmlName)
    {
        static_assert(std::is_base_of_v<TypeClass, Element>);
        addClass(typeid(Element), ClassInfo{nameSpace, xmlName, {}, [] { return new Element; }, Element::properties(), {},
                                            typeid(TypeClass)});
    }
    template <class Array>
    void registerArray(const QString &nameSpace, const QString &xmlName)
    {
        addArray(typeid(Array), TypeName{nameSpace, xmlName});
    }
    template <class Enum>
    void registerEnumeration(const QString &nameSpace, const QString &xmlName, const QStringList &names)
    {
        addEnumeration(typeid(Enum), EnumerationInfo{nameSpace, xmlName, names});
    }
    // Throws SoapError unless T is registered and has an array property of that name.
    template <class T>
    void registerItemName(const QString &property, const QString &itemName)
    {
        addItemName(typeid(T), property, itemName);
    }
    void unregisterType(std::type_index type);

    // Null when the type is not registered.
    const ClassInfo *findClass(std::type_index type) const;
    const TypeName *findArray(std::type_index type) const;
    const EnumerationInfo *findEnumeration(std::type_index type) const;
    template <class T>
    const ClassInfo *findClass() const { return findClass(typeid(T)); }
    // The element name of each item of an array property: the registered
    // item name, else the item class's XML name.
    QString itemName(std::type_index owner, const PropertyBinding &property) const;

    bool isEmpty() const;

private:
    void addClass(std::type_index type, ClassInfo info);
    void addArray(std::type_index type, TypeName info);
    void addEnumeration(std::type_index type, EnumerationInfo info);
    void addItemName(std::type_index owner, const QString &property, const QString &itemName);
    void refuseSecond(std::type_index type, const QString &xmlName) const;

    std::unordered_map<std::type_index, ClassInfo> m_classes;
    std::unordered_map<std::type_index, TypeName> m_arrays;
    std::unordered_map<std::type_index, EnumerationInfo> m_enumerations;
};

// The registry of the loaded library.
RemotableTypeRegistry &remotableTypeRegistry();

} // namespace korva::soap
