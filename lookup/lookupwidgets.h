// Pieces the lookup dialogs share: their tool-bar buttons, their grid and
// the link between the grid's current row and the query's.
#pragma once

#include "lookup/lookupquery.h"

#include <QString>

class QAbstractItemModel;
class QFrame;
class QHBoxLayout;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class Query;
}

namespace korva::lookup {

// A flat, bold navy tool-bar button with its glyph above the caption.
QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption, int standardIcon = -1);

// The white tool-bar strip: a top margin, the button row with OK, Cancela,
// a divider and a spacer, and the bottom line. The caller adds its own
// buttons to `buttons`, then a stretch.
struct LookupToolBar {
    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar2;
    QFrame *Bevel_Panel;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QFrame *ToolButton2;
    QWidget *Panel2;
    QHBoxLayout *buttons;
};
LookupToolBar buildToolBar(QWidget *dialog);

// Read-only, one current row, clickable titles, fixed row height so that a
// long result scrolls without measuring every row.
void configureGrid(QTableView *grid);

// The grid's current row is the query's current row; each opening of the
// query makes its first row current in the grid.
void followCurrentRow(QTableView *grid, data::Query *query);
void selectGridRow(QTableView *grid, int row);

CaseMode caseModeOf(const QRadioButton *upper, const QRadioButton *lower);

} // namespace korva::lookup
