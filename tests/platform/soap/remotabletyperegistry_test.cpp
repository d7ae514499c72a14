// Data classes, arrays and enumerations answer the names they were
// registered with; item names follow a global element's class to its type.
#include "parcel.h"

#include "platform/soap/remotabletyperegistry.h"
#include "platform/soap/soaperror.h"

#include <gtest/gtest.h>

using namespace korva::soap;
using namespace parcels;

namespace {

// Checks what a RemotableTypeRegistry answers about C++ types. The constructor registers one of
// each kind: plain classes, a class for a global element that derives from its type's class, an
// array and an enumeration. Lookups go by C++ type and give a record or null. The tests read these
// records, resolve the item names of arrays, repeat or misdirect registrations, and take
// everything out again.
class RemotableTypeRegistryTest : public testing::Test
{
protected:
    RemotableTypeRegistryTest()
    {
        registry.registerClass<Tag>(tagNamespace, "Tag");
        registry.registerClass<Parcel>(parcelNamespace, "Parcel", "Parcel2");
        registry.registerElementClass<ParcelElement, Parcel>(parcelNamespace, "Parcel");
        registry.registerArray<ArrayOfTag>(tagNamespace, "ArrayOfTag");
        registry.registerEnumeration<Colour>(parcelNamespace, "Colour", {"Red", "Green"});
    }

    RemotableTypeRegistry registry;
};

TEST_F(RemotableTypeRegistryTest, ClassesAnswerNamespaceXmlNameExternalNameAndElements)
{
    const ClassInfo *parcel = registry.findClass<Parcel>();
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->nameSpace, parcelNamespace);
    EXPECT_EQ(parcel->xmlName, "Parcel");
    EXPECT_EQ(parcel->externalName, "Parcel2");
    QStringList names;
    for (const PropertyBinding &each : parcel->properties)
        names << each.name;
    // The names keep the order in which the class lists its properties.
    EXPECT_EQ(names, QStringList({"Id", "Label", "Main", "Priority", "Sent", "Tags", "Weight"}));

    const ClassInfo *element = registry.findClass<ParcelElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->xmlName, "Parcel");
    // The external name belongs to the type's class; the element class has none, though it shares
    // the properties.
    EXPECT_EQ(element->externalName, "");
    EXPECT_EQ(element->properties.size(), parcel->properties.size());

    // create hands over a new object, which the unique_ptr frees. The cast proves that it is the
    // element's own class and not merely a Parcel.
    std::unique_ptr<Remotable> created(element->create());
    EXPECT_NE(dynamic_cast<ParcelElement *>(created.get()), nullptr);
}

TEST_F(RemotableTypeRegistryTest, ArraysAndEnumerationsAnswerTheirNames)
{
    const TypeName *tags = registry.findArray(typeid(ArrayOfTag));
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->nameSpace, tagNamespace);
    EXPECT_EQ(tags->xmlName, "ArrayOfTag");

    const EnumerationInfo *colour = registry.findEnumeration(typeid(Colour));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->xmlName, "Colour");
    EXPECT_EQ(colour->names, QStringList({"Red", "Green"}));
    // An enumeration is not found as a class, although it is registered under the same registry.
    EXPECT_EQ(registry.findClass(typeid(Colour)), nullptr);
}

TEST_F(RemotableTypeRegistryTest, ItemNamesComeFromTheTypeClassElseFromTheItemClass)
{
    // Id is 0, Label 1, Main 2, Priority 3, Sent 4 and Tags 5; the next check stops the test if
    // that order has changed.
    const PropertyBinding &tagsProperty = registry.findClass<Parcel>()->properties[5];
    ASSERT_EQ(tagsProperty.name, "Tags");
    // With no item name registered, the answer falls back to the XML name of the item's class,
    // Tag.
    EXPECT_EQ(registry.itemName(typeid(Parcel), tagsProperty), "Tag");

    registry.registerItemName<Parcel>("Tags", "ParcelTag");
    EXPECT_EQ(registry.itemName(typeid(Parcel), tagsProperty), "ParcelTag");
    // The name was registered for Parcel alone; the element class gets it by way of its type's
    // class.
    EXPECT_EQ(registry.itemName(typeid(ParcelElement), tagsProperty), "ParcelTag");
}

TEST_F(RemotableTypeRegistryTest, RefusesContradictingRegistrations)
{
    // Repeating a class or an array is refused even with the same names.
    EXPECT_THROW(registry.registerClass<Tag>(tagNamespace, "Tag"), SoapError);
    EXPECT_THROW(registry.registerArray<ArrayOfTag>(tagNamespace, "ArrayOfTag"), SoapError);
    // An item name needs an array property of a registered class: Label is no array, Nothing is no
    // property and int is no class.
    EXPECT_THROW(registry.registerItemName<Parcel>("Label", "Item"), SoapError);
    EXPECT_THROW(registry.registerItemName<Parcel>("Nothing", "Item"), SoapError);
    EXPECT_THROW(registry.registerItemName<int>("Tags", "Item"), SoapError);
}

TEST_F(RemotableTypeRegistryTest, UnregisteredTypesAreGone)
{
    // Has to name each type that the constructor registers, or the registry would not be empty
    // afterwards.
    for (std::type_index type : {std::type_index(typeid(Tag)), std::type_index(typeid(Parcel)),
                                 std::type_index(typeid(ParcelElement)), std::type_index(typeid(ArrayOfTag)),
                                 std::type_index(typeid(Colour))})
        registry.unregisterType(type);
    EXPECT_TRUE(registry.isEmpty());
    EXPECT_EQ(registry.findClass<Tag>(), nullptr);
}

} // namespace
