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
        const QVariant v = pipeline->value(dataField());
        if (!v.isNull())
            m_value += v.toDouble();
    }
}

QString Sum::currentText() const
{
    return displayFormat().isEmpty() ? data::floatToText(m_value) : data::formatFloat(displayFormat(), m_value);
}

} // namespace korva::report
