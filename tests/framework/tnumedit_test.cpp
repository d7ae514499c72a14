// The numeric edit: reading its text, the key filter, entering and leaving
// with the range check, and the formatted display.
#include "framework/beep.h"
#include "framework/tnumedit.h"
#include "platform/ui/abort.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using korva::framework::TNumEdit;

// Drives a numeric edit with real key, mouse and focus events and compares its text, caret,
// selection, signals and beep count with what is expected. Tables of cases feed the tests of
// parsing, the key filter and the range check, while single tests cover formatting, entering,
// leaving and painting. The widget tests share a fixture with a second edit that takes the focus
// away, and it replaces the beep function with a counter until teardown. Order matters there: the
// window must be active before the focus moves, and the counter is cleared once a text and caret
// are in place.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QString, which these macros open when Qt is built with one. A failed comparison then prints
// readable text.
QT_END_NAMESPACE

namespace {

// A text and the number expected from it. The comma is the decimal separator here and a period
// only groups digits.
struct StrToValueCase
{
    QString text;
    double value;
};

class StrToValueTable : public testing::TestWithParam<StrToValueCase>
{
};

TEST_P(StrToValueTable, ReadsDigitsAndTheFirstSeparator)
{
    // EXPECT_DOUBLE_EQ accepts a difference of up to four units in the last place, so 1.23, which
    // has no exact binary form, need not match bit for bit.
    EXPECT_DOUBLE_EQ(TNumEdit::StrToValue(GetParam().text), GetParam().value)
        << GetParam().text.toStdString();
}

// In "1,2,3" the first comma becomes the decimal point and the second is dropped, which leaves
// 1.23. In "- 1a2" the space and the letter are skipped but the leading minus counts, which leaves
// -12. A minus behind the digits, as in "12-", has no effect, and a text without digits reads as
// 0.
INSTANTIATE_TEST_SUITE_P(TNumEdit, StrToValueTable,
                         testing::Values(StrToValueCase{"", 0}, StrToValueCase{"-", 0},
                                         StrToValueCase{"1.234,5", 1234.5},
                                         StrToValueCase{"1,2,3", 1.23}, StrToValueCase{"12-", 12},
                                         StrToValueCase{"-7,5", -7.5}, StrToValueCase{"abc", 0},
                                         StrToValueCase{",5", 0.5}, StrToValueCase{"3,", 3},
                                         StrToValueCase{"- 1a2", -12}));

// A window holding the edit and a plain edit after it, shown and active, so
// focus changes really happen.
class NumEditWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        // The name is also an input: a text equal to it has a value of its own, see
        // ValueOfTheComponentName.
        edit->setObjectName("nEdit1");
        other = new QLineEdit(window.get());
        other->setObjectName("sEdit2");
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Qt gives the keyboard focus to widgets of the active window, so the test stops here if
        // activation times out instead of failing later on focus checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->setFocus(); // the edit starts unfocused
        // setBeepFunction returns the function it replaces, which is kept for TearDown.
        previousBeep = korva::framework::setBeepFunction([this] { ++beeps; });
    }
    // The installed lambda counts in a member of this fixture, so it has to be replaced before the
    // fixture is destroyed.
    void TearDown() override { korva::framework::setBeepFunction(previousBeep); }

    // Focused, with the given text and the caret (or a selection) placed.
    void editing(const QString &text, int caret, int selectionLength = 0)
    {
        // Leaving first makes the next setFocus a real entry even if the edit already had the
        // focus. The text is set after entering, because entering rewrites it: with two decimals
        // "12" would become "12,00".
        other->setFocus();
        edit->setFocus();
        edit->setText(text);
        // With a selection the caret ends up behind its last character, so caret is then the start
        // of the selection and not the final cursor position.
        if (selectionLength > 0)
            edit->setSelection(caret, selectionLength);
        else
            edit->setCursorPosition(caret);
        // The focus changes above can run the range check and beep, so counting starts here.
        beeps = 0;
    }

    // Parent of both edits, so destroying it deletes them; the raw pointers below own nothing.
    std::unique_ptr<QWidget> window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;
    std::function<void()> previousBeep;
};

TEST_F(NumEditWindow, DefaultsAndNames)
{
    EXPECT_EQ(edit->Decimals(), 2);
    EXPECT_EQ(edit->Alignment(), Qt::AlignRight);
    EXPECT_TRUE(edit->ShowSeparator());
    // Limits of 0 and 0 are the state in which no range is checked.
    EXPECT_EQ(edit->MinValue(), 0);
    EXPECT_EQ(edit->MaxValue(), 0);
    EXPECT_EQ(window->findChild<TNumEdit *>("nEdit1"), edit);
    EXPECT_EQ(edit->property("Value").toDouble(), 0.0);
}

