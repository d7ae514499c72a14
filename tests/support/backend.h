// The two databases a test may run on: an embedded file, or a database of
// the test run's PostgreSQL server. Value-parameterized tests name their
// instances after it ("/File", "/PostgreSQL").
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace korva::test {

enum class Backend { File, PostgreSQL };

inline void PrintTo(Backend backend, std::ostream *os)
{
    *os << (backend == Backend::File ? "File" : "PostgreSQL");
}

inline std::string backendName(const testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::File ? "File" : "PostgreSQL";
}

inline auto bothBackends()
{
    return testing::Values(Backend::File, Backend::PostgreSQL);
}

} // namespace korva::test
