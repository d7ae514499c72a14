// A column of an open query, read at the query's current row.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::data {

class Query;

enum class FieldType { String, Float, DateTime, Blob };

class Field
{
public:
    Field(Query &query, int index, const QString &name, FieldType type);

    QString fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldType dataType() const { return m_type; }

    QString displayName() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;   // NULL gives an empty text
    qint64 asInteger() const;   // NULL gives 0
    double asFloat() const;     // NULL gives 0
    QDateTime asDateTime() const;
    // The value as grids and reports show it: numbers through the display
    // format and the locale, dates as dd/mm/yyyy (with the time when there is one).
    QString displayText() const;
    QString displayTextOf(const QVariant &value) const;
    // Of any fetched row, read as stored: no QVariant, no QDateTime. An empty
    // format falls back to the field's own.
    QString displayTextAt(int row, const QString &format = {}) const;

    // A cached edit of the current row; it never reaches the database.
    void setValue(const QVariant &value);

private:
    bool onRow() const;

    Query &m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
    QString m_displayLabel;
    QString m_displayFormat;
    bool m_visible = true;
};

} // namespace korva::data
