// Which Oracle column types CREATE TABLE takes, with the length, precision
// and scale limits Oracle allows, and what each type holds once stored.
#include "platform/sql/columntype.h"

#include "platform/sql/error.h"

namespace korva::sql {

namespace {

// Checks a column type against one table of rules and later reads limits back out of the stored
// text. checkedColumnType gets the name and arguments already separated, lets the rule's family
// decide which arguments are allowed, and returns a normalized text such as NUMBER(38,2).
// numberLimits, isOracleNumber and textLength go the other way: they take a declared text apart
// with splitDeclared and find its rule through ruleFor. Only the checking side throws; the readers
// answer an unknown type with nothing or false.
enum class Family { Number, Whole, Float, Plain, Text, Raw, Timestamp };

struct TypeRule {
    const char *name;
    Family family;
    int maximumLength; // Text and Raw
};

// Names are compared whole and in upper case, so the order of rows does not matter. A Text or Raw
// row needs a maximum above 0, or each length given for it would be refused as too long.
const TypeRule rules[] = {
    {"NUMBER", Family::Number, 0},         {"DECIMAL", Family::Number, 0},       {"NUMERIC", Family::Number, 0},
    {"DEC", Family::Number, 0},            {"INTEGER", Family::Whole, 0},        {"INT", Family::Whole, 0},
    {"SMALLINT", Family::Whole, 0},        {"FLOAT", Family::Float, 0},          {"REAL", Family::Plain, 0},
    {"DOUBLE PRECISION", Family::Plain, 0}, {"BINARY_FLOAT", Family::Plain, 0},  {"BINARY_DOUBLE", Family::Plain, 0},
    {"VARCHAR2", Family::Text, 4000},      {"VARCHAR", Family::Text, 4000},      {"NVARCHAR2", Family::Text, 4000},
    {"CHAR", Family::Text, 2000},          {"NCHAR", Family::Text, 2000},        {"RAW", Family::Raw, 2000},
    {"DATE", Family::Plain, 0},            {"TIMESTAMP", Family::Timestamp, 0},  {"CLOB", Family::Plain, 0},
    {"NCLOB", Family::Plain, 0},           {"BLOB", Family::Plain, 0},           {"LONG", Family::Plain, 0},
};

// Returns null for an unknown name; each caller must test for it before using the rule.
const TypeRule *ruleFor(const QString &name)
{
    for (const TypeRule &rule : rules)
        if (name == QLatin1String(rule.name))
            return &rule;
    return nullptr;
}

[[noreturn]] void invalidDatatype()
{
    throw SqlError(902, QStringLiteral("invalid datatype"));
}

// A whole number as written, optionally negative; anything else is no argument this type takes.
int integerArgument(const QString &text)
{
    // The sign is set aside only for the digit check; the conversion at the end reads the whole
    // text, so "-84" gives -84. A lone "-" leaves no digits and is refused.
    const QString digits = text.startsWith(u'-') ? text.mid(1) : text;
    // Nine digits at most keep toInt from overflowing: 999999999 fits an int, while ten digits may
    // not.
    if (digits.isEmpty() || digits.size() > 9)
        invalidDatatype();
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            invalidDatatype();
    return text.toInt();
}

// "NUMBER(10,3)" -> NUMBER, {10, 3}
std::pair<QString, QStringList> splitDeclared(const QString &declared)
{
    const int open = int(declared.indexOf(u'('));
    // Without an opening parenthesis and a closing one at the very end, the whole text is taken as
    // the name. "NUMBER(10" thus becomes a name no rule has.
    if (open < 0 || !declared.endsWith(u')'))
        return {declared.trimmed().toUpper(), {}};
    // For "NUMBER(10,3)" open is 6 and the size 12, so four characters from position 7 are taken:
    // "10,3".
    QStringList arguments = declared.mid(open + 1, declared.size() - open - 2).split(u',');
    for (QString &argument : arguments)
        argument = argument.trimmed();
    return {declared.left(open).trimmed().toUpper(), arguments};
}

} // namespace

QString checkedColumnType(const QString &name, const QStringList &arguments)
{
    const TypeRule *rule = ruleFor(name);
    if (!rule)
        invalidDatatype();
    const auto count = arguments.size();
    // Run before the arguments are read as numbers. It lets "*" through for the Number family
    // alone, whose case below then handles it by position.
    auto allowArguments = [&](qsizetype maximum) {
        if (count > maximum)
            invalidDatatype();
        if (arguments.contains(QStringLiteral("*")) && rule->family != Family::Number)
            invalidDatatype();
    };
    switch (rule->family) {
    case Family::Number:
        allowArguments(2);
        // "*" as precision skips the range check and is written as 38 at the end if a scale
        // follows.
        if (count > 0 && arguments[0] != u'*') {
            const int precision = integerArgument(arguments[0]);
            if (precision < 1 || precision > 38)
                throw SqlError(1727, QStringLiteral("numeric precision specifier is out of range (1 to 38)"));
        }
        if (count > 1) {
            // "*" can stand for the precision but not for the scale: NUMBER(*,2) passes,
            // NUMBER(10,*) does not.
            if (arguments[1] == u'*')
                invalidDatatype();
            const int scale = integerArgument(arguments[1]);
            if (scale < -84 || scale > 127)
                throw SqlError(1728, QStringLiteral("numeric scale specifier is out of range (-84 to 127)"));
        }
        break;
    case Family::Float:
        allowArguments(1);
        if (count == 1) {
            const int precision = integerArgument(arguments[0]);
            if (precision < 1 || precision > 126)
                throw SqlError(1724, QStringLiteral("floating point precision is out of range (1 to 126)"));
        }
        break;
    case Family::Whole:
    case Family::Plain:
        allowArguments(0);
        break;
    case Family::Text:
    case Family::Raw: {
        allowArguments(1);
        if (count == 0) {
            // CHAR and NCHAR may leave the length out; VARCHAR2, RAW and the others of these
            // families may not.
            if (name == QLatin1String("CHAR") || name == QLatin1String("NCHAR"))
                break; // one character
            throw SqlError(906, QStringLiteral("missing left parenthesis"));
        }
        const int length = integerArgument(arguments[0]);
        // Zero has an error of its own, so it is tested before the negative lengths.
        if (length == 0)
            throw SqlError(1723, QStringLiteral("zero-length columns are not allowed"));
        if (length < 0)
            invalidDatatype();
        // The limit comes from the rule: VARCHAR2(4000) passes and VARCHAR2(4001) does not, while
        // CHAR stops at 2000.
        if (length > rule->maximumLength)
            throw SqlError(910, QStringLiteral("specified length too long for its datatype"));
        break;
    }
    case Family::Timestamp:
        allowArguments(1);
        if (count == 1) {
            const int precision = integerArgument(arguments[0]);
            if (precision < 0 || precision > 9)
                throw SqlError(30088, QStringLiteral("datetime/interval precision is out of range"));
        }
        break;
    }
    // NUMBER(*) is NUMBER; NUMBER(*,s) is NUMBER(38,s).
    if (arguments.isEmpty() || arguments == QStringList{QStringLiteral("*")})
        return name;
    QStringList normalized;
    // Writing the numbers anew drops leading zeros, so "010" is stored as 10. Each argument has
    // passed integerArgument by now or is the "*" of a precision, so toInt cannot fail.
    for (const QString &argument : arguments)
        normalized << (argument == u'*' ? QStringLiteral("38") : QString::number(argument.toInt()));
    return name + u'(' + normalized.join(u',') + u')';
}

std::optional<NumberLimits> numberLimits(const QString &declaredType)
{
    const auto [name, arguments] = splitDeclared(declaredType);
    const TypeRule *rule = ruleFor(name);
    if (!rule)
        return std::nullopt;
    // INTEGER and its kin hold 38 digits and no decimals.
    if (rule->family == Family::Whole)
        return NumberLimits{38, 0};
    // FLOAT ends here too: its precision is not reported as a limit.
    if (rule->family != Family::Number || arguments.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int precision = arguments[0].toInt(&ok);
    // Without a scale it is 0, so NUMBER(10) gives {10, 0}. A "*" as precision fails to convert,
    // which leaves ok false and yields 38.
    const int scale = arguments.size() > 1 ? arguments[1].toInt() : 0;
    return NumberLimits{ok ? precision : 38, scale};
}

bool isOracleNumber(const QString &declaredType)
{
    const QString name = splitDeclared(declaredType).first;
    const TypeRule *rule = ruleFor(name);
    // REAL and DOUBLE PRECISION share the Plain family with DATE and BLOB, so they are picked by
    // name. BINARY_FLOAT and BINARY_DOUBLE are left out and give false.
    return rule
        && (rule->family == Family::Number || rule->family == Family::Whole || rule->family == Family::Float
            || name == QLatin1String("REAL") || name == QLatin1String("DOUBLE PRECISION"));
}

std::optional<int> textLength(const QString &declaredType)
{
    const auto [name, arguments] = splitDeclared(declaredType);
    const TypeRule *rule = ruleFor(name);
    // RAW also carries a length, but is no Text type and gives nothing.
    if (!rule || rule->family != Family::Text)
        return std::nullopt;
    // CHAR without a length holds one character, matching what checkedColumnType accepts.
    if (arguments.isEmpty())
        return name == QLatin1String("CHAR") || name == QLatin1String("NCHAR") ? std::optional<int>(1) : std::nullopt;
    return arguments[0].toInt();
}

} // namespace korva::sql
