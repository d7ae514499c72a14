/*
 * Composes and rewrites the SQL behind the lookup grids and reopens the query on it. Statements
 * laid out by MontarConsulta are edited as a list of entries, where AplicarFiltro and AplicarOrdem
 * find their segments through the marker comments, so each marker has to stay an entry of its own.
 * OrdenarPorColuna instead takes the whole text and cuts it at its outermost keywords through
 * splitStatement. Nothing is kept here between calls: the statement and its bound :WordSearch live
 * in the query object.
 */
#include "lookup/lookupquery.h"

#include "platform/data/databaseerror.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/abort.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/waitcursor.h"

#include <QTableView>

namespace korva::lookup {

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// Blanks and control characters off both ends, as the search box is read.
QString trimmedWord(const QString &text)
{
    // The two ends close in on a half-open range: "  ab " leaves 2 and 4, so two characters are
    // copied. In a text of blanks alone they meet and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString asciiUpper(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

QString asciiLower(QString text)
{
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool wordAt(const QString &text, qsizetype at, QLatin1StringView word)
{
    // A name character on either side rejects the match: NOWHERE fails here on its O, WHERE1 at
    // the last test. The position may equal the text's length, and then the size test rejects it.
    if (at > 0 && isNameCharacter(text[at - 1]))
        return false;
    if (text.size() - at < word.size() || QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + word.size();
    return after >= text.size() || !isNameCharacter(text[after]);
}

struct Keyword
{
    qsizetype begin = -1;
    qsizetype end = -1; // just after the keyword
};

// WHERE and ORDER BY of the outermost query: words of their own, outside
// texts, quoted names, comments and parentheses, so that a sub-select, an
// analytic ORDER BY or a column such as NOWHERE never splits the statement.
void findKeywords(const QString &text, Keyword &where, Keyword &orderBy)
{
    int depth = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Each skip leaves i on the last character skipped, since the loop adds one. A doubled
        // quote inside a text, as in 'it''s', closes it and reopens it at once, so the scan stays
        // in step. Without a closing quote the scan ends.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            i = end < 0 ? n : end;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && where.begin < 0 && orderBy.begin < 0 && wordAt(text, i, QLatin1StringView("where"))) {
            where = {i, i + 5};
            // WHERE at 16 gives the range 16 to 21 and leaves i on its last letter, 20. It is
            // taken only while no ORDER BY has been found, so it stands before one.
            i += 4;
        } else if (depth == 0 && orderBy.begin < 0 && wordAt(text, i, QLatin1StringView("order"))) {
            qsizetype j = i + 5;
            while (j < n && text[j].isSpace())
                ++j;
            if (j > i + 5 && wordAt(text, j, QLatin1StringView("by"))) {
                orderBy = {i, j + 2};
                i = j + 1;
            }
        }
    }
}

} // namespace

StatementFrame singlePickFrame()
{
    return {QStringLiteral("SELECT * FROM ("), QStringLiteral(")")};
}

StatementFrame multiSelectFrame()
{
    return {QStringLiteral("SELECT T.*  FROM ("), QStringLiteral(") T ")};
}

Predicate Predicado(const QString &operador, const QString &valor)
{
    // "Iniciado" with " ana " gives LIKE and "ana%". An empty word leaves bare wildcards, "%%" for
    // "Contendo", which match any text that is not null.
    const QString word = trimmedWord(valor);
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE"), u'%' + word + u'%'};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE"), word + u'%'};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE"), u'%' + word};
    return {operador, word};
}

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

QString columnExpression(const QString &column, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper: return QStringLiteral("Upper(%1)").arg(quotedName(column));
    case CaseMode::Lower: return QStringLiteral("Lower(%1)").arg(quotedName(column));
    case CaseMode::Identical: break;
    }
    return quotedName(column);
}

QString convertCase(const QString &word, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper: return asciiUpper(word);
    case CaseMode::Lower: return asciiLower(word);
    case CaseMode::Identical: break;
    }
    return word;
}

QString filterLine(const QString &column, CaseMode mode, const QString &comparison)
{
    return QStringLiteral("WHERE %1 %2 :%3").arg(columnExpression(column, mode), comparison, WordSearchParam);
}

