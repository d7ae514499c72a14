/*
 * Keeps the replaceable beep in a function-local static, made on first use; while it is empty,
 * beep() uses the system's sound.
 */
#include "framework/beep.h"

#include <QApplication>

namespace korva::framework {

static std::function<void()> &beepFunction()
{
    static std::function<void()> function;
    return function;
}

void beep()
{
    if (beepFunction())
        beepFunction()();
    else
        QApplication::beep();
}

std::function<void()> setBeepFunction(std::function<void()> function)
{
    return std::exchange(beepFunction(), std::move(function));
}

} // namespace korva::framework
