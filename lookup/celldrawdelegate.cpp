/*
 * Fills the cell's style option through the base class first, then passes it to the callback, if
 * one was given, so that its changes prevail.
 */
#include "lookup/celldrawdelegate.h"

namespace korva::lookup {

CellDrawDelegate::CellDrawDelegate(Colours colours, QObject *parent)
    : QStyledItemDelegate(parent), m_colours(std::move(colours))
{
}

void CellDrawDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_colours)
        m_colours(*option, index);
}

} // namespace korva::lookup
