// Data objects become request XML in element order with only their assigned
// elements, and XML reads back into equal objects.
#include "parcel.h"

#include "platform/soap/remotabletyperegistry.h"
#include "platform/soap/soaperror.h"
#include "platform/soap/xmlserializer.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace korva::soap;
using namespace parcels;

namespace {

// Turns Parcel and Crate objects into XML and back through an XmlSerializer, which looks up names,
// order and item names in the registry the fixture fills. The writing tests compare whole
// documents, prefixes included. The reading tests check both what is accepted, such as unknown
// elements and blank text, and what must raise a SoapError: bad values, repeated elements, stray
// text, a DOCTYPE, a wrong document element or too deep nesting. Objects read back arrive in a
// unique_ptr, which frees them with the objects they own.
class XmlSerializerTest : public testing::Test
{
protected:
    XmlSerializerTest()
    {
        registry.registerClass<Tag>(tagNamespace, "Tag");
        registry.registerClass<Parcel>(parcelNamespace, "Parcel", "Parcel2");
        registry.registerElementClass<ParcelElement, Parcel>(parcelNamespace, "Parcel");
        // Differs from Tag's own name, so the tests can tell which of the two is used for the
        // items.
        registry.registerItemName<Parcel>("Tags", "ParcelTag");
        registry.registerClass<Crate>(parcelNamespace, "Crate");
    }

    // Makes a tag on the heap that nobody owns yet; the Parcel it is given to frees it.
    static Tag *tag(const QString &code)
    {
        auto *made = new Tag;
        made->SetCode(code);
        return made;
    }

    // Must stand before the serializer, which is constructed from it. The classes are registered
    // in the constructor's body, after both members exist.
    RemotableTypeRegistry registry;
    XmlSerializer serializer{registry};
};

TEST_F(XmlSerializerTest, UnassignedElementsStayOutAssignedEmptyTextIsWritten)
{
    Parcel parcel;
    parcel.SetLabel("");
    parcel.SetPriority(0);
    // Priority is written although 0 is also its initial value: the flag decides, not the value.
    // Id, Main and the others were not assigned and leave no trace.
    EXPECT_EQ(serializer.toXml(parcel, "Parcel"),
              "<n1:Parcel xmlns:n1=\"urn:test:parcels\"><n1:Label></n1:Label><n1:Priority>0</n1:Priority></n1:Parcel>");
}

TEST_F(XmlSerializerTest, ElementsFollowTheClassOrderNotTheOrderOfAssignment)
{
    ParcelElement parcel;
    // Beyond the range of 32 bits, so a weight cut down on the way would show.
    parcel.SetWeight(-9000000000);
    parcel.SetTags({tag("A"), tag("B")});
    parcel.SetSent(new XsDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone(-3 * 3600))));
    parcel.SetMain(tag("M"));
    parcel.SetId(7);
    // Weight was set first and comes out last. A part from another namespace declares a prefix of
    // its own, numbered on through the document: n2 for the code in Main, then n3 and n4 for the
    // two items.
    EXPECT_EQ(serializer.toXml(parcel, "Parcel"),
              "<n1:Parcel xmlns:n1=\"urn:test:parcels\">"
              "<n1:Id>7</n1:Id>"
              "<n1:Main><n2:Code xmlns:n2=\"urn:test:tags\">M</n2:Code></n1:Main>"
              "<n1:Sent>2026-03-01T08:30:00.000-03:00</n1:Sent>"
              "<n1:Tags><n3:ParcelTag xmlns:n3=\"urn:test:tags\"><n3:Code>A</n3:Code></n3:ParcelTag>"
              "<n4:ParcelTag xmlns:n4=\"urn:test:tags\"><n4:Code>B</n4:Code></n4:ParcelTag></n1:Tags>"
              "<n1:Weight>-9000000000</n1:Weight>"
              "</n1:Parcel>");
}

