// The SOAP reader's fuzz seeds read as the classes they are written for, so
// fuzzing starts from documents that reach past the reader's checks.
#include "services/cepstruct.h"
#include "services/motoristamodelointegracao.h"
#include "services/nfestruct.h"
#include "services/requestto.h"
#include "services/servicebindings.h"
#include "services/serviceregistrations.h"
#include "services/smpmodelointegracao.h"
#include "services/smppontomodelointegracao.h"

#include "platform/soap/xmlserializer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::services;

namespace {

class SeedDocumentsTest : public testing::Test
{
protected:
    SeedDocumentsTest() { registerServiceBindings(registrations); }

    // Looks the name up in the seed directory given by KORVA_SOAP_SEEDS. A file that cannot be
    // opened throws with its name, so the test does not go on to parse an empty string.
    static QString seed(const QString &name)
    {
        QFile file(QDir(KORVA_SOAP_SEEDS).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no seed " + name.toStdString());
        return QString::fromUtf8(file.readAll());
    }

    soap::InvocationRegistry interfaces;
    soap::RemotableTypeRegistry types;
    ServiceRegistrations registrations{interfaces, types};
    // Built before the constructor body registers the classes, so it has to look them up in types
    // when it reads, not when it is made.
    soap::XmlSerializer serializer{types};
};

// Each seed is read with the serializer's default element form, and at least one value is checked,
// since a reader that skipped unknown elements could return an empty object without an error.
TEST_F(SeedDocumentsTest, EverySeedReadsAsItsClass)
{
    const std::unique_ptr<SMPModeloIntegracao> smp = serializer.fromXml<SMPModeloIntegracao>(seed("smpmodelointegracao.xml"));
    EXPECT_EQ(smp->Motoristas().size(), 1u); // the nil driver is left out
    EXPECT_EQ(smp->Pontos().size(), 1u);
    EXPECT_EQ(smp->Rastreadores().size(), 1u);
    EXPECT_EQ(smp->Veiculos().size(), 1u);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // 9007199254740992.
    EXPECT_EQ(smp->IdSMP(), 9007199254740993);
    EXPECT_EQ(serializer.fromXml<MotoristaModeloIntegracao>(seed("motoristamodelointegracao.xml"))->Nome(), "Maria");
    EXPECT_EQ(serializer.fromXml<SMPPontoModeloIntegracao>(seed("smppontomodelointegracao.xml"))->IdPonto(), 7);
    EXPECT_EQ(serializer.fromXml<CepStruct>(seed("cepstruct.xml"))->nome_munic, "Blumenau");
    // The expected value is itself markup, kept as plain text in a string field and not read as
    // child elements.
    EXPECT_EQ(serializer.fromXml<NFeStruct>(seed("nfestruct.xml"))->xmldestinatario, "<nfeProc/>");
    EXPECT_EQ(serializer.fromXml<requestTO>(seed("requestto.xml"))->fields.size(), 2u);
    EXPECT_EQ(serializer.fromXml<fieldTO>(seed("fieldto.xml"))->value, "77");
}

} // namespace
