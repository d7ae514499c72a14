// The lookup dialogs' grid, over a model that reads its rows a page at a
// time: Ctrl+End goes to the last row of the result, not the last one read
// so far, and the frame closes under the last whole row, so that no row is
// cut in half at the bottom edge.
#pragma once

#include <QModelIndex>
#include <QTableView>

namespace korva::lookup {

class LookupGrid : public QTableView
{
    Q_OBJECT
public:
    explicit LookupGrid(QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
};

} // namespace korva::lookup
