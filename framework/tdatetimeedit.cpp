/*
 * Forwards the parent; DateTypingEdit supplies the date and time typing.
 */
#include "framework/tdatetimeedit.h"

namespace korva::framework {

TDateTimeEdit::TDateTimeEdit(QWidget *parent)
    : DateTypingEdit<QDateTimeEdit>(parent)
{
}

} // namespace korva::framework
