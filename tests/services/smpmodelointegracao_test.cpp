// A monitoring request writes only what was assigned, in the type's element
// order, reads back equal, and frees everything it holds.
#include "allocationcounter.h"

#include "services/serviceregistrations.h"
#include "services/servicebindings.h"
#include "services/smpmodelointegracao.h"

#include "platform/soap/xmlserializer.h"

#include <QXmlStreamReader>

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::services;

namespace {

const QString model = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";

class SMPModeloIntegracaoTest : public testing::Test
{
protected:
    SMPModeloIntegracaoTest() { registerServiceBindings(registrations); }

    // Every date lies in April 2026 at a quarter past the hour, with an offset of -10800 seconds,
    // which is three hours behind UTC: at(1, 6) is 2026-04-01T06:15:00-03:00. The caller gets a
    // new object and passes it to a setter that takes it over.
    static soap::XsDateTime *at(int day, int hour)
    {
        return new soap::XsDateTime(QDateTime(QDate(2026, 4, day), QTime(hour, 15), QTimeZone(-10800)));
    }

    // Nome is set before CPF on purpose for the order test, which expects CPF to be written first.
    static MotoristaModeloIntegracao2 *driver(const QString &cpf, const QString &nome)
    {
        auto *made = new MotoristaModeloIntegracao2;
        made->SetNome(nome);
        made->SetCPF(cpf);
        return made;
    }

    // Takes over arrival and hands it on to the point, so destroying the point also frees the
    // date.
    static SMPPontoModeloIntegracao2 *point(qint16 ordem, const QString &cnpj, soap::XsDateTime *arrival)
    {
        auto *made = new SMPPontoModeloIntegracao2;
        made->SetOrdem(ordem);
        made->SetCNPJ(cnpj);
        made->SetDataPrevisaoChegada(arrival);
        return made;
    }

    // A request with every kind of member assigned, in no particular order.
    static std::unique_ptr<SMPModeloIntegracao> fullRequest()
    {
        auto request = std::make_unique<SMPModeloIntegracao>();
        request->SetVeiculos({new VeiculoModeloIntegracao2});
        // The list returns pointers to the objects the request holds, so the vehicle can still be
        // changed after it was handed over.
        request->Veiculos()[0]->SetPlaca("ABC1D23");
        request->SetPontos({point(1, "12345678000199", at(2, 8)), point(2, "98765432000155", at(3, 17))});
        request->SetMotoristas({driver("11122233344", "João da Silva"), driver("55566677788", "")});
        // 2^53 + 1, the first whole number a double cannot represent, so any rounding on the way
        // shows.
        request->SetIdSMP(Q_INT64_C(9007199254740993));
        request->SetAnoSMP(2026);
        request->SetDataInicioViagem(at(1, 6));
        request->SetCNPJEmbarcador("12345678000199");
        request->SetIdRota(-1);
        // The largest signed 32-bit value, and on the next line the smallest signed 16-bit one, so
        // that a narrower type or a lost sign would change them.
        request->SetNumeroSMP(2147483647);
        request->SetIdTipoOperacao(-32768);
        // Holds a less-than sign and an ampersand, which must be escaped, and letters outside
        // ASCII.
        request->SetObservacao("Carga refrigerada: manter < 4 °C & não empilhar");
        // Assigned but empty, which must still be written and read back as stored.
        request->SetStatus("");
        return request;
    }

    // The names of the children of the document element, in document order.
    static QStringList childNames(const QString &xml, const QString &child = {})
    {
        QXmlStreamReader reader(xml);
        // Steps onto the document element; the loop below then visits its children and ends at its
        // closing tag.
        reader.readNextStartElement();
        QStringList names;
        while (reader.readNextStartElement()) {
            if (reader.name() == child) {
                while (reader.readNextStartElement()) {
                    names << reader.name().toString() + "@" + reader.namespaceUri().toString();
                    // Moves to the end of this entry; otherwise the next read would descend into
                    // its members and report them as entries.
                    reader.skipCurrentElement();
                }
                // The inner loop has already consumed the closing tag of child, so skipping again
                // would run past the elements that follow it.
                continue;
            }
            if (child.isEmpty())
                names << reader.name().toString();
            reader.skipCurrentElement();
        }
        return names;
    }

