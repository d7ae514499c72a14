// What a person types at korva-sql's prompt, read through libedit: line
// editing, the prompt ("SQL> ", then the line's number within the
// statement), a history kept in a file between sessions, and Ctrl-C dropping
// the statement being typed.
#pragma once

#include "host/lineinput.h"

namespace korva::host {

class InterruptSignal;

class LineEditor final : public LineInput
{
public:
    // Reads the history of earlier sessions from historyFile.
    LineEditor(InterruptSignal &interrupt, const QString &historyFile);
    // Writes the history back, readable by its owner only.
    ~LineEditor() override;
    LineEditor(const LineEditor &) = delete;
    LineEditor &operator=(const LineEditor &) = delete;

    InputLine read(int statementLine) override;
    // Statements that hold a password stay out of the history.
    void remember(const QStringList &lines) override;
    bool interactive() const override { return true; }
    QString source() const override { return {}; }

    // ~/.korva_sql_history
    static QString defaultHistoryFile();

private:
    QString m_historyFile;
};

} // namespace korva::host