// One key press: the state before it, the key, and the text, caret and beeps after it. Caret 1
// with selection 1 in "123" means that the 2 is selected.
struct KeyCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ in each row.
    const char *name;
    QString text;
    int caret;
    int selection; // length of a selection starting at caret
    int decimals;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString expectedText;
    int expectedCaret;
    int expectedBeeps;
};

class KeyFilter : public NumEditWindow, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyFilter, TypesOnlyWellFormedNumbers)
{
    const KeyCase &c = GetParam();
    // Set before the text, since SetDecimals rewrites the text that is there.
    edit->SetDecimals(c.decimals);
    // The cut and copy rows overwrite the clipboard, which all cases share, so it is filled again
    // each time. A paste then adds one known digit, as when "12" becomes "129".
    QApplication::clipboard()->setText("9");
    editing(c.text, c.caret, c.selection);
    QTest::keyClick(edit, c.key, c.modifiers);
    EXPECT_EQ(edit->text(), c.expectedText);
    EXPECT_EQ(edit->cursorPosition(), c.expectedCaret);
    EXPECT_EQ(beeps, c.expectedBeeps);
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// With two decimals and the caret at 1, a comma in "12345" would leave four digits behind it, so
// the surplus goes and the text becomes "1,23". In "1,25" a 7 typed at caret 3 replaces the 5 and
// gives "1,27"; typed at caret 2 it pushes the 2 along and the 5 out, giving "1,72". A minus keeps
// the caret beside the same digit, so adding one to "12" moves the caret from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    TNumEdit, KeyFilter,
    testing::Values(
        KeyCase{"PeriodTypesTheDecimalComma", "12", 2, 0, 2, Qt::Key_Period, none, "12,", 3, 0},
        KeyCase{"CommaTypesTheDecimalComma", "12", 2, 0, 2, Qt::Key_Comma, none, "12,", 3, 0},
        KeyCase{"PeriodWithoutDecimalsBeeps", "12", 2, 0, 0, Qt::Key_Period, none, "12", 2, 1},
        KeyCase{"CommaWithoutDecimalsBeeps", "12", 2, 0, 0, Qt::Key_Comma, none, "12", 2, 1},
        KeyCase{"LetterBeeps", "12", 2, 0, 2, Qt::Key_A, none, "12", 2, 1},
        KeyCase{"PlusBeeps", "12", 2, 0, 2, Qt::Key_Plus, none, "12", 2, 1},
        KeyCase{"DigitIsTyped", "12", 1, 0, 2, Qt::Key_5, none, "152", 2, 0},
        KeyCase{"BackspacePasses", "12", 2, 0, 2, Qt::Key_Backspace, none, "1", 1, 0},
        KeyCase{"PastePasses", "12", 2, 0, 2, Qt::Key_V, ctrl, "129", 3, 0},
        KeyCase{"CutPasses", "123", 1, 1, 2, Qt::Key_X, ctrl, "13", 1, 0},
        KeyCase{"MinusNegatesNextToTheSameDigit", "12", 1, 0, 2, Qt::Key_Minus, none, "-12", 2, 0},
        KeyCase{"MinusRemovesTheSign", "-12", 2, 0, 2, Qt::Key_Minus, none, "12", 1, 0},
        KeyCase{"MinusAtTheStartRemovesTheSign", "-12", 0, 0, 2, Qt::Key_Minus, none, "12", 0, 0},
        KeyCase{"MinusOnZeroIsSwallowed", "0", 1, 0, 2, Qt::Key_Minus, none, "0", 1, 0},
        KeyCase{"MinusOnEmptyTextIsTyped", "", 0, 0, 2, Qt::Key_Minus, none, "-", 1, 0},
        KeyCase{"MinusOverTheWholeTextIsTyped", "12", 0, 2, 2, Qt::Key_Minus, none, "-", 1, 0},
        KeyCase{"MinusWithPartOfTheTextSelectedNegates", "123", 1, 1, 2, Qt::Key_Minus, none, "-123", 2, 0},
        KeyCase{"NothingInFrontOfTheMinus", "-12", 0, 0, 2, Qt::Key_5, none, "-12", 0, 1},
        KeyCase{"NoBackspaceInFrontOfTheMinus", "-12", 0, 0, 2, Qt::Key_Backspace, none, "-12", 0, 1},
        KeyCase{"SelectionAtTheStartMayBeReplaced", "-12", 0, 2, 2, Qt::Key_5, none, "52", 1, 0},
        KeyCase{"SeparatorJumpsBehindTheExistingOne", "1,25", 0, 0, 2, Qt::Key_Comma, none, "1,25", 2, 0},
        KeyCase{"SeparatorCutsTheSurplusFirst", "12345", 1, 0, 2, Qt::Key_Comma, none, "1,23", 2, 0},
        KeyCase{"SeparatorWithinDecimalsReach", "123", 1, 0, 2, Qt::Key_Comma, none, "1,23", 2, 0},
        KeyCase{"SeparatorReplacesTheWholeText", "1,25", 0, 4, 2, Qt::Key_Comma, none, ",", 1, 0},
        KeyCase{"FullDecimalsAtTheEndBeep", "1,25", 4, 0, 2, Qt::Key_7, none, "1,25", 4, 1},
        KeyCase{"FullDecimalsPushOutTheLast", "1,25", 3, 0, 2, Qt::Key_7, none, "1,27", 4, 0},
        KeyCase{"FullDecimalsRightAfterTheSeparator", "1,25", 2, 0, 2, Qt::Key_7, none, "1,72", 3, 0},
        KeyCase{"IntegerPartIsNeverLimited", "1,25", 1, 0, 2, Qt::Key_7, none, "17,25", 2, 0},
        KeyCase{"BackspaceInFullDecimalsDeletesOne", "1,25", 3, 0, 2, Qt::Key_Backspace, none, "1,5", 2, 0},
        KeyCase{"PasteAtTheEndOfFullDecimalsBeeps", "1,25", 4, 0, 2, Qt::Key_V, ctrl, "1,25", 4, 1},
        KeyCase{"CopyInFullDecimalsKeepsTheText", "1,25", 3, 0, 2, Qt::Key_C, ctrl, "1,25", 3, 0},
        KeyCase{"CopyAtTheEndOfFullDecimalsDoesNotBeep", "1,25", 4, 0, 2, Qt::Key_C, ctrl, "1,25", 4, 0},
        KeyCase{"ReplacingSelectedDecimals", "1,25", 2, 1, 2, Qt::Key_7, none, "1,75", 3, 0}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(NumEditWindow, OnKeyPressSeesTheKeyFirst)
{
    // The handler gets the character by reference and runs before the filter, so the filter judges
    // what the handler leaves in it.
    edit->SetOnKeyPress([](TNumEdit *, QChar &key) {
        if (key == u'x')
            key = u'7'; // changed: then filtered as a 7
        else if (key == u'1')
            key = QChar(); // swallowed: no beep
    });
    editing("5", 1);
    // QTest sends Key_X without Shift as a lower-case x, which is what the handler compares with.
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(edit->text(), "57");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditWindow, AnExceptionInOnKeyPressSwallowsTheKey)
{
    // Qt does not support exceptions that pass through its event delivery, so the edit has to
    // catch this one itself.
    edit->SetOnKeyPress([](TNumEdit *, QChar &) { throw korva::ui::Abort(); });
    editing("5", 1);
    QTest::keyClick(edit, Qt::Key_7);
    EXPECT_EQ(edit->text(), "5");
}

TEST_F(NumEditWindow, ValueOfTheComponentName)
{
    // The edit's own name counts as 0 although it holds a 1. "nEdit2" is not the name, so its
    // letters are skipped and the 2 remains.
    edit->setText("nEdit1");
    EXPECT_EQ(edit->Value(), 0);
    edit->setText("nEdit2");
    EXPECT_EQ(edit->Value(), 2);
}

TEST(TNumEditFormat, FixedAndWithSeparators)
{
    // A widget needs a QApplication to exist, even one that is never shown.
    TNumEdit edit;
    struct Case
    {
        int decimals;
        // 123456789012345678 has more digits than a double can hold exactly, so that row needs a
        // long double with a wider mantissa.
        long double value;
        QString fixed;
        QString number;
    };
    // Halves go up: 12.5 without decimals gives 13, where rounding to even would give 12.
    const Case cases[] = {
        {2, 1234.5, "1234,50", "1.234,50"},
        {2, -1234.5, "-1234,50", "-1.234,50"},
        {2, 0, "0,00", "0,00"},
        {0, 12.5, "13", "13"},
        {0, 999, "999", "999"},
        {3, 1234567.8915L, "1234567,892", "1.234.567,892"},
        {2, 1.005L, "1,01", "1,01"},      // rounded as written, not as the binary value lies
        {2, -0.001, "0,00", "0,00"},      // no sign on a zero
        {2, 9.999, "10,00", "10,00"},
        {1, 0.05, "0,1", "0,1"},
        {2, 123456789012.25, "123456789012,25", "123.456.789.012,25"},
        {0, 1234567890123456, "1234567890123456", "1.234.567.890.123.456"},
        {0, 123456789012345678.0L, "123456789012345678", "123.456.789.012.345.678"},
    };
    for (const Case &c : cases) {
        // One edit serves all rows, and both format functions follow its current Decimals.
        edit.SetDecimals(c.decimals);
        EXPECT_EQ(edit.FormatFixed(c.value), c.fixed) << c.value;
        EXPECT_EQ(edit.FormatNumber(c.value), c.number) << c.value;
    }
}

// The module shows Brazilian numbers whatever locale the process runs in.
TEST(TNumEditFormat, BrazilianSeparatorsUnderAnyProcessLocale)
{
    // A default-constructed QLocale copies the current default, which is put back before the
    // results are compared. The C locale has a period as its decimal point, so a comma in the
    // result cannot come from it.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    TNumEdit edit;
    edit.SetDecimals(3);
    edit.SetValue(1234567.891);
    const QString shown = edit.formattedText();
    const double read = edit.Value();
    QLocale::setDefault(previous);
    EXPECT_EQ(shown, "1.234.567,891");
    EXPECT_DOUBLE_EQ(read, 1234567.891);
}

// However narrow the field, the number is never painted with digits cut off:
// it fits in a smaller font, or the field says plainly that it does not fit.
TEST(TNumEditFormat, ANumberWiderThanTheFieldIsNeverCut)
{
    TNumEdit edit;
    edit.SetDecimals(1);
    edit.SetValue(98765432.1);
    for (const int width : {200, 80, 66, 40, 20}) {
        edit.resize(width, 21);
        const TNumEdit::ShownNumber shown = edit.shownNumber();
        // The style computes the contents rectangle from this option, so it needs the edit's size
        // and state and the frame width. The text's advance in the chosen font is then compared
        // with that room.
        QStyleOptionFrame frame;
        frame.initFrom(&edit);
        frame.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &edit);
        const qreal room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &edit).width() - 4;
        EXPECT_LE(QFontMetricsF(shown.font).horizontalAdvance(shown.text), room) << width;
        // Comparing with a run of # as long as the text itself checks that no digit is left,
        // without fixing how many signs are shown.
        if (shown.complete)
            EXPECT_EQ(shown.text, "98.765.432,1") << width;
        else
            EXPECT_EQ(shown.text, QString(shown.text.size(), u'#')) << width;
    }
    // At 200 pixels the number fits in the edit's own font, so a smaller one must not be chosen.
    edit.resize(200, 21);
    EXPECT_EQ(edit.shownNumber().font, edit.font());
    edit.resize(20, 21);
    EXPECT_FALSE(edit.shownNumber().complete);
}

