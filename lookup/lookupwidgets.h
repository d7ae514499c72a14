// Pieces the lookup dialogs share: their search row, their grid and the
// link between the grid's current row and the query's.
#pragma once

#include "lookup/lookupquery.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QPoint;
class QRect;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class Query;
}

namespace korva::lookup {

// The search row: the field to search (ComboBox1), the comparison
// (ComboBox2, offering operators) and the text to look for (Word_Search).
struct SearchRow {
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
};
SearchRow buildSearchRow(QWidget *parent, const QStringList &operators);

// The "&Pesquisar" button of the older dialogs' search bars.
QToolButton *createSearchButton(QWidget *parent, const QRect &geometry);

// The operators of the single-pick and report lookups, in their order.
QStringList searchOperators();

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
// FitContents: after every opening of the query each column is as wide as
// its content (never wider than the grid), the last one taking the space left.
enum class ColumnWidths { FitContents, Own };
QTableView *createGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, data::Query *query,
                       ColumnWidths widths = ColumnWidths::FitContents);
// Widens the window (up to the screen) until the grid shows its visible columns whole.
void widenToColumns(QWidget *window, QTableView *grid);
void selectGridRow(QTableView *grid, int row);

CaseMode caseModeOf(const QRadioButton *upper, const QRadioButton *lower);

} // namespace korva::lookup
