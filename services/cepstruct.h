// An address answered by the postal-code service. A plain structure: every
// field is read and written directly and always written.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class CepStruct : public soap::Remotable
{
public:
    QString cod_munic;
    QString cep;
    QString endereco;
    QString uf;
    QString nome_munic;
    QString bairro;

    static QList<soap::PropertyBinding> properties();
};

using ArrayOfCepStruct = std::vector<CepStruct *>;

} // namespace korva::services
