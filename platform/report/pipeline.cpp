// Pipelines: rows of a query by number, fetching ahead and releasing the
// rows behind the layout.
#include "platform/report/pipeline.h"

#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/report/reporterror.h"

namespace korva::report {

Pipeline::Pipeline(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

// Setting a query drops the data source and the other way round, so one of them is in force. The
// column caches go too, as their indexes belong to the former result.
void Pipeline::setQuery(data::Query *query)
{
    m_query = query;
    m_source = nullptr;
    m_columns.clear();
    m_columnOfText.clear();
}

void Pipeline::setDataSource(data::DataSource *source)
{
    m_source = source;
    m_query = nullptr;
    m_columns.clear();
    m_columnOfText.clear();
}

// A data source is asked on each call, so a change of its data set takes effect at once. Both
// pointers are QPointers and turn null when their object is deleted, hence the null checks in the
// callers.
data::Query *Pipeline::query() const
{
    return m_source ? m_source->dataSet() : m_query.data();
}

void Pipeline::open()
{
    m_columns.clear();
    m_columnOfText.clear();
    m_row = 0;
    data::Query *q = query();
    if (!q || !q->isActive())
        throw ReportError(QStringLiteral("O pipeline de dados '%1' não tem consulta aberta.").arg(objectName()));
}

// Rows count from 0. With nothing fetched and full batches, row 5000 takes two rounds, to 4096 and
// then 8192. When fetching stops, the count is compared once more, since the last batch may have
// reached the row.
bool Pipeline::hasRow(int row)
{
    data::Query *q = query();
    if (!q || !q->isActive())
        return false;
    while (row >= q->fetchedCount()) {
        if (q->allFetched() || !q->fetchMore(4096))
            return row < q->fetchedCount();
    }
    return true;
}

bool Pipeline::allFetched() const
{
    data::Query *q = query();
    return !q || q->allFetched();
}

int Pipeline::fetchedCount() const
{
    data::Query *q = query();
    return q ? q->fetchedCount() : 0;
}

// Rows count from 0 here but from 1 in the query, so row 0 is record 1. A query already there is
// not moved again.
void Pipeline::setCurrentRow(int row)
{
    m_row = row;
    if (data::Query *q = query(); q && q->isActive() && q->recNo() != row + 1)
        q->setRecNo(row + 1);
}

int Pipeline::fieldIndex(const QString &field)
{
    // The size is compared too, because a string can start at the same address with another
    // length.
    const auto known = m_columnOfText.constFind(field.constData());
    if (known != m_columnOfText.cend() && m_columns[*known].first.size() == field.size())
        return m_columns[*known].second;
    int column = -1;
    for (const auto &[name, index] : m_columns) {
        if (name == field) {
            column = index;
            break;
        }
    }
    if (column < 0) {
        data::Query *q = query();
        data::Field *f = q && q->isActive() ? q->findField(field) : nullptr;
        if (!f)
            throw ReportError(QStringLiteral("Campo '%1' não encontrado no pipeline de dados '%2'.").arg(field, objectName()));
        column = f->index();
    }
    // Inserted before the entry is added, so the size is the index that entry will have: with
    // three stored, 3.
    m_columnOfText.insert(field.constData(), m_columns.size());
    m_columns.emplace_back(field, column);
    return column;
}

QVariant Pipeline::valueAt(int row, int column) const
{
    data::Query *q = query();
    return q ? q->valueAt(row, column) : QVariant();
}

bool Pipeline::sameValue(int rowA, int rowB, int column) const
{
    data::Query *q = query();
    return !q || q->sameValueAt(rowA, rowB, column);
}

// Also nullopt when the current row is not fetched. Without a query the count is 0, so the test
// ends before q is used.
std::optional<double> Pipeline::number(const QString &field)
{
    const int column = fieldIndex(field);
    data::Query *q = query();
    if (m_row >= fetchedCount() || q->isNullAt(m_row, column))
        return std::nullopt;
    if (fieldAt(column).dataType() == data::FieldType::Float)
        return q->numberAt(m_row, column);
    // Other types go through QVariant, which gives 0 for text that is no number.
    return q->valueAt(m_row, column).toDouble();
}

void Pipeline::releaseRowsBefore(int row)
{
    if (data::Query *q = query())
        q->releaseRowsBefore(row);
}

// An unknown field throws even when there is no row; a known one then gives an invalid QVariant.
QVariant Pipeline::value(const QString &field)
{
    const int column = fieldIndex(field);
    return m_row < fetchedCount() ? valueAt(m_row, column) : QVariant();
}

// Needs a query; number and displayText check the row against the fetched count first.
data::Field &Pipeline::fieldAt(int index) const
{
    return query()->field(index);
}

QString Pipeline::displayText(const QString &field, const QString &displayFormat)
{
    const int column = fieldIndex(field);
    if (m_row >= fetchedCount())
        return {};
    const data::Field &f = fieldAt(column);
    // A display format of the component applies to numbers; others show as the field does.
    return f.displayTextAt(m_row, f.dataType() == data::FieldType::Float ? displayFormat : QString());
}

} // namespace korva::report