TEST(TNumEditFormat, SetValueAndSetDecimalsRewriteTheText)
{
    TNumEdit edit;
    edit.SetValue(1.5);
    EXPECT_EQ(edit.text(), "1,50");
    edit.SetDecimals(3);
    EXPECT_EQ(edit.text(), "1,500");
    // Rewriting rounds the value: "1,500" becomes "2", and the fraction is gone from then on.
    edit.SetDecimals(0);
    EXPECT_EQ(edit.text(), "2");
    // Set by name through Qt's property system. Decimals is still 0, so Value() reads -3 back and
    // not -3.25.
    edit.setProperty("Value", -3.25);
    EXPECT_EQ(edit.text(), "-3");
    EXPECT_EQ(edit.Value(), -3);
}

TEST_F(NumEditWindow, EnteringNormalisesAndSelectsAll)
{
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    edit->setText("1.234,5");
    // Entering writes the fixed form, without grouping and with all decimals, and selects that new
    // text.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
    EXPECT_EQ(entered.count(), 1);
}

// Eighteen significant digits survive leaving and entering again.
TEST_F(NumEditWindow, ReEntryKeepsEighteenDigits)
{
    for (const auto &[decimals, typed] : {std::pair{0, QString("1234567890123456")},
                                          std::pair{0, QString("123456789012345678")},
                                          std::pair{2, QString("1234567890123456,78")}}) {
        edit->SetDecimals(decimals);
        edit->setFocus();
        edit->setText(typed);
        // Leaving and entering takes the text through a number and back; a double in between would
        // lose the last digits of 123456789012345678.
        other->setFocus();
        edit->setFocus();
        EXPECT_EQ(edit->text(), typed);
        other->setFocus();
    }
}

