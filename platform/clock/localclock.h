// The local clock, replaceable so tests can fix "now". The server's clock is
// read from the database elsewhere.
#pragma once

#include <QDateTime>

#include <functional>

namespace korva::clock {

QDateTime localNow();

// An empty function restores the real clock, as does resetLocalClock().
void setLocalClock(std::function<QDateTime()> clock);
void resetLocalClock();

} // namespace korva::clock
