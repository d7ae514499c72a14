// The multi-select dialog's grid: a fixed set of eleven columns, each bound
// (or not) to a field of the query at every opening. Column 0 is the SEL mark
// as a check box, column 10 the hidden active flag. Rows come from the
// query's own grid model, read as the view scrolls.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <array>

namespace korva::data {
class Query;
class QueryTableModel;
}

namespace korva::lookup {

class ReportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 11;
    static constexpr int MarkColumn = 0;
    static constexpr int ActiveColumn = 10;

    explicit ReportGridModel(data::QueryTableModel *source, QObject *parent = nullptr);

    void clearBindings();
    void bindField(int column, int field);
    void bindFieldName(int column, const QString &name); // resolved at each opening
    int boundField(int column) const;
    void setMarkColumn(bool on);
    void setTitle(int column, const QString &title);
    // The column's text as the grid shows it; empty when unbound.
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    data::Query *query() const;
    void resolveNames();
    void refresh();

    QPointer<data::QueryTableModel> m_source;
    std::array<int, ColumnCount> m_fields;
    std::array<QString, ColumnCount> m_names;
    std::array<QString, ColumnCount> m_titles;
    std::array<bool, ColumnCount> m_hasTitle{};
    bool m_markColumn = false;
};

} // namespace korva::lookup
