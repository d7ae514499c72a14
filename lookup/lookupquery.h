// The statement layout of the lookup dialogs and its operations: the caller's
// selection wrapped as an inline view, followed by a filter segment and an
// ordering segment, each introduced by a marker comment, so that a search
// replaces only the filter and a title click only the ordering. The search
// word is always bound as :WordSearch, never written into the statement.
#pragma once

#include <QString>
#include <QStringList>

class QTableView;

namespace korva::data {
class Query;
}

namespace korva::lookup {

inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
inline const QString WordSearchParam = QStringLiteral("WordSearch");

// The three case radio buttons of the search bar.
enum class CaseMode { Upper, Lower, Identical };

// How the selection is wrapped: single-pick dialogs use "SELECT * FROM (" and
// ")", the multi-select dialog "SELECT T.*  FROM (" and ") T ".
struct StatementFrame
{
    QString head;
    QString tail;
};
StatementFrame singlePickFrame();
StatementFrame multiSelectFrame();

struct Predicate
{
    QString comparison; // LIKE or the operator text
    QString value;      // what :WordSearch is bound to
};

// "Contendo", "Iniciado", "Finalizado" become LIKE with wildcards around the
// word; any other text is used as the comparison itself. The word is trimmed
// of blanks and control characters.
Predicate Predicado(const QString &operador, const QString &valor);

// A column name as statement text: in double quotes, inner quotes doubled.
QString quotedName(const QString &name);
// Upper("col"), Lower("col") or "col".
QString columnExpression(const QString &column, CaseMode mode);
// Only a-z (or A-Z) change: the database folds accented letters of the column,
// the word keeps them as typed.
QString convertCase(const QString &word, CaseMode mode);
// The filter line, "WHERE <column expression> <comparison> :WordSearch".
QString filterLine(const QString &column, CaseMode mode, const QString &comparison);

// Index of the last entry that contains marker, or -1.
int lastEntryContaining(const QStringList &lines, const QString &marker);

// Closes the query and rebuilds it as frame.head, selection, frame.tail, the
// two markers and, for a non-blank orderColumn, an ascending order line; opens it.
void MontarConsulta(data::Query &query, const QString &selection, const QString &orderColumn,
                    const StatementFrame &frame = singlePickFrame());

// Replaces the filter segment, appends extraLine when given (the multi-select
// dialog's active-flag condition), binds :WordSearch and opens the query.
void AplicarFiltro(data::Query &query, const QString &column, const QString &operador, CaseMode mode,
                   const QString &word, const QString *extraLine = nullptr);

// Replaces the ordering segment with an ascending order by fieldName and
// reopens, the last search's :WordSearch still bound.
void AplicarOrdem(data::Query &query, const QString &fieldName);

// The first-generation dialog's search through the caller's own :WordSearch.
enum class WordMatch { Contains, StartsWith, EndsWith };
QString wordSearchValue(const QString &text, WordMatch match);
void PesquisarPalavra(data::Query &query, const QString &text, WordMatch match);

// The parts of a statement around its top-level WHERE and ORDER BY keywords.
struct StatementSplit
{
    QString base;
    QString filter; // the condition after WHERE, trimmed
    QString order;  // the ordering after ORDER BY, trimmed
};
StatementSplit splitStatement(const QString &statement);

// The statement reordered by one column: ascending, or descending when it is
// already ascending by that column.
QString orderedStatement(const QString &statement, const QString &fieldName);

// Reorders the query behind a grid by one of its columns, toggling between
// ascending and descending. A grid not showing a query is left alone. When
// the rewritten statement fails, says "Erro no filtro!", restores the old
// statement and ends with a silent abort.
void OrdenarPorColuna(QTableView *grid, int column);

} // namespace korva::lookup
