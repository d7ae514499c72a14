// A program run under a pseudo-terminal, as a person at a terminal runs it:
// keys go in, the screen's bytes come out.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace korva::test {

class TerminalSession
{
public:
    // environment replaces the program's whole environment.
    TerminalSession(const QString &program, const QStringList &arguments, const QHash<QString, QString> &environment);
    // Kills the program if it still runs.
    ~TerminalSession();
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    void type(const QByteArray &keys);
    // Waits (a minute at most, unless told) until text appears in what the
    // program wrote since the last text waited for; false if it never does.
    bool waitFor(const QByteArray &text, int milliseconds = 60000);
    // Waits (a minute at most) until the terminal reads keys one at a time
    // (a line editor reads them) or again line by line (the program does
    // something else); false if it never does.
    bool waitForKeyByKey(bool keyByKey);
    // Waits (a minute at most) for the program to end; its exit status, or -1.
    int waitForExit();
    // Everything the program wrote so far.
    QByteArray screen() const { return m_screen; }

private:
    // Reads what is there within milliseconds; false once the program closed the terminal.
    bool readFor(int milliseconds);

    pid_t m_pid = -1;
    int m_terminal = -1;
    QByteArray m_screen;
    qsizetype m_seen = 0;
};

} // namespace korva::test
