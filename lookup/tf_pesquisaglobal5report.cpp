/*
 * Runs a lookup set up through parametrosPesquisa, where the user confirms one row or, with
 * utilizaMultiplasSelecao, marks several. Open reads the parameters, binds the statement's fields
 * to the columns of the grid model and shows the dialog; FormShow starts the first search, and
 * B_LocalizaClick rebuilds the statement with the word filter and the active or inactive
 * condition. The marks live in the SEL field of Query, found by its position in m_markField, where
 * markRows and a double click write them and Open collects them after OK. The parameters serve one
 * Open and are cleared at its end.
 */
#include "lookup/tf_pesquisaglobal5report.h"

#include "lookup/celldrawdelegate.h"
#include "lookup/searchtogridkeys.h"
#include "platform/ui/emptygridtext.h"
#include "lookup/lookupwidgets.h"
#include "lookup/reportgridmodel.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/speedbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// Compared with field names in capitals, so these must be in capitals too.
const QString selName = QStringLiteral("SEL");
const QString activeName = QStringLiteral("ATIVO");

QToolButton *glyphButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(28, 27);
    button->setIcon(parent->style()->standardIcon(glyph));
    // Reachable by Tab, as the grid and the search bar are.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent) : LookupDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(526, 380);
    setDesignedPosition({209, 128});

    QVBoxLayout *layout = createToolBar();
    B_Localiza = addLocalizaButton();
    B_Tabela = addTabelaButton();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(57);
    auto *searchBar = new QHBoxLayout(Panel1);
    searchBar->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget(Panel1);
    Panel5 = new QWidget(left);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setGeometry(0, 0, 436, 35);
    const SearchRow row = buildSearchRow(Panel5, searchOperators());
    ComboBox1 = row.ComboBox1;
    ComboBox2 = row.ComboBox2;
    Word_Search = row.Word_Search;
    pnlAtivo = new QWidget(left);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    pnlAtivo->setGeometry(0, 35, 436, 22);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setGeometry(4, 2, 80, 17);
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkInativos->setGeometry(90, 2, 80, 17);
    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(87);
    const CaseButtons cases = buildCaseButtons(Panel3, QRect(8, 4, 79, 17), QPoint(0, 16));
    RadioMaiuscula = cases.RadioMaiuscula;
    RadioMinuscula = cases.RadioMinuscula;
    RadioIdentico = cases.RadioIdentico;
    searchBar->addWidget(left, 1);
    searchBar->addWidget(Panel3);
    layout->addWidget(Panel1);

    createQuery();
    m_rows = new data::QueryTableModel(DataSource1, this);
    m_grid = new ReportGridModel(m_rows, this);
    cxGrid1 = createGrid(this, QStringLiteral("cxGrid1"), m_grid, Query, ColumnWidths::Own);
    // setItemDelegate does not take ownership, so the delegate is made a child of the grid to be
    // deleted with it.
    cxGrid1->setItemDelegate(new CellDrawDelegate(
        [this](QStyleOptionViewItem &option, const QModelIndex &index) { cxGrid1DBTableView1CustomDrawCell(option, index); },
        cxGrid1));
    cxGrid1->setColumnWidth(ReportGridModel::MarkColumn, 41);
    // Hidden in the view only: the model still holds the flag, which
    // cxGrid1DBTableView1CustomDrawCell reads to colour the row.
    cxGrid1->setColumnHidden(ReportGridModel::ActiveColumn, true);
    layout->addWidget(cxGrid1, 1);
    new SearchToGridKeys(Word_Search, cxGrid1);
    new ui::EmptyGridText(cxGrid1);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                    QStyle::SP_DialogYesButton);
    b_DesmarcarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                   QStyle::SP_DialogNoButton);
    b_InverterSelecao = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                    QStyle::SP_BrowserReload);
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    marks->addStretch();
    layout->addWidget(pnlMultiplasSelecao);

    createGridMenu(QStringLiteral("&Localizar"));
    addActions({Pesquisar1, OK1, Cancela1});
    Localizar1 = createSearchMenu(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Word_Search, {Word_Search},
                                  [this] { Localizar1Click(); });

    popupMenuOn(this, PopupMenu1);
    popupMenuOn(cxGrid1, PopupMenu1);

    using Self = TF_PesquisaGlobal5Report;
    B_Localiza->OnClick = [this](QObject *) { B_LocalizaClick(); };
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &Self::Word_SearchChange);
    ui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, &Self::chkAtivosClick);
    ui::connectGuarded(chkInativos, &QCheckBox::clicked, this, &Self::chkInativosClick);
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &Self::b_SelecionarTodosClick);
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &Self::b_DesmarcarTodosClick);
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &Self::b_InverterSelecaoClick);
    ui::connectGuarded(cxGrid1, &QTableView::doubleClicked, this, &Self::cxGrid1DBTableView1DblClick);

    FormCreate();
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    LimparParametros();
}

