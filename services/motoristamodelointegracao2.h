// A driver of a monitoring request (type "MotoristaModeloIntegracao"). The
// members bound here carry a request; the full list follows the service's
// description.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class MotoristaModeloIntegracao2 : public soap::Remotable
{
public:
    QString CPF() const { return m_CPF; }
    void SetCPF(const QString &value);
    bool IsCPFStored() const { return m_CPFSpecified; }
    QString Nome() const { return m_Nome; }
    void SetNome(const QString &value);
    bool IsNomeStored() const { return m_NomeSpecified; }
    QString Telefone() const { return m_Telefone; }
    void SetTelefone(const QString &value);
    bool IsTelefoneStored() const { return m_TelefoneSpecified; }

    // In the type's element order.
    static QList<soap::PropertyBinding> properties();

private:
    QString m_CPF;
    bool m_CPFSpecified = false;
    QString m_Nome;
    bool m_NomeSpecified = false;
    QString m_Telefone;
    bool m_TelefoneSpecified = false;
};

using ArrayOfMotoristaModeloIntegracao = std::vector<MotoristaModeloIntegracao2 *>;

} // namespace korva::services
