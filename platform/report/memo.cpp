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
}

} // namespace korva::report
