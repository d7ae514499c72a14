// An invoice addressed to the company, as the service for such invoices
// lists them. A plain structure: every field is read and written directly
// and always written.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class NFeStruct : public soap::Remotable
{
public:
    QString chave;
    QString situacao;
    QString serie;
    QString dtautorizacao;
    QString dtemissao;
    QString dtcancelamento;
    QString docdestinatario;
    QString nomedestinatario;
    QString cnpj;
    qint32 nnf = 0;
    qint32 codnf = 0;
    QString xmldestinatario;
    qint32 eventos = 0;
    QString email;

    static QList<soap::PropertyBinding> properties();
};

using ArrayOfNFeStruct = std::vector<NFeStruct *>;

} // namespace korva::services
