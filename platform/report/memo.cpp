// Memos: the text split into lines at any line break style.
#include "platform/report/memo.h"

#include <QRegularExpression>

namespace korva::report {

Memo::Memo(QObject *parent, const QString &name) : TextComponent(parent, name)
{
    setWordWrap(true);
}

void Memo::setText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.isEmpty() ? QStringList() : text.split(breaks);
    // Every line ends with a break, the last one too: that break opens no line of its own.
    if (m_lines.size() > 1 && m_lines.last().isEmpty())
        m_lines.removeLast();
}

} // namespace korva::report
