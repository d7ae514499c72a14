// The single-pick lookup dialog driven as a user drives it: keys, clicks,
// searches, the one-row rule and the state kept between uses.
#include "lookupfixture.h"

#include "lookup/lookupwidgets.h"
#include "lookup/tf_pesquisaglobal5.h"

#include "platform/data/querytablemodel.h"
#include "platform/ui/speedbutton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>

using namespace korva;
using namespace korva::lookup;
using korva::lookuptest::customers;
using korva::lookuptest::LookupDatabase;

namespace {

// Open runs a modal loop and comes back once the dialog has closed, so a test first hands its key
// presses and checks to whenModal and then calls Open. The function handed over has to end in
// something that closes the dialog, or Open would not return. The dialog is a member: openings
// within one test share its state, and the next test starts with a new one.
class SinglePick : public LookupDatabase
{
protected:
    // The numbers count from one: result column 1 is the customer's code, field 2 shows as "Nome"
    // and operator 3 as "Contendo". The combo boxes count from zero, so field 2 is their index 1.
    QVariant open(pgStyle style = pgWordSearch, int defaultField = 2, int defaultOperator = 3, const QString &order = {})
    {
        return dialog.Open(customers, 1, defaultField, defaultOperator, style, order);
    }

    // Each character travels as the text of its own key event, under an unknown key code. A letter
    // without a Qt key of its own, such as ã, gets in this way, and the box sees the word grow
    // letter by letter as with real typing.
    static void type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Mouse input does not reach the offscreen window: the grid's own signals stand in for it.
    static void clickTitle(QTableView *grid, int column) { emit grid->horizontalHeader()->sectionClicked(column); }

    // Reads the model from top to bottom, so the result also shows the order of the rows. It
    // covers the rows read so far, which for a long result is less than the whole.
    QStringList shownColumn(int column) const
    {
        QStringList values;
        for (int row = 0; row < dialog.DBGrid1->model()->rowCount(); ++row)
            values << dialog.DBGrid1->model()->index(row, column).data().toString();
        return values;
    }

    // Asks the model and not the view: a column that was merely hidden in the grid would still
    // appear here.
    QStringList titles() const
    {
        QStringList values;
        for (int c = 0; c < dialog.DBGrid1->model()->columnCount(); ++c)
            values << dialog.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        return values;
    }

    TF_PesquisaGlobal5 dialog;
};

TEST_P(SinglePick, EscGivesNullFromAnyControl)
{
    // The same dialog is opened four times, so each round also shows that cancelling left it fit
    // for another opening.
    for (const char *name : {"Word_Search", "DBGrid1", "ComboBox1", "RadioIdentico"}) {
        QWidget *target = nullptr;
        whenModal([&](QDialog *d) {
            target = d->findChild<QWidget *>(name);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        });
        // A null variant is how the caller tells a cancel from a picked row. The query has to be
        // closed by then too, not left open until the next use.
        EXPECT_TRUE(open().isNull()) << name;
        EXPECT_FALSE(dialog.Query->isActive());
    }
}

TEST_P(SinglePick, EnterOutsideTheSearchBoxReturnsTheCurrentRow)
{
    struct Case
    {
        const char *focus;
        int down;
        double expected;
    };
    // The grid starts on row 0, which holds code 1. Two presses of Down lead to row 2 and code 3;
    // the other cases press nothing and get code 1, wherever the focus is.
    const Case cases[] = {{"DBGrid1", 2, 3}, {"ComboBox1", 0, 1}, {"ComboBox2", 0, 1}, {"RadioMinuscula", 0, 1}};
    for (const Case &c : cases) {
        whenModal([&](QDialog *) {
            // The presses go straight to the grid, so they move its row before the focus is placed
            // on the control under test.
            for (int i = 0; i < c.down; ++i)
                QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
            QWidget *target = dialog.findChild<QWidget *>(c.focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
        });
        EXPECT_EQ(open().toDouble(), c.expected) << c.focus;
    }
}

TEST_P(SinglePick, DownAndPageDownInTheSearchBoxGoOnIntoTheGrid)
{
    struct Case
    {
        Qt::Key key;
        int row;
    };
    // Down enters the grid at its first row, PageDown at the last of the five, which is row 4.
    // Codes run from 1 in row order, so the picked code is the row plus one.
    for (const Case c : {Case{Qt::Key_Down, 0}, Case{Qt::Key_PageDown, 4}}) {
        whenModal([&](QDialog *d) {
            // Moves the current row away from the top first; otherwise Down could pass by leaving
            // the grid where it already stood.
            selectGridRow(dialog.DBGrid1, 2);
            dialog.Word_Search->setFocus();
            QTest::keyClick(dialog.Word_Search, c.key);
            EXPECT_EQ(d->focusWidget(), dialog.DBGrid1) << c.key;
            EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), c.row) << c.key;
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return); // Enter there picks
        });
        EXPECT_EQ(open().toDouble(), c.row + 1) << c.key;
    }
}

