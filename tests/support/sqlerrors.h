// What a statement's failure says, for tests that compare it.
#pragma once

#include "platform/sql/error.h"

#include <functional>
#include <string>

namespace korva::test {

// The whole "ORA-nnnnn: ..." text, or "no error".
inline std::string errorText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const sql::SqlError &error) {
        return error.text().toStdString();
    }
    return "no error";
}

// "ORA-nnnnn", or "no error".
inline std::string oraCodeOf(const std::function<void()> &action)
{
    const std::string text = errorText(action);
    return text == "no error" ? text : text.substr(0, 9);
}

} // namespace korva::test
