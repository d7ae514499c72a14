// The base windows: their frame and buttons, Enter moving on, Esc closing,
// the search button's exit check and ordering a grid by a clicked title.
#include "framework/beep.h"
#include "framework/tf_consult_form5.h"
#include "framework/tf_global_form5.h"
#include "framework/tf_single_form5.h"
#include "framework/tnumedit.h"

#include "activewindow.h"
#include "temporarydatabase.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "platform/ui/moduleapplication.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace korva;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to stand in the
// namespace QString lives in, which these macros open when Qt is built with one. Without it a
// failed comparison would not show the two strings as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
using namespace korva::framework;
using korva::test::activate;

namespace {

// The numbers hang together: Bevel_Panel ends at 34 + 3 = 37, which is also the height of
// Panel_ToolBar and the top of the client area. Changing the bar's height means changing all three
// expectations.
TEST(TF_Global_Form5, FrameOfTheWindow)
{
    TF_Global_Form5 form;
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.size(), QSize(398, 210));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // fixed border
    // Layouts place their widgets when the window is shown, so the geometries below can be read
    // only from here on.
    form.show();
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, 398, 5));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, 398, 30));
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, 398, 3));
    EXPECT_EQ(form.Panel_Separator_1->size(), QSize(1, 26));
    EXPECT_EQ(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.clientArea()->geometry().top(), 37);
    // The object names must equal the member names, since findChild looks widgets up by that text
    // and a renamed object would simply not be found.
    for (const char *name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "Panel_Separator_1"})
        EXPECT_NE(form.findChild<QWidget *>(name), nullptr) << name;
}

