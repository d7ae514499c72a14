// Data texts: the pipeline they read (their own, else the report's) and the
// current row's field as text, through the display format for numbers.
#include "platform/report/datatext.h"

#include "platform/report/pipeline.h"
#include "platform/report/report.h"

namespace korva::report {

DataText::DataText(QObject *parent, const QString &name, const QString &dataField)
    : TextComponent(parent, name), m_dataField(dataField)
{
}

Pipeline *DataText::dataPipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    Report *r = report();
    return r ? r->pipeline() : nullptr;
}

QString DataText::currentText() const
{
    if (m_dataField.isEmpty())
        return {};
    Pipeline *pipeline = dataPipeline();
    return pipeline ? pipeline->displayText(m_dataField, m_displayFormat) : QString();
}

} // namespace korva::report
