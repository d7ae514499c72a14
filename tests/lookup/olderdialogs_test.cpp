// The two older lookup dialogs, by what sets them apart from the single-pick one.
#include "lookupfixture.h"

#include "lookup/tf_pesquisaglobal.h"
#include "lookup/tf_pesquisaglobal2.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::lookup;
using korva::lookuptest::customers;
using korva::lookuptest::LookupDatabase;

namespace {

using SecondGeneration = LookupDatabase;

// whenModal is called before Open because Open blocks in the dialog's own loop, where the queued
// action then runs. The first Return, in the combo box, searches and moves the focus to the grid,
// and the dialog stays open although one row is left. The second Return, in the grid, picks that
// row and closes it.
TEST_P(SecondGeneration, SearchesWithoutClosingOnOneRowAndEnterInTheBarSearches)
{
    TF_PesquisaGlobal2 dialog;
    whenModal([&](QDialog *d) {
        EXPECT_EQ(dialog.ComboBox2->itemText(0), "Contendo");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Iniciado");
        EXPECT_EQ(d->focusWidget(), dialog.Word_Search);
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled());
        dialog.Word_Search->setText("maria");
        dialog.ComboBox1->setFocus();
        QTest::keyClick(dialog.ComboBox1, Qt::Key_Return); // the bar's menu: search, then the grid
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(d->focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(customers, 2, 2, 2, pgWordSearch).toString(), "Maria Souza");
}

// ROWID is the embedded file's: a server has none to offer.
class SecondGenerationOnAFile : public SecondGeneration
{
};

TEST_P(SecondGenerationOnAFile, RowidIsShownAndTheTitleClickOrdersAscending)
{
    TF_PesquisaGlobal2 dialog;
    whenModal([&](QDialog *) {
        EXPECT_EQ(dialog.ComboBox1->count(), 3);
        EXPECT_EQ(dialog.ComboBox1->itemText(1).toUpper(), "ROWID");
        EXPECT_EQ(dialog.DBGrid1->model()->columnCount(), 3);
        QHeaderView *header = dialog.DBGrid1->horizontalHeader();
        // Both clicks must give the same ascending order, unlike the first dialog, where a second
        // click reverses it. Section 2 is the third column, Nome, as sections count from zero.
        for (int click = 0; click < 2; ++click) {
            emit header->sectionClicked(2); // mouse input does not reach the offscreen window
            EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"Nome\"");
            EXPECT_EQ(dialog.DBGrid1->model()->index(0, 2).data().toString(), "Ana Paula");
        }
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    // Leaving with Esc returns a null value, which tells the caller that no row was picked.
    EXPECT_TRUE(dialog.Open("SELECT CODIGO, ROWID, NOME \"Nome\" FROM CLIENTE", 1, 3, 1, pgWordSearch).isNull());
}

// Both open centred on the screen.
TEST_P(SecondGeneration, OpensCentredOnTheScreen)
{
    TF_PesquisaGlobal2 dialog;
    // The action has to close the dialog itself; one still open afterwards is recorded as a
    // failure and rejected by whenModal.
    whenModal([&](QDialog *d) {
        EXPECT_EQ(d->geometry().center(), d->screen()->availableGeometry().center());
        d->reject();
    });
    dialog.Open(customers, 1, 2, 1, pgWordSearch);
}

class FirstGeneration : public LookupDatabase
{
protected:
    // The dialog is a member and so is built before the database is set up; its query gets the
    // statement only after the base SetUp. The statement must contain :WordSearch, since this
    // dialog binds the word to the caller's own parameter.
    void SetUp() override
    {
        LookupDatabase::SetUp();
        dialog.Query->setSql({"SELECT CODIGO, NOME, CIDADE FROM CLIENTE", "WHERE UPPER(NOME) LIKE :WordSearch", "ORDER BY CODIGO"});
        // Result fields count from one, so 2 returns NOME.
        dialog.ResultField = 2;
        dialog.WordSearch = true;
    }
    TF_PesquisaGlobal dialog;
};

// The dialog opens with "%%" bound and all five rows shown. With RadioButton2 checked, " o'b " is
// trimmed, raised and bound as "O'B%", which leaves customer 3. After Open has returned,
// GetResults still gives the other fields of the picked row, 1 being the code and 3 the city.
TEST_P(FirstGeneration, SearchesThroughTheCallersParameterAndKeepsTheWholeRow)
{
    whenModal([&](QDialog *d) {
        EXPECT_EQ(dialog.Word_Search->text(), "");
        EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), "%%");
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 5);
        EXPECT_EQ(d->focusWidget(), dialog.Word_Search);
        dialog.RadioButton2->setChecked(true);
        dialog.Word_Search->setText(" o'b ");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), "O'B%");
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(d->focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().toString(), "O'Brien Carnes");
    EXPECT_EQ(dialog.GetResults(1).toDouble(), 3.0);
    EXPECT_EQ(dialog.GetResults(3).toString(), "Santos");
}

TEST_P(FirstGeneration, EscActsOnlyInTheGridAndTitlesToggleTheOrder)
{
    whenModal([&](QDialog *d) {
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        QHeaderView *header = dialog.DBGrid1->horizontalHeader();
        // The names are the first row after each click: ascending, descending and ascending again.
        // The bound "%%" must outlast these rewrites, or the reopened query would lose its rows.
        const QStringList firstNames = {"Ana Paula", "Zé Açougue", "Ana Paula"};
        for (const QString &name : firstNames) {
            emit header->sectionClicked(1);
            EXPECT_EQ(dialog.DBGrid1->model()->index(0, 1).data().toString(), name);
        }
        EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), "%%");
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open().isNull());
}

// The statement set here has no parameter, so WordSearch must be false before Open. The grid
// starts on its first row, and one Down followed by Return picks the second customer.
TEST_P(FirstGeneration, WithoutWordSearchTheBarIsHidden)
{
    dialog.WordSearch = false;
    dialog.Query->setSql({"SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO"});
    whenModal([&](QDialog *) {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().toString(), "Maria Souza");
}

TEST_P(FirstGeneration, OpensCentredOnTheScreenAndDownGoesOnIntoTheGrid)
{
    whenModal([&](QDialog *d) {
        EXPECT_EQ(d->geometry().center(), d->screen()->availableGeometry().center());
        dialog.Word_Search->setFocus();
        // Down in the search box only moves the focus and leaves the first row current. It takes
        // the second Down, sent to the grid, to reach Maria Souza.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Down);
        EXPECT_EQ(d->focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    const QVariant picked = dialog.Open();
    EXPECT_EQ(picked.toString(), "Maria Souza");
}

INSTANTIATE_TEST_SUITE_P(OnBoth, SecondGeneration, korva::test::bothBackends(), korva::test::backendName);
// Values are given to a whole suite at a time, so the ROWID test needs a class of its own to run
// on the file alone.
INSTANTIATE_TEST_SUITE_P(OnFile, SecondGenerationOnAFile, testing::Values(korva::test::Backend::File), korva::test::backendName);
INSTANTIATE_TEST_SUITE_P(OnBoth, FirstGeneration, korva::test::bothBackends(), korva::test::backendName);

} // namespace
