/*
 * Holds the parts of the date typing that do not depend on the edit's class: the refusal texts,
 * the sorting of keys and the opening of the calendar. The DateTypingEdit template asks here what
 * a key means before it changes any typing state.
 */
#include "framework/datetypingedit.h"

#include "platform/ui/guard.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace korva::framework {

QString incompleteDateMessage(const QString &text, const QString &displayFormat)
{
    // The format as a Brazilian user reads it: dd/mm/aaaa hh:mm:ss.
    QString pattern = displayFormat;
    pattern.replace(u'y', u'a').replace(u'M', u'm').replace(u'H', u'h');
    // Both texts go into one arg() call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("Data inválida: %1\nInforme a data completa (%2).").arg(text.trimmed(), pattern);
}

QString impossibleDateMessage(const QString &text)
{
    return QStringLiteral("Data inválida: %1").arg(text.trimmed());
}

DateKey dateKeyOf(const QKeyEvent *event)
{
    // Shift and the keypad are let through, but Ctrl+V or Alt with a digit ends the typing and
    // goes to the edit's own handling.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return DateKey::Other;
    // Tested before the text, since arrow keys type none and would otherwise fall under Other.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return DateKey::Section;
    const QString typed = event->text();
    if (typed.size() != 1)
        return DateKey::Other;
    if (typed.front().isDigit())
        return DateKey::Digit;
    return typed.front().isPunct() || typed.front().isSpace() ? DateKey::Separator : DateKey::Other;
}

bool opensCalendar(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
           || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

void pressCalendarButton(QDateTimeEdit *edit)
{
    // The toolkit opens the calendar only for a press on its button, which
    // it finds as a combo box's.
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint button =
        edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
    // Sent at once, without a release. In a DateTypingEdit it passes through mousePressEvent(),
    // which sets the calendar's language first.
    QMouseEvent press(QEvent::MouseButtonPress, button, edit->mapToGlobal(button), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

void refuseDate(QWidget *edit, const QString &message)
{
    ui::guarded(edit, [&] { ui::showWarning(ui::ModuleApplication::instance()->title(), message); });
}

} // namespace korva::framework
