// Oracle's date and number format models rewritten for the server's to_char
// and to_timestamp, element by element: only the elements both write (or
// read) alike pass. Oracle's FM switches padding off for the rest of the
// model; the server's FM applies to the next element, so it is repeated.
#include "platform/sql/postgresformat.h"

#include "platform/sql/error.h"
#include "platform/sql/sqltext.h"


#include <array>

namespace korva::sql {

void unsupportedOnServer(const QString &what)
{
    throw SqlError(3001, QStringLiteral("unimplemented feature: %1 is not supported on the database server").arg(what));
}

std::optional<QString> literalText(const Bound &b)
{
    const QString &sql = b.sql;
    if (b.type != Type::Text || sql.size() < 2 || !sql.startsWith(u'\'') || !sql.endsWith(u'\''))
        return std::nullopt;
    QString inner = sql.mid(1, sql.size() - 2);
    if (textLiteral(QString(inner).replace(QLatin1String("''"), QLatin1String("'"))) != sql)
        return std::nullopt; // 'a' || 'b' and the like
    return inner.replace(QLatin1String("''"), QLatin1String("'"));
}

namespace {

struct DateElement {
    const char *oracle;
    const char *server;  // nullptr: not written alike
    bool readable;       // the server reads it as Oracle does
    bool name;           // a month or day name, written in the case of the element
};

// Longest first: an element is matched where it starts.
constexpr std::array<DateElement, 16> dateElements{{
    {"MONTH", "MONTH", true, true},
    {"HH24", "HH24", true, false},
    {"HH12", "HH12", false, false},
    {"YYYY", "YYYY", true, false},
    {"RRRR", "YYYY", false, false},
    {"MON", "MON", true, true},
    {"DAY", "DAY", false, true},
    {"HH", "HH12", false, false},
    {"YY", "YY", false, false},
    {"RR", "YY", false, false}, // written, RR is the last two digits of the year
    {"MM", "MM", true, false},
    {"MI", "MI", true, false},
    {"DD", "DD", true, false},
    {"DY", "DY", false, true},
    {"SS", "SS", true, false},
    {"FM", "", true, false},
}};

// MONTH, Month or month as written; the server takes the same three.
QString nameInCase(const QString &written, const QString &element)
{
    if (written == written.toUpper())
        return element;
    if (written == written.toLower())
        return element.toLower();
    if (written[0].isUpper() && written.mid(1) == written.mid(1).toLower())
        return element[0] + element.mid(1).toLower();
    unsupportedOnServer(QStringLiteral("the date format element %1").arg(written));
}

} // namespace

QString serverDateFormat(const QString &oracleFormat, FormatUse use)
{
    static const QString punctuation = QStringLiteral(" -/,.;:");
    QString result;
    bool fillMode = false;
    for (qsizetype i = 0; i < oracleFormat.size();) {
        const QChar c = oracleFormat[i];
        if (punctuation.contains(c)) {
            result += c;
            ++i;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = oracleFormat.indexOf(u'"', i + 1);
            if (end < 0)
                throw SqlError(1861, QStringLiteral("literal does not match format string"));
            result += oracleFormat.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        const DateElement *element = nullptr;
        for (const DateElement &candidate : dateElements) {
            if (oracleFormat.mid(i, qsizetype(qstrlen(candidate.oracle))).toUpper() == QLatin1String(candidate.oracle)) {
                element = &candidate;
                break;
            }
        }
        const QString written = element ? oracleFormat.mid(i, qsizetype(qstrlen(element->oracle))) : oracleFormat.mid(i, 1);
        if (!element || (use == FormatUse::Reading && !element->readable))
            unsupportedOnServer(QStringLiteral("the date format element %1").arg(written));
        i += written.size();
        if (QLatin1String(element->oracle) == QLatin1String("FM")) {
            fillMode = use == FormatUse::Writing && !fillMode;
            continue;
        }
        const QString server = QLatin1String(element->server);
        result += (fillMode ? QStringLiteral("FM") : QString()) + (element->name ? nameInCase(written, server) : server);
    }
    return result;
}

QString serverNumberFormat(const QString &oracleFormat)
{
    QString model = oracleFormat.toUpper();
    QString result;
    if (model.startsWith(QLatin1String("FM"))) {
        result = QStringLiteral("FM");
        model = model.mid(2);
    }
    bool point = false;
    for (QChar c : model) {
        if (c == u'.' && !point)
            point = true;
        else if (c != u'9' && c != u'0' && (c != u',' || point))
            unsupportedOnServer(QStringLiteral("the number format %1").arg(oracleFormat));
        result += c;
    }
    if (model.isEmpty())
        unsupportedOnServer(QStringLiteral("the number format %1").arg(oracleFormat));
    return result;
}

QString serverDateFromText(const QString &sql, const QString &oracleFormat)
{
    return QStringLiteral("sys.\"korva$date\"(CAST(to_timestamp(%1, %2) AS timestamp(0)))")
        .arg(sql, textLiteral(serverDateFormat(oracleFormat, FormatUse::Reading)));
}

} // namespace korva::sql
