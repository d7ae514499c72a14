// Data memos: the field's whole text, wrapped, no display format applied.
#include "platform/report/datamemo.h"

#include "platform/report/pipeline.h"

namespace korva::report {

DataMemo::DataMemo(QObject *parent, const QString &name, const QString &dataField)
    : DataText(parent, name, dataField)
{
    setWordWrap(true);
}

// Reads the value anew at each call, so the text follows the pipeline; no field name, pipeline or
// value gives an empty text.
QString DataMemo::currentText() const
{
    if (dataField().isEmpty())
        return {};
    Pipeline *pipeline = dataPipeline();
    if (!pipeline)
        return {};
    const QVariant value = pipeline->value(dataField());
    if (value.isNull())
        return {};
    QString text = value.toString();
    // Pairs go first, or each would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace korva::report
