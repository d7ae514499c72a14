// A field of a pipeline's current row. Numbers print through the display
// format ("#,0.000;-#,0.000") when one is set, else as the field shows them;
// no data field prints nothing; a field the result lacks fails the report.
#pragma once

#include "platform/report/pipeline.h"
#include "platform/report/textcomponent.h"

#include <QPointer>

namespace korva::report {



class DataText : public TextComponent
{
    Q_OBJECT
public:
    explicit DataText(QObject *parent, const QString &name = {}, const QString &dataField = {});

    // The report's pipeline unless one is set.
    Pipeline *dataPipeline() const;
    void setDataPipeline(Pipeline *pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    QString currentText() const override;

private:
    QPointer<Pipeline> m_pipeline;
    QString m_dataField;
    QString m_displayFormat;
};

} // namespace korva::report
