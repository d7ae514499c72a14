// The default system beep, replaceable so tests can count the beeps.
#pragma once

#include <functional>

namespace korva::framework {

void beep();

// Installs the function beep() calls; an empty function restores the system
// beep. Returns the function installed before (empty for the system beep).
std::function<void()> setBeepFunction(std::function<void()> function);

} // namespace korva::framework
