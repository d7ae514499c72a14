/*
 * Points the home, XDG and temporary folder variables of the process at one private tree, so that
 * code reading them afterwards, here or in child processes, stays inside it.
 */
#include "testhome.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace korva::test {

namespace {

constexpr char inheritedMarker[] = "KORVA_TEST_HOME";

void setFolder(const char *variable, const QString &path)
{
    // Makes missing parents too, as for home/.local/share, and succeeds when the folder already
    // exists.
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "cannot create the test folder %s\n", qPrintable(path));
        std::exit(1);
    }
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

TestHome::TestHome()
{
    if (qEnvironmentVariableIsSet(inheritedMarker))
        return;
    m_root.emplace(QDir::tempPath() + QStringLiteral("/korva-test-XXXXXX"));
    if (!m_root->isValid()) {
        std::fprintf(stderr, "cannot create the test folder: %s\n", qPrintable(m_root->errorString()));
        std::exit(1);
    }
    const QString home = m_root->filePath(QStringLiteral("home"));
    setFolder("HOME", home);
    setFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    // Set after the root is made, because QDir::tempPath reads TMPDIR on Unix: later temporary
    // folders land inside the root.
    setFolder("TMPDIR", m_root->filePath(QStringLiteral("tmp")));
    qputenv(inheritedMarker, QFile::encodeName(m_root->path()));
}

} // namespace korva::test
