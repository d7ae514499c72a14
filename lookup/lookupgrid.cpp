#include "lookup/lookupgrid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace korva::lookup {

LookupGrid::LookupGrid(QWidget *parent)
    : QTableView(parent)
{
    // Below the last whole row the grid is empty, as below its last row.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QModelIndex LookupGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveEnd && model())
        while (model()->canFetchMore({}))
            model()->fetchMore({});
    return QTableView::moveCursor(cursorAction, modifiers);
}

void LookupGrid::updateGeometries()
{
    // The table lays out its headers as margins of the rows' area and sets
    // them afresh each time; the height a row would be cut in is left below.
    QTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    const int row = verticalHeader()->defaultSectionSize();
    const int room = viewport()->height() + margins.bottom();
    const int spare = room > row ? room % row : 0;
    if (spare != margins.bottom())
        setViewportMargins(margins.left(), margins.top(), margins.right(), spare);
}

} // namespace korva::lookup
