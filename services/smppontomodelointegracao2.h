// A stop of a monitoring request (type "SMPPontoModeloIntegracao"). The
// members bound here carry a request; the full list follows the service's
// description.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"
#include "platform/soap/xsdatetime.h"

#include <QString>

#include <vector>

namespace korva::services {

class SMPPontoModeloIntegracao2 : public soap::Remotable
{
public:
    SMPPontoModeloIntegracao2() = default;
    ~SMPPontoModeloIntegracao2() override;

    QString CNPJ() const { return m_CNPJ; }
    void SetCNPJ(const QString &value);
    bool IsCNPJStored() const { return m_CNPJSpecified; }
    soap::XsDateTime *DataPrevisaoChegada() const { return m_DataPrevisaoChegada; }
    void SetDataPrevisaoChegada(soap::XsDateTime *value); // takes ownership
    bool IsDataPrevisaoChegadaStored() const { return m_DataPrevisaoChegadaSpecified; }
    qint32 IdPonto() const { return m_IdPonto; }
    void SetIdPonto(qint32 value);
    bool IsIdPontoStored() const { return m_IdPontoSpecified; }
    qint16 Ordem() const { return m_Ordem; }
    void SetOrdem(qint16 value);
    bool IsOrdemStored() const { return m_OrdemSpecified; }

    // In the type's element order.
    static QList<soap::PropertyBinding> properties();

private:
    QString m_CNPJ;
    bool m_CNPJSpecified = false;
    soap::XsDateTime *m_DataPrevisaoChegada = nullptr;
    bool m_DataPrevisaoChegadaSpecified = false;
    qint32 m_IdPonto = 0;
    bool m_IdPontoSpecified = false;
    qint16 m_Ordem = 0;
    bool m_OrdemSpecified = false;
};

using ArrayOfSMPPontoModeloIntegracao = std::vector<SMPPontoModeloIntegracao2 *>;

} // namespace korva::services