TEST(TF_Single_Form5, SairButtonAndEscItem)
{
    TF_Single_Form5 form;
    EXPECT_NE(form.minimumSize(), form.maximumSize()); // sizeable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The lookup by object name and the public member must lead to the same button; the checks
    // that follow go through the pointer found by name.
    auto *sair = form.findChild<QToolButton *>("B_Sair");
    ASSERT_EQ(sair, form.B_Sair);
    EXPECT_EQ(sair->text(), "&Sair");
    EXPECT_EQ(sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(sair->size(), QSize(65, 26));
    // With NoFocus a click on the button leaves the focus in the field being edited, so clicking
    // does not by itself count as leaving that field.
    EXPECT_EQ(sair->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(sair->font().bold());
    // Esc belongs to the action Sair1, the single entry of this popup menu. The size is asserted
    // before first() is called, because first() on an empty list is undefined.
    auto *menu = form.findChild<QMenu *>("PopupMenu3");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->objectName(), "Sair1");
    EXPECT_EQ(form.Sair1->text(), "&Sair");
    EXPECT_EQ(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    form.show();
    EXPECT_EQ(sair->pos().x(), 1);
}

TEST(TF_Consult_Form5, ToolButtons)
{
    TF_Consult_Form5 form;
    EXPECT_EQ(form.windowTitle(), "F_Consult_Form5");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.B_Sair->toolTip(), "Fechar a janela");
    form.show();
    // One row for each tool button. A left of -1 means that the position is not compared.
    struct Button
    {
        const char *name;
        QString caption;
        QString hint;
        int left;
    };
    // The positions follow from the widths: B_Sair starts at 1 and is 65 wide, so ToolButton1
    // starts at 66; it is 8 wide, which puts B_Localiza at 74, b_detalhe at 74 + 65 = 139 and
    // b_imprime at 139 + 65 = 204.
    const Button buttons[] = {
        {"B_Sair", "&Sair", "Fechar a janela", 1},
        {"B_Localiza", "&Localizar", "Localiza um registro", 74},
        {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", 139},
        {"b_imprime", "&Imprime", "Imprimir os dados da consulta", 204},
        {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", -1},
    };
    for (const Button &b : buttons) {
        auto *button = form.findChild<QToolButton *>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.hint);
        EXPECT_EQ(button->size(), QSize(65, 26));
        // b_grafico is hidden and takes no place in the row, so its x tells nothing.
        if (b.left >= 0) {
            EXPECT_EQ(button->pos().x(), b.left) << b.name;
        }
    }
    // This says something only because the form has been shown: before show() isVisible() is false
    // for the other buttons too.
    EXPECT_FALSE(form.b_grafico->isVisible());
    EXPECT_EQ(form.ToolButton1->geometry().left(), 66);
    EXPECT_EQ(form.ToolButton1->width(), 8);
}

// A window with a text field, a multi-line field, a grid and a last text field.
class KeyboardRules : public testing::Test
{
protected:
    // The fields are children of the form's client area, so the raw pointers stay valid as long as
    // form does. They are created in the order sEdit1, memo, grid, sEdit2, and Qt's tab order
    // follows creation, which is what the Enter tests rely on.
    void SetUp() override
    {
        form = std::make_unique<TF_Single_Form5>();
        auto *layout = new QVBoxLayout(form->clientArea());
        sEdit1 = new QLineEdit(form->clientArea());
        sEdit1->setObjectName("sEdit1");
        memo = new QPlainTextEdit(form->clientArea());
        memo->setObjectName("Memo1");
        grid = new QTableView(form->clientArea());
        grid->setObjectName("Grid1");
        model = new QStandardItemModel(2, 3, grid);
        grid->setModel(model);
        sEdit2 = new QLineEdit(form->clientArea());
        sEdit2->setObjectName("sEdit2");
        // The casts give the braced list a single element type, which a range-for over mixed
        // widget classes needs.
        for (QWidget *w : {static_cast<QWidget *>(sEdit1), static_cast<QWidget *>(memo),
                           static_cast<QWidget *>(grid), static_cast<QWidget *>(sEdit2)})
            layout->addWidget(w);
        form->resize(400, 400);
        // Keyboard focus needs an active window. A fatal failure here makes GoogleTest skip the
        // test body, so no test goes on to send keys to an inactive window.
        ASSERT_TRUE(activate(form.get()));
    }

    std::unique_ptr<TF_Single_Form5> form;
    QLineEdit *sEdit1 = nullptr;
    QPlainTextEdit *memo = nullptr;
    QTableView *grid = nullptr;
    QStandardItemModel *model = nullptr;
    QLineEdit *sEdit2 = nullptr;
};

TEST_F(KeyboardRules, EnterInATextFieldMovesOnAndTypesNothing)
{
    sEdit1->setFocus();
    sEdit1->setText("abc");
    QSignalSpy returnPressed(sEdit1, &QLineEdit::returnPressed);
    QTest::keyClick(sEdit1, Qt::Key_Return);
    // memo is the next widget in tab order after sEdit1.
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(sEdit1->text(), "abc");
    EXPECT_EQ(returnPressed.count(), 0); // swallowed before the field
    sEdit2->setFocus();
    QTest::keyClick(sEdit2, Qt::Key_A); // other keys pass untouched
    EXPECT_EQ(sEdit2->text(), "a");
    // The Enter of the numeric keypad has its own key code, Key_Enter, apart from Key_Return, so
    // the rule must cover both.
    QTest::keyClick(sEdit2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(sEdit1->hasFocus()); // wraps in tab order
}

// Return keeps its normal meaning in a multi-line field: it adds a line break, seen as \n in the
// plain text, and the focus stays where it was.
TEST_F(KeyboardRules, EnterInAMultiLineFieldBreaksTheLine)
{
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "c");
    EXPECT_EQ(memo->toPlainText(), "ab\nc");
    EXPECT_TRUE(memo->hasFocus());
}

TEST_F(KeyboardRules, EnterInAGridSelectsTheNextColumnAndWraps)
{
    grid->setFocus();
    // Starting in row 1 rather than row 0 lets the test see that the row is kept, also when the
    // column wraps.
    grid->setCurrentIndex(model->index(1, 0));
    QSignalSpy activated(grid, &QTableView::activated);
    // With three columns and a start in column 0, four keys lead to 1, 2, back to 0 and then 1.
    // The wrap does not step to another row.
    const int expected[] = {1, 2, 0, 1};
    for (int column : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex(), model->index(1, column));
    }
    EXPECT_TRUE(grid->hasFocus());
    // A table view emits activated when it handles Return, so four signals for four keys show that
    // moving the column does not swallow the key, unlike in a text field.
    EXPECT_EQ(activated.count(), 4); // the grid still received the key
}

TEST_F(KeyboardRules, EnterInAGridSkipsHiddenColumns)
{
    // With column 2 hidden, the next visible column after 1 is 0, reached by wrapping; a plain
    // step of one would land on the hidden column.
    grid->setColumnHidden(2, true);
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 0));
}

