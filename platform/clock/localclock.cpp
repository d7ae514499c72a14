/*
 * Answers "now" from a replaceable function kept in one function-local static, falling back to the
 * system time while that function is empty.
 */
#include "platform/clock/localclock.h"

namespace korva::clock {

static std::function<QDateTime()> &localClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime localNow()
{
    const auto &clock = localClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setLocalClock(std::function<QDateTime()> clock)
{
    localClock() = std::move(clock);
}

void resetLocalClock()
{
    localClock() = nullptr;
}

} // namespace korva::clock
