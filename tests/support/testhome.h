// The run's own home and temporary folder: tests write settings (Qt's own
// among them) and temporary files there, never into the user's home, and
// leave nothing behind. Processes a test starts inherit it, a death test's
// child too, which aborts without cleaning up: the process that made the
// folder removes it, with whatever they left in it.
#pragma once

#include <QTemporaryDir>

#include <optional>

namespace korva::test {

class TestHome
{
public:
    TestHome();

private:
    // Empty in a process that inherited the folder.
    std::optional<QTemporaryDir> m_root;
};

} // namespace korva::test
