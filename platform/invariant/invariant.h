// Invariant checks of the platform layers: a condition the code relies on
// (an index in range, a state reached in order) stated where it is assumed.
// Active in every build but Release (the tests' and the developers'), where a
// broken one stops the process with the file, line and condition; compiled
// out of Release builds, so they cost nothing in production.
#pragma once

#ifdef KORVA_CHECK_INVARIANTS
#include <cstdio>
#include <cstdlib>
#define KORVA_ASSERT(condition)                                                                          \
    ((condition) ? void(0)                                                                               \
                 : (std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition), \
                    std::abort()))
#else
#define KORVA_ASSERT(condition) void(0)
#endif