TEST_F(KeyboardRules, EscInATextFieldClosesTheWindow)
{
    // The spy is created before the window closes, as it records only signals emitted during its
    // lifetime.
    QSignalSpy finished(form.get(), &QDialog::finished);
    form->open(); // modal: Esc must end the modal state too
    sEdit1->setFocus();
    QTest::keyClick(sEdit1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(finished.count(), 1);
    // The outer first() is the first emission and the inner one its first argument, the dialog's
    // result. The asserted count keeps both from being called on an empty list.
    EXPECT_EQ(finished.first().first().toInt(), QDialog::Rejected);
}

TEST_F(KeyboardRules, EscInAMultiLineFieldAndInAGridClosesTheWindow)
{
    for (QWidget *field : {static_cast<QWidget *>(memo), static_cast<QWidget *>(grid)}) {
        // The Esc of the previous pass has hidden the window, so it is shown and activated again
        // before the next field can take the focus.
        ASSERT_TRUE(activate(form.get()));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << field->objectName().toStdString();
    }
}

// A descendant taking over the button's handler.
class KeepsOpen : public TF_Single_Form5
{
public:
    int clicks = 0;
    // The base handler is deliberately not called, so the window stays open and each run of the
    // handler can be counted.
    void B_SairClick(QObject *) override { ++clicks; }
};

TEST(TF_Single_Form5, EscDoesWhatTheButtonDoes)
{
    KeepsOpen form;
    auto *edit = new QLineEdit(form.clientArea());
    ASSERT_TRUE(activate(&form));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    // Esc must arrive through the virtual B_SairClick. If the key closed the dialog directly, the
    // count would stay 0 and the window would be gone.
    EXPECT_EQ(form.clicks, 1);
    EXPECT_TRUE(form.isVisible());
    form.B_Sair->click();
    EXPECT_EQ(form.clicks, 2);
}

// A descendant seeing its own hooks.
class Hooked : public TF_Single_Form5
{
public:
    // Filled by the overrides in the order they run; each calls the base method first and then
    // adds its word.
    QStringList calls;
    void FormCreate(QObject *sender) override
    {
        TF_Single_Form5::FormCreate(sender);
        calls << "create";
    }
    void FormShow(QObject *sender) override
    {
        TF_Single_Form5::FormShow(sender);
        calls << "show";
    }
};

// FormCreate must be called after construction has finished: a virtual call made from the base
// constructor would not reach Hooked, and "create" would be missing. Show, hide, show therefore
// gives one "create" followed by two "show".
TEST(TF_Single_Form5, CreateRunsOnceBeforeTheFirstShow)
{
    Hooked form;
    form.show();
    form.hide();
    form.show();
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // extra macro arguments.
    EXPECT_EQ(form.calls, (QStringList{"create", "show", "show"}));
}

// A search window with a numeric field limited to 1 to 10 and a counter in place of the beep, so
// that a refused exit can be seen as a kept focus plus one beep.
class Localiza : public testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TF_Consult_Form5>();
        auto *layout = new QVBoxLayout(form->clientArea());
        nEdit = new TNumEdit(form->clientArea());
        nEdit->setObjectName("nEdit1");
        nEdit->SetMinValue(1);
        nEdit->SetMaxValue(10);
        layout->addWidget(nEdit);
        // The second field gives Enter somewhere to go. Without it, a focus that stays in nEdit
        // would prove nothing about the range check.
        layout->addWidget(new QLineEdit(form->clientArea()));
        ASSERT_TRUE(activate(form.get()));
        // setBeepFunction hands back the function it replaces, kept here for TearDown. The new one
        // captures this fixture, so it must not stay installed after the test.
        previousBeep = setBeepFunction([this] { ++beeps; });
    }
    void TearDown() override { setBeepFunction(previousBeep); }

    std::unique_ptr<TF_Consult_Form5> form;
    TNumEdit *nEdit = nullptr;
    int beeps = 0;
    std::function<void()> previousBeep;
};

TEST_F(Localiza, TakesTheFocusSoTheExitCheckRuns)
{
    QSignalSpy exited(nEdit, &TNumEdit::OnExit);
    nEdit->setFocus();
    nEdit->setText("5");
    QTest::mouseClick(form->B_Localiza, Qt::LeftButton);
    // The focus ends up on no widget of the form: B_Localiza makes the field lose it without
    // holding it itself. That loss is what triggers the exit check, and 5 lies within 1 to 10, so
    // OnExit is emitted once.
    EXPECT_EQ(form->focusWidget(), nullptr);
    EXPECT_EQ(exited.count(), 1);
}

// 50 is above the maximum of 10: the field gets the focus back, beeps once and does not emit
// OnExit.
TEST_F(Localiza, AValueOutOfRangeKeepsTheFocus)
{
    QSignalSpy exited(nEdit, &TNumEdit::OnExit);
    nEdit->setFocus();
    nEdit->setText("50");
    QTest::mouseClick(form->B_Localiza, Qt::LeftButton);
    EXPECT_TRUE(nEdit->hasFocus());
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(beeps, 1);
}