TEST_F(NumEditWindow, LeavingKeepsTheTypedText)
{
    QSignalSpy exited(edit, &TNumEdit::OnExit);
    edit->setFocus();
    edit->setText("1234,5");
    other->setFocus();
    // The text stays as typed, and formattedText() builds the display form from it.
    EXPECT_EQ(edit->text(), "1234,5");
    EXPECT_EQ(edit->formattedText(), "1.234,50");
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(NumEditWindow, TheFirstClickSelectsAll)
{
    edit->SetValue(1234.5);
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234,50");
    // The edit has the focus now, so this click places the caret as usual and clears the
    // selection.
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_FALSE(edit->hasSelectedText());
}

struct RangeCase
{
    double minValue;
    double maxValue;
    QString text;
    bool passes;
};

class RangeCheck : public NumEditWindow, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(RangeCheck, OnLeaving)
{
    const RangeCase &c = GetParam();
    edit->SetMinValue(c.minValue);
    edit->SetMaxValue(c.maxValue);
    editing(c.text, 0);
    // Made after editing(), which also clears the beeps, so both counts cover just the exit tried
    // with Tab.
    QSignalSpy exited(edit, &TNumEdit::OnExit);
    QTest::keyClick(edit, Qt::Key_Tab);
    if (c.passes) {
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(exited.count(), 1);
        EXPECT_EQ(beeps, 0);
    } else {
        // A refused exit ends with the focus in the edit and the whole text selected, so the next
        // digit typed replaces it.
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(exited.count(), 0);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

// Once either limit differs from 0, both count: a minimum of 1 with a maximum of 0 refuses 5 as
// too large and 0 as too small. Limits are inclusive, so with 0 to 100 the texts "0" and "100"
// pass and "100,01" does not.
INSTANTIATE_TEST_SUITE_P(TNumEdit, RangeCheck,
                         testing::Values(RangeCase{0, 0, "-5", true}, RangeCase{0, 0, "99999", true},
                                         RangeCase{1, 0, "5", false}, RangeCase{1, 0, "0", false},
                                         RangeCase{0, 100, "-1", false}, RangeCase{0, 100, "0", true},
                                         RangeCase{0, 100, "100", true}, RangeCase{0, 100, "100,01", false},
                                         RangeCase{1, 10, "0", false}, RangeCase{-5, -1, "-5", true}));

TEST_F(NumEditWindow, OutOfRangeCallsTheHandlerInsteadOfBeeping)
{
    edit->SetMinValue(1);
    edit->SetMaxValue(10);
    QList<TNumEdit *> senders;
    // A connected handler takes the place of the beep that a refused exit otherwise gives.
    QObject::connect(edit, &TNumEdit::OnOutOfRange, edit, [&](TNumEdit *sender) { senders << sender; });
    editing("11", 0);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(senders, QList<TNumEdit *>{edit});
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditWindow, AFailedExitLeavesTheOtherControlUntouched)
{
    edit->SetMinValue(1);
    edit->SetMaxValue(10);
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    QSignalSpy otherFinished(other, &QLineEdit::editingFinished);
    editing("0", 0);
    // editing() enters the edit and so sends OnEnter itself; that entry must not count.
    entered.clear();
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(entered.count(), 0); // the focus never left
    EXPECT_EQ(otherFinished.count(), 0);
    // Corrected, it lets the focus go.
    edit->setText("3");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEditWindow, PaintsTheFormattedNumberWhenNotFocused)
{
    edit->SetValue(1234.5);
    other->setFocus();
    // A plain edit showing the expected text, painted the same way.
    QLineEdit reference;
    reference.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The images are compared pixel by pixel, so both widgets need the same size, and the edit
    // must not have the focus, which would change how it is painted.
    reference.resize(edit->size());
    auto painted = [&](QWidget *widget) {
        // A new QImage has undefined contents, so pixels that a widget leaves unpainted would
        // differ by chance without the fill.
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        widget->render(&image);
        return image;
    };
    reference.setText("1.234,50");
    EXPECT_EQ(painted(edit), painted(&reference));
    edit->SetShowSeparator(false);
    reference.setText("1234,50");
    EXPECT_EQ(painted(edit), painted(&reference));
    edit->SetAlignment(Qt::AlignLeft);
    reference.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(painted(edit), painted(&reference));
}

} // namespace
