// A tracker of a monitoring request (type "RastreadorModeloIntegracao"). The
// members bound here carry a request; the full list follows the service's
// description.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class RastreadorModeloIntegracao2 : public soap::Remotable
{
public:
    QString NumeroTerminal() const { return m_NumeroTerminal; }
    void SetNumeroTerminal(const QString &value);
    bool IsNumeroTerminalStored() const { return m_NumeroTerminalSpecified; }
    QString Tecnologia() const { return m_Tecnologia; }
    void SetTecnologia(const QString &value);
    bool IsTecnologiaStored() const { return m_TecnologiaSpecified; }

    // In the type's element order.
    static QList<soap::PropertyBinding> properties();

private:
    QString m_NumeroTerminal;
    bool m_NumeroTerminalSpecified = false;
    QString m_Tecnologia;
    bool m_TecnologiaSpecified = false;
};

using ArrayOfRastreadorModeloIntegracao = std::vector<RastreadorModeloIntegracao2 *>;

} // namespace korva::services