void TF_PesquisaGlobal5Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

Predicate TF_PesquisaGlobal5Report::Predicado(const QString &operador, const QString &valor) const
{
    return lookup::Predicado(operador, valor);
}

// Gives no list when the dialog is cancelled, and an empty one when OK comes with several rows and
// no mark. An exception from the work below is stopped here and clears the parameters, as the
// other ways out do, and Query is closed afterwards.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multiple = p.utilizaMultiplasSelecao;
        m_grid->clearBindings();
        m_markField = -1;
        pnlMultiplasSelecao->setVisible(multiple);
        cxGrid1->setColumnHidden(grdColunSelecionado, !multiple);
        m_grid->setMarkColumn(multiple);

        MontarConsulta(*Query, p.Sql, QString(), multiSelectFrame());
        // Only a column of the selection itself can be the active flag.
        if (p.nomeCampoAtivo.isEmpty() && Query->findField(activeName))
            p.nomeCampoAtivo = activeName;
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        if (!p.nomeCampoAtivo.isEmpty())
            m_grid->bindFieldName(grdAtivo, p.nomeCampoAtivo);

        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        ComboBox1->clear();
        int activePosition = -1;
        int selPosition = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->field(i).fieldName();
            ComboBox1->addItem(name);
            if (name.toUpper() == p.nomeCampoAtivo)
                activePosition = i;
            if (multiple) {
                if (name.toUpper() == selName)
                    selPosition = i;
                // With marks, field i goes to grid column i, so field 0 takes column 0; without
                // them column 0 is passed over and field 0 goes to column 1.
                m_grid->bindField(i, i);
            } else {
                m_grid->bindField(i + 1, i);
            }
        }
        if (activePosition >= 0)
            ComboBox1->removeItem(activePosition);
        // The active flag is already off the list, while SEL still counts for column 0. For
        // CODIGO, NOME, ATIVO without marks the list holds 2, shown is 3, and columns 3 to 9 are
        // hidden, ATIVO's column 3 among them. With SEL in front and marks on, the list holds 3
        // and shown is again 3.
        const int shown = int(ComboBox1->count()) + (multiple ? 0 : 1);
        for (int column = 1; column <= 9; ++column)
            cxGrid1->setColumnHidden(column, column >= shown);
        if (multiple)
            m_grid->setTitle(grdColunSelecionado, QString());
        QHeaderView *titles = cxGrid1->horizontalHeader();
        // More than three names, SEL included, get widths fitted to their contents and a wider
        // dialog; three or fewer are stretched over the grid.
        if (ComboBox1->count() > 3) {
            titles->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1->resizeColumnsToContents();
            cxGrid1->setColumnWidth(1, std::max(50, cxGrid1->columnWidth(1)));
            widenToColumns(this, cxGrid1);
        } else {
            titles->setSectionResizeMode(QHeaderView::Stretch);
        }
        // Comes after the calls above, since setting the mode without a section applies it to
        // every column.
        if (multiple)
            titles->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
        if (multiple && selPosition >= 0) {
            m_markField = selPosition;
            // SEL's position was taken from the full field list. If the active flag stood before
            // it, that entry is already gone: with ATIVO at 0 and SEL at 2, SEL is now at 1.
            ComboBox1->removeItem(selPosition - (activePosition >= 0 && activePosition < selPosition ? 1 : 0));
        }
        // Set after both removals, so DefaultField counts the names left in the list, from 1,
        // without SEL or the active flag.
        ComboBox1->setCurrentIndex(p.DefaultField - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
        m_tag = 1;

        if (exec() == QDialog::Accepted) {
            result = QStringList();
            const int field = resultFieldIndex();
            if (multiple) {
                Query->first();
                const int rows = Query->recordCount();
                for (int row = 1; row <= rows; ++row) {
                    Query->setRecNo(row);
                    // A lone row is taken even when unmarked; among several, only those whose mark
                    // is 1. Without a SEL field several rows give an empty list.
                    if (rows == 1 || (m_markField >= 0 && Query->field(m_markField).asInteger() == 1))
                        result->append(Query->field(field).asString());
                }
            } else {
                result->append(Query->field(field).asString());
            }
            // Must wait until here: resultFieldIndex still needs the parameters after exec.
            LimparParametros();
        }
    } catch (...) {
        LimparParametros();
    }
    Query->close();
    return result;
}

