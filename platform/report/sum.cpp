// Sums: add the field of every detail row; print the total through the
// display format; start again when the reset group's footer has printed.
#include "platform/report/sum.h"

#include "platform/data/formatfloat.h"
#include "platform/report/pipeline.h"

namespace korva::report {

Sum::Sum(QObject *parent, const QString &name, const QString &dataField) : DataText(parent, name, dataField)
{
}

void Sum::accumulate()
{
    if (dataField().isEmpty())
        return;
    if (Pipeline *pipeline = dataPipeline()) {
        if (const std::optional<double> v = pipeline->number(dataField()))
            m_value += *v;
    }
}

QString Sum::currentText() const
{
    return displayFormat().isEmpty() ? data::floatToText(m_value) : data::formatFloat(displayFormat(), m_value);
}

} // namespace korva::report
