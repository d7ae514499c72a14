// What every window of the module does when it is created, whoever hosts it.
// Its fonts resolve to installed metric twins of the ones the forms name, so
// the forms' fixed pixel geometry holds. Closing it never quits the host's
// application: that is for the host's main window, and a module shown by a
// program without one opens its next window after the last one closed.
#pragma once

class QWidget;

namespace korva::ui {

void prepareModuleWindow(QWidget *window);

} // namespace korva::ui