int TF_PesquisaGlobal5Report::resultFieldIndex() const
{
    // With the mark column first, ResultField counts from 0.
    const int position = parametrosPesquisa.ResultField + (parametrosPesquisa.utilizaMultiplasSelecao ? 1 : 0);
    // ResultField 1 asks for position 2 with marks, the column after a leading SEL, and for
    // position 1, the first column, without them.
    return resultColumn(position, Query->fieldCount());
}

void TF_PesquisaGlobal5Report::FormShow()
{
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1->setFocus();
    }
    // setChecked does not emit clicked, so these two lines start no search; the call below runs
    // one search, for active rows only when the active panel is in use.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // After OK the parameters must survive, as Open still reads them to pick the result column; on
    // any other ending they are cleared here.
    if (result != QDialog::Accepted)
        FormCloseQuery();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::FormCloseQuery()
{
    LimparParametros();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click()
{
    // A click by code searches even while the button is disabled.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // isHidden tells whether the panel itself was hidden by Open, not whether it is on screen, so
    // the answer holds even while the dialog is only being shown.
    const bool activeFilter = !pnlAtivo->isHidden();
    if (activeFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showInformation(QStringLiteral("Informação"), QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    // Puts the caller's own statement back before the filter and the active condition are added to
    // it.
    MontarConsulta(*Query, parametrosPesquisa.Sql, QString(), multiSelectFrame());
    QString activeLine;
    // Ativos alone with the field ATIVO gives AND ATIVO = 1; Inativos alone compares with 0. With
    // both checked no condition is built, so rows of either kind remain.
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        activeLine = QStringLiteral(" AND %1 = 1 ").arg(parametrosPesquisa.nomeCampoAtivo);
    else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        activeLine = QStringLiteral(" AND %1 = 0 ").arg(parametrosPesquisa.nomeCampoAtivo);
    AplicarFiltro(*Query, ComboBox1->currentText(), ComboBox2->currentText(), caseModeOf(RadioMaiuscula, RadioMinuscula),
                  Word_Search->text(), activeFilter ? &activeLine : nullptr);
    confirmSingleRow(cxGrid1);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->isEmpty())
        return;
    // The mark has to be set before the dialog ends, because Open collects marked rows after exec;
    // rows marked earlier are returned along with this one.
    if (parametrosPesquisa.utilizaMultiplasSelecao && m_markField >= 0)
        Query->field(m_markField).setValue(1.0);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    markRows(Marking::All);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    markRows(Marking::None);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    markRows(Marking::Invert);
}

void TF_PesquisaGlobal5Report::markRows(Marking marking)
{
    if (Query->isEmpty() || m_markField < 0)
        return;
    const int remembered = Query->recNo();
    const int rows = Query->recordCount();
    {
        // One repaint at the end instead of one per row.
        const QSignalBlocker quiet(Query);
        // One reference serves the whole loop: it reads and writes the record that setRecNo has
        // made current.
        data::Field &mark = Query->field(m_markField);
        for (int row = 1; row <= rows; ++row) {
            Query->setRecNo(row);
            // Marking::All keeps this 1; Invert turns 0 into 1 and any other value into 0.
            double value = 1;
            if (marking == Marking::None)
                value = 0;
            else if (marking == Marking::Invert)
                value = mark.asInteger() == 0 ? 1 : 0;
            mark.setValue(value);
        }
    }
    // The blocker's scope has ended, so Query can signal again for this move, which returns the
    // cursor to the row it was on.
    Query->setRecNo(remembered);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (option.state & QStyle::State_Selected) {
        option.palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::white);
        option.backgroundBrush = QColor(10, 36, 106);
        return;
    }
    // The flag belongs to the row, whatever cell is being drawn; a text other than 1 gives red,
    // but only while the active panel is in use.
    const bool active = m_grid->displayText(index.row(), grdAtivo) == QLatin1String("1");
    option.palette.setColor(QPalette::Text, active || pnlAtivo->isHidden() ? QColor(Qt::black) : QColor(Qt::red));
}

} // namespace korva::lookup
