// Pieces of the text the engine writes: names and texts quoted so that no
// value changes what a statement does, and long chains grouped so that
// SQLite's limits on nesting and arguments never bite.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korva::sql {

// "name", with inner double quotes doubled.
QString quotedName(const QString &name);

// 'text', with inner single quotes doubled.
QString textLiteral(const QString &text);

// (a AND b AND ...): SQLite nests a chain of AND or OR one level per term and
// refuses a statement nested 1000 deep, so long chains become groups of groups.
QString balancedJoin(QStringList parts, const QString &separator);

// function(a, b, ...) for a function whose arguments may be grouped, f(a, b, c, d)
// being f(f(a, b), f(c, d)): calls of at most 100 arguments, as SQLite takes 127.
QString variadicCall(const QString &function, QStringList parts);

// Writes every numbered parameter ?N of sql as parameter(position), its place
// in the order of the text counted from 1, and gives the bind of each position.
// For SQLite that is an anonymous ?: SQLite looks every named or numbered
// parameter up in a list while it compiles, which makes a statement of many
// binds quadratic to prepare.
void makeParametersPositional(QString &sql, std::vector<QString> &binds, const std::function<QString(int)> &parameter);

} // namespace korva::sql
