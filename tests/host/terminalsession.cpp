/*
 * Runs a program on the slave side of a new pseudo-terminal and drives it through the master
 * descriptor. The constructor forks and execs, type writes keys, and the wait methods poll through
 * readFor, which appends the output to m_screen. m_seen marks how far waitFor has matched, so
 * successive waits take the output in order. waitForExit clears m_pid once the child is reaped,
 * which tells the destructor that there is nothing left to kill.
 */
#include "terminalsession.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace korva::test {

TerminalSession::TerminalSession(const QString &program, const QStringList &arguments, const QHash<QString, QString> &environment)
{
    // argv and envp hold bare pointers into these byte arrays, so both vectors must stay alive and
    // unchanged until execve.
    std::vector<QByteArray> argumentBytes{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> environmentBytes;
    for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
        environmentBytes.push_back((it.key() + u'=' + it.value()).toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    for (QByteArray &bytes : environmentBytes)
        envp.push_back(bytes.data());
    envp.push_back(nullptr);
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 200;
    // The arrays are complete before the fork, so the child has nothing to do but exec. execve
    // returns only on failure, and _exit then ends the child without running the exit handlers
    // copied from the parent.
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, &size);
    if (m_pid == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

TerminalSession::~TerminalSession()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_terminal >= 0)
        ::close(m_terminal);
}

void TerminalSession::type(const QByteArray &keys)
{
    for (qsizetype written = 0; written < keys.size();) {
        const ssize_t count = ::write(m_terminal, keys.constData() + written, size_t(keys.size() - written));
        if (count < 0 && errno != EINTR)
            return;
        written += count > 0 ? count : 0;
    }
}

bool TerminalSession::readFor(int milliseconds)
{
    pollfd descriptor{m_terminal, POLLIN, 0};
    // A quiet interval is not an end: it returns true, and the caller's deadline decides when to
    // give up.
    if (::poll(&descriptor, 1, milliseconds) <= 0)
        return true;
    char buffer[4096];
    const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
    if (count <= 0)
        return errno == EINTR || errno == EAGAIN;
    m_screen.append(buffer, count);
    return true;
}

bool TerminalSession::waitFor(const QByteArray &text, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        const qsizetype at = m_screen.indexOf(text, m_seen);
        if (at >= 0) {
            // With "ab> ab> " on the screen, waiting twice for "> " moves m_seen to 4 and then to
            // 8; a third wait needs new output.
            m_seen = at + text.size();
            return true;
        }
        if (deadline.hasExpired() || !readFor(100))
            return m_screen.indexOf(text, m_seen) >= 0;
    }
}

bool TerminalSession::waitForKeyByKey(bool keyByKey)
{
    // The master side reports the terminal's modes as the program set them.
    const QDeadlineTimer deadline(60000);
    for (;;) {
        termios modes{};
        if (::tcgetattr(m_terminal, &modes) == 0 && ((modes.c_lflag & ICANON) == 0) == keyByKey)
            return true;
        if (deadline.hasExpired() || !readFor(20))
            return false;
    }
}

int TerminalSession::waitForExit()
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // Output is drained while waiting, because a program blocked on a full terminal buffer
        // would not get to its exit.
        readFor(100);
    }
    return -1;
}

} // namespace korva::test
