// The product-lines filter: a typed list of line codes, each bound as a
// numeric parameter of its own, so the text never becomes statement text.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korva::expedicao {

// The codes of "3, 12,20"; blanks around an element are allowed. Anything
// else (letters, signs, an empty element, an empty list) gives no codes and
// a message in Portuguese naming the bad element.
std::optional<QList<qint64>> parseProductLines(const QString &text, QString *error = nullptr);

// The parameter holding the index-th code (0-based): LINHA_1, LINHA_2, ...
QString productLineParam(int index);
// "  AND <column> IN (:LINHA_1, ...)" for count codes.
QString productLinesCondition(const QString &column, int count);

} // namespace korva::expedicao
