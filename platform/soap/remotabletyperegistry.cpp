/*
 * Maps a C++ type to its description through three tables: classes, arrays and enumerations. A
 * type sits in at most one of them, because the add functions for types go through refuseSecond,
 * which looks in all three before anything is stored. Item names live inside the owner's class
 * entry, so the owner has to be registered before its item names are. Lookups return pointers into
 * the tables, null for an unknown type.
 */
#include "platform/soap/remotabletyperegistry.h"

#include "platform/soap/soaperror.h"

#include <algorithm>

namespace korva::soap {

// The pointer stays good while other types are added, as unordered_map does not move its elements
// on rehash; erasing the type ends it.
template <class Map>
static const typename Map::mapped_type *lookUp(const Map &map, std::type_index type)
{
    const auto found = map.find(type);
    return found == map.end() ? nullptr : &found->second;
}

void RemotableTypeRegistry::refuseSecond(std::type_index type, const QString &xmlName) const
{
    if (m_classes.contains(type) || m_arrays.contains(type) || m_enumerations.contains(type))
        throw SoapError(QStringLiteral("Tipo %1 registrado duas vezes").arg(xmlName));
}

void RemotableTypeRegistry::addClass(std::type_index type, ClassInfo info)
{
    // The check comes first, so a refused type leaves the tables as they were.
    refuseSecond(type, info.xmlName);
    m_classes.emplace(type, std::move(info));
}

void RemotableTypeRegistry::addArray(std::type_index type, TypeName info)
{
    refuseSecond(type, info.xmlName);
    m_arrays.emplace(type, std::move(info));
}

void RemotableTypeRegistry::addEnumeration(std::type_index type, EnumerationInfo info)
{
    refuseSecond(type, info.xmlName);
    m_enumerations.emplace(type, std::move(info));
}

void RemotableTypeRegistry::addItemName(std::type_index owner, const QString &property, const QString &itemName)
{
    const auto found = m_classes.find(owner);
    if (found == m_classes.end())
        throw SoapError(QStringLiteral("Classe da propriedade %1 não registrada").arg(property));
    ClassInfo &info = found->second;
    const bool isArray = std::any_of(info.properties.cbegin(), info.properties.cend(), [&](const PropertyBinding &each) {
        return each.name == property && each.kind == PropertyBinding::Kind::ObjectArray;
    });
    if (!isArray)
        throw SoapError(QStringLiteral("%1 não tem a propriedade de lista %2").arg(info.xmlName, property));
    // A second name for the same property replaces the first, where a second type would throw.
    info.itemNames.insert(property, itemName);
}

void RemotableTypeRegistry::unregisterType(std::type_index type)
{
    m_classes.erase(type);
    m_arrays.erase(type);
    m_enumerations.erase(type);
}

const ClassInfo *RemotableTypeRegistry::findClass(std::type_index type) const
{
    return lookUp(m_classes, type);
}

const TypeName *RemotableTypeRegistry::findArray(std::type_index type) const
{
    return lookUp(m_arrays, type);
}

const EnumerationInfo *RemotableTypeRegistry::findEnumeration(std::type_index type) const
{
    return lookUp(m_enumerations, type);
}

QString RemotableTypeRegistry::itemName(std::type_index owner, const PropertyBinding &property) const
{
    const ClassInfo *info = findClass(owner);
    // The type class takes the element class's place entirely, so the names that count are those
    // registered on it.
    if (info && info->typeClass)
        info = findClass(*info->typeClass);
    if (info) {
        const auto named = info->itemNames.constFind(property.name);
        if (named != info->itemNames.cend())
            return *named;
    }
    const ClassInfo *item = findClass(property.valueType);
    return item ? item->xmlName : QString();
}

bool RemotableTypeRegistry::isEmpty() const
{
    return m_classes.empty() && m_arrays.empty() && m_enumerations.empty();
}

RemotableTypeRegistry &remotableTypeRegistry()
{
    // Built on the first call, so registrations run during static initialisation find it ready in
    // whatever order they come.
    static RemotableTypeRegistry registry;
    return registry;
}

} // namespace korva::soap
