// A report's view of a query: rows by number, fetched as the layout reaches
// them and let go once it has passed them, fields by name. Moving the
// pipeline moves the query too, so band handlers read the printing row from
// the query's fields.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace korva::data {
class DataSource;
class Field;
class Query;
} // namespace korva::data

namespace korva::report {

class Pipeline : public QObject
{
    Q_OBJECT
public:
    explicit Pipeline(QObject *parent = nullptr, const QString &name = {});

    void setQuery(data::Query *query);
    void setDataSource(data::DataSource *source);
    data::Query *query() const;

    // Checks the query is open and forgets field positions of an earlier run. Throws ReportError.
    void open();
    // Fetches up to row when needed; false past the last row.
    bool hasRow(int row);
    bool allFetched() const;
    int fetchedCount() const;

    void setCurrentRow(int row);

    // Values of the current row. A field the result lacks throws ReportError.
    int fieldIndex(const QString &field);
    QVariant value(const QString &field);
    QVariant valueAt(int row, int column) const;
    bool sameValue(int rowA, int rowB, int column) const;
    // A number field's value on the current row; nullopt for NULL.
    std::optional<double> number(const QString &field);
    QString displayText(const QString &field, const QString &displayFormat = {});
    // The layout has passed the rows before row.
    void releaseRowsBefore(int row);

private:
    data::Field &fieldAt(int index) const;

    QPointer<data::Query> m_query;
    QPointer<data::DataSource> m_source;
    // Looked up for every field of every row: the callers pass their own
    // stored names, found again by their data before any comparison of text.
    std::vector<std::pair<QString, int>> m_columns;
    // Where each stored name's text lives, to its entry in m_columns: the
    // entry keeps the text alive, so its address names it alone.
    QHash<const QChar *, size_t> m_columnOfText;
    int m_row = 0;
};

} // namespace korva::report
