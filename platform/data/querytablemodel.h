// A query as a Qt table model for grids: one column per visible field, the
// fields' display texts, rows read from the query as the view scrolls.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace korva::data {

class DataSource;
class Query;

class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryTableModel(DataSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    Query *query() const;
    int fieldIndex(int column) const; // the query field shown in a column

private:
    void attach();
    void reset();

    QPointer<DataSource> m_source;
    QPointer<Query> m_query;
    QList<int> m_columns;
    int m_rows = 0;
};

} // namespace korva::data
