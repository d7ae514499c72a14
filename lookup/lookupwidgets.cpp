#include "lookup/lookupwidgets.h"

#include "platform/data/query.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace korva::lookup {

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption, int standardIcon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    button->setToolButtonStyle(standardIcon >= 0 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly);
    if (standardIcon >= 0)
        button->setIcon(QApplication::style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    button->setIconSize(QSize(12, 12));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void configureGrid(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(true);
    QFont title = grid->horizontalHeader()->font();
    title.setBold(true);
    grid->horizontalHeader()->setFont(title);
    QHeaderView *rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rows->minimumSectionSize() + 4);
    rows->setFixedWidth(12);
}

void selectGridRow(QTableView *grid, int row)
{
    QAbstractItemModel *model = grid->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    int column = grid->currentIndex().column();
    if (column < 0 || column >= model->columnCount() || grid->isColumnHidden(column)) {
        column = 0;
        while (column + 1 < model->columnCount() && grid->isColumnHidden(column))
            ++column;
    }
    grid->setCurrentIndex(model->index(row, column));
}

void followCurrentRow(QTableView *grid, data::Query *query)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, query,
                     [query](const QModelIndex &current) {
                         if (current.isValid() && query->isActive() && query->recNo() != current.row() + 1)
                             query->setRecNo(current.row() + 1);
                     });
    // After the model's own reset, which was connected first. A first page of
    // rows at once, so that the grid and its keys work before any scrolling.
    QObject::connect(query, &data::Query::afterOpen, grid, [grid] {
        if (QAbstractItemModel *model = grid->model(); model && model->canFetchMore({}))
            model->fetchMore({});
        selectGridRow(grid, 0);
    });
}

CaseMode caseModeOf(const QRadioButton *upper, const QRadioButton *lower)
{
    if (upper->isChecked())
        return CaseMode::Upper;
    if (lower->isChecked())
        return CaseMode::Lower;
    return CaseMode::Identical;
}

} // namespace korva::lookup
