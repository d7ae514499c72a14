// Where korva-sql reads its statements from, line by line: a script (standard
// input or a file) or a person at a terminal.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::host {

struct InputLine {
    enum Kind { Text, Interrupted, End } kind = End;
    QString text;
};

class LineInput
{
public:
    virtual ~LineInput() = default;
    // The next line; statementLine is its number within the statement being
    // typed (1 for a new one), for a prompt.
    virtual InputLine read(int statementLine) = 0;
    // The lines of a statement that has been read whole.
    virtual void remember(const QStringList &lines) { Q_UNUSED(lines); }
    // A person reads the errors and goes on; a script stops at the first.
    virtual bool interactive() const = 0;
    // Named in errors; empty for standard input.
    virtual QString source() const = 0;
};

// A whole script, read before its first statement runs.
class ScriptInput final : public LineInput
{
public:
    ScriptInput(const QString &text, const QString &source) : m_lines(text.split(u'\n')), m_source(source) {}

    InputLine read(int) override
    {
        return m_next < m_lines.size() ? InputLine{InputLine::Text, m_lines[m_next++]} : InputLine{};
    }
    bool interactive() const override { return false; }
    QString source() const override { return m_source; }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
    QString m_source;
};

} // namespace korva::host
