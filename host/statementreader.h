// Cuts the lines korva-sql reads (a script or what is typed at its prompt)
// into statements as they complete, each with the line it starts on.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::host {

class StatementReader
{
public:
    struct Step {
        enum Kind { Nothing, Statement, Leave } kind = Nothing;
        QString text;       // the statement, without its closing ';'
        QStringList lines;  // the lines it was typed as
        int firstLine = 0;  // counted from 1 over every line read
    };

    // A statement ends with ';' at the end of a line; a block (BEGIN or
    // DECLARE ... END;) keeps its inner semicolons; a line holding only '/'
    // ends whatever is pending. Lines starting with "--" between statements
    // are skipped, and "exit" or "quit" there asks to leave.
    Step feed(const QString &line);
    // What is left unfinished at the end of the input, as a statement.
    Step finish();
    // Forgets the statement being typed.
    void discard();

    // Lines of the statement being typed; 0 between statements.
    int pendingLines() const { return int(m_lines.size()); }

private:
    Step take(QString text);

    QStringList m_lines;
    int m_lineCount = 0;
    int m_firstLine = 0;
};

} // namespace korva::host
