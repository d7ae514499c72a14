// Lets a window choose each cell's colours just before the cell is painted.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace korva::lookup {

class CellDrawDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Colours = std::function<void(QStyleOptionViewItem &option, const QModelIndex &index)>;
    CellDrawDelegate(Colours colours, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Colours m_colours;
};

} // namespace korva::lookup
