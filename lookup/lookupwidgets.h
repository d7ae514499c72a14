// Pieces the lookup dialogs share: their tool-bar buttons, their grid and
// the link between the grid's current row and the query's.
#pragma once

#include "lookup/lookupquery.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QPoint;
class QRect;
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

// The search row: the field to search (ComboBox1), the comparison
// (ComboBox2, offering operators) and the text to look for (Word_Search).
struct SearchRow {
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
};
SearchRow buildSearchRow(QWidget *parent, const QStringList &operators);

// The bold radio buttons that choose how letters compare, the first checked:
// placed at first, each further one a step away.
struct CaseButtons {
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
};
CaseButtons buildCaseButtons(QWidget *parent, const QRect &first, const QPoint &step);

// The grid of a lookup dialog, showing model: read-only, one current row,
// clickable titles, fixed row height so that a long result scrolls without
// measuring every row. Its current row is the query's current row, and each
// opening of the query makes its first row current.
QTableView *createGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, data::Query *query);
void selectGridRow(QTableView *grid, int row);

CaseMode caseModeOf(const QRadioButton *upper, const QRadioButton *lower);

} // namespace korva::lookup
