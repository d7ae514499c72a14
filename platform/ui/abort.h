// The silent abort: an exception that unwinds the current handler and is
// dropped by the module's exception routing without telling the user.
#pragma once

#include <exception>

namespace korva::ui {

class Abort : public std::exception
{
public:
    const char *what() const noexcept override;
};

[[noreturn]] void abortSilently();

} // namespace korva::ui
