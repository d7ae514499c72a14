// One key/value field of a freight-payment transaction. A plain structure.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <vector>

namespace korva::services {

class fieldTO : public soap::Remotable
{
public:
    QString key;
    QString value;

    static QList<soap::PropertyBinding> properties();
};

// The service's name for a list of fields, the answer of a transaction.
using responseTO = std::vector<fieldTO *>;

} // namespace korva::services
