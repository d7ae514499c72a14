// Every interface answers its namespace, encoding, style, the SOAP action of
// a named operation and its operation list; the data classes answer their
// names; loading and unloading leave the library's registries as they were.
#include "services/cepstruct.h"
#include "services/motoristamodelointegracao.h"
#include "services/nfestruct.h"
#include "services/requestto.h"
#include "services/servicebindings.h"
#include "services/serviceregistrations.h"
#include "services/smpmodelointegracao.h"
#include "services/smppontomodelointegracao.h"

#include "platform/soap/soaperror.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korva;
using namespace korva::services;
using soap::ElementFlag;
using soap::InvokeStyle;

namespace {

const QString tempuri = "http://tempuri.org/";
const QString apisulModel = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";

class ServiceBindingsTest : public testing::Test
{
protected:
    ServiceBindingsTest() { registerServiceBindings(registrations); }

    // Turns a missing registration into an exception carrying the name, so the tests can use the
    // result as a reference and a misspelt name is reported instead of a null pointer being
    // followed.
    const soap::InterfaceInfo &interface(const QString &name) const
    {
        const soap::InterfaceInfo *found = interfaces.find(name);
        if (!found)
            throw std::runtime_error("not registered: " + name.toStdString());
        return *found;
    }

    soap::InvocationRegistry interfaces;
    soap::RemotableTypeRegistry types;
    // Declared after the registries because it is constructed with references to them; the reverse
    // destruction order keeps them alive for as long as it exists.
    ServiceRegistrations registrations{interfaces, types};
};

// One expected row per interface. In nameSpace and soapAction a null pointer selects another
// check, while an empty string is itself an expected value, so the two must not be exchanged.
struct InterfaceCase
{
    const char *name;
    const char *nameSpace; // nullptr: the service's own, checked below
    const char *encoding;
    InvokeStyle style;
    // Signed like Qt's container sizes, so comparing it with size() mixes no signedness.
    qsizetype operationCount;
    const char *operation;
    const char *soapAction; // of that operation; nullptr: the service's own address
};

// Both special values of soapAction occur here: for Autenticar the SOAP row holds nullptr and
// expects the address, a slash and the operation name, while the HttpGet row holds an empty string
// and expects an empty action.
const InterfaceCase interfaceCases[] = {
    {"ICargas", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 101, "AtualizarPrevisaoEntrega",
     "http://tempuri.org/ICargas/AtualizarPrevisaoEntrega"},
    {"INFe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 34, "EnviarArquivoXMLNFe",
     "http://tempuri.org/INFe/EnviarArquivoXMLNFe"},
    {"ICTe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 42, "GerarCCe", "http://tempuri.org/ICTe/GerarCCe"},
    {"IMDFe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 11, "BuscarMDFes",
     "http://tempuri.org/IMDFe/BuscarMDFes"},
    {"ISMP", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 12, "InsereSMP", "http://tempuri.org/ISMP/InsereSMP"},
    {"SiviraFullWebServiceSoap", nullptr, "utf-8", InvokeStyle::Document, 27, "Autenticar", nullptr},
    {"SiviraFullWebServiceHttpGet", nullptr, "utf-8", InvokeStyle::PlainHttp, 11, "Autenticar", ""},
    {"SiviraFullWebServiceHttpPost", nullptr, "utf-8", InvokeStyle::PlainHttp, 11, "GravarLog", ""},
    {"WSTransacional", nullptr, "", InvokeStyle::Document, 1, "execute", ""},
    {"ISDMCep", "urn:U_SDM-ISDMCep", "utf-8", InvokeStyle::Rpc, 9, "ConsultaCep", "urn:U_SDM-ISDMCep#ConsultaCep"},
    {"ISDM", "urn:U_SDM-ISDM", "utf-8", InvokeStyle::Rpc, 9, "ConsultaNotasDestinadas",
     "urn:U_SDM-ISDM#ConsultaNotasDestinadas"},
    {"InvoiceCareServicesSoap", "http://tempuri.org/", "utf-8", InvokeStyle::Document, 2, "ObterDadosNFe",
     "http://tempuri.org/ObterDadosNFe"},
};

// The lists are compared element by element, so a changed registration order fails even when all
// twelve names are present.
TEST_F(ServiceBindingsTest, InterfacesAreRegisteredInSourceModuleOrder)
{
    EXPECT_EQ(interfaces.interfaceNames(),
              QStringList({"ICargas", "INFe", "ICTe", "IMDFe", "ISMP", "SiviraFullWebServiceSoap",
                           "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost", "WSTransacional", "ISDMCep",
                           "ISDM", "InvoiceCareServicesSoap"}));
}

TEST_F(ServiceBindingsTest, EachInterfaceAnswersItsBinding)
{
    // The address is taken from the registered interface and reused below, so the rows that depend
    // on it do not spell it out.
    const QString siviraAddress = interface("SiviraFullWebServiceSoap").nameSpace;
    EXPECT_TRUE(siviraAddress.startsWith("http://")) << qPrintable(siviraAddress);
    for (const InterfaceCase &row : interfaceCases) {
        SCOPED_TRACE(row.name);
        const soap::InterfaceInfo &info = interface(row.name);
        // Rows without a namespace of their own are only checked for a non-empty one here; the
        // lines after the loop compare or test the prefix for the HttpGet and WSTransacional rows.
        if (row.nameSpace)
            EXPECT_EQ(info.nameSpace, row.nameSpace);
        else
            EXPECT_FALSE(info.nameSpace.isEmpty());
        EXPECT_EQ(info.encoding, row.encoding);
        EXPECT_EQ(info.style, row.style);
        EXPECT_EQ(info.operations.size(), row.operationCount);
        // Fatal, because the next line asks for the action of this same operation. A failure ends
        // the whole test, so the rows after it are not checked.
        ASSERT_NE(info.operation(row.operation), nullptr);
        // For SiviraFullWebServiceSoap the expected text is siviraAddress followed by
        // "/Autenticar"; for ISDMCep it is the row's own "urn:U_SDM-ISDMCep#ConsultaCep", with a
        // hash sign as the separator.
        EXPECT_EQ(info.soapAction(row.operation),
                  row.soapAction ? QString(row.soapAction) : siviraAddress + "/" + row.operation);
        // Compares two booleans, so it demands true for WSTransacional and false for each of the
        // other interfaces.
        EXPECT_EQ(info.unqualifiedElements, info.name == "WSTransacional");
        // removeDuplicates() works on the temporary list and returns how many entries it dropped.
        // Zero means the names are unique, which finding an operation by name relies on.
        EXPECT_EQ(info.operationNames().removeDuplicates(), 0);
    }
    EXPECT_TRUE(interface("SiviraFullWebServiceHttpGet").nameSpace == siviraAddress);
    EXPECT_TRUE(interface("WSTransacional").nameSpace.startsWith("http://"));
}

// The long lists are sampled at their ends and at one inner position, the short ones are compared
// whole. An operation inserted in the middle of ICargas before index 19 would shift the sampled
// name.
TEST_F(ServiceBindingsTest, OperationListsKeepTheServicesOrder)
{
    const QStringList cargas = interface("ICargas").operationNames();
    EXPECT_EQ(cargas.first(), "GerarEncaixeRetira");
    // The index counts from zero, so this is the twentieth operation.
    EXPECT_EQ(cargas[19], "BuscarCargasPorTransportador");
    EXPECT_EQ(cargas.last(), "AtualizarPrevisaoEntrega");
    EXPECT_EQ(interface("INFe").operationNames().last(), "VincularNotaFiscal");
    EXPECT_EQ(interface("ICTe").operationNames().last(), "EnviarCTe");
    EXPECT_EQ(interface("IMDFe").operationNames().first(), "BuscarMDFes");
    EXPECT_EQ(interface("ISMP").operationNames(),
              QStringList({"InsereSMP", "BuscaSMP", "BuscaListaSMP", "CancelaSMP", "InserePontoSMP", "FinalizaSMP",
                           "BuscaTiposCarga", "BuscaTipoCarga", "BuscaSMPPlanoViagem", "AtualizaPreSMPCarregamento",
                           "ReprogramaSMP", "InserePreSMP"}));
    EXPECT_EQ(interface("ISDMCep").operationNames(),
              QStringList({"ConsultaCep", "ConsultaEndereco", "AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest",
                           "AS_GetProviderNames", "AS_GetParams", "AS_RowRequest", "AS_Execute"}));
    EXPECT_EQ(interface("ISDM").operationNames().mid(0, 2), QStringList({"XmlArmazenado", "ConsultaNotasDestinadas"}));
    // Both interfaces have nine operations. Dropping the first two, which are their own, leaves
    // seven AS_ operations that must agree in name and order.
    EXPECT_EQ(interface("ISDM").operationNames().mid(2), interface("ISDMCep").operationNames().mid(2));
}

// The two plain HTTP lists must be identical, and each of their names must also exist in the SOAP
// list. The reverse does not hold: SOAP has 27 operations against 11, and ImportarViagem is one
// that the plain bindings leave out.
TEST_F(ServiceBindingsTest, PlainHttpBindingsOfferTheSoapOperationsTakingSimpleValues)
{
    const QStringList soapOperations = interface("SiviraFullWebServiceSoap").operationNames();
    const QStringList get = interface("SiviraFullWebServiceHttpGet").operationNames();
    EXPECT_EQ(get, interface("SiviraFullWebServiceHttpPost").operationNames());
    // Walking the HttpGet names is enough, because the list has just been compared with that of
    // HttpPost.
    for (const QString &name : get)
        EXPECT_TRUE(soapOperations.contains(name)) << qPrintable(name);
    EXPECT_FALSE(get.contains("ImportarViagem"));
    EXPECT_EQ(get.first(), "sgrCancelaProgramacao");
    EXPECT_EQ(get.last(), "CancelarViagemPlanejada");
}

// Covers all operations of the five interfaces, so one added without its result name or flags
// fails here with the interface's name in the message.
TEST_F(ServiceBindingsTest, WcfOperationsReturnTheirResultElement)
{
    for (const char *name : {"ICargas", "INFe", "ICTe", "IMDFe", "ISMP"}) {
        for (const soap::OperationInfo &operation : interface(name).operations) {
            // The result element is the operation name plus a suffix: InsereSMP must return
            // InsereSMPResult.
            EXPECT_EQ(operation.returnName, operation.name + "Result") << name;
            EXPECT_EQ(operation.returnFlags, ElementFlag::Optional | ElementFlag::Nillable) << name;
        }
    }
    const soap::OperationInfo *insere = interface("ISMP").operation("ReprogramaSMP");
    // Asserted before the only parameter is indexed.
    ASSERT_EQ(insere->parameters.size(), 1);
    EXPECT_EQ(insere->parameters[0].name, "token");
    EXPECT_EQ(insere->parameters[0].nameSpace, tempuri);

    const soap::OperationInfo *nfe = interface("InvoiceCareServicesSoap").operation("ObterListagemNFe");
    EXPECT_EQ(nfe->returnName, "ObterListagemNFeResult");
    QStringList parameters;
    // The names are gathered into one list so that a single comparison covers their number, order
    // and spelling, including the mixed case of userName and Password.
    for (const soap::ParameterInfo &each : nfe->parameters) {
        parameters << each.name;
        EXPECT_EQ(each.nameSpace, tempuri);
    }
    EXPECT_EQ(parameters, QStringList({"userName", "Password", "tipoNfe", "PeriodoMesAno"}));
}

// Flags are the same throughout an interface, so one row describes all its operations. The masks
// are compared for equality and not tested bit by bit, so a surplus flag fails just as a missing
// one does; empty braces demand no flags at all.
TEST_F(ServiceBindingsTest, EveryOperationCarriesTheFlagsOfItsElements)
{
    // Both flags together are what the rows expect of a nillable result, while parameters in the
    // same rows are Nillable without being Optional.
    const soap::ElementFlags optionalNillable = ElementFlag::Optional | ElementFlag::Nillable;
    const struct
    {
        const char *name;
        soap::ElementFlags returnFlags;
        soap::ElementFlags parameterFlags;
    } rows[] = {
        {"ICargas", optionalNillable, ElementFlag::Nillable},
        {"INFe", optionalNillable, ElementFlag::Nillable},
        {"ICTe", optionalNillable, ElementFlag::Nillable},
        {"IMDFe", optionalNillable, ElementFlag::Nillable},
        {"ISMP", optionalNillable, ElementFlag::Nillable},
        {"SiviraFullWebServiceSoap", optionalNillable, ElementFlag::Nillable},
        {"SiviraFullWebServiceHttpGet", {}, {}},
        {"SiviraFullWebServiceHttpPost", {}, {}},
        {"WSTransacional", ElementFlag::Optional, {}},
        {"ISDMCep", {}, {}},
        {"ISDM", {}, {}},
        {"InvoiceCareServicesSoap", optionalNillable, ElementFlag::Nillable},
    };
    for (const auto &row : rows) {
        for (const soap::OperationInfo &operation : interface(row.name).operations) {
            // Names the failing pair in the output, for example "ISMP.InsereSMP", because the
            // checks themselves only print flag values.
            SCOPED_TRACE(std::string(row.name) + "." + operation.name.toStdString());
            EXPECT_EQ(operation.returnFlags, row.returnFlags);
            // An operation without parameters passes this loop with nothing compared.
            for (const soap::ParameterInfo &parameter : operation.parameters)
                EXPECT_EQ(parameter.flags, row.parameterFlags) << qPrintable(parameter.name);
        }
    }
}

TEST_F(ServiceBindingsTest, TrackingOperationsTakeLoginAndPasswordFirst)
{
    for (const char *name : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet"}) {
        const soap::InterfaceInfo &info = interface(name);
        for (const soap::OperationInfo &operation : info.operations) {
            // Fatal, since both of the first two positions are indexed next.
            ASSERT_GE(operation.parameters.size(), 2) << name;
            EXPECT_EQ(operation.parameters[0].name, "Login");
            EXPECT_EQ(operation.parameters[1].name, "Senha");
        }
    }
    // The same operation is compared across two bindings: over SOAP it has a result element and a
    // namespace for its parameters, over HttpGet both are empty strings.
    const soap::OperationInfo *soapAutenticar = interface("SiviraFullWebServiceSoap").operation("Autenticar");
    EXPECT_EQ(soapAutenticar->returnName, "AutenticarResult");
    EXPECT_EQ(soapAutenticar->parameters[0].nameSpace, interface("SiviraFullWebServiceSoap").nameSpace);
    const soap::OperationInfo *getAutenticar = interface("SiviraFullWebServiceHttpGet").operation("Autenticar");
    EXPECT_EQ(getAutenticar->returnName, "");
    EXPECT_EQ(getAutenticar->parameters[0].nameSpace, "");
}

TEST_F(ServiceBindingsTest, FreightPaymentAndDataModuleOperations)
{
    const soap::OperationInfo *execute = interface("WSTransacional").operation("execute");
    EXPECT_EQ(execute->returnName, "return");
    ASSERT_EQ(execute->parameters.size(), 1);
    EXPECT_EQ(execute->parameters[0].name, "arg0");
    // The empty namespace goes with the unqualifiedElements flag that
    // EachInterfaceAnswersItsBinding expects of this interface alone.
    EXPECT_EQ(execute->parameters[0].nameSpace, "");

    // Keeps the declared order, so the list comparisons below check the sequence of the parameters
    // too. The operation must exist, because the pointer is followed directly.
    const auto parameterNames = [](const soap::OperationInfo *operation) {
        QStringList names;
        for (const soap::ParameterInfo &each : operation->parameters)
            names << each.name;
        return names;
    };
    EXPECT_EQ(parameterNames(interface("ISDMCep").operation("ConsultaEndereco")),
              QStringList({"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}));
    EXPECT_EQ(parameterNames(interface("ISDM").operation("XmlArmazenado")), QStringList({"grupo", "chave"}));
    EXPECT_EQ(parameterNames(interface("ISDM").operation("ConsultaNotasDestinadas")),
              QStringList({"grupo", "cnpj", "datainicial", "datafinal", "limit", "customwhere"}));
}

// Two C++ classes share one XML name here. SMPModeloIntegracao2 is written as SMPModeloIntegracao
// and keeps its own name only in externalName, so a lookup by XML name alone could not tell the
// two apart.
TEST_F(ServiceBindingsTest, DataClassesAnswerTheirNames)
{
    const soap::ClassInfo *type = types.findClass<SMPModeloIntegracao2>();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->nameSpace, apisulModel);
    EXPECT_EQ(type->xmlName, "SMPModeloIntegracao");
    EXPECT_EQ(type->externalName, "SMPModeloIntegracao2");
    const soap::ClassInfo *element = types.findClass<SMPModeloIntegracao>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->xmlName, "SMPModeloIntegracao");
    EXPECT_EQ(element->nameSpace, apisulModel);

    // Only the first entry names std::pair; the braced ones after it take their type from that
    // one.
    for (const auto &[property, item] : {std::pair{"Motoristas", "MotoristaModeloIntegracao"},
                                         {"Pontos", "SMPPontoModeloIntegracao"},
                                         {"Rastreadores", "RastreadorModeloIntegracao"},
                                         {"Veiculos", "VeiculoModeloIntegracao"}}) {
        const auto binding = std::find_if(type->properties.cbegin(), type->properties.cend(),
                                          [&](const soap::PropertyBinding &each) { return each.name == property; });
        // Fatal, because the iterator is dereferenced on the next line and must not be the end.
        ASSERT_NE(binding, type->properties.cend()) << property;
        // The item name is the element written for each list entry, so Motoristas holds
        // MotoristaModeloIntegracao elements. It is asked for under the type id of
        // SMPModeloIntegracao, although the binding was found in the class information of
        // SMPModeloIntegracao2.
        EXPECT_EQ(types.itemName(typeid(SMPModeloIntegracao), *binding), item);
    }
    // Array types are found through findArray and not findClass, and answer a name and namespace
    // of their own.
    const soap::TypeName *drivers = types.findArray(typeid(ArrayOfMotoristaModeloIntegracao));
    ASSERT_NE(drivers, nullptr);
    EXPECT_EQ(drivers->xmlName, "ArrayOfMotoristaModeloIntegracao");
    EXPECT_EQ(drivers->nameSpace, apisulModel);
    EXPECT_EQ(types.findClass<MotoristaModeloIntegracao>()->xmlName, "MotoristaModeloIntegracao");
    EXPECT_EQ(types.findClass<SMPPontoModeloIntegracao2>()->externalName, "SMPPontoModeloIntegracao2");

    EXPECT_EQ(types.findClass<CepStruct>()->nameSpace, "urn:ActionWebService");
    EXPECT_EQ(types.findClass<NFeStruct>()->nameSpace, "urn:U_SDM");
    EXPECT_EQ(types.findClass<requestTO>()->xmlName, "requestTO");
    // responseTO is registered as an array, unlike requestTO just above, so it is looked up with
    // findArray.
    EXPECT_EQ(types.findArray(typeid(responseTO))->xmlName, "responseTO");
    // Compared with the interface's registered namespace, so the data class and the service that
    // uses it cannot drift apart unnoticed.
    EXPECT_EQ(types.findClass<fieldTO>()->nameSpace, interface("WSTransacional").nameSpace);
}

// After undo() both registries must be empty, not just the interface list, since a class left
// behind could collide with the second registration.
TEST_F(ServiceBindingsTest, UndoingTakesEverythingBack)
{
    registrations.undo();
    EXPECT_TRUE(interfaces.interfaceNames().isEmpty());
    EXPECT_TRUE(types.isEmpty());
    registerServiceBindings(registrations); // and they register again
    // Twelve is the number of rows in interfaceCases; a new interface changes both.
    EXPECT_EQ(interfaces.interfaceNames().size(), 12);
}

// Works without the fixture because it uses the library's shared registries, which outlive the
// test. They must be empty at the start, and the test has to unload before it ends so that other
// tests find them empty too.
TEST(ServiceBindings, LoadingFillsTheLibrarysRegistriesAndUnloadingEmptiesThem)
{
    soap::InvocationRegistry &interfaces = soap::invocationRegistry();
    soap::RemotableTypeRegistry &types = soap::remotableTypeRegistry();
    ASSERT_TRUE(interfaces.interfaceNames().isEmpty());
    loadServiceBindings();
    EXPECT_NE(interfaces.find("InvoiceCareServicesSoap"), nullptr);
    EXPECT_NE(types.findClass<SMPModeloIntegracao>(), nullptr);
    // Loading twice is refused, and the count after it shows that the refused call neither added
    // interfaces nor removed those already loaded.
    EXPECT_THROW(loadServiceBindings(), soap::SoapError);
    EXPECT_EQ(interfaces.interfaceNames().size(), 12);
    unloadServiceBindings();
    EXPECT_TRUE(interfaces.interfaceNames().isEmpty());
    EXPECT_TRUE(types.isEmpty());
    // Unloading with nothing loaded must pass without an exception.
    unloadServiceBindings();
}

} // namespace