// 0 is below the minimum of 1, so Enter obeys the same check as the button, and the refused text
// is kept as typed rather than clamped.
TEST_F(Localiza, EnterDoesNotLeaveAFieldOutOfRange)
{
    nEdit->setFocus();
    nEdit->setText("0");
    QTest::keyClick(nEdit, Qt::Key_Return);
    EXPECT_TRUE(nEdit->hasFocus());
    EXPECT_EQ(nEdit->text(), "0");
    EXPECT_EQ(beeps, 1);
}

// Ordering a grid's query by a clicked title, on a small database.
class OrderByTitle : public korva::test::AdoptedDatabase
{
protected:
    // The rows are chosen so that the two columns order them differently: by number they read 1,
    // 2, 3, by customer ALFA, BETA, CASA, which are the numbers 2, 1, 3.
    void fill(sql::Connection &owner) override
    {
        owner.execute("CREATE TABLE PEDIDO (NUMERO_PEDIDO NUMBER(8), CLIENTE VARCHAR2(20))");
        owner.execute("INSERT INTO PEDIDO SELECT 2, 'ALFA' FROM DUAL");
        owner.execute("INSERT INTO PEDIDO SELECT 1, 'BETA' FROM DUAL");
        owner.execute("INSERT INTO PEDIDO SELECT 3, 'CASA' FROM DUAL");
    }
    void SetUp() override
    {
        // The base fixture goes first, since the query built below refers to its database by name.
        AdoptedDatabase::SetUp();
        form = std::make_unique<TF_Consult_Form5>();
        query = new data::Query(form.get());
        query->setDatabaseName("Data_Base");
        source = new data::DataSource(form.get());
        source->setDataSet(query);
        grid = new QTableView(form->clientArea());
        grid->setModel(new data::QueryTableModel(source, grid));
        // Connects clicks on the grid's header to the ordering. The tests that call CliqueTitulo
        // directly do not depend on it, the one with a real mouse click does.
        form->assignTitleClick(grid);
    }
    void TearDown() override
    {
        // The form is the parent of query and source, so this destroys them before the base
        // fixture takes its part down.
        form.reset();
        AdoptedDatabase::TearDown();
    }

    void openWith(const QStringList &lines)
    {
        query->setSql(lines);
        query->open();
    }
    // Walks the query itself, leaving it at its end, and reads field 0, so NUMERO_PEDIDO has to be
    // the first column of each statement tested.
    QList<double> firstColumn()
    {
        QList<double> values;
        for (query->first(); !query->eof(); query->next())
            values << query->field(0).asFloat();
        return values;
    }

    std::unique_ptr<TF_Consult_Form5> form;
    data::Query *query = nullptr;
    data::DataSource *source = nullptr;
    QTableView *grid = nullptr;
};

