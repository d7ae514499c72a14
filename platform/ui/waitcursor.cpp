/*
 * Pushes and pops Qt's override-cursor stack, so nested guards each undo their own push.
 */
#include "platform/ui/waitcursor.h"

#include <QApplication>

namespace korva::ui {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace korva::ui
