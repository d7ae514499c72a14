// Fuzz target for the SOAP reader: any text is read as each data class the
// service bindings register; what reads is written, read and written again,
// and both writings must be the same XML. Only SoapError may come out of
// reading: a crash, a sanitizer report, another exception, a round trip that
// fails or changes the XML, or a hang is a finding.
#include "services/cepstruct.h"
#include "services/motoristamodelointegracao.h"
#include "services/nfestruct.h"
#include "services/rastreadormodelointegracao2.h"
#include "services/requestto.h"
#include "services/servicebindings.h"
#include "services/serviceregistrations.h"
#include "services/smpmodelointegracao.h"
#include "services/smppontomodelointegracao.h"
#include "services/veiculomodelointegracao2.h"

#include "platform/soap/soaperror.h"
#include "platform/soap/xmlserializer.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace korva;
using namespace korva::services;

namespace {

struct Bindings
{
    Bindings() { registerServiceBindings(registrations); }

    soap::InvocationRegistry interfaces;
    soap::RemotableTypeRegistry types;
    ServiceRegistrations registrations{interfaces, types};
};

template <class T>
void readAndWriteBack(const soap::XmlSerializer &serializer, const QString &elementName, const QString &xml)
{
    std::unique_ptr<T> object;
    try {
        object = serializer.fromXml<T>(xml);
    } catch (const soap::SoapError &) {
        return;
    }
    const QString written = serializer.toXml(*object, elementName);
    const QString again = serializer.toXml(*serializer.fromXml<T>(written), elementName);
    if (again != written) {
        std::fprintf(stderr, "round trip changed\n%s\ninto\n%s\n", qPrintable(written), qPrintable(again));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536)
        return 0;
    static const Bindings bindings;
    const soap::XmlSerializer qualified(bindings.types);
    const soap::XmlSerializer unqualified(bindings.types, soap::ElementForm::Unqualified);
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    readAndWriteBack<SMPModeloIntegracao>(qualified, "SMPModeloIntegracao", xml);
    readAndWriteBack<SMPModeloIntegracao2>(qualified, "SMPModeloIntegracao", xml);
    readAndWriteBack<MotoristaModeloIntegracao>(qualified, "MotoristaModeloIntegracao", xml);
    readAndWriteBack<SMPPontoModeloIntegracao>(qualified, "SMPPontoModeloIntegracao", xml);
    readAndWriteBack<RastreadorModeloIntegracao2>(qualified, "RastreadorModeloIntegracao", xml);
    readAndWriteBack<VeiculoModeloIntegracao2>(qualified, "VeiculoModeloIntegracao", xml);
    readAndWriteBack<CepStruct>(qualified, "CepStruct", xml);
    readAndWriteBack<NFeStruct>(qualified, "NFeStruct", xml);
    readAndWriteBack<requestTO>(unqualified, "requestTO", xml);
    readAndWriteBack<fieldTO>(unqualified, "fieldTO", xml);
    return 0;
}