TEST_F(OrderByTitle, AppendsTheMarkersOnceThenReplacesTheOrdering)
{
    const QStringList base{"SELECT /*PRG# 1*/ NUMERO_PEDIDO, CLIENTE", "  FROM PEDIDO"};
    openWith(base);
    form->CliqueTitulo(grid, 0);
    const QStringList markers{"/* Clausula WHERE */", "/* Clausula ORDER BY */"};
    // A statement without markers gets both, then the ordering: two lines become five. The field
    // name comes from the clicked column's index.
    EXPECT_EQ(query->sql(), base + markers + QStringList("ORDER BY \"NUMERO_PEDIDO\""));
    ASSERT_TRUE(query->isActive());
    const QList<double> ascending{1, 2, 3};
    EXPECT_EQ(firstColumn(), ascending);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    form->CliqueTitulo(grid, 1);
    // Now that the markers are there, only what follows the ORDER BY marker is replaced, so the
    // statement does not grow with each click.
    EXPECT_EQ(query->sql(), base + markers + QStringList("ORDER BY \"CLIENTE\""));
    const QList<double> byCustomer{2, 1, 3};
    EXPECT_EQ(firstColumn(), byCustomer);
    form->CliqueTitulo(grid, 1); // the same title again: the same order
    EXPECT_EQ(query->sql().size(), base.size() + 3);
    // A null override cursor means that each wait cursor set during the clicks was taken off
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A statement, the field clicked and the statement expected. orderedBy is static and works on
// lines alone, so these cases need neither a window nor a database.
struct OrderingCase
{
    const char *name;
    QStringList lines;
    QString fieldName;
    QStringList expected;
};

TEST(TF_Consult_Form5, OrderingLines)
{
    const QString where = "/* Clausula WHERE */";
    const QString orderBy = "/* Clausula ORDER BY */";
    // In the third case the cut falls at the last marker line: "ORDER BY B DESC" and "NULLS LAST"
    // go, the earlier marker stays, and the cut line comes back without its indent and without
    // "antiga". In the last case each quote inside the name is doubled, so A"B" becomes "A""B"""
    // once it is wrapped in quotes.
    const OrderingCase cases[] = {
        {"no marker", {"SELECT A", "FROM T"}, "A", {"SELECT A", "FROM T", where, orderBy, "ORDER BY \"A\""}},
        {"markers present",
         {"SELECT A", "FROM T", where, "WHERE A > 1", orderBy, "ORDER BY \"B\""},
         "A",
         {"SELECT A", "FROM T", where, "WHERE A > 1", orderBy, "ORDER BY \"A\""}},
        {"two ORDER BY markers: the last one counts",
         {"SELECT A", orderBy, "FROM T", where, "  " + orderBy + " antiga", "ORDER BY B DESC", "NULLS LAST"},
         "numero_pedido",
         {"SELECT A", orderBy, "FROM T", where, orderBy, "ORDER BY \"numero_pedido\""}},
        {"quote in the name", {"SELECT 1"}, "A\"B\"", {"SELECT 1", where, orderBy, "ORDER BY \"A\"\"B\"\"\""}},
    };
    for (const OrderingCase &c : cases)
        EXPECT_EQ(TF_Consult_Form5::orderedBy(c.lines, c.fieldName), c.expected) << c.name;
}

TEST_F(OrderByTitle, ACommentedMarkerInTheSelectListIsAMarkerToo)
{
    // Both marker lines match, indented or not, and the later one is where the ordering goes. The
    // condition between the WHERE marker and it survives, leaving rows 2 (ALFA) and 3 (CASA).
    openWith({"SELECT NUMERO_PEDIDO, CLIENTE", "/* Clausula ORDER BY */", "FROM PEDIDO",
              "/* Clausula WHERE */", "WHERE NUMERO_PEDIDO > 1", "  /* Clausula ORDER BY */",
              "ORDER BY CLIENTE DESC"});
    form->CliqueTitulo(grid, 1);
    const QStringList expected{"SELECT NUMERO_PEDIDO, CLIENTE", "/* Clausula ORDER BY */", "FROM PEDIDO",
                               "/* Clausula WHERE */", "WHERE NUMERO_PEDIDO > 1",
                               "/* Clausula ORDER BY */", "ORDER BY \"CLIENTE\""};
    EXPECT_EQ(query->sql(), expected);
    const QList<double> filtered{2, 3};
    EXPECT_EQ(firstColumn(), filtered);
}

// Cutting at the marker of a subquery leaves its parenthesis open.
const QStringList brokenByOrdering{"SELECT NUMERO_PEDIDO, CLIENTE FROM PEDIDO",
                                   "WHERE NUMERO_PEDIDO IN (SELECT NUMERO_PEDIDO FROM PEDIDO",
                                   "/* Clausula ORDER BY */", ")"};

TEST_F(OrderByTitle, AFailedReopenPropagatesAndRestoresTheCursor)
{
    // The statement opens as written; it breaks only when a title click drops the closing
    // parenthesis that follows the marker.
    openWith(brokenByOrdering);
    EXPECT_THROW(form->CliqueTitulo(grid, 0), data::DatabaseError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failed click is not undone: the query stays closed and keeps the new text, so its SQL
    // must be set again before it can be opened.
    EXPECT_FALSE(query->isActive());
    EXPECT_EQ(query->sql().last(), "ORDER BY \"NUMERO_PEDIDO\"");
}

TEST_F(OrderByTitle, ATitleClickRunsThroughTheGuard)
{
    openWith({"SELECT NUMERO_PEDIDO, CLIENTE FROM PEDIDO"});
    auto *app = ui::ModuleApplication::instance();
    // The handler is shared by the whole application and the one installed next refers to the
    // local list errors, so the previous one is put back at the end of the test.
    const auto previous = app->exceptionHandler();
    QStringList errors;
    app->setExceptionHandler([&](QObject *, const std::exception &error) { errors << error.what(); });
    form->resize(400, 300);
    grid->resize(380, 200);
    form->show();
    QHeaderView *header = grid->horizontalHeader();
    // Clicks in the header's viewport, 5 pixels to the right of the column's left edge and halfway
    // down.
    auto clickTitle = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickTitle(1);
    EXPECT_EQ(query->sql().last(), "ORDER BY \"CLIENTE\"");
    EXPECT_TRUE(errors.isEmpty());
    openWith(brokenByOrdering);
    // Called directly, CliqueTitulo throws; started by a real click, the same error must reach the
    // application's handler instead, once and with the database's own text.
    clickTitle(0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("ORA-")) << errors.first().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    app->setExceptionHandler(previous);
}

} // namespace
