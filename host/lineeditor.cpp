#include "host/lineeditor.h"

#include "host/interruptsignal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <poll.h>
#include <unistd.h>

#include <editline/readline.h>

namespace korva::host {

namespace {

constexpr int historySize = 1000;

// libedit's hook for reading a key has no room for our own state.
InterruptSignal *interruptSignal = nullptr;
bool interrupted = false;

// One character of the terminal's locale, or a line end when Ctrl-C is
// pressed instead, which ends readline() with the line then dropped.
int readCharacter(FILE *)
{
    std::mbstate_t state{};
    for (;;) {
        pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptSignal->descriptor(), POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (interruptSignal->take()) {
            interrupted = true;
            return '\n';
        }
        char byte = 0;
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            return -1;
        wchar_t character = 0;
        const size_t used = std::mbrtowc(&character, &byte, 1, &state);
        if (used == size_t(-2)) // more bytes of the same character to come
            continue;
        if (used == size_t(-1)) { // not a character of the locale: dropped
            state = {};
            continue;
        }
        return int(character);
    }
}

} // namespace

LineEditor::LineEditor(InterruptSignal &interrupt, const QString &historyFile) : m_historyFile(historyFile)
{
    interruptSignal = &interrupt;
    // Ctrl-C is ours (InterruptSignal); libedit would raise it again for the whole process group.
    rl_catch_signals = 0;
    rl_getc_function = readCharacter;
    rl_readline_name = "korva-sql";
    rl_initialize();
    using_history();
    stifle_history(historySize);
    read_history(QFile::encodeName(m_historyFile).constData());
}

LineEditor::~LineEditor()
{
    // Created readable by its owner only before libedit writes to it: statements may name what others should not see.
    QFile file(m_historyFile);
    if (file.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (write_history(QFile::encodeName(m_historyFile).constData()) != 0)
        QTextStream(stderr) << "korva-sql: cannot write the history file " << m_historyFile << '\n';
    interruptSignal = nullptr;
}

InputLine LineEditor::read(int statementLine)
{
    const QByteArray prompt = statementLine <= 1 ? QByteArrayLiteral("SQL> ") : QByteArray::number(statementLine).rightJustified(3) + ' ';
    interrupted = false;
    char *line = readline(prompt.constData());
    if (!line) {
        // Ctrl-D: what follows starts on a line of its own.
        std::fputs("\n", rl_outstream);
        return {};
    }
    const QString text = QString::fromLocal8Bit(line);
    std::free(line);
    if (interrupted)
        return InputLine{InputLine::Interrupted, {}};
    return InputLine{InputLine::Text, text};
}

void LineEditor::remember(const QStringList &lines)
{
    static const QRegularExpression password(QStringLiteral("\\bIDENTIFIED\\b"), QRegularExpression::CaseInsensitiveOption);
    if (password.match(lines.join(u'\n')).hasMatch())
        return;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            add_history(line.toLocal8Bit().constData());
}

QString LineEditor::defaultHistoryFile()
{
    return QDir::homePath() + QStringLiteral("/.korva_sql_history");
}

} // namespace korva::host
