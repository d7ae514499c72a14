// Plain structures write every field, assigned or not; the freight-payment
// request writes its fields unqualified and owns them.
#include "allocationcounter.h"

#include "services/cepstruct.h"
#include "services/nfestruct.h"
#include "services/requestto.h"
#include "services/servicebindings.h"
#include "services/serviceregistrations.h"

#include "platform/soap/soaperror.h"
#include "platform/soap/xmlserializer.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::services;

namespace {

class PlainStructuresTest : public testing::Test
{
protected:
    // The body runs once all members exist, so the registries are ready to be filled.
    PlainStructuresTest() { registerServiceBindings(registrations); }

    // Returns an object the caller must give an owner; the tests hand it to requestTO::fields, and
    // the request deletes it.
    static fieldTO *field(const QString &key, const QString &value)
    {
        auto *made = new fieldTO;
        made->key = key;
        made->value = value;
        return made;
    }

    soap::InvocationRegistry interfaces;
    soap::RemotableTypeRegistry types;
    // Must stay below the two registries: it is built from references to them, and members are
    // built in declaration order and destroyed in reverse.
    ServiceRegistrations registrations{interfaces, types};
};

// Only cep is assigned, yet all six elements appear, the other five empty. The whole text is
// compared, so order, prefix and namespace are fixed too.
TEST_F(PlainStructuresTest, EveryFieldIsWrittenInOrder)
{
    CepStruct address;
    address.cep = "89201-100";
    EXPECT_EQ(soap::XmlSerializer(types).toXml(address, "CepStruct"),
              "<n1:CepStruct xmlns:n1=\"urn:ActionWebService\"><n1:cod_munic></n1:cod_munic><n1:cep>89201-100</n1:cep>"
              "<n1:endereco></n1:endereco><n1:uf></n1:uf><n1:nome_munic></n1:nome_munic><n1:bairro></n1:bairro>"
              "</n1:CepStruct>");
}

TEST_F(PlainStructuresTest, InvoiceReadsBackWithItsNumbers)
{
    NFeStruct invoice;
    invoice.chave = "42260312345678000199550010000012341000012345";
    invoice.nnf = 1234;
    invoice.codnf = -1;
    invoice.eventos = 3;
    invoice.email = "fiscal@example.com";
    const soap::XmlSerializer serializer(types, soap::ElementForm::Unqualified);
    const QString xml = serializer.toXml(invoice, "NFeStruct");
    // One unbroken stretch of text is matched, which shows the order as well as the values: the
    // unassigned cnpj and xmldestinatario stand as empty elements around the numbers.
    EXPECT_TRUE(xml.contains("<cnpj></cnpj><nnf>1234</nnf><codnf>-1</codnf><xmldestinatario></xmldestinatario>"
                             "<eventos>3</eventos>"))
        << qPrintable(xml);
    const std::unique_ptr<NFeStruct> back = serializer.fromXml<NFeStruct>(xml);
    EXPECT_EQ(back->chave, invoice.chave);
    EXPECT_EQ(back->nnf, 1234);
    EXPECT_EQ(back->codnf, -1);
    EXPECT_EQ(back->eventos, 3);
    EXPECT_EQ(back->email, invoice.email);
    // Text that is not a number must be refused with SoapError, not read as 0.
    EXPECT_THROW(serializer.fromXml<NFeStruct>("<NFeStruct xmlns=\"urn:U_SDM\"><nnf>mil</nnf></NFeStruct>"), soap::SoapError);
}

TEST_F(PlainStructuresTest, FreightPaymentRequestWritesUnqualifiedFieldsAndReadsBack)
{
    requestTO request;
    request.context = "FindCard";
    // The second field has an empty value, to show that it is written as an empty element and not
    // dropped.
    request.fields = {field("viagem.cartao.numero", "4000123412341234"), field("viagem.id", "")};
    const soap::XmlSerializer serializer(types, soap::ElementForm::Unqualified);
    const QString xml = serializer.toXml(request, "arg0");
    // Only the end of the text is matched, which leaves the root's declarations open. The root
    // carries the n1 prefix while the elements inside it have none.
    EXPECT_TRUE(xml.endsWith("><context>FindCard</context><fields><fieldTO><key>viagem.cartao.numero</key>"
                             "<value>4000123412341234</value></fieldTO><fieldTO><key>viagem.id</key><value></value>"
                             "</fieldTO></fields></n1:arg0>"))
        << qPrintable(xml);

    // The root name is passed because the document element is arg0 and not the class's own name.
    const std::unique_ptr<requestTO> back = serializer.fromXml<requestTO>(xml, "arg0");
    EXPECT_EQ(back->context, "FindCard");
    // The size is asserted first, since the next lines index into the list.
    ASSERT_EQ(back->fields.size(), 2u);
    EXPECT_EQ(back->fields[0]->value, "4000123412341234");
    EXPECT_EQ(back->fields[1]->key, "viagem.id");
}

TEST_F(PlainStructuresTest, RequestFreesItsFields)
{
    const long before = liveAllocations();
    {
        requestTO request;
        request.fields = {field("a", "1"), field("b", "2"), field("c", "3")};
        // Three fields are at least three blocks; it is a lower bound because other members may
        // allocate through new as well.
        EXPECT_GE(liveAllocations() - before, 3);
    }
    // Read after the inner scope has closed, so the request's destructor has already run.
    EXPECT_EQ(liveAllocations(), before);
}

} // namespace