TEST_P(SinglePick, OpensAtItsDesignedPosition)
{
    whenModal([&](QDialog *d) {
        // The position is an offset from the usable corner of the screen, so a panel or taskbar at
        // the top or left shifts the expected point with it.
        EXPECT_EQ(d->pos(), d->screen()->availableGeometry().topLeft() + QPoint(209, 128));
        EXPECT_EQ(d->size(), QSize(540, 438));
        d->reject();
    });
    open();
}

TEST_P(SinglePick, OpensWithTheListsFilledAndTheSearchBoxFocused)
{
    // Open gives null for a cancel, which alone would not show that the checks inside ran. The
    // flag proves they did.
    bool checked = false;
    whenModal([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "Pesquisa ");
        EXPECT_EQ(d->focusWidget(), dialog.Word_Search);
        EXPECT_EQ(dialog.ComboBox1->count(), 3);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Nome");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.B_Localiza->isEnabled()); // nothing typed yet
        // The tag tells the styles apart: 1 here with the search bar, 0 when the dialog opens as
        // pgSingle.
        EXPECT_EQ(dialog.tag(), 1);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount() > 0, true);
        checked = true;
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(open().isNull());
    EXPECT_TRUE(checked);
}

TEST_P(SinglePick, OneRowFoundClosesTheDialogWithIt)
{
    whenModal([&](QDialog *) {
        // Typed in lower case, the word still finds "João da Silva", because the default mode
        // compares without regard to case for plain letters.
        type(dialog.Word_Search, "silva");
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        // No second key follows: the search finds a single row and must confirm by itself. If that
        // rule broke, the dialog would stay open and Open would not return.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(open().toDouble(), 1.0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(SinglePick, SeveralRowsKeepTheFocusInTheSearchBoxAndNoRowFocusesTheGrid)
{
    whenModal([&](QDialog *d) {
        // Several names contain an "a", so the one-row rule does not apply and the user can go on
        // refining the word.
        dialog.Word_Search->setText("a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), dialog.Word_Search);
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 0);
        // The query counts its records from one while the grid counts rows from zero, so record 1
        // and row 0 are the same customer.
        EXPECT_EQ(dialog.Query->recNo(), 1);
        dialog.Word_Search->setText("xyz");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        // An empty result moves the focus to the grid, unlike a result of several rows. Esc has to
        // cancel from there even with no row to stand on.
        EXPECT_EQ(d->focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(open().isNull());
}

TEST_P(SinglePick, AccentedWordInUpperCaseModeMatchesNothingWhileAPlainOneMatches)
{
    whenModal([&](QDialog *) {
        type(dialog.Word_Search, QStringLiteral("ã"));
        EXPECT_EQ(dialog.Word_Search->text(), QStringLiteral("ã"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        // The accented letter is bound as typed, in lower case, while the column goes through
        // Upper. The ã in "João" therefore does not match, and the result is empty on both
        // backends.
        EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), QStringLiteral("%ã%"));
        dialog.Word_Search->clear();
        type(dialog.Word_Search, QStringLiteral("jo"));
        // F3 searches just as Enter does. "jo" fits one name, so the one-row rule closes the
        // dialog with code 1.
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
    });
    EXPECT_EQ(open().toDouble(), 1.0);
}

TEST_P(SinglePick, TitleClickThenSearchKeepsTheOrderAndOneFilterLine)
{
    whenModal([&](QDialog *) {
        dialog.Word_Search->setText("s");
        // Index 2 is the third field, the sales region. Four of the five customers have an "s"
        // there; code 4 does not.
        dialog.ComboBox1->setCurrentIndex(2);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(shownColumn(0), QStringList({"1", "2", "3", "5"}));
        // Sorting by a title must keep the filter in place: the same four rows come back, now in
        // the order of their region.
        clickTitle(dialog.DBGrid1, 2);
        EXPECT_EQ(shownColumn(2), QStringList({"Barretos", "Campinas", "Santos", "São Paulo"}));
        dialog.ComboBox1->setCurrentIndex(1);
        dialog.Word_Search->setText("o");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialog.Query->sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
        // The first three lines are the selection itself. The new search has replaced the earlier
        // filter instead of adding a second one, and the order chosen by the title click still
        // stands after it.
        EXPECT_EQ(dialog.Query->sql().mid(3), QStringList({"/* Clausula WHERE */", "WHERE Upper(\"Nome\") LIKE :WordSearch",
                                                            "/* Clausula ORDER BY */", "ORDER BY \"Região Venda\""}));
        EXPECT_EQ(shownColumn(2), QStringList({"Barretos", "Campinas", "Santos", "São Paulo"}));
        // From row 0, "Barretos", one press leads to row 1, "Campinas", which belongs to code 2. A
        // lost sort order would give another code.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Enter);
    });
    EXPECT_EQ(open().toDouble(), 2.0);
}

// ROWID is the embedded file's: a server has none to offer.
class SinglePickOnAFile : public SinglePick
{
};

// The default field passed to Open is 3, because positions count the fields of the selection,
// ROWID included. The list leaves ROWID out, so the same field "Nome" is its second entry. The
// titles are checked again after a search and after a sort, since each of these runs the query
// anew and could bring the column back.
TEST_P(SinglePickOnAFile, RowidIsLeftOutOfTheListAndTheGrid)
{
    const QString selection = "SELECT CODIGO \"Código\", ROWID, NOME \"Nome\" FROM CLIENTE ORDER BY CODIGO";
    whenModal([&](QDialog *) {
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->itemText(0), "Código");
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Nome");
        EXPECT_EQ(titles(), QStringList({"Código", "Nome"}));
        dialog.Word_Search->setText("a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(titles(), QStringList({"Código", "Nome"}));
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(titles(), QStringList({"Código", "Nome"}));
        // Sorted by name the first row is "Ana Paula", code 4, and Enter on it gives the value
        // expected from Open.
        EXPECT_EQ(shownColumn(1).first(), "Ana Paula");
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(selection, 1, 3, 3, pgWordSearch, {}).toDouble(), 4.0);
}

TEST_P(SinglePick, SingleStyleHasNoSearchBarAndF3DoesNothing)
{
    whenModal([&](QDialog *d) {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.B_Localiza->isVisible());
        EXPECT_EQ(d->focusWidget(), dialog.DBGrid1);
        // The statement is compared before and after F3, which would show even a search that
        // happened to return the same rows.
        const QStringList before = dialog.Query->sql();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query->sql(), before);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(open(pgSingle).toDouble(), 2.0);
    EXPECT_EQ(dialog.tag(), 0);
}

TEST_P(SinglePick, ASecondOpeningKeepsTheWordSelectedAndShowsEveryRow)
{
    whenModal([&](QDialog *) {
        dialog.Word_Search->setText("a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(open().isNull());
    whenModal([&](QDialog *d) {
        // The old word stays in the box, selected so that typing replaces it, but it is not
        // applied: the list shows all five rows until the user searches again.
        EXPECT_EQ(dialog.Word_Search->text(), "a");
        EXPECT_EQ(dialog.Word_Search->selectedText(), "a");
        EXPECT_EQ(d->focusWidget(), dialog.Word_Search);
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        // A statement with a search has seven lines, two of them for the filter. Five means the
        // filter of the first opening is gone.
        EXPECT_EQ(dialog.Query->sql().size(), 5);
        EXPECT_EQ(shownColumn(0), QStringList({"1", "2", "3", "4", "5"}));
        // The signal alone does not move the current row, as a real double click would, so the row
        // is set first. Row 3 holds code 4.
        dialog.DBGrid1->setCurrentIndex(dialog.DBGrid1->model()->index(3, 1));
        emit dialog.DBGrid1->doubleClicked(dialog.DBGrid1->model()->index(3, 1));
    });
    EXPECT_EQ(open().toDouble(), 4.0);
}

TEST_P(SinglePick, OrderFieldIsTrimmed)
{
    whenModal([&](QDialog *) {
        // The field name is put between quotes, where blanks count. Untrimmed, "  Nome " would
        // name a column that does not exist.
        EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"Nome\"");
        EXPECT_EQ(shownColumn(1).first(), "Ana Paula");
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(open(pgWordSearch, 2, 3, "  Nome ").isNull());
}

TEST_P(SinglePick, ADatabaseErrorInASearchLeavesTheDialogOpenWithAnEmptyGrid)
{
    whenModal([&](QDialog *d) {
        dialog.ComboBox1->setCurrentIndex(0);
        dialog.ComboBox2->setCurrentIndex(4); // "<"
        dialog.RadioIdentico->setChecked(true);
        // The word is compared with the numeric code, which the database refuses. The failure has
        // to end up in the list of errors and not escape through the modal loop.
        dialog.Word_Search->setText("abc");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(open().isNull());
}

TEST_P(SinglePick, AResultColumnOutsideTheSelectionFailsOnConfirm)
{
    // The selection has three fields and column 4 is asked for. Opening works all the same; the
    // number matters only once a row is confirmed, and the query must be closed even when Open
    // leaves by the exception.
    whenModal([&](QDialog *) { dialog.B_OKClick(); });
    EXPECT_THROW(dialog.Open(customers, 4, 2, 3, pgWordSearch, {}), std::out_of_range);
    EXPECT_FALSE(dialog.Query->isActive());
}

// Rows come a page at a time: Ctrl+End reaches the last row of the whole result.
TEST_P(SinglePick, CtrlEndGoesToTheLastRowOfTheResult)
{
    // Four copies of the five customers give 5 x 5 x 5 x 5 = 625 rows. The largest code is 5000 +
    // 500 + 50 + 5 = 5555, and the order puts it last, in row 624.
    const QString manyRows = "SELECT A.CODIGO * 1000 + B.CODIGO * 100 + C.CODIGO * 10 + D.CODIGO \"Código\""
                             " FROM CLIENTE A, CLIENTE B, CLIENTE C, CLIENTE D ORDER BY 1";
    whenModal([&](QDialog *) {
        ASSERT_LT(dialog.DBGrid1->model()->rowCount(), 625); // not all read yet
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 624);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(manyRows, 1, 1, 3, pgWordSearch, {}).toDouble(), 5555.0);
}

// The grid's frame closes under its last whole row at any height of the window.
TEST_P(SinglePick, NoRowIsCutByTheGridsBottomEdge)
{
    whenModal([&](QDialog *d) {
        QTableView *grid = dialog.DBGrid1;
        const int row = grid->verticalHeader()->defaultSectionSize();
        for (const int height : {438, 440, 451, 467, 500}) {
            d->resize(d->width(), height);
            // The new size reaches the grid only when the layout events have run, so they are
            // handled before measuring.
            QApplication::processEvents();
            // A height of zero would also divide evenly by the row height, so the remainder below
            // proves something only together with this check.
            EXPECT_GT(grid->viewport()->height(), row) << height;
            EXPECT_EQ(grid->viewport()->height() % row, 0) << height;
        }
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(open().isNull());
}

TEST_P(SinglePick, PredicadoIsTheEngines)
{
    // The blanks around the word are dropped and the wildcard follows it, where "Contendo" puts
    // one on both sides.
    EXPECT_EQ(dialog.Predicado("Iniciado", " x ").value, "x%");
}

// GoogleTest expands the suites when it starts up, so the SinglePick tests further down, outside
// the namespace, run on both backends as well.
INSTANTIATE_TEST_SUITE_P(OnBoth, SinglePick, korva::test::bothBackends(), korva::test::backendName);
// The derived fixture exists for this line: its test gets the file backend alone, while those of
// SinglePick keep both.
INSTANTIATE_TEST_SUITE_P(OnFile, SinglePickOnAFile, testing::Values(korva::test::Backend::File), korva::test::backendName);

} // namespace

// Every text of the grid within its column.
void expectTextsWhole(const QTableView *grid)
{
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->model()->index(row, column).data().toString();
            // Strictly less: a text exactly as wide as its column would leave no room for the
            // cell's margin.
            EXPECT_LT(grid->fontMetrics().horizontalAdvance(text), grid->columnWidth(column)) << text.toStdString();
        }
}

// The grid as a person reads it: every column as wide as its content, the row
// numbers whole, Tab leaving the grid for the next control, and the search
// bar's texts within their boxes.
TEST_P(SinglePick, ColumnsFitTheirContentAndTabLeavesTheGrid)
{
    bool checked = false;
    whenModal([&](QDialog *) {
        QTableView *grid = dialog.DBGrid1;
        expectTextsWhole(grid);
        const QFontMetrics numbers(grid->verticalHeader()->font());
        // Five customers times the three with a code up to 3. Fifteen rows give the row numbers
        // two digits, and "15" must fit in the header.
        ASSERT_EQ(grid->model()->rowCount(), 15);
        EXPECT_GT(grid->verticalHeader()->width(), numbers.horizontalAdvance("15") + 2);
        for (QComboBox *box : {dialog.ComboBox1, dialog.ComboBox2}) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            // The style is asked for the part of the box left for text, because the arrow and the
            // frame take some of the full width.
            const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            for (int item = 0; item < box->count(); ++item)
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(item)), text.width())
                    << box->itemText(item).toStdString();
        }
        grid->setFocus();
        // A table view by default uses Tab to go from cell to cell, which would hold keyboard
        // users inside the grid.
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_FALSE(grid->hasFocus());
        checked = true;
        dialog.B_CancelaClick();
    });
    // Fifteen rows, and names longer than a default column.
    const QString longNames = "SELECT A.CODIGO \"Código\", A.NOME || ' e ' || B.NOME || ' de ' || A.CIDADE \"Nome\""
                              " FROM CLIENTE A, CLIENTE B WHERE B.CODIGO <= 3 ORDER BY 1, 2";
    EXPECT_TRUE(dialog.Open(longNames, 1, 2, 3, pgWordSearch, {}).isNull());
    EXPECT_TRUE(checked);
}

// The first opening of a new dialog, its grid not laid out yet, fits the
// columns as later openings do: a text column before a number column whole.
TEST_P(SinglePick, TheFirstOpeningFitsTheColumnsToTheirContent)
{
    bool checked = false;
    whenModal([&](QDialog *) {
        expectTextsWhole(dialog.DBGrid1);
        checked = true;
        dialog.B_CancelaClick();
    });
    // The columns stand the other way round here, so the result column is 2 and the search field
    // 1.
    const QString textFirst = "SELECT A.NOME || ' e ' || B.NOME || ' de ' || A.CIDADE \"Nome\", A.CODIGO \"Código\""
                              " FROM CLIENTE A, CLIENTE B WHERE B.CODIGO <= 3 ORDER BY 2, 1";
    EXPECT_TRUE(dialog.Open(textFirst, 2, 1, 3, pgWordSearch, {}).isNull());
    EXPECT_TRUE(checked);
}
