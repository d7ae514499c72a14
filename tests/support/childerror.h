// A fault a process cannot take back in itself, such as a full disk (a
// file-size limit stands for one), run in a child process.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <functional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korva::test {

// Files of this process may grow to at most bytes.
inline void limitFileSize(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs action in a child process with SIGXFSZ ignored, so a write past a
// file-size limit fails instead of killing, and its standard error in printed
// when one is named; returns what the error it threw says, or "no error".
inline QString errorInChild(const std::function<void()> &action, const QString &printed = QString())
{
    int message[2];
    if (pipe(message) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(message[0]);
        if (!printed.isEmpty())
            dup2(open(QFile::encodeName(printed).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        signal(SIGXFSZ, SIG_IGN);
        QByteArray text = "no error";
        try {
            action();
        } catch (const std::runtime_error &error) {
            text = error.what();
        }
        (void)!::write(message[1], text.constData(), size_t(text.size()));
        _exit(0);
    }
    close(message[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = ::read(message[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(message[0]);
    waitpid(child, nullptr, 0);
    return QString::fromUtf8(text);
}

} // namespace korva::test
