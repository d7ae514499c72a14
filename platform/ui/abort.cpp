/*
 * Throws Abort by value and gives it a fixed message, so what() allocates nothing.
 */
#include "platform/ui/abort.h"

namespace korva::ui {

const char *Abort::what() const noexcept
{
    return "Operação abortada";
}

void abortSilently()
{
    throw Abort();
}

} // namespace korva::ui
