// Quoting and grouping for the text the engine writes (see sqltext.h).
#include "platform/sql/sqltext.h"

namespace korva::sql {

QString quotedName(const QString &name)
{
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

QString textLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

QString balancedJoin(QStringList parts, const QString &separator)
{
    // Each pass turns 64 neighbours into one bracketed part: 130 parts become 3, groups of 64, 64
    // and 2, so nesting grows with the number of passes and not with the number of parts. Only
    // groups get brackets, so a part must already bind tighter than the separator.
    constexpr qsizetype group = 64;
    while (parts.size() > group) {
        QStringList grouped;
        for (qsizetype i = 0; i < parts.size(); i += group)
            grouped << u'(' + parts.mid(i, group).join(separator) + u')';
        parts = grouped;
    }
    return u'(' + parts.join(separator) + u')';
}

QString variadicCall(const QString &function, QStringList parts)
{
    // Grouping repeats until one call can hold what is left: 201 arguments become two calls of 100
    // and the lone last one, and the closing line wraps those three.
    constexpr qsizetype group = 100;
    while (parts.size() > group) {
        QStringList grouped;
        for (qsizetype i = 0; i < parts.size(); i += group) {
            // A lone last argument stays as it is: COALESCE(x) is an error and MAX(x) an aggregate.
            if (i + 1 == parts.size())
                grouped << parts[i];
            else
                grouped << QStringLiteral("%1(%2)").arg(function, parts.mid(i, group).join(QStringLiteral(", ")));
        }
        parts = grouped;
    }
    return QStringLiteral("%1(%2)").arg(function, parts.join(QStringLiteral(", ")));
}

void makeParametersPositional(QString &sql, std::vector<QString> &binds, const std::function<QString(int)> &parameter)
{
    QString positional;
    positional.reserve(sql.size());
    std::vector<QString> positions;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A quoted text or name, its doubled quotes included: nothing in it is a parameter.
            qsizetype end = i + 1;
            // In 'it''s' the quote after "it" is followed by its like, so both are stepped over; a
            // quote without a twin ends the text.
            while (end < n && (sql[end] != c || (end + 1 < n && sql[end + 1] == c)))
                end += sql[end] == c ? 2 : 1;
            positional += QStringView(sql).mid(i, end + 1 - i);
            i = end;
        } else if (c == u'?' && i + 1 < n && sql[i + 1].isDigit()) {
            qsizetype end = i + 1;
            while (end < n && sql[end].isDigit())
                ++end;
            // Numbers count from 1 and must lie within binds. With binds x, y the text ?2, ?1, ?2
            // gives y, x, y: a repeated number takes a new position each time.
            positions.push_back(binds[size_t(QStringView(sql).mid(i + 1, end - i - 1).toInt() - 1)]);
            positional += parameter(int(positions.size()));
            i = end - 1;
        } else {
            positional += c;
        }
    }
    // Replaced only now, as the loop reads both.
    sql = positional;
    binds = positions;
}

} // namespace korva::sql
