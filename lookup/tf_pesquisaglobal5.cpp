/*
 * Shows the caller's selection in a grid, narrows it by field, operator and word, and returns one
 * column of the row confirmed with OK. Open loads the statement, sets up the search parts by style
 * and notes the style in m_tag, which FormShow reads to place the focus. B_LocalizaClick, reached
 * from the button and two menu actions, applies the filter and then calls confirmSingleRow. A
 * column called ROWID is kept in the query but left out of the field list and the grid.
 */
#include "lookup/tf_pesquisaglobal5.h"

#include "lookup/lookupwidgets.h"
#include "lookup/searchtogridkeys.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/guard.h"
#include "platform/ui/speedbutton.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : LookupDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);
    setDesignedPosition({209, 128});

    QVBoxLayout *layout = createToolBar();
    B_Localiza = addLocalizaButton();
    B_Tabela = addTabelaButton();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    const SearchRow row = buildSearchRow(Panel1, searchOperators());
    ComboBox1 = row.ComboBox1;
    ComboBox2 = row.ComboBox2;
    Word_Search = row.Word_Search;
    const CaseButtons cases = buildCaseButtons(Panel1, QRect(435, 4, 83, 17), QPoint(0, 16));
    RadioMaiuscula = cases.RadioMaiuscula;
    RadioMinuscula = cases.RadioMinuscula;
    RadioIdentico = cases.RadioIdentico;
    layout->addWidget(Panel1);

    createQuery();
    // Before the grid's model, so the grid never shows a ROWID column.
    connect(Query, &data::Query::afterOpen, this, &TF_PesquisaGlobal5::QueryAfterOpen);
    m_model = new data::QueryTableModel(DataSource1, this);
    DBGrid1 = createGrid(this, QStringLiteral("DBGrid1"), m_model, Query);
    layout->addWidget(DBGrid1, 1);
    new SearchToGridKeys(Word_Search, DBGrid1);

    createGridMenu(QStringLiteral("&Localizar"));
    addActions({Pesquisar1, OK1, Cancela1});
    Localizar1 = createSearchMenu(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Word_Search, {Word_Search},
                                  [this] { Localizar1Click(); });

    popupMenuOn(this, PopupMenu1);
    popupMenuOn(DBGrid1, PopupMenu1);

    B_Localiza->OnClick = [this](QObject *) { B_LocalizaClick(); };
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
    ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
}

Predicate TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor) const
{
    return lookup::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                                  const QString &OrderField)
{
    // Closes Query after the return value below has been read from it, and also when an exception
    // leaves Open.
    const auto closeAtEnd = qScopeGuard([this] { Query->close(); });

    MontarConsulta(*Query, SQL, OrderField);
    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowid = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            ComboBox1->addItem(Query->field(i).fieldName());
            if (Query->field(i).fieldName().toUpper() == QLatin1String("ROWID"))
                rowid = i;
        }
        // DefaultField counts from 1 over the whole field list, ROWID included, so the choice is
        // made before that entry is removed.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowid >= 0) {
            const int selected = ComboBox1->currentIndex();
            ComboBox1->removeItem(rowid);
            // Keeps the same field selected after the removal. With ROWID, CODIGO and NOME,
            // DefaultField 3 selects index 2; once index 0 is gone NOME stands at 1. A default
            // that named ROWID itself ends with nothing selected.
            ComboBox1->setCurrentIndex(selected > rowid ? selected - 1 : selected == rowid ? -1 : selected);
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        m_tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        m_tag = 0;
    }

    if (exec() != QDialog::Accepted)
        return {};
    return Query->field(resultColumn(ResultField, Query->fieldCount())).value();
}

void TF_PesquisaGlobal5::FormShow()
{
    // m_tag is 1 when the search panel is in use; otherwise that panel is hidden and the grid
    // takes the keys.
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    // A click by code searches even while the button is disabled.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    AplicarFiltro(*Query, ComboBox1->currentText(), ComboBox2->currentText(), caseModeOf(RadioMaiuscula, RadioMinuscula),
                  Word_Search->text());
    // Must follow the filter, so that it deals with the rows the search has left.
    confirmSingleRow(DBGrid1);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    // The model translates the grid column into a field index; a negative index leaves the order
    // unchanged.
    const int field = m_model->fieldIndex(column);
    if (field >= 0)
        AplicarOrdem(*Query, Query->field(field).fieldName());
}

// Runs after each opening of Query, so the column is hidden again whenever the query is reopened.
// It is hidden, not removed: fieldCount and so the 1-based ResultField still count it.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int i = 0; i < Query->fieldCount(); ++i)
        if (Query->field(i).fieldName().toUpper() == QLatin1String("ROWID"))
            Query->field(i).setVisible(false);
}

} // namespace korva::lookup
