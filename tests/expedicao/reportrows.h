// The rows of an open query as texts by column name, for assertions box by box.
#pragma once

#include "platform/data/query.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace korva::expedicao::test {

using Row = QMap<QString, QString>;

inline QString text(data::Field &field)
{
    if (field.isNull())
        return {};
    // Every digit the double holds, as the workbook writes it.
    if (field.dataType() == data::FieldType::Float)
        return QString::number(field.asFloat(), 'g', QLocale::FloatingPointShortest);
    if (field.dataType() == data::FieldType::DateTime) {
        const QDateTime value = field.asDateTime();
        return value.toString(value.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return field.asString();
}

inline QList<Row> rowsOf(data::Query &query)
{
    QList<Row> rows;
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        for (int i = 0; i < query.fieldCount(); ++i)
            row.insert(query.field(i).fieldName(), text(query.field(i)));
        rows << row;
    }
    return rows;
}

// The values of one column, in row order.
inline QStringList column(const QList<Row> &rows, const QString &name)
{
    QStringList values;
    for (const Row &row : rows)
        values << row.value(name, QStringLiteral("<no column>"));
    return values;
}

// The rows whose column holds the value.
inline QList<Row> where(const QList<Row> &rows, const QString &name, const QString &value)
{
    QList<Row> found;
    for (const Row &row : rows)
        if (row.value(name) == value)
            found << row;
    return found;
}

} // namespace korva::expedicao::test
