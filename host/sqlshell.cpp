/*
 * Feeds input lines to a StatementReader and hands each completed statement to the caller's
 * runner. The loop in runLines() is driven by what the reader returns: nothing yet, a statement,
 * or a request to leave. Output and errors go to separate streams, so runStep() flushes them in a
 * fixed order around each statement.
 */
#include "host/sqlshell.h"

#include "host/interruptsignal.h"
#include "host/statementreader.h"

#include "platform/sql/error.h"

#include <optional>

namespace korva::host {

void runAndPrint(sql::Connection &connection, const QString &statement, const sql::Binds &binds, RowLayout layout, QTextStream &out)
{
    auto result = connection.execute(statement, binds);
    if (result.cursor)
        printRows(*result.cursor, connection.session(), layout, out);
}

namespace {

// False when the statement failed, its error written to err.
bool runStep(sql::Connection &connection, const StatementReader::Step &step, LineInput &input, const StatementRunner &run,
             QTextStream &out, QTextStream &err, InterruptSignal *interrupt)
{
    input.remember(step.lines);
    bool ran = true;
    try {
        // Scoped to the try block, so it is destroyed before the handler or the code after it
        // runs, whether the statement succeeds or throws.
        std::optional<InterruptSignal::Cancelling> cancelling;
        if (interrupt)
            cancelling.emplace(connection);
        run(step.text);
    } catch (const sql::SqlError &error) {
        // Rows printed before the failure have to appear ahead of the error message.
        out.flush();
        const QString where = input.source().isEmpty() ? QString() : QStringLiteral(" of %1").arg(input.source());
        err << "ERROR in the statement at line " << step.firstLine << where << ":\n" << error.text() << '\n';
        err.flush();
        ran = false;
    }
    out.flush();
    // The Ctrl-C that stopped the statement, or came as it ended, is spent: the next line is not dropped for it.
    if (interrupt)
        interrupt->take();
    return ran;
}

} // namespace

int runLines(sql::Connection &connection, LineInput &input, const StatementRunner &run, QTextStream &out, QTextStream &err,
             InterruptSignal *interrupt)
{
    StatementReader reader;
    for (;;) {
        const InputLine line = input.read(reader.pendingLines() + 1);
        if (line.kind == InputLine::End)
            break;
        if (line.kind == InputLine::Interrupted) {
            reader.discard();
            continue;
        }
        const StatementReader::Step step = reader.feed(line.text);
        if (step.kind == StatementReader::Step::Leave)
            return 0;
        // The order of the tests matters: runStep() runs the statement, and interactive() only
        // decides whether its failure ends the loop.
        if (step.kind == StatementReader::Step::Statement && !runStep(connection, step, input, run, out, err, interrupt)
            && !input.interactive())
            return 1;
    }
    // The input may end in a statement without its ';', which still runs.
    const StatementReader::Step rest = reader.finish();
    if (rest.kind == StatementReader::Step::Statement && !runStep(connection, rest, input, run, out, err, interrupt)
        && !input.interactive())
        return 1;
    return 0;
}

} // namespace korva::host