TEST_F(XmlSerializerTest, AssignedNullObjectsAreNil)
{
    Parcel parcel;
    parcel.SetMain(nullptr);
    parcel.SetSent(nullptr);
    const QString xml = serializer.toXml(parcel, "Parcel");
    EXPECT_TRUE(xml.contains("<n1:Main xmlns:n2=\"http://www.w3.org/2001/XMLSchema-instance\" n2:nil=\"true\"/>")) << qPrintable(xml);

    const std::unique_ptr<Parcel> back = serializer.fromXml<Parcel>(xml);
    // Null but assigned survives the way back; an object read from nothing would have the flag
    // down.
    EXPECT_TRUE(back->IsMainStored());
    EXPECT_EQ(back->Main(), nullptr);
    EXPECT_TRUE(back->IsSentStored());
    EXPECT_EQ(back->Sent(), nullptr);
}

TEST_F(XmlSerializerTest, ReadsBackWhatItWrote)
{
    Parcel parcel;
    // The smallest 32-bit number, written as a subtraction because 2147483648 by itself does not
    // fit an int.
    parcel.SetId(-2147483647 - 1);
    parcel.SetLabel("Caixa térmica <frágil> & \"seca\"");
    parcel.SetSent(new XsDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 120), QTimeZone(3600))));
    // The second tag has an empty code, which must come back as assigned and empty, not as
    // missing.
    parcel.SetTags({tag("1"), tag("")});

    const QString xml = serializer.toXml(parcel, "Parcel");
    const std::unique_ptr<Parcel> back = serializer.fromXml<Parcel>(xml);
    EXPECT_EQ(back->Id(), parcel.Id());
    EXPECT_EQ(back->Label(), parcel.Label());
    ASSERT_NE(back->Sent(), nullptr);
    EXPECT_EQ(back->Sent()->asDateTime(), parcel.Sent()->asDateTime());
    ASSERT_EQ(back->Tags().size(), 2u);
    EXPECT_EQ(back->Tags()[0]->Code(), "1");
    EXPECT_TRUE(back->Tags()[1]->IsCodeStored());
    EXPECT_EQ(back->Tags()[1]->Code(), "");
    EXPECT_FALSE(back->IsMainStored());
    EXPECT_FALSE(back->IsPriorityStored());
    EXPECT_FALSE(back->IsWeightStored());
    // Writing the copy gives the same text again, so nothing was lost or added, the flags
    // included.
    EXPECT_EQ(serializer.toXml(*back, "Parcel"), xml) << qPrintable(xml);
}

TEST_F(XmlSerializerTest, LineEndsReadBackAsTheyWere)
{
    // XML readers turn a bare carriage return, and one followed by a line feed, into a single line
    // feed. These labels only come back whole if the writer escapes the carriage returns and the
    // reader keeps the blanks at both ends.
    for (const QString &label : {QString("a\rb"), QString("a\r\nb\n"), QString("\r\r"), QString("\t x \n")}) {
        Parcel parcel;
        parcel.SetLabel(label);
        const QString xml = serializer.toXml(parcel, "Parcel");
        EXPECT_EQ(serializer.fromXml<Parcel>(xml)->Label(), label) << qPrintable(xml);
    }
}

TEST_F(XmlSerializerTest, ReadingSkipsElementsTheClassDoesNotKnow)
{
    const std::unique_ptr<Parcel> back = serializer.fromXml<Parcel>(
        "<Parcel xmlns=\"urn:test:parcels\"><Extra><Id>1</Id></Extra><Id> 5 </Id>"
        "<Tags><ParcelTag><Code>X</Code><Colour>Red</Colour></ParcelTag></Tags></Parcel>");
    // The 1 stands inside Extra, which is skipped with its content, so it does not count as the
    // parcel's Id. The blanks around the 5 are ignored for a number.
    EXPECT_EQ(back->Id(), 5);
    ASSERT_EQ(back->Tags().size(), 1u);
    EXPECT_EQ(back->Tags()[0]->Code(), "X");
}

