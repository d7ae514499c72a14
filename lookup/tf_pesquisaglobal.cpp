/*
 * Builds a lookup dialog around a statement that the caller puts in Query, with WordSearch
 * choosing whether the search panel takes part. FormShow shows or hides that panel, sets the word
 * parameter and reopens Query; B_PesquisaClick, reached from the button and both menus, searches
 * again with the word and the match mode of the radio buttons. Open runs the dialog, and on OK
 * copies the current row into Results and returns one of its values. GetResults reads that copy,
 * so it works after Open has closed Query.
 */
#include "lookup/tf_pesquisaglobal.h"

#include "lookup/lookupwidgets.h"
#include "lookup/searchtogridkeys.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// Radio buttons that share a parent exclude one another in Qt, so the three made on Panel1 need no
// button group. They are 100 wide and placed at 106, 206 and 306, edge to edge.
QRadioButton *matchButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint, int x)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(x, 6, 100, 17);
    return button;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : LookupDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(426, 336);

    QVBoxLayout *layout = createToolBar();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(56);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 6, 100, 17);
    RadioButton1 = matchButton(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
                               QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"), 106);
    RadioButton2 = matchButton(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                               QStringLiteral("Considera o início do campo para executar a pesquisa"), 206);
    RadioButton3 = matchButton(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                               QStringLiteral("Considera o final do campo para executar a pesquisa"), 306);
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(4, 28, 320, 21);
    B_Pesquisa = createSearchButton(Panel1, QRect(330, 27, 90, 23));
    layout->addWidget(Panel1);

    createQuery();
    m_model = new data::QueryTableModel(DataSource1, this);
    DBGrid1 = createGrid(this, QStringLiteral("DBGrid1"), m_model, Query);
    layout->addWidget(DBGrid1, 1);
    new SearchToGridKeys(Word_Search, DBGrid1);

    // The grid's menu: its keys act only while the grid has the focus.
    createGridMenu(QStringLiteral("&Pesquisar"));
    for (QAction *action : {Pesquisar1, OK1, Cancela1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        DBGrid1->addAction(action);
    }
    popupMenuOn(DBGrid1, PopupMenu1);

    // findChildren lists the panel's widgets as they stand now, so a widget added to Panel1 after
    // this line would not be passed to the menu.
    Pesquisar2 = createSearchMenu(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), Panel1,
                                  Panel1->findChildren<QWidget *>(), [this] { Pesquisar2Click(); });

    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaGlobal::DBGrid1DblClick);
    ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
}

QVariant TF_PesquisaGlobal::Open()
{
    // Closes Query on each way out, after the return value has been built, so the fields are still
    // open while Open reads them.
    const auto closeAtEnd = qScopeGuard([this] { Query->close(); });

    if (exec() != QDialog::Accepted)
        return {};
    const int result = resultColumn(ResultField, Query->fieldCount());
    // Reached only after OK: a cancelled Open leaves the previous row in Results.
    Results.clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results << Query->field(i).value();
    return Query->field(result).value();
}

QVariant TF_PesquisaGlobal::GetResults(int n) const
{
    return Results[resultColumn(n, int(Results.size()))];
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the grid's menu alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog rejects on a plain Esc, so the event must not reach the base class; Esc with a
        // modifier does go there.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before the text is read for the parameter, so the first search runs on an empty word
    // and the % set in the constructor is gone.
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        Query->paramByName(WordSearchParam).setAsString(wordSearchValue(Word_Search->text(), wordMatch()));
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    // Query is closed and opened again, so that it runs with the parameter set above.
    Query->close();
    Query->open();
}

WordMatch TF_PesquisaGlobal::wordMatch() const
{
    // Contains is also the answer when no button is checked.
    if (RadioButton2->isChecked())
        return WordMatch::StartsWith;
    if (RadioButton3->isChecked())
        return WordMatch::EndsWith;
    return WordMatch::Contains;
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    PesquisarPalavra(*Query, Word_Search->text(), wordMatch());
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    OrdenarPorColuna(DBGrid1, column);
}

} // namespace korva::lookup
