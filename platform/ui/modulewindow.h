// What every window of the module does when it is created, whoever hosts it.
// Its fonts resolve to installed metric twins of the ones the forms name, so
// the forms' fixed pixel geometry holds. Closing it never quits the host's
// application: that is for the host's main window, and a module shown by a
// program without one opens its next window after the last one closed.
#pragma once

class QFont;
class QWidget;

namespace korva::ui {

void prepareModuleWindow(QWidget *window);

// The face the forms name, "MS Sans Serif", at a height in pixels.
QFont formFont(int pixelSize = 11, bool bold = false);

} // namespace korva::ui
