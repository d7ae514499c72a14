// A freight-payment transaction: a context text naming what is asked and its
// key/value fields. A plain structure that owns its fields.
#pragma once

#include "services/fieldto.h"

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

namespace korva::services {

class requestTO : public soap::Remotable
{
public:
    requestTO() = default;
    ~requestTO() override;

    QString context;
    responseTO fields;

    static QList<soap::PropertyBinding> properties();
};

} // namespace korva::services