TEST_F(XmlSerializerTest, RefusesValuesThatDoNotFit)
{
    // 32768 is one more than a 16-bit number holds. The others are a number with a letter, an
    // empty number, a word for a date, nil for a plain number, a document cut off, and no document
    // at all.
    const char *const badDocuments[] = {
        "<Parcel xmlns=\"urn:test:parcels\"><Priority>32768</Priority></Parcel>",
        "<Parcel xmlns=\"urn:test:parcels\"><Id>12a</Id></Parcel>",
        "<Parcel xmlns=\"urn:test:parcels\"><Weight></Weight></Parcel>",
        "<Parcel xmlns=\"urn:test:parcels\"><Sent>ontem</Sent></Parcel>",
        "<Parcel xmlns=\"urn:test:parcels\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<Id i:nil=\"true\"/></Parcel>",
        "<Parcel xmlns=\"urn:test:parcels\"><Id>1</Id>",
        "",
    };
    for (const char *xml : badDocuments)
        EXPECT_THROW(serializer.fromXml<Parcel>(xml), SoapError) << xml;
}

// Documents a lenient reader would read as something else than they say:
// the last of two values, an object without its text, an entity as nothing.
TEST_F(XmlSerializerTest, RefusesDocumentsThatWouldReadAsSomethingElse)
{
    const struct
    {
        const char *what;
        const char *body; // inside the Parcel element
        // Goes in front of the document element, which is where a DOCTYPE has to stand.
        const char *prolog;
        const char *message;
    } refused[] = {
        {"a scalar twice", "<Id>1</Id><Id>2</Id>", "", "Elemento Id repetido em Parcel"},
        {"nil, then a value", "<Main i:nil=\"true\"/><Main><Code>B</Code></Main>", "", "Elemento Main repetido em Parcel"},
        {"an object twice", "<Main><Code>A</Code></Main><Main/>", "", "Elemento Main repetido em Parcel"},
        {"an array twice", "<Tags><ParcelTag/></Tags><Tags><ParcelTag/></Tags>", "", "Elemento Tags repetido em Parcel"},
        {"a member of a member twice", "<Main><Code>A</Code><Code>B</Code></Main>", "", "Elemento Code repetido em Main"},
        {"text in a member object", "<Main>Rua XV</Main>", "", "Texto \"Rua XV\" no lugar de elementos em Main"},
        {"text beside the members", "<Id>1</Id> sobra ", "", "Texto \"sobra\" no lugar de elementos em Parcel"},
        {"text in an array", "<Tags>A<ParcelTag/></Tags>", "", "Texto \"A\" no lugar de elementos em Tags"},
        {"text in an item", "<Tags><ParcelTag>A</ParcelTag></Tags>", "", "Texto \"A\" no lugar de elementos em ParcelTag"},
        {"text in CDATA", "<Main><![CDATA[A]]></Main>", "", "Texto \"A\" no lugar de elementos em Main"},
        {"an external entity", "<Label>&e;</Label>", "<!DOCTYPE Parcel [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>",
         "XML com DOCTYPE não é aceito"},
        {"an entity of the document", "<Label>&e;</Label>", "<!DOCTYPE Parcel [<!ENTITY e \"x\">]>",
         "XML com DOCTYPE não é aceito"},
        {"an external DTD", "<Label>&e;</Label>", "<!DOCTYPE Parcel SYSTEM \"parcel.dtd\">", "XML com DOCTYPE não é aceito"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.what);
        const QString xml = QString("%1<Parcel xmlns=\"urn:test:parcels\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                    "%2</Parcel>")
                                .arg(row.prolog, row.body);
        // Caught by hand instead of with EXPECT_THROW, since the message is compared as well. The
        // failure line is reached only when reading went through.
        try {
            serializer.fromXml<Parcel>(xml);
            ADD_FAILURE() << "read " << qPrintable(xml);
        } catch (const SoapError &error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }

    // Blank text, comments and repeated unknown elements stay as they were.
    const std::unique_ptr<Parcel> indented = serializer.fromXml<Parcel>(
        "<?xml version=\"1.0\"?>\n<Parcel xmlns=\"urn:test:parcels\">\n  <!-- lido -->\n  <Extra/><Extra/>\n"
        "  <Main>\n    <Code>M</Code>\n  </Main>\n  <Tags>\n    <ParcelTag><Code>T</Code></ParcelTag>\n  </Tags>\n</Parcel>\n");
    ASSERT_NE(indented->Main(), nullptr);
    EXPECT_EQ(indented->Main()->Code(), "M");
    ASSERT_EQ(indented->Tags().size(), 1u);
    EXPECT_EQ(indented->Tags()[0]->Code(), "T");
}

TEST_F(XmlSerializerTest, OnlyTheExpectedDocumentElementIsRead)
{
    // In turn another name, another namespace, no namespace, and the external name, which does not
    // serve as the element's name.
    const char *const otherDocuments[] = {
        "<Tag xmlns=\"urn:test:parcels\"><Id>1</Id></Tag>",
        "<Parcel xmlns=\"urn:test:tags\"><Id>1</Id></Parcel>",
        "<Parcel><Id>1</Id></Parcel>",
        "<p:Parcel2 xmlns:p=\"urn:test:parcels\"><p:Id>1</p:Id></p:Parcel2>",
    };
    for (const char *xml : otherDocuments)
        EXPECT_THROW(serializer.fromXml<Parcel>(xml), SoapError) << xml;

    // The prefix is free to choose; name and namespace are what count.
    EXPECT_EQ(serializer.fromXml<Parcel>("<p:Parcel xmlns:p=\"urn:test:parcels\"><p:Id>1</p:Id></p:Parcel>")->Id(), 1);
    // A parameter or result element carries its own name.
    const QString named = "<arg0 xmlns=\"urn:test:parcels\"><Id>2</Id></arg0>";
    EXPECT_EQ(serializer.fromXml<Parcel>(named, "arg0")->Id(), 2);
    // The name given replaces the class's own instead of adding to it: arg0 is refused without it,
    // and Parcel is refused with it.
    EXPECT_THROW(serializer.fromXml<Parcel>(named), SoapError);
    EXPECT_THROW(serializer.fromXml<Parcel>("<Parcel xmlns=\"urn:test:parcels\"/>", "arg0"), SoapError);
}

// One Crate with the given element nested in it: nested("Inner", 2) holds an Inner within an
// Inner, and depthOf gives 2 for it.
QString nested(const QString &inner, int levels)
{
    return "<Crate xmlns=\"urn:test:parcels\">" + QString("<%1>").arg(inner).repeated(levels)
           + QString("</%1>").arg(inner).repeated(levels) + "</Crate>";
}

// Counts the crates below the outermost, so a crate with nothing in it has depth 0.
int depthOf(const Crate &crate)
{
    int depth = 0;
    for (const Crate *inner = crate.Inner(); inner; inner = inner->Inner())
        ++depth;
    return depth;
}

TEST_F(XmlSerializerTest, NestingIsBoundedWithAClearError)
{
    // The limit itself is still read, and one level more is refused below.
    EXPECT_EQ(depthOf(*serializer.fromXml<Crate>(nested("Inner", XmlSerializer::maxDepth))), XmlSerializer::maxDepth);

    // 100000 levels must end in the same error as one too many, not in an exhausted stack.
    const struct
    {
        const char *inner;
        int levels;
    } tooDeep[] = {
        {"Inner", XmlSerializer::maxDepth + 1},
        {"Inner", 100000},
        {"Unknown", XmlSerializer::maxDepth + 1}, // skipped elements count too
        {"Unknown", 100000},
    };
    for (const auto &row : tooDeep) {
        SCOPED_TRACE(testing::Message() << row.inner << " x " << row.levels);
        try {
            serializer.fromXml<Crate>(nested(row.inner, row.levels));
            ADD_FAILURE() << "read";
        } catch (const SoapError &error) {
            EXPECT_TRUE(error.message().contains("níveis")) << error.what();
        }
    }
}

TEST_F(XmlSerializerTest, AnArrayHoldsOnlyItsItemElements)
{
    // An unknown element is skipped in an object but refused in an array. Even Tag, the item
    // class's own name, is a stranger here, because the items are called ParcelTag.
    const char *const strayElements[] = {
        "<Tag><Code>X</Code></Tag>",
        "<Code>X</Code>",
        "<Main><Code>X</Code></Main>",
    };
    for (const char *stray : strayElements) {
        const QString xml = QString("<Parcel xmlns=\"urn:test:parcels\"><Tags><ParcelTag><Code>A</Code></ParcelTag>%1"
                                    "</Tags></Parcel>")
                                .arg(stray);
        EXPECT_THROW(serializer.fromXml<Parcel>(xml), SoapError) << stray;
    }
}

TEST_F(XmlSerializerTest, NilItemsAreLeftOutOfTheArray)
{
    const std::unique_ptr<Parcel> back = serializer.fromXml<Parcel>(
        "<Parcel xmlns=\"urn:test:parcels\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Tags>"
        "<ParcelTag i:nil=\"true\"/><ParcelTag><Code>A</Code></ParcelTag><ParcelTag i:nil=\"true\"></ParcelTag>"
        "</Tags></Parcel>");
    // Of three items two are nil, one of them written with an end tag, and only the middle one is
    // kept. No null pointer stands in for the others.
    ASSERT_EQ(back->Tags().size(), 1u);
    ASSERT_NE(back->Tags()[0], nullptr);
    EXPECT_EQ(back->Tags()[0]->Code(), "A");
}

TEST_F(XmlSerializerTest, UnregisteredClassesAreRefused)
{
    RemotableTypeRegistry empty;
    XmlSerializer bare(empty);
    Parcel parcel;
    // Without a registration there is neither a name nor an element order to go by, so writing is
    // refused just like reading.
    EXPECT_THROW(bare.toXml(parcel, "Parcel"), SoapError);
    EXPECT_THROW(bare.fromXml<Parcel>("<Parcel/>"), SoapError);
}

TEST_F(XmlSerializerTest, UnqualifiedMembersCarryNoNamespace)
{
    XmlSerializer unqualified(registry, ElementForm::Unqualified);
    Parcel parcel;
    parcel.SetMain(tag("M"));
    parcel.SetTags({tag("T")});
    // Only the document element has a prefix. The tags' own namespace does not appear either,
    // though Tag is registered under it.
    EXPECT_EQ(unqualified.toXml(parcel, "Parcel"),
              "<n1:Parcel xmlns:n1=\"urn:test:parcels\"><Main><Code>M</Code></Main>"
              "<Tags><ParcelTag><Code>T</Code></ParcelTag></Tags></n1:Parcel>");
}

TEST_F(XmlSerializerTest, ReplacingAnArrayKeepsTheItemsCarriedOver)
{
    Parcel parcel;
    Tag *kept = tag("kept");
    parcel.SetTags({kept, tag("dropped")});
    // The first tag is in both lists: freeing the old list before taking the new one would leave
    // it dangling.
    parcel.SetTags({kept, tag("new")});
    parcel.SetMain(tag("main"));
    // The same object again; deleting it before the assignment would leave Main pointing at freed
    // memory.
    parcel.SetMain(parcel.Main());
    ASSERT_EQ(parcel.Tags().size(), 2u);
    EXPECT_EQ(parcel.Tags()[0]->Code(), "kept");
    EXPECT_EQ(parcel.Main()->Code(), "main");
}

} // namespace
