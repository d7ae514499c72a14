#include "lookup/lookupwidgets.h"

#include "platform/data/query.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QFrame>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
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

CaseButtons buildCaseButtons(QWidget *parent, const QRect &first, const QPoint &step)
{
    const auto button = [&](const QString &name, const QString &caption, int index) {
        auto *radio = new QRadioButton(caption, parent);
        radio->setObjectName(name);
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
    buttons.RadioMaiuscula->setChecked(true);
    return buttons;
}

LookupToolBar buildToolBar(QWidget *dialog)
{
    LookupToolBar bar{};
    bar.Panel_ToolBar = new QWidget(dialog);
    bar.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    bar.Panel_ToolBar->setFixedHeight(37);
    bar.Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = bar.Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar.Panel_ToolBar->setPalette(white);
    auto *toolBarLayout = new QVBoxLayout(bar.Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    bar.Panel_TopToolBar = new QWidget(bar.Panel_ToolBar);
    bar.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    bar.Panel_TopToolBar->setFixedHeight(5);
    bar.ToolBar2 = new QWidget(bar.Panel_ToolBar);
    bar.ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    bar.ToolBar2->setFixedHeight(30);
    bar.buttons = new QHBoxLayout(bar.ToolBar2);
    bar.buttons->setContentsMargins(2, 2, 2, 2);
    bar.buttons->setSpacing(5);
    bar.B_OK = speedButton(bar.ToolBar2, QStringLiteral("B_OK"), QStringLiteral("&OK"), QStyle::SP_DialogApplyButton);
    bar.B_Cancela = speedButton(bar.ToolBar2, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QStyle::SP_DialogCancelButton);
    bar.ToolButton2 = new QFrame(bar.ToolBar2);
    bar.ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    bar.ToolButton2->setFrameShape(QFrame::VLine);
    bar.ToolButton2->setFixedWidth(8);
    bar.Panel2 = new QWidget(bar.ToolBar2);
    bar.Panel2->setObjectName(QStringLiteral("Panel2"));
    bar.Panel2->setFixedWidth(1);
    for (QWidget *item : {static_cast<QWidget *>(bar.B_OK), static_cast<QWidget *>(bar.B_Cancela),
                          static_cast<QWidget *>(bar.ToolButton2), bar.Panel2})
        bar.buttons->addWidget(item);
    bar.Bevel_Panel = new QFrame(bar.Panel_ToolBar);
    bar.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    bar.Bevel_Panel->setFrameShape(QFrame::HLine);
    bar.Bevel_Panel->setFixedHeight(3);
    toolBarLayout->addWidget(bar.Panel_TopToolBar);
    toolBarLayout->addWidget(bar.ToolBar2);
    toolBarLayout->addWidget(bar.Bevel_Panel);
    return bar;
}

static void configureGrid(QTableView *grid)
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

static void followCurrentRow(QTableView *grid, data::Query *query)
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

QTableView *createGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, data::Query *query)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    configureGrid(grid);
    followCurrentRow(grid, query);
    return grid;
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
