/*
 * Edits a number as plain text and paints it formatted while the focus is elsewhere. The text is
 * the only store of the value: Value parses it, and SetValue and SetDecimals write it through
 * FormatFixed. A typed key goes from keyPressEvent through the steps of KeyPress, which may change
 * it or set it null, and what is left reaches QLineEdit or deliver. The focus events tidy the
 * text, check the range and report entry and exit. Painting and the tool tip both rest on
 * shownNumber.
 */
#include "framework/tnumedit.h"

#include "framework/beep.h"
#include "platform/data/numberlocale.h"
#include "platform/ui/guard.h"

#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korva::framework {

namespace {

// Ctrl with a letter gives the letter's place in the alphabet: C is 3, V is 22, X is 24.
const QChar copyKey(3);
const QChar backspaceKey(8);
const QChar pasteKey(22);
const QChar cutKey(24);

QChar decimalSeparator()
{
    return data::numberLocale().decimalPoint().at(0);
}

// The character a key press types, with copy, paste, cut and Backspace as
// their control characters; null for keys that type nothing (Enter, Tab,
// arrows, other Ctrl combinations), which the edit handles unfiltered.
QChar typedCharacter(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        return copyKey;
    if (event->matches(QKeySequence::Paste))
        return pasteKey;
    if (event->matches(QKeySequence::Cut))
        return cutKey;
    // Shift and the keypad flag are part of ordinary typing; any other modifier leaves the key to
    // the edit.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return {};
    if (event->key() == Qt::Key_Backspace)
        return backspaceKey;
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TNumEdit::SetAlignment(Qt::Alignment value)
{
    // Vertical flags are dropped, so the comparison is horizontal only and the text stays centred
    // vertically.
    value &= Qt::AlignHorizontal_Mask;
    if (value == Alignment())
        return;
    setAlignment(value | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetDecimals(int value)
{
    m_decimals = std::clamp(value, 0, 255);
    // The text itself is rewritten, so digits rounded away are lost: 1,239 becomes 1,24 with two
    // decimals, and going back to three gives 1,240.
    setText(FormatFixed(Value()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool value)
{
    if (value == m_showSeparator)
        return;
    m_showSeparator = value;
    update();
}

long double TNumEdit::Value() const
{
    // Without this test a name left as text would be read for its digits: "NumEdit1" would give 1.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return StrToValue(text());
}

void TNumEdit::SetValue(long double x)
{
    setText(FormatFixed(x));
    if (hasFocus())
        selectAll();
    update();
}

long double TNumEdit::StrToValue(const QString &text)
{
    const QChar separator = decimalSeparator();
    // The leading zero guarantees a digit before the separator: ",5" is read as 0.5. With a
    // decimal comma, "1.234,56" becomes "01234,56" and reads 1234.56.
    QString work(QLatin1Char('0'));
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            work += c;
        } else if (c == separator && !hasSeparator) {
            work += c;
            hasSeparator = true;
        }
    }
    // A lone "-" leaves work at "0" and reads as plain zero, not as minus zero.
    const bool negative = work != QLatin1String("0") && text.startsWith(u'-');
    QString plain = work;
    plain.replace(separator, u'.');
    if (plain.endsWith(u'.'))
        plain += u'0';
    const QByteArray latin = plain.toLatin1();
    long double value = 0;
    // from_chars expects a point under any locale, hence the replacement above. A number out of
    // range leaves value at 0.
    std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    return negative ? -value : value;
}

QString TNumEdit::format(long double v, bool separators) const
{
    const QLocale &locale = data::numberLocale();
    // Infinity and NaN have no digits to lay out below.
    if (!std::isfinite(v))
        return locale.toString(double(v));
    const int decimals = std::min(m_decimals, 18);
    // Rounded in decimal from 18 significant digits, all an extended value
    // carries reliably: 1,005 shows as 1,01 although the value lies just below it.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 17);
    const QByteArray scientific(buffer, written.ptr - buffer);
    const qsizetype e = scientific.indexOf('e');
    // Drops the point and keeps the 18 digits; the exponent tells how many stand before the
    // separator. 1234.5 comes as 1.2345...e+03, so integerDigits is 3 + 1 = 4.
    QByteArray digits = scientific.left(1) + scientific.mid(2, e - 2);
    int integerDigits = scientific.mid(e + 1).toInt() + 1;
    // Numbers below 1 get their zeros back: 0.05 has exponent -2, so integerDigits is -1 and two
    // zeros go in front, giving 0 and then 05.
    if (integerDigits < 1) {
        digits.prepend(QByteArray(1 - integerDigits, '0'));
        integerDigits = 1;
    }
    const qsizetype keep = integerDigits + decimals;
    // Large numbers can have more places than digits; the rest is filled with zeros.
    if (digits.size() < keep)
        digits.append(QByteArray(keep - digits.size(), '0'));
    // The first dropped digit decides, on the magnitude alone, so halves round away from zero.
    const bool roundUp = digits.size() > keep && digits.at(keep) >= '5';
    digits.truncate(keep);
    if (roundUp) {
        qsizetype i = keep - 1;
        for (; i >= 0 && digits.at(i) == '9'; --i)
            digits[i] = '0';
        // All kept digits were nines, and the carry adds a place: digits 9995 with keep 3 become
        // 000, then 1000 with two integer digits, which is 10,00.
        if (i < 0) {
            digits.prepend('1');
            ++integerDigits;
        } else {
            ++digits[i];
        }
    }
    QByteArray integerPart = digits.left(integerDigits);
    while (integerPart.size() > 1 && integerPart.at(0) == '0')
        integerPart.remove(0, 1);
    const QByteArray fraction = digits.mid(integerDigits);

    QString result = QString::fromLatin1(integerPart);
    if (separators) {
        const QString group = locale.groupSeparator();
        // Working from the right keeps the remaining positions valid: 1234567 gets separators at 4
        // and then at 1.
        for (qsizetype at = result.size() - 3; at > 0; at -= 3)
            result.insert(at, group);
    }
    if (decimals > 0)
        result += locale.decimalPoint() + QString::fromLatin1(fraction);
    // Tested after rounding, so -0,004 with two decimals shows as 0,00 without a sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
    if (v < 0 && !zero)
        result.prepend(u'-');
    return result;
}

QString TNumEdit::FormatFixed(long double v) const
{
    return format(v, false);
}

QString TNumEdit::FormatNumber(long double v) const
{
    return format(v, true);
}

QString TNumEdit::formattedText() const
{
    return m_showSeparator ? FormatNumber(Value()) : FormatFixed(Value());
}

int TNumEdit::selStart() const
{
    // selectionStart is -1 when nothing is selected, so the caret stands in for it.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Also true for an empty text. In both cases the typed character starts a new number, so sign and
// separator are left for the edit to insert.
bool TNumEdit::wholeTextSelected() const
{
    return selectedText().size() == text().size();
}

void TNumEdit::reject(QChar &key)
{
    beep();
    key = QChar();
}

// The order matters: CheckKey first turns a comma or point into the separator that the later steps
// compare with. A step that has dealt with the key sets it null, and the rest then pass it by.
void TNumEdit::KeyPress(QChar &key)
{
    if (m_onKeyPress) {
        bool handled = false;
        ui::guarded(this, [&] {
            m_onKeyPress(this, key);
            handled = true;
        });
        if (!handled)
            key = QChar();
    }
    if (!key.isNull())
        CheckKey(key);
    if (key == u'-')
        ToggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        JumpToDecimals(key);
    // Backspace makes the text shorter, so the limit on decimals does not concern it.
    if (!key.isNull() && key != backspaceKey)
        LimitDecimals(key);
}

void TNumEdit::CheckKey(QChar &key)
{
    const QChar separator = decimalSeparator();
    if (key == u',' || key == u'.')
        key = separator;
    const bool allowed = key == copyKey || key == backspaceKey || key == pasteKey || key == cutKey
                         || key == u',' || key == u'-' || key == u'.'
                         || (key >= u'0' && key <= u'9');
    if (!allowed) {
        reject(key);
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && selStart() == 0 && !hasSelectedText() && key != u'-') {
        reject(key);
        return;
    }
    if (key == separator && m_decimals == 0)
        reject(key);
}

// The minus key switches the sign wherever the caret stands, and a zero value stays unchanged. The
// caret keeps its place among the digits: "12" with the caret at 1 becomes "-12" with it at 2.
void TNumEdit::ToggleSign(QChar &key)
{
    if (wholeTextSelected())
        return;
    const int caret = selStart();
    const QString before = text();
    const long double value = Value();
    QString after = before;
    if (value > 0)
        after.prepend(u'-');
    else if (value < 0)
        after.remove(0, 1);
    if (after != before)
        setText(after);
    // Removing the sign with the caret in front of it would give -1, hence the lower bound.
    setCursorPosition(std::max(0, caret + int(after.size() - before.size())));
    key = QChar();
}

void TNumEdit::JumpToDecimals(QChar &key)
{
    if (wholeTextSelected())
        return;
    const QString current = text();
    const qsizetype separatorAt = current.indexOf(key);
    // A separator is already there: the caret moves just behind it and nothing is inserted.
    if (separatorAt >= 0) {
        setCursorPosition(int(separatorAt + 1));
        key = QChar();
        return;
    }
    const int caret = selStart();
    // The separator is about to go in at the caret, with at most m_decimals characters after it.
    // "12345" with the caret at 1 and two decimals is cut to "123" and then becomes "1,23".
    // setText moves the caret to the end, so it is put back.
    if (current.size() - caret > m_decimals) {
        setText(current.left(caret + m_decimals));
        setCursorPosition(caret);
    }
}

void TNumEdit::LimitDecimals(QChar &key)
{
    // Copying and cutting with nothing selected leave the text as it is, so
    // full decimals are no reason to drop a digit or to refuse them.
    if (key == copyKey || key == cutKey)
        return;
    const QString current = text();
    const qsizetype separatorAt = current.indexOf(decimalSeparator());
    const int caret = selStart();
    if (separatorAt < 0 || caret <= separatorAt || hasSelectedText()
        || current.size() - separatorAt - 1 < m_decimals)
        return;
    // With the decimals full, a digit typed among them pushes the last one out: 9 typed right
    // after the comma of "1,23" gives "1,92". At the end of the text there is nothing to push out,
    // and the key is refused.
    if (caret < current.size()) {
        setText(current.left(current.size() - 1));
        setCursorPosition(caret);
    } else {
        reject(key);
    }
}

// Carries out a key that KeyPress changed; the original event would still insert the character
// first typed, such as a point where a comma is wanted.
void TNumEdit::deliver(QChar key)
{
    if (key == copyKey)
        copy();
    else if (key == pasteKey)
        paste();
    else if (key == cutKey)
        cut();
    else if (key == backspaceKey)
        backspace();
    else if (key.isPrint())
        insert(QString(key));
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QChar typed = isReadOnly() ? QChar() : typedCharacter(event);
    if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed;
    KeyPress(key);
    if (key == typed)
        QLineEdit::keyPressEvent(event);
    else if (!key.isNull())
        deliver(key);
    // Accepted even when the key was swallowed, so it does not travel on to the parent.
    event->accept();
}

// Both limits at 0 mean no range at all. Otherwise the limits themselves are valid values. On
// failure it takes the focus back and returns false, and focusOutEvent then leaves m_entered set.
bool TNumEdit::CheckRange()
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const long double value = Value();
    if (m_minValue <= value && value <= m_maxValue)
        return true;
    // A control that is going away or cannot take the focus back lets it go.
    if (!isVisible() || !isEnabled())
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (m_entered) {
        // Back after a window switch, or kept by a failed range check: not a new entry.
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    // Editing starts from the value with exactly Decimals digits: a text "5" becomes "5,00".
    setText(FormatFixed(Value()));
    QLineEdit::focusInEvent(event);
    emit OnEnter();
    // Comes after OnEnter, so a value set by its handler is selected too.
    selectAll();
    // The press that gave the focus arrives after this event and would clear the selection; the
    // flag makes mousePressEvent select again.
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (!m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    m_selectOnClick = false;
    if (!CheckRange())
        return; // the exit does not happen: no exit handling, no OnExit
    m_entered = false;
    QLineEdit::focusOutEvent(event);
    update();
    emit OnExit();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick && event->button() == Qt::LeftButton)
        selectAll();
    m_selectOnClick = false;
}

QRect TNumEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

TNumEdit::ShownNumber TNumEdit::shownNumber() const
{
    // Two pixels of margin on either side, as QLineEdit leaves them.
    const qreal room = textArea().width() - 4;
    ShownNumber shown{formattedText(), font(), true};
    if (QFontMetricsF(shown.font).horizontalAdvance(shown.text) <= room)
        return shown;
    // QFontInfo gives a pixel size even for a font set in points, where QFont's own is -1.
    const int pixels = QFontInfo(shown.font).pixelSize();
    // Two thirds of the size, but at least 7: a font of 15 pixels is tried from 14 down to 10.
    const int smallest = std::max(7, pixels * 2 / 3);
    for (int size = pixels - 1; size >= smallest; --size) {
        shown.font.setPixelSize(size);
        if (QFontMetricsF(shown.font).horizontalAdvance(shown.text) <= room)
            return shown;
    }
    shown.font = font();
    const qreal hash = QFontMetricsF(shown.font).horizontalAdvance(u'#');
    // The '#' row uses the full-size font and has at least one sign, however narrow the field.
    shown.text = QString(std::max(1, int(room / hash)), u'#');
    shown.complete = false;
    return shown;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));

    // Placed as QLineEdit places its text (2 pixels of margin across, the
    // line centred down), so the number stands where the edited text stood.
    const ShownNumber shown = shownNumber();
    painter.setFont(shown.font);
    const QFontMetrics metrics(shown.font);
    const int lineHeight = std::max(metrics.boundingRect(shown.text).height(), metrics.height());
    const int top = area.y() + (area.height() - lineHeight + 1) / 2;
    const int left = area.x() + 2;
    const int lineWidth = area.width() - 4;
    const int widthUsed = qRound(QFontMetricsF(shown.font).horizontalAdvance(shown.text)) + 1;
    int indent = 0;
    // A free margin makes indent negative, and subtracting it below moves the text right. With 40
    // pixels used of 100, right alignment gives -59 and centring -30. A text that does not fit
    // starts at the left.
    if (widthUsed <= lineWidth) {
        if (Alignment() == Qt::AlignRight)
            indent = widthUsed - lineWidth + 1;
        else if (Alignment() == Qt::AlignHCenter)
            indent = (widthUsed - lineWidth) / 2;
    }
    painter.drawText(QPoint(left - indent, top + metrics.ascent()), shown.text);
}

bool TNumEdit::event(QEvent *event)
{
    // A tool tip set on the control takes precedence, and a number painted in full needs none.
    if (event->type() == QEvent::ToolTip && !hasFocus() && toolTip().isEmpty()) {
        const ShownNumber shown = shownNumber();
        if (!shown.complete) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), formattedText(), this);
            return true;
        }
    }
    return QLineEdit::event(event);
}

} // namespace korva::framework
