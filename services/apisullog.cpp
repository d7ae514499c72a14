// The risk-management service: preventive monitoring requests (SMP). Every
// operation takes the integer token of the session first.
#include "services/dotnetbinding.h"
#include "services/motoristamodelointegracao.h"
#include "services/smpmodelointegracao.h"
#include "services/smppontomodelointegracao.h"
#include "services/sourcemodules.h"

namespace korva::services {

// Registers the ISMP interface first and then the classes, arrays and item names of its data
// contracts, all through the one registrations object that can later take them back.
void registerApisulLog(ServiceRegistrations &registrations)
{
    // Names alone are enough, because the shape supplies the rest: BuscaSMP gets the return name
    // BuscaSMPResult and token as its one listed parameter.
    const QStringList operations = {
        "InsereSMP", "BuscaSMP", "BuscaListaSMP", "CancelaSMP", "InserePontoSMP", "FinalizaSMP", "BuscaTiposCarga",
        "BuscaTipoCarga", "BuscaSMPPlanoViagem", "AtualizaPreSMPCarregamento", "ReprogramaSMP", "InserePreSMP",
    };
    registrations.addInterface(wcfInterface("ISMP"), shapedOperations(operations, wcfOperationShape({"token"})));

    // Shared by the model registrations below: the data-contract prefix followed by the CLR
    // namespace.
    const QString model = dataContractPrefix + "ApisulLog.Integracao.Modelo";
    // The service's type name has no trailing 2, while the C++ class does, so both names are
    // passed.
    registrations.addClass<BaseModeloIntegracao2>(model, "BaseModeloIntegracao", "BaseModeloIntegracao2");
    registrations.addClass<MotoristaModeloIntegracao2>(model, "MotoristaModeloIntegracao", "MotoristaModeloIntegracao2");
    // The same service name is used twice, for the type and for a global element. The element has
    // its own empty subclass, which gives it a distinct C++ type to register.
    registrations.addElementClass<MotoristaModeloIntegracao, MotoristaModeloIntegracao2>(model, "MotoristaModeloIntegracao");
    registrations.addArray<ArrayOfMotoristaModeloIntegracao>(model, "ArrayOfMotoristaModeloIntegracao");
    registrations.addClass<SMPPontoModeloIntegracao2>(model, "SMPPontoModeloIntegracao", "SMPPontoModeloIntegracao2");
    registrations.addElementClass<SMPPontoModeloIntegracao, SMPPontoModeloIntegracao2>(model, "SMPPontoModeloIntegracao");
    registrations.addArray<ArrayOfSMPPontoModeloIntegracao>(model, "ArrayOfSMPPontoModeloIntegracao");
    registrations.addClass<RastreadorModeloIntegracao2>(model, "RastreadorModeloIntegracao", "RastreadorModeloIntegracao2");
    registrations.addArray<ArrayOfRastreadorModeloIntegracao>(model, "ArrayOfRastreadorModeloIntegracao");
    registrations.addClass<VeiculoModeloIntegracao2>(model, "VeiculoModeloIntegracao", "VeiculoModeloIntegracao2");
    registrations.addArray<ArrayOfVeiculoModeloIntegracao>(model, "ArrayOfVeiculoModeloIntegracao");
    registrations.addClass<SMPModeloIntegracao2>(model, "SMPModeloIntegracao", "SMPModeloIntegracao2");
    registrations.addElementClass<SMPModeloIntegracao, SMPModeloIntegracao2>(model, "SMPModeloIntegracao");
    // Gives the item name for each list member of the request: the entries of Motoristas are
    // called MotoristaModeloIntegracao. Both names are plain strings, so the compiler does not
    // notice when one no longer matches its member.
    registrations.addItemName<SMPModeloIntegracao2>("Motoristas", "MotoristaModeloIntegracao");
    registrations.addItemName<SMPModeloIntegracao2>("Pontos", "SMPPontoModeloIntegracao");
    registrations.addItemName<SMPModeloIntegracao2>("Rastreadores", "RastreadorModeloIntegracao");
    registrations.addItemName<SMPModeloIntegracao2>("Veiculos", "VeiculoModeloIntegracao");
}

} // namespace korva::services
