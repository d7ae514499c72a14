// The multi-select lookup dialog: marks, the active filter, the fixed grid
// columns and the list it returns.
#include "lookupfixture.h"

#include "lookup/reportgridmodel.h"
#include "lookup/tf_pesquisaglobal5report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QSet>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::lookup;
using korva::lookuptest::LookupDatabase;

namespace {

// The leading SEL is the mark column, 0 for an unmarked row. The limit is replaced in the text
// before use and is not a bound parameter.
const QString marked = "SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\" FROM CLIENTE WHERE CODIGO <= :LIMITE ORDER BY CODIGO";

// The caller fills parametrosPesquisa and then calls Open, which reads its settings from there and
// puts them back to their defaults on the way out. A list with values means rows were chosen, an
// empty list means a confirmation without marks, and no value means a cancel or a failure. As in
// the single-pick tests, whenModal has to be given its work before Open.
class MultiSelect : public LookupDatabase
{
protected:
    void SetUp() override
    {
        LookupDatabase::SetUp();
        dialog.Word_Search->clear();
    }

    // Has to be called again before each opening, since Open clears both settings. With five
    // customers the argument is also the number of rows.
    void multiple(int upTo)
    {
        dialog.parametrosPesquisa.Sql = QString(marked).replace(":LIMITE", QString::number(upTo));
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

    // Sets the mark and does not toggle it: a row already marked stays so. Column 0 of the model
    // is the check box.
    void mark(int row)
    {
        QAbstractItemModel *model = dialog.cxGrid1->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // The model has a fixed number of columns whatever the query returns, and the view hides the
    // unused ones. Asking the model alone would list those too.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (int c = 0; c < ReportGridModel::ColumnCount; ++c)
            if (!dialog.cxGrid1->isColumnHidden(c))
                titles << dialog.cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    // Gives one "1" or "0" for each row from top to bottom, so a failed comparison shows the whole
    // pattern of marks.
    QStringList marks() const
    {
        QStringList values;
        for (int row = 0; row < dialog.cxGrid1->model()->rowCount(); ++row)
            values << (dialog.cxGrid1->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "1" : "0");
        return values;
    }

    TF_PesquisaGlobal5Report dialog;
};

TEST_P(MultiSelect, ParametersStartAtTheirDefaults)
{
    const TParametrosPesquisa &p = dialog.parametrosPesquisa;
    EXPECT_TRUE(p.Sql.isEmpty());
    EXPECT_EQ(p.ResultField, 1);
    EXPECT_EQ(p.DefaultField, 2);
    EXPECT_EQ(p.DefaultOperator, 3);
    EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
    EXPECT_EQ(p.Style, pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
}

TEST_P(MultiSelect, OpensAtItsDesignedPosition)
{
    multiple(5);
    whenModal([&](QDialog *d) {
        EXPECT_EQ(d->pos(), d->screen()->availableGeometry().topLeft() + QPoint(209, 128));
        d->reject();
    });
    dialog.Open();
}

TEST_P(MultiSelect, DownInTheSearchBoxGoesOnIntoTheGrid)
{
    multiple(5);
    whenModal([&](QDialog *d) {
        dialog.Word_Search->setFocus();
        QTest::keyClick(dialog.Word_Search, Qt::Key_Down);
        EXPECT_EQ(d->focusWidget(), dialog.cxGrid1);
        EXPECT_EQ(dialog.cxGrid1->currentIndex().row(), 0);
        d->reject();
    });
    dialog.Open();
}

TEST_P(MultiSelect, OneRowUnmarkedIsReturnedAtOnce)
{
    multiple(1);
    // The mark column is not counted: in SEL, Código, Nome the second result field is "Nome". That
    // is why a name comes back and not a code.
    dialog.parametrosPesquisa.ResultField = 2;
    const auto result = dialog.Open(); // the first search finds one row and confirms
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList({"João da Silva"}));
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
}

TEST_P(MultiSelect, TwoRowsUnmarkedGiveAnEmptyList)
{
    multiple(2);
    whenModal([&](QDialog *) { QTest::keyClick(dialog.cxGrid1, Qt::Key_Return); });
    const auto result = dialog.Open();
    ASSERT_TRUE(result.has_value());
    // The current row does not stand in for a missing mark here. The caller gets an empty list,
    // which differs from the missing value of a cancel.
    EXPECT_TRUE(result->isEmpty());
}

TEST_P(MultiSelect, MarkedRowsInQueryOrderAndSearchesDiscardMarks)
{
    multiple(5);
    whenModal([&](QDialog *d) {
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(visibleTitles(), QStringList({"", "Código", "Nome"}));
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Nome");
        // Marked in reverse on purpose of the check: the order of marking must not show in the
        // list, which follows the rows of the query.
        mark(3);
        mark(1);
        EXPECT_EQ(marks(), QStringList({"0", "1", "0", "1", "0"}));
        dialog.Word_Search->setText("a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // The search runs the query again and its rows arrive unmarked, even though all five names
        // contain an "a" and the same rows are shown.
        EXPECT_EQ(marks(), QStringList({"0", "0", "0", "0", "0"}));
        dialog.b_InverterSelecao->click();
        EXPECT_EQ(marks(), QStringList({"1", "1", "1", "1", "1"}));
        dialog.b_DesmarcarTodos->click();
        EXPECT_EQ(marks(), QStringList({"0", "0", "0", "0", "0"}));
        dialog.b_SelecionarTodos->click();
        // The row is already marked, so nothing changes. Taking the mark off row 2 leaves 1 1 0 1
        // 1, and inverting that gives 0 0 1 0 0.
        mark(0);
        dialog.cxGrid1->model()->setData(dialog.cxGrid1->model()->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
        dialog.b_InverterSelecao->click();
        EXPECT_EQ(marks(), QStringList({"0", "0", "1", "0", "0"}));
        // With row 4 added the marks are on rows 2 and 4, which hold codes 3 and 5.
        mark(4);
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Return);
    });
    const auto result = dialog.Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList({"3", "5"}));
}

TEST_P(MultiSelect, DoubleClickMarksTheRowAndConfirms)
{
    multiple(3);
    whenModal([&](QDialog *) {
        mark(0);
        const QModelIndex cell = dialog.cxGrid1->model()->index(2, 2);
        // The signal does not move the current row by itself. The double click adds row 2 to the
        // mark already on row 0, so codes 1 and 3 come back.
        dialog.cxGrid1->setCurrentIndex(cell);
        emit dialog.cxGrid1->doubleClicked(cell); // mouse input does not reach the offscreen window
    });
    EXPECT_EQ(dialog.Open().value_or(QStringList({"nothing"})), QStringList({"1", "3"}));
}

TEST_P(MultiSelect, CancelGivesNothingAndResetsTheParameters)
{
    multiple(3);
    dialog.parametrosPesquisa.DefaultOperator = 1;
    whenModal([&](QDialog *) {
        // Operators count from one: 1 is "Iniciado", while the default 3 is "Contendo".
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Iniciado");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator, 3);
}

TEST_P(MultiSelect, SixColumnsThenEight)
{
    const QString six = "SELECT CODIGO A, NOME B, CIDADE C, ATIVO D, CODIGO E, NOME F FROM CLIENTE";
    const QString eight = "SELECT CODIGO A, NOME B, CIDADE C, ATIVO D, CODIGO E, NOME F, CIDADE G, CODIGO H FROM CLIENTE";
    // The dialog is used twice, the wider query second: columns hidden for the first have to come
    // back for the other.
    for (const auto &[sql, titles] : {std::pair{six, QStringList({"A", "B", "C", "D", "E", "F"})},
                                      std::pair{eight, QStringList({"A", "B", "C", "D", "E", "F", "G", "H"})}}) {
        dialog.parametrosPesquisa.Sql = sql;
        // Before C++20 a lambda cannot capture a structured binding, so the titles are copied
        // under a name of their own.
        whenModal([&, expected = titles](QDialog *) {
            EXPECT_EQ(visibleTitles(), expected);
            // Without multiple selection the mark column is hidden, yet it keeps its place: the
            // second field, the name, is still column 2 of the model.
            EXPECT_TRUE(dialog.cxGrid1->isColumnHidden(0));
            EXPECT_EQ(dialog.cxGrid1->model()->index(1, 2).data().toString(), "Maria Souza");
            QTest::keyClick(dialog.cxGrid1, Qt::Key_Down);
            QTest::keyClick(dialog.cxGrid1, Qt::Key_Return);
        });
        // Without multiple selection Enter returns the current row, here the second one, as a list
        // of one value.
        EXPECT_EQ(dialog.Open().value_or(QStringList()), QStringList({"2"}));
    }
}

class ActiveFilter : public MultiSelect
{
protected:
    // Calls the drawing hook directly with a fresh style option and reads back the text colour it
    // set, so no painting is needed.
    QColor textColour(int row)
    {
        QStyleOptionViewItem option;
        dialog.cxGrid1DBTableView1CustomDrawCell(option, dialog.cxGrid1->model()->index(row, 1));
        return option.palette.color(QPalette::Text);
    }
    // Column 0 is the mark column even when hidden, so the first field of the query is column 1.
    QStringList codes() const
    {
        QStringList values;
        for (int row = 0; row < dialog.cxGrid1->model()->rowCount(); ++row)
            values << dialog.cxGrid1->model()->index(row, 1).data().toString();
        return values;
    }
};

TEST_P(ActiveFilter, InactiveRowsAreRedAndBothUntickedShowsTheMessage)
{
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, NOME, ATIVO FROM CLIENTE ORDER BY CODIGO";
    whenModal([&](QDialog *d) {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        // The caller left the name empty. The dialog found the ATIVO field in the result, filled
        // the name in and took the column out of the grid.
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_EQ(visibleTitles(), QStringList({"CODIGO", "NOME"}));
        EXPECT_EQ(codes(), QStringList({"1", "2", "4"}));
        // The filter is the last line of the statement. It starts with only the active customers,
        // 1, 2 and 4.
        EXPECT_EQ(dialog.Query->sql().last(), " AND ATIVO = 1 ");
        dialog.chkInativos->click();
        EXPECT_EQ(codes(), QStringList({"1", "2", "3", "4", "5"}));
        // With both boxes ticked no condition is needed, and the line stays in the statement as an
        // empty one.
        EXPECT_EQ(dialog.Query->sql().last(), "");
        dialog.chkAtivos->click();
        EXPECT_EQ(codes(), QStringList({"3", "5"}));
        // Row 1 now holds code 5, one of the two inactive customers.
        EXPECT_EQ(textColour(1), QColor(Qt::red));
        dialog.chkInativos->click();
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests()[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Information);
        // Unticking the second box as well would leave nothing to show. The message appears and
        // the list stays as it was, with the dialog open.
        EXPECT_EQ(codes(), QStringList({"3", "5"}));
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(ActiveFilter, ActiveRowsAreBlackAndANamedFlagIsUsed)
{
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, NOME, ATIVO SITUACAO FROM CLIENTE ORDER BY CODIGO";
    dialog.parametrosPesquisa.nomeCampoAtivo = "SITUACAO";
    whenModal([&](QDialog *) {
        // The flag is found by the name the caller gave, although the result has no column called
        // ATIVO.
        EXPECT_EQ(codes(), QStringList({"1", "2", "4"}));
        EXPECT_EQ(textColour(0), QColor(Qt::black));
        // Of the three fields the flag is not offered for searching, which leaves the code and the
        // name.
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().has_value());
}

TEST_P(ActiveFilter, ATableNamedLikeTheFlagDoesNotSwitchTheFilterOn)
{
    // The table's name contains the letters of the flag, but the result has no such column.
    // Looking for the word in the statement's text would switch the filter on by mistake.
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM CLIENTE_INATIVO ORDER BY CODIGO";
    whenModal([&](QDialog *) {
        EXPECT_FALSE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(codes(), QStringList({"3", "5"}));
        // Code 5 is inactive, but without the flag column the dialog cannot know it, so the row
        // keeps the ordinary colour.
        EXPECT_EQ(textColour(1), QColor(Qt::black));
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(MultiSelect, ErrorsInsideOpenAreSwallowed)
{
    dialog.parametrosPesquisa.Sql = "SELECT NADA FROM LUGAR_NENHUM";
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // No work is handed to whenModal, so the failing query must make Open return by itself. The
    // parameters are reset and the query closed on this way out too.
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_FALSE(dialog.Query->isActive());

    // The failed opening has reset the parameters, so they are set anew.
    multiple(3);
    dialog.parametrosPesquisa.ResultField = 9;
    whenModal([&](QDialog *) { QTest::keyClick(dialog.cxGrid1, Qt::Key_Return); });
    const auto partial = dialog.Open();
    ASSERT_TRUE(partial.has_value());
    // A result field beyond the selection does not throw as in the single-pick dialog: the
    // confirmed list is present and empty.
    EXPECT_TRUE(partial->isEmpty());
    EXPECT_EQ(dialog.parametrosPesquisa.ResultField, 1);
}

INSTANTIATE_TEST_SUITE_P(OnBoth, MultiSelect, korva::test::bothBackends(), korva::test::backendName);
// A derived fixture inherits neither the tests nor the instantiation of its base, so ActiveFilter
// needs a line of its own.
INSTANTIATE_TEST_SUITE_P(OnBoth, ActiveFilter, korva::test::bothBackends(), korva::test::backendName);

} // namespace

// Many columns keep their own widths: the window widens until they show
// whole, and the three selection buttons are reached by Tab.
TEST_P(MultiSelect, ManyColumnsWidenTheWindowAndTheMarkButtonsTakeTab)
{
    multiple(5);
    // Replaces the statement set by multiple, whose flag for multiple selection stays on.
    dialog.parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME, CIDADE, NOME || ' ' || CIDADE || ' ' || NOME LONGO FROM CLIENTE";
    const int before = dialog.width();
    whenModal([&](QDialog *) {
        QTableView *grid = dialog.cxGrid1;
        int columns = 0;
        // Starts at 1 because column 0 holds the marks; the sum is that of the data columns.
        for (int c = 1; c < ReportGridModel::ColumnCount; ++c)
            if (!grid->isColumnHidden(c))
                columns += grid->columnWidth(c);
        EXPECT_GT(dialog.width(), before);
        EXPECT_LE(columns, grid->viewport()->width());
        QSet<QWidget *> reached;
        grid->setFocus();
        for (int press = 0; press < 12; ++press) {
            // Each press goes to whatever has the focus at that moment, so the loop follows the
            // real tab order. The set ignores controls met twice, should the order wrap round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        for (QWidget *button : {static_cast<QWidget *>(dialog.b_SelecionarTodos), static_cast<QWidget *>(dialog.b_DesmarcarTodos),
                                static_cast<QWidget *>(dialog.b_InverterSelecao)})
            EXPECT_TRUE(reached.contains(button)) << button->objectName().toStdString();
        dialog.B_CancelaClick();
    });
    dialog.Open();
}
