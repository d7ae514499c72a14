/*
 * Passes the parent on; the typing behaviour comes from DateTypingEdit.
 */
#include "framework/tdateedit.h"

namespace korva::framework {

TDateEdit::TDateEdit(QWidget *parent)
    : DateTypingEdit<QDateEdit>(parent)
{
}

} // namespace korva::framework