    soap::InvocationRegistry interfaces;
    soap::RemotableTypeRegistry types;
    ServiceRegistrations registrations{interfaces, types};
    soap::XmlSerializer serializer{types};
};

// Zero and an empty string count as assigned values: what decides is whether the setter was
// called, not what it was given.
TEST_F(SMPModeloIntegracaoTest, UnassignedElementsStayOutAssignedEmptyOnesAreWritten)
{
    SMPModeloIntegracao request;
    EXPECT_FALSE(request.IsManifestoStored());
    request.SetManifesto("");
    request.SetIdRota(0);
    EXPECT_TRUE(request.IsManifestoStored());
    EXPECT_FALSE(request.IsObservacaoStored());
    const QString xml = serializer.toXml(request, "SMPModeloIntegracao");
    // Manifesto was set first but is written second, because the type's order decides.
    EXPECT_EQ(childNames(xml), QStringList({"IdRota", "Manifesto"}));
    EXPECT_TRUE(xml.contains("<n1:Manifesto></n1:Manifesto>")) << qPrintable(xml);
    EXPECT_TRUE(xml.startsWith("<n1:SMPModeloIntegracao xmlns:n1=\"" + model + "\">")) << qPrintable(xml);
}

TEST_F(SMPModeloIntegracaoTest, WritesTheTypesElementOrderWithItsItemNames)
{
    const std::unique_ptr<SMPModeloIntegracao> request = fullRequest();
    const QString xml = serializer.toXml(*request, "SMPModeloIntegracao");
    // fullRequest() assigns Veiculos first, yet it comes last here, and the unassigned elements
    // such as Manifesto and Rastreadores do not appear.
    EXPECT_EQ(childNames(xml), QStringList({"AnoSMP", "CNPJEmbarcador", "DataInicioViagem", "IdRota", "IdSMP",
                                            "IdTipoOperacao", "Motoristas", "NumeroSMP", "Observacao", "Pontos",
                                            "Status", "Veiculos"}));
    // The entries are MotoristaModeloIntegracao2 objects but are written under the item name,
    // without the 2.
    EXPECT_EQ(childNames(xml, "Motoristas"),
              QStringList({"MotoristaModeloIntegracao@" + model, "MotoristaModeloIntegracao@" + model}));
    EXPECT_EQ(childNames(xml, "Pontos"),
              QStringList({"SMPPontoModeloIntegracao@" + model, "SMPPontoModeloIntegracao@" + model}));
    EXPECT_EQ(childNames(xml, "Veiculos"), QStringList({"VeiculoModeloIntegracao@" + model}));
    // The offset is kept as it was set and not converted to UTC, and milliseconds are written even
    // when they are zero.
    EXPECT_TRUE(xml.contains("<n1:DataInicioViagem>2026-04-01T06:15:00.000-03:00</n1:DataInicioViagem>"))
        << qPrintable(xml);
    EXPECT_TRUE(xml.contains("<n1:IdSMP>9007199254740993</n1:IdSMP>"));
    // A driver's members follow its own element order, not the order they were set in.
    EXPECT_TRUE(xml.contains("<n1:CPF>11122233344</n1:CPF><n1:Nome>João da Silva</n1:Nome>")) << qPrintable(xml);
}

TEST_F(SMPModeloIntegracaoTest, ReadsBackEqual)
{
    const std::unique_ptr<SMPModeloIntegracao> request = fullRequest();
    const QString xml = serializer.toXml(*request, "SMPModeloIntegracao");
    const std::unique_ptr<SMPModeloIntegracao> back = serializer.fromXml<SMPModeloIntegracao>(xml);

    EXPECT_EQ(back->AnoSMP(), 2026);
    EXPECT_EQ(back->CNPJEmbarcador(), "12345678000199");
    // Reading must not mark absent elements as stored, or writing the object again would add empty
    // ones.
    EXPECT_FALSE(back->IsCNPJTransportadoraStored());
    ASSERT_NE(back->DataInicioViagem(), nullptr);
    EXPECT_EQ(back->DataInicioViagem()->asDateTime(), request->DataInicioViagem()->asDateTime());
    EXPECT_EQ(back->IdRota(), -1);
    EXPECT_EQ(back->IdSMP(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(back->IdTipoOperacao(), -32768);
    EXPECT_EQ(back->NumeroSMP(), 2147483647);
    EXPECT_EQ(back->Observacao(), request->Observacao());
    EXPECT_TRUE(back->IsStatusStored());
    EXPECT_EQ(back->Status(), "");
    EXPECT_FALSE(back->IsManifestoStored());
    EXPECT_FALSE(back->IsRastreadoresStored());

    ASSERT_EQ(back->Motoristas().size(), 2u);
    EXPECT_EQ(back->Motoristas()[0]->CPF(), "11122233344");
    EXPECT_EQ(back->Motoristas()[0]->Nome(), "João da Silva");
    EXPECT_FALSE(back->Motoristas()[0]->IsTelefoneStored());
    // The second driver was given an empty name, so its element is present and has to count as
    // stored.
    EXPECT_TRUE(back->Motoristas()[1]->IsNomeStored());
    ASSERT_EQ(back->Pontos().size(), 2u);
    EXPECT_EQ(back->Pontos()[1]->Ordem(), 2);
    EXPECT_EQ(back->Pontos()[1]->CNPJ(), "98765432000155");
    // Follows the date two levels down: the second point arrives at(3, 17), and it must survive
    // inside a list entry.
    EXPECT_EQ(back->Pontos()[1]->DataPrevisaoChegada()->asDateTime(), request->Pontos()[1]->DataPrevisaoChegada()->asDateTime());
    EXPECT_FALSE(back->Pontos()[1]->IsIdPontoStored());
    ASSERT_EQ(back->Veiculos().size(), 1u);
    EXPECT_EQ(back->Veiculos()[0]->Placa(), "ABC1D23");

    // Writing the copy must give the same text, which also covers the members not compared one by
    // one above.
    EXPECT_EQ(serializer.toXml(*back, "SMPModeloIntegracao"), xml);
}

TEST_F(SMPModeloIntegracaoTest, DestroyingFreesEveryNestedObject)
{
    // Taken after the fixture has registered everything, so the registries' own allocations cancel
    // out.
    const long before = liveAllocations();
    {
        std::unique_ptr<SMPModeloIntegracao> request = fullRequest();
        // Adds the one list that fullRequest() leaves unassigned. The minimum is then 1 + 2 + 2 x
        // 2 + 1 + 2 + 1 = 11 blocks.
        request->SetRastreadores({new RastreadorModeloIntegracao2, new RastreadorModeloIntegracao2});
        // 1 request, 2 drivers, 2 points with their dates, 1 vehicle, 2 trackers, 1 start date at least.
        EXPECT_GE(liveAllocations() - before, 11);
    }
    EXPECT_EQ(liveAllocations(), before);
}

TEST_F(SMPModeloIntegracaoTest, ReadingFreesWhatItBuiltAndReplacedObjectsAreFreed)
{
    const std::unique_ptr<SMPModeloIntegracao> request = fullRequest();
    const QString xml = serializer.toXml(*request, "SMPModeloIntegracao");
    // Taken once request and xml exist, since both outlive the inner scope and would otherwise
    // look like a leak.
    const long before = liveAllocations();
    {
        const std::unique_ptr<SMPModeloIntegracao> back = serializer.fromXml<SMPModeloIntegracao>(xml);
        // The date read from the document is replaced and must be freed by the setter, as nothing
        // else points to it any more.
        back->SetDataInicioViagem(at(9, 9));
        // The second driver is in both the old list and the new one, so the setter must free the
        // first driver only; freeing the whole old list before taking the new one would leave a
        // dangling pointer.
        back->SetMotoristas({back->Motoristas()[1]});
        // An empty list must free both points and the dates they own.
        back->SetPontos({});
    }
    EXPECT_EQ(liveAllocations(), before);
}

} // namespace
