// Interfaces answer what was registered for them, step by step, and
// registrations that contradict each other are refused.
#include "platform/soap/invocationregistry.h"
#include "platform/soap/soaperror.h"

#include <gtest/gtest.h>

using namespace korva::soap;

namespace {

// Fills an InvocationRegistry with an interface and checks what it answers by name. The interface
// is registered first, and its action template, invoke style and operations are then attached to
// that name; find gives back the collected record or null. withOrders builds the usual sample with
// two operations, Place with flags and parameters and Cancel with neither. The tests read it back,
// contradict it, or add and remove others beside it.
InvocationRegistry withOrders()
{
    InvocationRegistry registry;
    registry.registerInterface("IOrders", "http://tempuri.org/", "utf-8");
    registry.registerDefaultSoapAction("IOrders", "http://tempuri.org/IOrders/%operationName%");
    registry.registerInvokeStyle("IOrders", InvokeStyle::Document);
    // The fields are the operation's name, the name of its return element, the flags of that
    // element and the parameters. Each parameter has a name, a namespace, flags and the item name
    // for an array.
    registry.registerOperation("IOrders", {"Place", "PlaceResult", ElementFlag::Optional | ElementFlag::Nillable,
                                           {{"token", "http://tempuri.org/", {}, {}},
                                            {"lines", "http://tempuri.org/", ElementFlag::Nillable, "line"}}});
    registry.registerOperation("IOrders", {"Cancel", "CancelResult", {}, {}});
    return registry;
}

TEST(InvocationRegistry, AnswersNamespaceEncodingStyleActionAndOperations)
{
    const InvocationRegistry registry = withOrders();
    const InterfaceInfo *orders = registry.find("IOrders");
    // Stops here on a null pointer, since the checks below dereference it.
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->nameSpace, "http://tempuri.org/");
    EXPECT_EQ(orders->encoding, "utf-8");
    EXPECT_EQ(orders->style, InvokeStyle::Document);
    EXPECT_FALSE(orders->unqualifiedElements);
    // The operation's name replaces %operationName% in the template, so Cancel ends the address.
    EXPECT_EQ(orders->soapAction("Cancel"), "http://tempuri.org/IOrders/Cancel");
    EXPECT_EQ(orders->operationNames(), QStringList({"Place", "Cancel"}));

    const OperationInfo *place = orders->operation("Place");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->returnName, "PlaceResult");
    EXPECT_EQ(place->returnFlags, ElementFlag::Optional | ElementFlag::Nillable);
    ASSERT_EQ(place->parameters.size(), 2);
    EXPECT_EQ(place->parameters[1].name, "lines");
    EXPECT_EQ(place->parameters[1].nameSpace, "http://tempuri.org/");
    EXPECT_EQ(place->parameters[1].flags, ElementFlag::Nillable);
    EXPECT_EQ(place->parameters[1].arrayItemName, "line");
    // An operation that was not registered answers null, not an empty record.
    EXPECT_EQ(orders->operation("Unknown"), nullptr);
}

TEST(InvocationRegistry, WithoutTemplateAnOperationHasNoAction)
{
    InvocationRegistry registry;
    registry.registerInterface("IPlain", "urn:plain", "");
    registry.registerInvokeStyle("IPlain", InvokeStyle::PlainHttp);
    // No default action was registered, so the answer is empty text rather than an error.
    EXPECT_EQ(registry.find("IPlain")->soapAction("Anything"), "");
    EXPECT_EQ(registry.find("IPlain")->style, InvokeStyle::PlainHttp);
}

TEST(InvocationRegistry, TheTemplateMayCarryTheNameAnywhere)
{
    InvocationRegistry registry;
    registry.registerInterface("ISDM", "urn:U_SDM-ISDM", "utf-8");
    registry.registerDefaultSoapAction("ISDM", "urn:U_SDM-ISDM#%operationName%");
    // The placeholder follows a # here, not a slash: it is replaced where it stands, and the text
    // around it is kept.
    EXPECT_EQ(registry.find("ISDM")->soapAction("XmlArmazenado"), "urn:U_SDM-ISDM#XmlArmazenado");
}

TEST(InvocationRegistry, RefusesContradictingRegistrations)
{
    InvocationRegistry registry = withOrders();
    // The name is taken under another namespace, and on the next line Cancel is already there with
    // another return name.
    EXPECT_THROW(registry.registerInterface("IOrders", "urn:other", "utf-8"), SoapError);
    EXPECT_THROW(registry.registerOperation("IOrders", {"Cancel", "", {}, {}}), SoapError);
    // INever was not registered itself, so an action, a style or an operation has nothing to
    // belong to.
    EXPECT_THROW(registry.registerDefaultSoapAction("INever", "x"), SoapError);
    EXPECT_THROW(registry.registerInvokeStyle("INever", InvokeStyle::Rpc), SoapError);
    EXPECT_THROW(registry.registerOperation("INever", {"Op", "", {}, {}}), SoapError);
    // The refused Cancel has neither replaced the first nor been added beside it.
    EXPECT_EQ(registry.find("IOrders")->operations.size(), 2);
}

TEST(InvocationRegistry, KeepsRegistrationOrderAndForgetsUnregistered)
{
    InvocationRegistry registry = withOrders();
    registry.registerInterface("IBookings", "http://tempuri.org/", "utf-8");
    registry.registerInterface("IAlpha", "http://tempuri.org/", "utf-8");
    // The order is that of registration; sorted names would put IAlpha first.
    EXPECT_EQ(registry.interfaceNames(), QStringList({"IOrders", "IBookings", "IAlpha"}));

    registry.unregisterInterface("IBookings");
    EXPECT_EQ(registry.find("IBookings"), nullptr);
    EXPECT_EQ(registry.interfaceNames(), QStringList({"IOrders", "IAlpha"}));
    // After unregistering, the name is free again, even for another namespace, which would be
    // refused while it was still registered.
    registry.registerInterface("IBookings", "urn:again", "utf-8");
    EXPECT_EQ(registry.find("IBookings")->nameSpace, "urn:again");
}

} // namespace
