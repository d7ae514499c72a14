/*
 * Turns the typed list of line codes into numbers and builds the matching SQL condition.
 * parseProductLines yields the codes, productLinesCondition writes one placeholder per code, and
 * productLineParam gives the name under which the code at the same index must be bound.
 */
#include "expedicao/productlines.h"

#include <QStringList>

namespace korva::expedicao {

// Accepts ASCII digits alone, so a sign, an inner blank or a digit of another script fails, and so
// does an empty text.
static bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

std::optional<QList<qint64>> parseProductLines(const QString &text, QString *error)
{
    // Error may be null, in which case the caller learns of the refusal from the empty result
    // alone.
    const auto refuse = [error](const QString &message) -> std::optional<QList<qint64>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("Informe ao menos um código de linha no filtro Linhas (ex.: 3, 12)."));
    QList<qint64> codes;
    const QStringList elements = text.split(u',');
    for (int i = 0; i < elements.size(); ++i) {
        const QString element = elements[i].trimmed();
        // A stray comma is refused, not skipped: "3,,12" fails at position 2 and "3, 12," at
        // position 3.
        if (element.isEmpty())
            return refuse(QStringLiteral("O filtro Linhas tem um elemento vazio na posição %1 de \"%2\". "
                                         "Informe os códigos das linhas separados por vírgula (ex.: 3, 12).")
                              .arg(i + 1)
                              .arg(text));
        bool ok = false;
        // Line codes are small: more digits than a code can hold is a typing error, not a code.
        const qint64 code = element.size() <= 12 && allDigits(element) ? element.toLongLong(&ok) : 0;
        if (!ok)
            return refuse(QStringLiteral("O filtro Linhas tem um elemento inválido: \"%1\". "
                                         "Informe apenas códigos numéricos de linha separados por vírgula (ex.: 3, 12).")
                              .arg(element));
        codes << code;
    }
    return codes;
}

QString productLineParam(int index)
{
    return QStringLiteral("LINHA_%1").arg(index + 1);
}

// For count 2 the list is ":LINHA_1, :LINHA_2". Count must be at least 1, which a successful parse
// ensures; column enters the statement as text.
QString productLinesCondition(const QString &column, int count)
{
    QStringList params;
    for (int i = 0; i < count; ++i)
        params << u':' + productLineParam(i);
    return QStringLiteral("  AND %1 IN (%2)").arg(column, params.join(QStringLiteral(", ")));
}

} // namespace korva::expedicao
