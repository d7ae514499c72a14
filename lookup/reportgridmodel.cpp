/*
 * Shows the rows of a query's grid model under a fixed set of columns, with m_fields giving the
 * field behind each. Columns bound by name are looked up again whenever the source resets, while
 * those bound by number keep it. The row count and fetching come from the source and its signals
 * are passed on, but cell texts are read from the query itself. The binding calls rebuild the
 * whole model through refresh.
 */
#include "lookup/reportgridmodel.h"

#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"

namespace korva::lookup {

ReportGridModel::ReportGridModel(data::QueryTableModel *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    m_fields.fill(-1);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // Resolved between begin and end, so that a view rereading after the reset already finds
        // the new field numbers.
        resolveNames();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::dataChanged, this, [this] {
        // An empty table has no last row to name; with 20 rows the range runs from (0, 0) to (19,
        // 10).
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
}

data::Query *ReportGridModel::query() const
{
    return m_source ? m_source->query() : nullptr;
}

void ReportGridModel::refresh()
{
    // A reset makes attached views drop their current cell and selection.
    beginResetModel();
    resolveNames();
    endResetModel();
}

void ReportGridModel::clearBindings()
{
    m_fields.fill(-1);
    // Cleared before refresh, or resolveNames would bind the columns again.
    m_names.fill(QString());
    m_titles.fill(QString());
    m_hasTitle.fill(false);
    refresh();
}

void ReportGridModel::bindField(int column, int field)
{
    if (column < 0 || column >= ColumnCount)
        return; // the grid has no more columns
    m_fields[size_t(column)] = field;
    // A name left here would overwrite the number at the next resolveNames.
    m_names[size_t(column)].clear();
    refresh();
}

void ReportGridModel::bindFieldName(int column, const QString &name)
{
    m_names[size_t(column)] = name;
    refresh();
}

void ReportGridModel::resolveNames()
{
    data::Query *q = query();
    for (int c = 0; c < ColumnCount; ++c) {
        if (m_names[size_t(c)].isEmpty())
            continue;
        // A closed query or an unknown name unbinds the column until a later opening finds it.
        const data::Field *field = q && q->isActive() ? q->findField(m_names[size_t(c)]) : nullptr;
        m_fields[size_t(c)] = field ? field->index() : -1;
    }
}

int ReportGridModel::boundField(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return -1;
    const data::Query *q = query();
    const int field = m_fields[size_t(column)];
    // Field 7 in a query of 5 fields counts as unbound but is kept for a later, wider one; -1
    // passes through as it is.
    return q && q->isActive() && field < q->fieldCount() ? field : -1;
}

void ReportGridModel::setMarkColumn(bool on)
{
    m_markColumn = on;
    refresh();
}

void ReportGridModel::setTitle(int column, const QString &title)
{
    m_titles[size_t(column)] = title;
    // Kept apart from the text, so that a title set to empty stays empty instead of giving way to
    // the field name.
    m_hasTitle[size_t(column)] = true;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString ReportGridModel::displayText(int row, int column) const
{
    const int field = boundField(column);
    // A field of 0 or more also means that the query exists and is open.
    if (field < 0 || row < 0 || row >= rowCount())
        return {};
    data::Query *q = query();
    return q->field(field).displayTextOf(q->valueAt(row, field));
}

int ReportGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int ReportGridModel::columnCount(const QModelIndex &parent) const
{
    // Constant, so that the view keeps each column's width and hidden state.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool mark = m_markColumn && index.column() == MarkColumn;
    // Text other than "1", an unbound column's empty one included, shows as unchecked.
    if (mark && role == Qt::CheckStateRole)
        return displayText(index.row(), MarkColumn) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    if (mark && role == Qt::TextAlignmentRole)
        return Qt::AlignCenter;
    if (role == Qt::DisplayRole && !mark)
        return displayText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && !mark) {
        // Numbers, codes among them, stand right-aligned as in the other lookups.
        const int field = boundField(index.column());
        if (field >= 0 && query()->field(field).dataType() == data::FieldType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

bool ReportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = boundField(MarkColumn);
    if (!index.isValid() || !m_markColumn || index.column() != MarkColumn || role != Qt::CheckStateRole || field < 0)
        return false;
    data::Query *q = query();
    // The value goes to the current record, so the query moves there first: row 3 is record 4.
    q->setRecNo(index.row() + 1);
    // A cached edit: the marks never reach the database.
    q->field(field).setValue(value.toInt() == Qt::Checked ? 1.0 : 0.0);
    return true;
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_markColumn && index.column() == MarkColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return Qt::AlignCenter;
    if (role != Qt::DisplayRole)
        return {};
    if (m_hasTitle[size_t(section)])
        return m_titles[size_t(section)];
    const int field = boundField(section);
    return field >= 0 ? query()->field(field).fieldName() : QString();
}

bool ReportGridModel::canFetchMore(const QModelIndex &parent) const
{
    return m_source && m_source->canFetchMore(parent);
}

void ReportGridModel::fetchMore(const QModelIndex &parent)
{
    // The rows arrive through the source's insert signals, which the constructor passes on;
    // announcing them here as well would count them twice.
    if (m_source)
        m_source->fetchMore(parent);
}

} // namespace korva::lookup
