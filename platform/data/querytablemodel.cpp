/*
 * Shows the data set of a DataSource as a read-only table for Qt views. attach() follows the
 * source to its current query, and reset() rebuilds columns and row count whenever that query
 * opens or closes. Rows arrive in steps: the view asks through fetchMore(), the query reads them,
 * and its rowsFetched signal makes the model insert them. m_rows is the count the view has been
 * told of.
 */
#include "platform/data/querytablemodel.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

namespace korva::data {

QueryTableModel::QueryTableModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    connect(source, &DataSource::dataSetChanged, this, &QueryTableModel::attach);
    attach();
}

Query *QueryTableModel::query() const
{
    return m_query;
}

void QueryTableModel::attach()
{
    // Without this, a query that is no longer shown would go on changing the model.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = m_source ? m_source->dataSet() : nullptr;
    if (m_query) {
        connect(m_query, &Query::afterOpen, this, &QueryTableModel::reset);
        connect(m_query, &Query::afterClose, this, &QueryTableModel::reset);
        connect(m_query, &Query::rowsFetched, this, [this](int first, int last) {
            // Rows already counted are not inserted twice. With m_rows at 1, a signal for rows 1
            // to 256 inserts those and sets m_rows to 257.
            if (last < m_rows)
                return;
            beginInsertRows({}, std::max(first, m_rows), last);
            m_rows = last + 1;
            endInsertRows();
        });
        connect(m_query, &Query::currentChanged, this, [this] {
            // The signal does not name the cell that changed, so the whole table is refreshed; an
            // empty one has no valid corner to report.
            if (m_rows > 0 && !m_columns.isEmpty())
                emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
        });
    }
    reset();
}

void QueryTableModel::reset()
{
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (m_query && m_query->isActive()) {
        // Maps view columns to field positions: with field 1 of four hidden, m_columns is 0, 2, 3.
        // Visibility is read only here, so a later change shows after the next reset.
        for (int i = 0; i < m_query->fieldCount(); ++i)
            if (m_query->field(i).isVisible())
                m_columns << i;
        m_rows = m_query->fetchedCount();
    }
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int QueryTableModel::fieldIndex(int column) const
{
    return m_columns.value(column, -1);
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid() || index.row() >= m_rows)
        return {};
    Field &field = m_query->field(m_columns[index.column()]);
    if (role == Qt::DisplayRole)
        return field.displayTextOf(m_query->valueAt(index.row(), field.index()));
    // Float covers every number column, so numbers line up on the right and other types keep the
    // view's default.
    if (role == Qt::TextAlignmentRole)
        return field.dataType() == FieldType::Float ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    return {};
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_query || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_query->field(m_columns[section]).displayName();
}

bool QueryTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_query && m_query->isActive() && !m_query->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex &parent)
{
    // The insertion happens in the rowsFetched handler, so nothing is announced here.
    if (canFetchMore(parent))
        m_query->fetchMore(256);
}

} // namespace korva::data
