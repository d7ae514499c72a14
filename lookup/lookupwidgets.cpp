/*
 * Builds the controls the lookup dialogs share and ties a grid to its query. createGrid sets the
 * model, makes the grid's current row drive the query's record, and may add a ColumnFit that sizes
 * the columns. At each opening of the query these connections run in the order they were made: the
 * first rows are fetched and the first one selected, then the widths are fitted to what was
 * fetched. What is created here is a child of the parent or grid it was given, which deletes it.
 */
#include "lookup/lookupwidgets.h"

#include "lookup/lookupgrid.h"

#include "platform/data/query.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace korva::lookup {

SearchRow buildSearchRow(QWidget *parent, const QStringList &operators)
{
    SearchRow row{};
    row.ComboBox1 = new QComboBox(parent);
    row.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    row.ComboBox1->setGeometry(2, 8, 145, 21);
    row.ComboBox2 = new QComboBox(parent);
    row.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    row.ComboBox2->setGeometry(152, 8, 81, 21);
    row.ComboBox2->addItems(operators);
    row.Word_Search = new QLineEdit(parent);
    row.Word_Search->setObjectName(QStringLiteral("Word_Search"));
    row.Word_Search->setGeometry(237, 7, 196, 21);
    return row;
}

QToolButton *createSearchButton(QWidget *parent, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("B_Pesquisa"));
    button->setText(QStringLiteral("&Pesquisar"));
    button->setGeometry(geometry);
    return button;
}

QStringList searchOperators()
{
    // Predicado compares the first three by their exact text; spelled otherwise, a word would pass
    // into the statement as the comparison itself, as the six signs do.
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

CaseButtons buildCaseButtons(QWidget *parent, const QRect &first, const QPoint &step)
{
    const auto button = [&](const QString &name, const QString &caption, int index) {
        auto *radio = new QRadioButton(caption, parent);
        radio->setObjectName(name);
        // With first at (10, 5) and a step of (0, 16) the third button stands at (10, 37).
        radio->setGeometry(first.translated(step * index));
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(9);
        font.setBold(true);
        radio->setFont(font);
        return radio;
    };
    CaseButtons buttons{button(QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"), 0),
                        button(QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"), 1),
                        button(QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"), 2)};
    // Radio buttons under one parent exclude each other, so this check goes off as soon as another
    // is picked; further radio buttons in the same parent would join the group.
    buttons.RadioMaiuscula->setChecked(true);
    return buttons;
}

static void configureGrid(QTableView *grid)
{
    // Stops text editors only; a check box offered by the model still toggles on a click.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control; arrows move inside it.
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(true);
    QFont title = grid->horizontalHeader()->font();
    title.setBold(true);
    grid->horizontalHeader()->setFont(title);
    QHeaderView *rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rows->minimumSectionSize() + 4);
    // Wide enough for the numbers of the rows shown: the header follows them.
    rows->setMinimumWidth(12);
}

void selectGridRow(QTableView *grid, int row)
{
    QAbstractItemModel *model = grid->model();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    int column = grid->currentIndex().column();
    // Keeps the column the user was in. With no current cell the column is -1, and then, or when
    // it is hidden, the first visible one is taken: with 0 and 1 hidden, column 2.
    if (column < 0 || column >= model->columnCount() || grid->isColumnHidden(column)) {
        column = 0;
        while (column + 1 < model->columnCount() && grid->isColumnHidden(column))
            ++column;
    }
    grid->setCurrentIndex(model->index(row, column));
}

static void followCurrentRow(QTableView *grid, data::Query *query)
{
    // The selection model comes with setModel, so this must run after it, and setting another
    // model later would lose the link.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, query,
                     [query](const QModelIndex &current) {
                         // Rows count from 0 and records from 1: row 4 is record 5. The comparison
                         // spares a move when the query is already there.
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

namespace {

// Each column as wide as its content, never wider than the grid, after every
// opening; an opening before the grid is first shown waits for the show,
// when the grid has the width the window gives it (fitted before, a text
// column was cut to the few pixels of a grid not yet laid out).
class ColumnFit : public QObject
{
public:
    ColumnFit(QTableView *grid, data::Query *query)
        : QObject(grid), m_grid(grid)
    {
        grid->installEventFilter(this);
        connect(query, &data::Query::afterOpen, this, [this] {
            // A grid in a window not yet shown counts as invisible, so several openings before the
            // show lead to one fit.
            m_pending = !m_grid->isVisible();
            if (!m_pending)
                fit();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_pending) {
            m_pending = false;
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        m_grid->resizeColumnsToContents();
        // With 400 pixels of room a column of 900 is cut to 400 and one of 80 keeps its width.
        const int room = m_grid->viewport()->width();
        for (int column = 0; column < m_grid->model()->columnCount(); ++column)
            m_grid->setColumnWidth(column, std::min(m_grid->columnWidth(column), room));
        // Sized by content, the last column lost its stretch until the grid's next resize.
        if (QHeaderView *titles = m_grid->horizontalHeader(); titles->stretchLastSection()) {
            titles->setStretchLastSection(false);
            titles->setStretchLastSection(true);
        }
    }

    QTableView *m_grid;
    bool m_pending = false;
};

} // namespace

QTableView *createGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, data::Query *query,
                       ColumnWidths widths)
{
    auto *grid = new LookupGrid(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    configureGrid(grid);
    followCurrentRow(grid, query);
    if (widths == ColumnWidths::FitContents) {
        grid->horizontalHeader()->setStretchLastSection(true);
        // Made after followCurrentRow, so that its afterOpen handler runs second and measures the
        // rows just fetched. The grid owns it.
        new ColumnFit(grid, query);
    }
    return grid;
}

void widenToColumns(QWidget *window, QTableView *grid)
{
    // A row header of 30, frames of 2, a scroll bar of 17 and columns of 500 make 549; a grid of
    // 400 then widens the window by 149. This helps where the grid grows along with the window.
    int wanted = grid->verticalHeader()->width() + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            wanted += grid->columnWidth(column);
    const int extra = wanted - grid->width();
    if (extra <= 0)
        return;
    int width = window->width() + extra;
    if (const QScreen *screen = window->screen())
        width = std::min(width, screen->availableGeometry().width());
    window->resize(width, window->height());
}

CaseMode caseModeOf(const QRadioButton *upper, const QRadioButton *lower)
{
    if (upper->isChecked())
        return CaseMode::Upper;
    if (lower->isChecked())
        return CaseMode::Lower;
    // Neither checked means the third button, which need not be passed.
    return CaseMode::Identical;
}

} // namespace korva::lookup
