// How the serializer reaches one element of a data class: its name, what
// kind of value it holds, whether it is to be written (its stored-test), and
// type-erased reading and writing through the class's own getter and setter.
// A data class lists its bindings in element order; bindProperty() builds
// one from the class's member functions and bindField() from a plain
// structure's field, deducing the kind from the value's type.
#pragma once

#include "platform/soap/remotable.h"
#include "platform/soap/soaperror.h"
#include "platform/soap/xmlscalar.h"
#include "platform/soap/xsdatetime.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace korva::soap {

struct PropertyBinding
{
    enum class Kind {
        Scalar,      // text content; std::nullopt means nil
        Object,      // a nested data class, null means nil
        ObjectArray, // a wrapper element around one element per item
    };

    QString name;
    Kind kind = Kind::Scalar;
    // The class of the nested object or of the array's items.
    std::type_index valueType = typeid(void);
    std::function<bool(const Remotable &)> isStored;

    std::function<std::optional<QString>(const Remotable &)> readText;
    std::function<void(Remotable &, const std::optional<QString> &)> writeText;
    std::function<const Remotable *(const Remotable &)> readObject;
    std::function<void(Remotable &, Remotable *)> writeObject; // takes ownership
    std::function<std::vector<const Remotable *>(const Remotable &)> readItems;
    std::function<void(Remotable &, std::vector<Remotable *>)> writeItems; // takes ownership
};

namespace detail {

template <class>
struct GetterOf;
template <class R, class C>
struct GetterOf<R (C::*)() const>
{
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};

template <class>
struct IsOwningArray : std::false_type {};
template <class T>
struct IsOwningArray<std::vector<T *>> : std::is_base_of<Remotable, T>
{
    using Item = T;
};

// get(const C &) gives the value, set(C &, V) stores one.
template <class C, class V, class Get, class Set>
PropertyBinding bind(const QString &name, Get get, Set set, std::function<bool(const C &)> stored)
{
    static_assert(std::is_base_of_v<Remotable, C>);
    const auto self = [](const Remotable &object) -> const C & { return static_cast<const C &>(object); };
    const auto mutableSelf = [](Remotable &object) -> C & { return static_cast<C &>(object); };

    PropertyBinding binding;
    binding.name = name;
    binding.isStored = [self, stored](const Remotable &object) { return !stored || stored(self(object)); };

    if constexpr (std::is_same_v<V, XsDateTime *>) {
        binding.readText = [=](const Remotable &object) -> std::optional<QString> {
            const XsDateTime *value = get(self(object));
            return value ? std::optional(value->xmlText()) : std::nullopt;
        };
        binding.writeText = [=](Remotable &object, const std::optional<QString> &text) {
            set(mutableSelf(object), text ? XsDateTime::fromXmlText(*text) : nullptr);
        };
    } else if constexpr (std::is_pointer_v<V>) {
        using Nested = std::remove_pointer_t<V>;
        static_assert(std::is_base_of_v<Remotable, Nested>);
        binding.kind = PropertyBinding::Kind::Object;
        binding.valueType = typeid(Nested);
        binding.readObject = [=](const Remotable &object) -> const Remotable * { return get(self(object)); };
        binding.writeObject = [=](Remotable &object, Remotable *value) {
            set(mutableSelf(object), static_cast<Nested *>(value));
        };
    } else if constexpr (IsOwningArray<V>::value) {
        using Item = typename IsOwningArray<V>::Item;
        binding.kind = PropertyBinding::Kind::ObjectArray;
        binding.valueType = typeid(Item);
        binding.readItems = [=](const Remotable &object) {
            const V &items = get(self(object));
            return std::vector<const Remotable *>(items.cbegin(), items.cend());
        };
        binding.writeItems = [=](Remotable &object, std::vector<Remotable *> items) {
            V typed;
            typed.reserve(items.size());
            for (Remotable *item : items)
                typed.push_back(static_cast<Item *>(item));
            set(mutableSelf(object), std::move(typed));
        };
    } else {
        binding.readText = [=](const Remotable &object) -> std::optional<QString> { return xmlText(get(self(object))); };
        binding.writeText = [=](Remotable &object, const std::optional<QString> &text) {
            if (!text)
                throw SoapError(QStringLiteral("Elemento %1 não aceita valor nulo").arg(name));
            V value{};
            parseXmlText(*text, value);
            set(mutableSelf(object), std::move(value));
        };
    }
    return binding;
}

} // namespace detail

// A property read through its getter and assigned through its setter;
// stored is the class's stored-test, and without one the element is always
// written.
template <class Get, class Set>
PropertyBinding bindProperty(const QString &name, Get getter, Set setter,
                             bool (detail::GetterOf<Get>::Class::*stored)() const = nullptr)
{
    using C = typename detail::GetterOf<Get>::Class;
    using V = typename detail::GetterOf<Get>::Value;
    std::function<bool(const C &)> storedTest;
    if (stored)
        storedTest = [stored](const C &object) { return (object.*stored)(); };
    return detail::bind<C, V>(
        name, [getter](const C &object) -> decltype(auto) { return (object.*getter)(); },
        [setter](C &object, V value) { (object.*setter)(std::move(value)); }, storedTest);
}

// A plain structure's field, read and written directly and always written.
// An owning array frees the items a new array does not carry over.
template <class C, class V>
PropertyBinding bindField(const QString &name, V C::*field)
{
    return detail::bind<C, V>(
        name, [field](const C &object) -> const V & { return object.*field; },
        [field](C &object, V value) {
            if constexpr (detail::IsOwningArray<V>::value)
                replaceOwnedItems(object.*field, std::move(value));
            else
                object.*field = std::move(value);
        },
        {});
}

} // namespace korva::soap
