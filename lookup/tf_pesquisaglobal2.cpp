/*
 * Runs a caller's SQL in a lookup dialog and returns one column of the row confirmed with OK. Open
 * loads the statement into Query, fills the search choices for pgWordSearch or hides the search
 * panel otherwise, and then waits in exec. B_PesquisaClick, shared by the button and two menu
 * actions, filters Query by field, operator, case mode and word; a click on a column title orders
 * it. A double click or the grid's key route ends in B_OKClick.
 */
#include "lookup/tf_pesquisaglobal2.h"

#include "lookup/enterkeyroute.h"
#include "lookup/lookupwidgets.h"
#include "lookup/searchtogridkeys.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

// These texts are both what the user sees and what B_PesquisaClick hands to AplicarFiltro, and
// Open's DefaultOperator counts them from 1: 4 selects index 3, the equals sign. A new order would
// change what callers' numbers select.
const QStringList operatorItems = {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent) : LookupDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(705, 440);

    QVBoxLayout *layout = createToolBar();
    B_Tabela = addTabelaButton();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    const SearchRow row = buildSearchRow(Panel1, operatorItems);
    ComboBox1 = row.ComboBox1;
    ComboBox2 = row.ComboBox2;
    Word_Search = row.Word_Search;
    const CaseButtons cases = buildCaseButtons(Panel1, QRect(2, 34, 83, 17), QPoint(88, 0));
    RadioMaiuscula = cases.RadioMaiuscula;
    RadioMinuscula = cases.RadioMinuscula;
    RadioIdentico = cases.RadioIdentico;
    B_Pesquisa = createSearchButton(Panel1, QRect(438, 6, 80, 23));
    layout->addWidget(Panel1);

    createQuery();
    m_model = new data::QueryTableModel(DataSource1, this);
    DBGrid1 = createGrid(this, QStringLiteral("DBGrid1"), m_model, Query);
    layout->addWidget(DBGrid1, 1);
    new SearchToGridKeys(Word_Search, DBGrid1);

    createGridMenu(QStringLiteral("&Pesquisar"));
    addActions({Pesquisar1, OK1, Cancela1});
    Localizar1 = createSearchMenu(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Panel1,
                                  Panel1->findChildren<QWidget *>(), [this] { Localizar1Click(); });
    auto *gridEnter = new EnterKeyRoute([this] { DBGrid1KeyDown(); }, this);
    gridEnter->watch(DBGrid1);

    popupMenuOn(this, PopupMenu1);
    popupMenuOn(DBGrid1, PopupMenu1);

    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaGlobal2::DBGrid1DblClick);
    ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);
}

Predicate TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    // The qualified name reaches the namespace's function; unqualified, the call would find this
    // method and recurse without end.
    return lookup::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style)
{
    const auto closeAtEnd = qScopeGuard([this] { Query->close(); });

    MontarConsulta(*Query, SQL, QString());
    if (Style == pgWordSearch) {
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        // MontarConsulta has to come first, as the list is taken from the fields of the new
        // statement.
        for (int i = 0; i < Query->fieldCount(); ++i)
            ComboBox1->addItem(Query->field(i).fieldName());
        // DefaultField counts from 1, so 1 picks the first field; 0 becomes index -1, which in Qt
        // selects nothing.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        Panel1->hide();
        Pesquisar1->setEnabled(false);
    }

    if (exec() != QDialog::Accepted)
        return {};
    return Query->field(resultColumn(ResultField, Query->fieldCount())).value();
}

void TF_PesquisaGlobal2::FormShow()
{
    // isVisibleTo leaves the dialog's own state out of account and is false when Open has hidden
    // Panel1; the focus is then left as it is.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    // RadioIdentico is not passed: it stands for the case where neither of the other two is
    // checked.
    AplicarFiltro(*Query, ComboBox1->currentText(), ComboBox2->currentText(), caseModeOf(RadioMaiuscula, RadioMinuscula),
                  Word_Search->text());
}

void TF_PesquisaGlobal2::DBGrid1KeyDown()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    const int field = m_model->fieldIndex(column);
    // A negative index means the column has no field behind it, and the order stays as it is.
    if (field >= 0)
        AplicarOrdem(*Query, Query->field(field).fieldName());
}

} // namespace korva::lookup
