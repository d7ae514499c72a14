/*
 * Expands a table of operation names into full registry rows by applying one shape to each. The
 * names-only overload wraps its input in rows without parameters and passes them to the other,
 * which does the work.
 */
#include "services/operationshape.h"

namespace korva::services {

QList<soap::OperationInfo> shapedOperations(const QStringList &names, const OperationShape &shape)
{
    QList<OperationParameters> rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows.append({name, {}});
    return shapedOperations(rows, shape);
}

QList<soap::OperationInfo> shapedOperations(const QList<OperationParameters> &rows, const OperationShape &shape)
{
    QList<soap::OperationInfo> operations;
    operations.reserve(rows.size());
    for (const OperationParameters &row : rows) {
        soap::OperationInfo operation;
        operation.name = row.name;
        // A fixed name wins over the suffix; with both empty the return name is left unset.
        if (!shape.returnName.isEmpty())
            operation.returnName = shape.returnName;
        else if (!shape.returnSuffix.isEmpty())
            operation.returnName = row.name + shape.returnSuffix;
        operation.returnFlags = shape.returnFlags;
        // Leading parameters come first: token in the shape and id in the row give token, id.
        for (const QString &parameter : shape.leadingParameters + row.parameters)
            operation.parameters.append({parameter, shape.parameterNamespace, shape.parameterFlags, {}});
        operations.append(operation);
    }
    return operations;
}

} // namespace korva::services
