/*
 * Collects lines in m_lines until feed() sees the end of a statement, then take() hands them over
 * and empties the list. An empty m_lines means that no statement is pending, and feed(), finish()
 * and pendingLines() rely on that.
 */
#include "host/statementreader.h"

#include <QRegularExpression>

namespace korva::host {

StatementReader::Step StatementReader::feed(const QString &line)
{
    static const QRegularExpression blockStart(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("\\bEND\\s*;\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leave(QStringLiteral("^\\s*(exit|quit)\\s*;?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    ++m_lineCount;
    const QString trimmedLine = line.trimmed();
    if (m_lines.isEmpty()) {
        if (trimmedLine.isEmpty() || trimmedLine.startsWith(QLatin1String("--")) || trimmedLine == u'/')
            return {};
        if (leave.match(line).hasMatch())
            return Step{Step::Leave, {}, {}, m_lineCount};
        m_firstLine = m_lineCount;
    } else if (trimmedLine == u'/') {
        return take(m_lines.join(u'\n').trimmed());
    }
    m_lines << line;
    const QString text = m_lines.join(u'\n').trimmed();
    // The whole pending text is tested, since BEGIN may stand many lines before the END; that
    // closes it.
    const bool block = blockStart.match(text).hasMatch();
    if (block && blockEnd.match(text).hasMatch())
        return take(text);
    if (!block && text.endsWith(u';'))
        return take(text.chopped(1));
    return {};
}

StatementReader::Step StatementReader::finish()
{
    if (m_lines.isEmpty())
        return {};
    return take(m_lines.join(u'\n').trimmed());
}

void StatementReader::discard()
{
    m_lines.clear();
}

StatementReader::Step StatementReader::take(QString text)
{
    // m_lines has to be copied into the step before it is cleared.
    Step step{Step::Statement, std::move(text), m_lines, m_firstLine};
    m_lines.clear();
    return step;
}

} // namespace korva::host
