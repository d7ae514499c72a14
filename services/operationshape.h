// Operation lists as tables: the operations of an interface share the shape
// of their return element and of their parameters' elements, so a list of
// names (or of names with their parameters) and one shape make the rows the
// invocation registry takes.
#pragma once

#include "platform/soap/invocationregistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::services {

struct OperationShape
{
    QString returnSuffix; // appended to the operation's name; empty: no return name
    QString returnName;   // a fixed return name, when the service has one for all
    soap::ElementFlags returnFlags;
    QString parameterNamespace;   // of every parameter's element; empty: unqualified
    soap::ElementFlags parameterFlags;
    QStringList leadingParameters; // taken first by every operation
};

struct OperationParameters
{
    QString name;
    QStringList parameters; // after the shape's leading ones
};

QList<soap::OperationInfo> shapedOperations(const QStringList &names, const OperationShape &shape);
QList<soap::OperationInfo> shapedOperations(const QList<OperationParameters> &rows, const OperationShape &shape);

} // namespace korva::services
