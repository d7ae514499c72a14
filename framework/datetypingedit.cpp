#include "framework/datetypingedit.h"

#include "platform/ui/guard.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

namespace korva::framework {

QString incompleteDateMessage(const QString &text, const QString &displayFormat)
{
    // The format as a Brazilian user reads it: dd/mm/aaaa hh:mm:ss.
    QString pattern = displayFormat;
    pattern.replace(u'y', u'a').replace(u'M', u'm').replace(u'H', u'h');
    return QStringLiteral("Data inválida: %1\nInforme a data completa (%2).").arg(text.trimmed(), pattern);
}

DateKey dateKeyOf(const QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return DateKey::Other;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return DateKey::Section;
    const QString typed = event->text();
    if (typed.size() != 1)
        return DateKey::Other;
    if (typed.front().isDigit())
        return DateKey::Digit;
    return typed.front().isPunct() || typed.front().isSpace() ? DateKey::Separator : DateKey::Other;
}

void refuseIncompleteDate(QWidget *edit, const QString &message)
{
    ui::guarded(edit, [&] { ui::showWarning(ui::ModuleApplication::instance()->title(), message); });
}

} // namespace korva::framework