int lastEntryContaining(const QStringList &lines, const QString &marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

void MontarConsulta(data::Query &query, const QString &selection, const QString &orderColumn, const StatementFrame &frame)
{
    query.close();
    QStringList lines = {frame.head, selection, frame.tail, WhereMarker, OrderByMarker};
    const QString order = orderColumn.trimmed();
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(order);
    query.setSql(lines);
    query.open();
}

void AplicarFiltro(data::Query &query, const QString &column, const QString &operador, CaseMode mode,
                   const QString &word, const QString *extraLine)
{
    ui::WaitCursor wait;
    // The word is folded by the same mode that wraps the column in filterLine; with different
    // modes Upper("col") would be compared with a lower-case word.
    const Predicate predicate = Predicado(operador, convertCase(word, mode));
    QStringList lines = query.sql();
    const int order = lastEntryContaining(lines, OrderByMarker);
    int where = lastEntryContaining(lines, WhereMarker);
    if (where < 0) // a statement without a filter segment gets one before its ordering
        where = order >= 0 ? order : int(lines.size());
    // With the WHERE marker at 3, a filter at 4 and the ordering marker at 5, two entries go and
    // the ordering moves up to 3; the new marker and filter push it back to 5. When where was just
    // taken from order, the two are equal and nothing is removed.
    if (order > where)
        lines.remove(where, order - where);
    lines.insert(where, WhereMarker);
    lines.insert(where + 1, filterLine(column, mode, predicate.comparison));
    if (extraLine)
        lines << *extraLine;
    query.setSql(lines);
    query.paramByName(WordSearchParam).setAsString(predicate.value);
    query.open();
}

void AplicarOrdem(data::Query &query, const QString &fieldName)
{
    ui::WaitCursor wait;
    QStringList lines = query.sql();
    const int order = lastEntryContaining(lines, OrderByMarker);
    if (order >= 0)
        lines.resize(order);
    lines << OrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    query.setSql(lines);
    query.open();
}

QString wordSearchValue(const QString &text, WordMatch match)
{
    const QString word = trimmedWord(asciiUpper(text));
    switch (match) {
    case WordMatch::Contains: return u'%' + word + u'%';
    case WordMatch::StartsWith: return word + u'%';
    case WordMatch::EndsWith: break;
    }
    return u'%' + word;
}

void PesquisarPalavra(data::Query &query, const QString &text, WordMatch match)
{
    query.paramByName(WordSearchParam).setAsString(wordSearchValue(text, match));
    query.close();
    query.open();
}

StatementSplit splitStatement(const QString &statement)
{
    Keyword where;
    Keyword orderBy;
    findKeywords(statement, where, orderBy);
    StatementSplit split;
    // For "select a from t where x = 1 order by a" the keywords span 16 to 21 and 28 to 36, giving
    // "select a from t ", "x = 1" and "a". A GROUP BY after the condition stays in the filter part
    // and is carried along with it.
    const qsizetype baseEnd = where.begin >= 0 ? where.begin : orderBy.begin >= 0 ? orderBy.begin : statement.size();
    split.base = statement.left(baseEnd);
    if (where.begin >= 0) {
        const qsizetype end = orderBy.begin >= 0 ? orderBy.begin : statement.size();
        split.filter = trimmedWord(statement.mid(where.end, end - where.end));
    }
    if (orderBy.begin >= 0)
        split.order = trimmedWord(statement.mid(orderBy.end));
    return split;
}

QString orderedStatement(const QString &statement, const QString &fieldName)
{
    const StatementSplit split = splitStatement(statement);
    QString result = split.base;
    if (!split.filter.isEmpty())
        result += QStringLiteral(" where ") + split.filter;
    const QString column = quotedName(fieldName);
    // Ascending by this column already, explicitly or by default: the click reverses it.
    QString current = split.order;
    // The tag written below is taken off so that a second click recognises the first one's result
    // and turns "NAME" ASC to DESC. A descending order matches neither form, so a third click
    // gives ASC again, as does an ordering by several columns.
    current.remove(QLatin1String("/* ORDER ASC */"));
    current = current.simplified();
    const bool ascending = current == column || current.compare(column + QLatin1String(" ASC"), Qt::CaseInsensitive) == 0;
    result += QStringLiteral(" order by ") + column
              + (ascending ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */"));
    return result;
}

void OrdenarPorColuna(QTableView *grid, int column)
{
    auto *model = grid ? qobject_cast<data::QueryTableModel *>(grid->model()) : nullptr;
    data::Query *query = model ? model->query() : nullptr;
    if (!query || !query->isActive())
        return;
    const int field = model->fieldIndex(column);
    if (field < 0)
        return;
    const QString fieldName = query->field(field).fieldName();
    // Copied before setSql replaces them: the new statement needs the parameter values, and the
    // way back after an error needs both.
    const QStringList oldLines = query->sql();
    const QList<data::Param> params = query->params();
    try {
        ui::WaitCursor wait;
        // The line break ends a closing -- comment in a statement with neither WHERE nor ORDER BY,
        // which would otherwise swallow the order by added after it.
        query->setSql({orderedStatement(query->sqlText() + u'\n', fieldName)});
        query->setParams(params);
        query->open();
        return;
    } catch (const data::DatabaseError &) {
    }
    // Reached only after a DatabaseError, since success returns inside the try. The wait cursor of
    // that block is gone by then.
    ui::showError(QStringLiteral("Erro"), QStringLiteral("Erro no filtro!"));
    {
        ui::WaitCursor wait;
        query->setSql(oldLines);
        query->setParams(params);
        query->close();
        query->open();
    }
    ui::abortSilently();
}

} // namespace korva::lookup
