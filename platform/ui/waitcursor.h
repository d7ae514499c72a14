// Shows the hourglass for the lifetime of the guard, so a long operation
// restores the cursor even when it leaves by an exception.
#pragma once

namespace korva::ui {

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace korva::ui
