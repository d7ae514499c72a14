// Oracle's text functions and LIKE, and the ora_* SQLite functions that expose
// every Oracle built-in to the translated SQL.
#include "platform/sql/oraclefunctions.h"

#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions_p.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/utf.h"
#include "platform/sql/value.h"

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace korva::sql {

namespace oracle {

namespace {

// Length of the UTF-8 sequence a lead byte starts; 1 for stray bytes so that
// malformed text still advances.
inline std::size_t utf8Length(unsigned char lead)
{
    // A lead below 0xC0 is ASCII or a stray continuation byte (0x80 to 0xBF), and either one
    // advances by one byte. 0xC3, the first byte of "é", fails this test, passes the next one and
    // gives 2.
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    // Bytes from 0xF8 up start no UTF-8 sequence and count as one byte. The result is what the
    // lead byte claims, not what is there, so callers cap it to the rest of the text in case a
    // sequence is cut off at the end.
    return lead < 0xF8 ? 4 : 1;
}

// A LIKE pattern split into literal runs, '_' and '%', matched on UTF-8 bytes
// so that a row costs no conversion.
struct LikePattern {
    // Many stands for '%' and One for '_'; text is filled for Literal items and stays empty for
    // the other two.
    enum class Kind { Literal, One, Many };
    struct Item {
        Kind kind;
        std::string text;
    };
    std::vector<Item> items;
    // The escape is kept so that fnLike can tell whether a kept pattern still fits the call.
    // hasEscape separates "no escape" from an escape whose code is 0.
    char32_t escape = 0;
    bool hasEscape = false;
};

// Walks the pattern character by character and builds the items that matchLike runs on. With the
// escape '!', the pattern a!%b% gives a Literal "a%b" and then Many: the escaped '%' joins the run
// around it. Error 1424 is thrown when the escape ends the pattern or stands before anything but
// '%', '_' or itself.
LikePattern compileLike(std::string_view pattern, std::optional<char32_t> escape)
{
    LikePattern result;
    result.hasEscape = escape.has_value();
    result.escape = escape.value_or(0);
    std::string escapeBytes;
    // Encoded once here, so that the loop compares bytes with bytes.
    if (escape)
        escapeBytes = textFromUtf32(std::u32string_view(&*escape, 1)).toStdString();
    auto appendLiteral = [&](std::string_view bytes) {
        // Neighbouring literal characters grow one item, so two Literal items never stand side by
        // side and matchLike can compare or search a whole run at once.
        if (result.items.empty() || result.items.back().kind != LikePattern::Kind::Literal)
            result.items.push_back({LikePattern::Kind::Literal, {}});
        result.items.back().text += bytes;
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t len = std::min(utf8Length(static_cast<unsigned char>(pattern[i])), pattern.size() - i);
        const std::string_view ch = pattern.substr(i, len);
        i += len;
        // The escape is tested before the wildcards, so a '%' or '_' chosen as the escape
        // character no longer acts as a wildcard in that pattern.
        if (escape && ch == escapeBytes) {
            if (i >= pattern.size())
                throw SqlError(1424, QStringLiteral("missing or illegal character following the escape character"));
            const std::size_t nextLen = std::min(utf8Length(static_cast<unsigned char>(pattern[i])), pattern.size() - i);
            const std::string_view next = pattern.substr(i, nextLen);
            if (next != "%" && next != "_" && next != escapeBytes)
                throw SqlError(1424, QStringLiteral("missing or illegal character following the escape character"));
            appendLiteral(next);
            i += nextLen;
        } else if (ch == "%") {
            // A row of '%' matches the same as a single one and is stored once. '_' is not merged,
            // because each one demands a character of its own.
            if (result.items.empty() || result.items.back().kind != LikePattern::Kind::Many)
                result.items.push_back({LikePattern::Kind::Many, {}});
        } else if (ch == "_") {
            result.items.push_back({LikePattern::Kind::One, {}});
        } else {
            appendLiteral(ch);
        }
    }
    return result;
}

// Iterative matcher: on a mismatch only the last '%' is retried one position
// further, which is enough because every item between two '%' has a fixed
// number of characters.
bool matchLike(const LikePattern &pattern, std::string_view s)
{
    using Kind = LikePattern::Kind;
    const auto &items = pattern.items;
    const std::size_t np = items.size();
    const std::size_t ns = s.size();
    constexpr std::size_t none = std::size_t(-1);
    // p walks the items and si the bytes of the text. starP is the item after the last '%' seen,
    // and starS is where in the text that item was last tried.
    std::size_t p = 0;
    std::size_t si = 0;
    std::size_t starP = none;
    std::size_t starS = 0;
    // Steps over one whole character and stops at the end of the text. It reads s[pos], so pos
    // must be below ns, which the callers check first.
    auto advance = [&](std::size_t pos) {
        return std::min(pos + utf8Length(static_cast<unsigned char>(s[pos])), ns);
    };
    for (;;) {
        if (p < np) {
            const auto &item = items[p];
            if (item.kind == Kind::Many) {
                // A trailing '%' takes whatever is left, even nothing, so the rest of the text
                // need not be read.
                if (p + 1 == np)
                    return true;
                // The '%' first matches nothing: the next item is tried at the current position,
                // and the retry below widens the '%' if that fails.
                starP = ++p;
                starS = si;
                continue;
            }
            if (si < ns) {
                if (item.kind == Kind::One) {
                    si = advance(si);
                    ++p;
                    continue;
                }
                // compare stops at the end of the text, so a run longer than what is left is a
                // mismatch and not a read past the end.
                if (s.compare(si, item.text.size(), item.text) == 0) {
                    si += item.text.size();
                    ++p;
                    continue;
                }
            }
        } else if (si >= ns) {
            // Items and text ran out together. If text is left over, control falls to the retry,
            // where a '%' may still absorb more of it.
            return true;
        }
        // Without a '%' there is nothing to widen, and with starS at the end there is no character
        // left for it to take.
        if (starP == none || starS >= ns)
            return false;
        // When a literal run follows the '%', the search jumps to its next occurrence instead of
        // trying each character. For %ab and "abxab", "ab" matches at 0 but text is left over; the
        // search from 1 finds it at 3, and that match ends with the text. If the run does not
        // occur again, no later position can match either.
        if (items[starP].kind == Kind::Literal) {
            const std::size_t found = s.find(items[starP].text, advance(starS));
            if (found == std::string_view::npos)
                return false;
            starS = found;
        } else {
            starS = advance(starS);
        }
        si = starS;
        p = starP;
    }
}

} // namespace

// Maps code points one to one, so characters outside the 16-bit range are handled whole and the
// number of characters does not change: "ß", which has no single uppercase character, stays as it
// is.
QString upper(const QString &s)
{
    std::u32string chars = s.toStdU32String();
    for (char32_t &c : chars)
        c = QChar::toUpper(c);
    return textFromUtf32(chars);
}

QString lower(const QString &s)
{
    std::u32string chars = s.toStdU32String();
    for (char32_t &c : chars)
        c = QChar::toLower(c);
    return textFromUtf32(chars);
}

// Counts in code points. Nothing is returned, meaning NULL, for a length below 1 or a start
// outside the text, so a start before the beginning is not moved up to it. A length that runs past
// the end is cut to the end.
std::optional<QString> substr(const QString &s, std::int64_t start, std::optional<std::int64_t> length)
{
    const std::u32string chars = s.toStdU32String();
    const auto n = std::int64_t(chars.size());
    if (length && *length < 1)
        return std::nullopt;
    // Turns Oracle's position into a zero-based index: 1 and 0 both mean the first character, and
    // a negative one counts from the end. For "hello", -3 gives 5 - 3 = 2, so the result starts at
    // "llo".
    std::int64_t from = start > 0 ? start - 1 : start == 0 ? 0 : n + start;
    if (from < 0 || from >= n)
        return std::nullopt;
    const std::int64_t count = length ? std::min(*length, n - from) : n - from;
    return textFromUtf32(std::u32string_view(chars.data() + from, std::size_t(count)));
}

// Compiles the pattern on each call, unlike fnLike, which keeps it with the statement. The escape
// is a single UTF-16 unit here, and the byte arrays must outlive the views passed on.
bool like(const QString &value, const QString &pattern, std::optional<QChar> escape)
{
    std::optional<char32_t> esc;
    if (escape)
        esc = escape->unicode();
    const QByteArray p = pattern.toUtf8();
    const QByteArray v = value.toUtf8();
    const LikePattern compiled = compileLike(std::string_view(p.constData(), std::size_t(p.size())), esc);
    return matchLike(compiled, std::string_view(v.constData(), std::size_t(v.size())));
}

} // namespace oracle

namespace {

using oracle::detail::Rounding;

// Up to this magnitude a double holds whole numbers without gaps, so resultWhole can turn one into
// an integer and lose nothing.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53

[[noreturn]] void outOfRange(const QString &argument)
{
    throw SqlError(1428, QStringLiteral("argument '%1' is out of range").arg(argument));
}

// Oracle has no empty text: '' stands for NULL wherever it arrives.
bool isNull(sqlite3_value *v)
{
    // The type is tested before the length, because asking SQLite for the bytes of a number would
    // convert it to text first.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return true;
    return type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0;
}

// Most functions start with this, as one NULL operand makes their result NULL. fnConcat, fnTrim
// and fnReplace test their arguments one by one, since there a NULL can have a meaning of its own.
bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

std::string_view utf8Arg(sqlite3_value *v)
{
    // sqlite3_value_text must come before sqlite3_value_bytes, as it may convert the value and so
    // change the length. The view points into memory that SQLite owns and must not be kept after
    // the function returns.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", std::size_t(sqlite3_value_bytes(v)));
}

// SQLite's arithmetic overflows to infinity where Oracle's raises an error.
double finiteArg(sqlite3_value *v)
{
    const double d = sqlite3_value_double(v);
    if (!std::isfinite(d))
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    return d;
}

// Numbers are written by the Oracle rules in integerToText and numberToText, not by SQLite's own
// conversion, so that a number used as text looks the same wherever it is used. NULL becomes an
// empty string, so callers that must tell NULL apart test isNull first.
QString textArg(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return oracle::integerToText(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return oracle::numberToText(finiteArg(v));
    case SQLITE_NULL: return {};
    default: {
        const std::string_view s = utf8Arg(v);
        return textFromUtf8(s.data(), qsizetype(s.size()));
    }
    }
}

// A format model is nearly always constant: read from its UTF-8 once per
// statement, kept with the statement while the argument stays the same.
QString formatArg(sqlite3_context *ctx, sqlite3_value **argv, int i)
{
    // SQLite keeps this data while the argument is a constant of the statement and drops it
    // otherwise, so a kept text needs no comparison with the current argument.
    if (const auto *kept = static_cast<const QString *>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    const QString text = textArg(argv[i]);
    // SQLite now owns the copy and may delete it at once, even during this call. The function
    // therefore returns its own text and not the one it handed over.
    sqlite3_set_auxdata(ctx, i, new QString(text), [](void *kept) { delete static_cast<QString *>(kept); });
    return text;
}

bool isIntegerArg(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}

// Text goes through Oracle's conversion, which can raise an error, and not through SQLite's, which
// would read the leading digits and ignore the rest. Integers beyond 2^53 can lose digits here, so
// functions that must keep them look at isIntegerArg first.
double numberArg(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return finiteArg(v);
    default: return oracle::toNumber(textArg(v));
    }
}

// Positions, lengths and counts: Oracle drops the fraction.
std::int64_t integerArg(sqlite3_value *v)
{
    if (isIntegerArg(v))
        return sqlite3_value_int64(v);
    const double d = std::trunc(numberArg(v));
    // The limit lies just below 2^63, so the cast that follows cannot overflow. The test is
    // written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(d) < 9.2e18))
        outOfRange(oracle::numberToText(d));
    return std::int64_t(d);
}

// The pointer given to registerOracleFunctions, which may be null; now and dateFormatOf both have
// a fallback for that case.
SessionState *sessionOf(sqlite3_context *ctx)
{
    return static_cast<SessionState *>(sqlite3_user_data(ctx));
}

double now(sqlite3_context *ctx)
{
    const SessionState *session = sessionOf(ctx);
    // A clock set in the session replaces the system's. Besides SYSDATE, fnToDate uses this value,
    // handing it to parseDateAt.
    if (session && session->clock)
        return session->clock();
    return daysFromDateTime(QDateTime::currentDateTime());
}

QString dateFormatOf(sqlite3_context *ctx)
{
    const SessionState *session = sessionOf(ctx);
    return session ? session->nlsDateFormat : QStringLiteral("DD-MON-RR");
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    // An empty result leaves as NULL, the counterpart of isNull on the way in, so '' does not get
    // into a result through this function.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
    // function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const std::optional<QString> &s)
{
    if (s)
        resultText(ctx, *s);
    else
        sqlite3_result_null(ctx);
}

void resultReal(sqlite3_context *ctx, double d)
{
    // Overflow in a calculation is caught here, as finiteArg catches it in an argument.
    if (std::isinf(d))
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    // Minus zero compares equal to 0 and is replaced by plain zero, so that no sign shows up on a
    // zero result.
    sqlite3_result_double(ctx, d == 0 ? 0.0 : d);
}

// A result that is a whole number travels as an SQLite integer, so that it
// compares and prints like the integers it is mixed with.
void resultWhole(sqlite3_context *ctx, double d)
{
    // 3.0 leaves as the integer 3, while 2.5 fails the first test and stays real. Infinity equals
    // its own trunc but fails the second test, and so reaches the overflow error in resultReal.
    if (d == std::trunc(d) && std::fabs(d) <= exactIntegerLimit)
        sqlite3_result_int64(ctx, std::int64_t(d));
    else
        resultReal(ctx, d);
}

using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

// SQLite calls the functions from C code, which an exception must not pass through. The wrapper
// turns each kind it catches into an SQLite error, so the functions below can simply throw. The
// order of the handlers matters: bad_alloc derives from std::exception and has to be caught before
// it.
template <Function F>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const SqlError &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, SqlError::fromText(QString::fromUtf8(e.what())).what(), -1);
    }
}

// ---- conversions ----

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // NULL operands are skipped and do not make the result NULL; only when nothing at all is
    // joined does resultText return NULL.
    QString s;
    for (int i = 0; i < argc; ++i)
        if (!isNull(argv[i]))
            s += textArg(argv[i]);
    resultText(ctx, s);
}

// The conversion with the session's date format, used where the call carries no format of its own.
void fnDateText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, oracle::formatDate(numberArg(argv[0]), dateFormatOf(ctx)));
}

void fnNumToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (argc == 1) {
        // Integers are written directly and not through a double, so that those beyond 2^53 keep
        // all their digits.
        if (isIntegerArg(argv[0]))
            return resultText(ctx, oracle::integerToText(sqlite3_value_int64(argv[0])));
        return resultText(ctx, oracle::numberToText(numberArg(argv[0])));
    }
    resultText(ctx, oracle::formatNumber(numberArg(argv[0]), formatArg(ctx, argv, 1)));
}

void fnDateToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString format = argc > 1 ? formatArg(ctx, argv, 1) : dateFormatOf(ctx);
    resultText(ctx, oracle::formatDate(numberArg(argv[0]), format));
}

// The text is read by the given format or the session's. The current time goes along, so that
// parseDateAt works from the session's clock and not from one of its own.
void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString format = argc > 1 ? formatArg(ctx, argv, 1) : dateFormatOf(ctx);
    resultReal(ctx, oracle::detail::parseDateAt(textArg(argv[0]), format, now(ctx)));
}

void fnToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A value that is already a number is returned untouched, which keeps large integers exact and
    // saves the way through text. With a format the value does go through text, because the format
    // describes characters.
    if (argc == 1 && (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT))
        return sqlite3_result_value(ctx, argv[0]);
    const QString text = textArg(argv[0]);
    resultWhole(ctx, argc > 1 ? oracle::detail::toNumberWithFormat(text, textArg(argv[1])) : oracle::toNumber(text));
}

// ---- text ----

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    std::optional<std::int64_t> length;
    if (argc > 2)
        length = integerArg(argv[2]);
    // integerArg drops fractions, so a start of 2.9 means 2 and a length of 0.5 becomes 0, for
    // which substr gives NULL.
    resultText(ctx, oracle::substr(textArg(argv[0]), integerArg(argv[1]), length));
}

void fnLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Counting lead bytes avoids decoding the text.
        std::int64_t count = 0;
        // Continuation bytes have the form 10xxxxxx and are skipped. "né" is the three bytes 6E C3
        // A9, of which A9 is not counted, so the length is 2.
        for (const char c : utf8Arg(argv[0]))
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return sqlite3_result_int64(ctx, count);
    }
    sqlite3_result_int64(ctx, std::int64_t(textArg(argv[0]).toStdU32String().size()));
}

// Works on code points and returns a position counted from 1, or 0 when the text is not found. The
// occurrence is checked first, so an occurrence below 1 is an error even where the position would
// give 0.
void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::u32string s = textArg(argv[0]).toStdU32String();
    const std::u32string sub = textArg(argv[1]).toStdU32String();
    const std::int64_t position = argc > 2 ? integerArg(argv[2]) : 1;
    const std::int64_t occurrence = argc > 3 ? integerArg(argv[3]) : 1;
    if (occurrence < 1)
        outOfRange(QString::number(occurrence));
    const auto n = std::int64_t(s.size());
    const auto m = std::int64_t(sub.size());
    if (position == 0 || m > n)
        return sqlite3_result_int64(ctx, 0);
    auto matchesAt = [&](std::int64_t i) { return s.compare(std::size_t(i), std::size_t(m), sub) == 0; };
    std::int64_t found = 0;
    if (position > 0) {
        // The start moves by one after a match too, so overlapping matches count: the second 'aa'
        // in 'aaa' is at 2.
        for (std::int64_t i = position - 1; i + m <= n; ++i)
            if (matchesAt(i) && ++found == occurrence)
                return sqlite3_result_int64(ctx, i + 1);
    } else {
        // A negative position counts from the end and searches backwards.
        for (std::int64_t i = std::min(n + position, n - m); i >= 0; --i)
            if (matchesAt(i) && ++found == occurrence)
                return sqlite3_result_int64(ctx, i + 1);
    }
    sqlite3_result_int64(ctx, 0);
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, oracle::upper(textArg(argv[0])));
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, oracle::lower(textArg(argv[0])));
}

void fnInitcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    std::u32string chars = textArg(argv[0]).toStdU32String();
    bool wordStart = true;
    for (char32_t &c : chars) {
        c = wordStart ? QChar::toUpper(c) : QChar::toLower(c);
        // Whatever is not a letter or digit starts a new word: "it's" becomes "It'S", while "2nd"
        // keeps its small n, as the digit already belongs to the word.
        wordStart = !QChar::isLetterOrNumber(c);
    }
    resultText(ctx, textFromUtf32(chars));
}

// The second argument is a set of characters and not a text to strip as a whole: with 'xy', LTRIM
// makes 'z' of 'xyxz'. Without it, blanks are stripped.
std::u32string trimSet(int argc, sqlite3_value **argv)
{
    return argc > 1 ? textArg(argv[1]).toStdU32String() : std::u32string(U" ");
}

void fnLtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::u32string s = textArg(argv[0]).toStdU32String();
    const std::size_t from = s.find_first_not_of(trimSet(argc, argv));
    // All characters are in the set, so nothing remains and the result is NULL.
    if (from == std::u32string::npos)
        return sqlite3_result_null(ctx);
    resultText(ctx, textFromUtf32(s.substr(from)));
}

void fnRtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::u32string s = textArg(argv[0]).toStdU32String();
    const std::size_t last = s.find_last_not_of(trimSet(argc, argv));
    if (last == std::u32string::npos)
        return sqlite3_result_null(ctx);
    resultText(ctx, textFromUtf32(s.substr(0, last + 1)));
}

// The arguments are the mode, the character and the text, in this order. L strips the front, T the
// end, and any other mode both. A NULL character means a blank, while a NULL mode or text gives
// NULL.
void fnTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const QString mode = textArg(argv[0]).toUpper();
    const std::u32string ch = isNull(argv[1]) ? std::u32string(U" ") : textArg(argv[1]).toStdU32String();
    if (ch.size() != 1)
        throw SqlError(30001, QStringLiteral("trim set should have only one character"));
    const std::u32string s = textArg(argv[2]).toStdU32String();
    std::size_t from = 0;
    std::size_t to = s.size();
    if (mode != u"T")
        while (from < to && s[from] == ch[0])
            ++from;
    if (mode != u"L")
        while (to > from && s[to - 1] == ch[0])
            --to;
    resultText(ctx, textFromUtf32(s.substr(from, to - from)));
}

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = textArg(argv[0]);
    // With nothing to search for, the text comes back unchanged. A NULL replacement is read as
    // empty further down and so removes the matches.
    if (isNull(argv[1]))
        return resultText(ctx, s);
    const QString to = argc > 2 && !isNull(argv[2]) ? textArg(argv[2]) : QString();
    resultText(ctx, QString(s).replace(textArg(argv[1]), to, Qt::CaseSensitive));
}

// Shared by LPAD and RPAD. The length counts code points; one below 1 gives NULL, and one above
// 32767 is an error, raised before any padding is built.
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t n = integerArg(argv[1]);
    if (n < 1)
        return sqlite3_result_null(ctx);
    std::u32string s = textArg(argv[0]).toStdU32String();
    const std::u32string fill = argc > 2 ? textArg(argv[2]).toStdU32String() : std::u32string(U" ");
    if (n > 32767)
        outOfRange(QString::number(n));
    if (fill.empty())
        return sqlite3_result_null(ctx); // an empty pad is NULL to Oracle
    const auto width = std::size_t(n);
    if (s.size() >= width) {
        // A text that is too long keeps its first characters on both sides, so LPAD cuts at the
        // end as well.
        s.resize(width);
    } else {
        const std::size_t missing = width - s.size();
        std::u32string padding;
        padding.reserve(missing + fill.size());
        // Builds at least as much as is missing and cuts the excess. To pad 'ab' to 7 with 'xyz',
        // 5 characters are missing: 5 / 3 + 1 = 2 copies give 'xyzxyz', cut to 'xyzxy', and LPAD
        // returns 'xyzxyab'.
        for (std::size_t copies = missing / fill.size() + 1; copies > 0; --copies)
            padding += fill;
        padding.resize(missing);
        s = left ? padding + s : s + padding;
    }
    resultText(ctx, textFromUtf32(s));
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, true);
}

void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, false);
}

void deleteLikePattern(void *p)
{
    delete static_cast<oracle::LikePattern *>(p);
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc > 2) {
        const std::u32string e = textArg(argv[2]).toStdU32String();
        if (e.size() != 1)
            throw SqlError(1425, QStringLiteral("escape character must be character string of length 1"));
        escape = e[0];
    }
    // The pattern is nearly always constant: compile it once per statement.
    const auto *compiled = static_cast<const oracle::LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    oracle::LikePattern local;
    // SQLite keeps the compiled pattern while the pattern argument is constant, but the escape is
    // another argument and can differ from row to row, so it is compared on each call.
    if (!compiled || compiled->hasEscape != escape.has_value() || compiled->escape != escape.value_or(0)) {
        local = sqlite3_value_type(argv[1]) == SQLITE_TEXT
            ? oracle::compileLike(utf8Arg(argv[1]), escape)
            : oracle::compileLike(textArg(argv[1]).toStdString(), escape);
        // The match uses the local pattern, because SQLite may delete the copy handed over in the
        // next line at once.
        compiled = &local;
        sqlite3_set_auxdata(ctx, 1, new oracle::LikePattern(local), deleteLikePattern);
    }
    // Text is matched on SQLite's own bytes without a copy. A number is first written as text by
    // the Oracle rules.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        return sqlite3_result_int(ctx, oracle::matchLike(*compiled, utf8Arg(argv[0])));
    const std::string value = textArg(argv[0]).toStdString();
    sqlite3_result_int(ctx, oracle::matchLike(*compiled, value));
}

void fnChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The argument is a Unicode code point, so values above 0x10FFFF, the last one, are refused.
    const std::int64_t n = integerArg(argv[0]);
    if (n < 0 || n > 0x10FFFF)
        outOfRange(QString::number(n));
    const char32_t c = char32_t(n);
    const QString s = textFromUtf32(std::u32string_view(&c, 1));
    const QByteArray utf8 = s.toUtf8();
    // Unlike other text, CHR(0) is a real character and not an empty text.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void fnAscii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::u32string s = textArg(argv[0]).toStdU32String();
    if (s.empty())
        return sqlite3_result_null(ctx);
    // Gives the code point of the first character, which for non-ASCII text is above 127: 'é'
    // gives 233.
    sqlite3_result_int64(ctx, std::int64_t(s.front()));
}

// ---- dates ----

void fnTruncDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultReal(ctx, oracle::truncDate(numberArg(argv[0]), argc > 1 ? textArg(argv[1]) : QString()));
}

void fnRoundDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultReal(ctx, oracle::detail::roundDate(numberArg(argv[0]), argc > 1 ? textArg(argv[1]) : QString()));
}

void fnDateAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Fractions of a day are seldom exact in a double. Rounding to the second keeps the error from
    // building up over repeated additions and lets equal times compare equal.
    resultReal(ctx, roundToSecond(numberArg(argv[0]) + numberArg(argv[1])));
}

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultReal(ctx, now(ctx));
}

void fnAddMonths(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t months = integerArg(argv[1]);
    // The bound is checked on the 64-bit value, before the cast to int below.
    if (std::abs(months) > 120000)
        outOfRange(QString::number(months));
    resultReal(ctx, oracle::detail::addMonths(numberArg(argv[0]), int(months)));
}

void fnLastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultReal(ctx, oracle::detail::lastDay(numberArg(argv[0])));
}

void fnMonthsBetween(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A whole number of months leaves as an integer, any other result as a real.
    resultWhole(ctx, oracle::detail::monthsBetween(numberArg(argv[0]), numberArg(argv[1])));
}

// ---- numbers ----

int digitsArg(int argc, sqlite3_value **argv)
{
    if (argc < 2)
        return 0;
    const std::int64_t digits = integerArg(argv[1]);
    // Clamped while still 64 bits wide, so that a huge count cannot wrap in the cast. The limits
    // lie beyond the decimal exponents a double can have, on either side.
    return int(std::clamp<std::int64_t>(digits, -400, 400));
}

void roundOrTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv, Rounding mode)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int digits = digitsArg(argc, argv);
    // An integer has no decimals to drop, so it is returned as it is and stays exact beyond 2^53.
    // Negative digits, which round to tens or hundreds, do change it and go on to roundDecimal.
    if (isIntegerArg(argv[0]) && digits >= 0)
        return sqlite3_result_value(ctx, argv[0]);
    const double r = oracle::detail::roundDecimal(numberArg(argv[0]), digits, mode);
    // With no decimals kept the result is a whole number and can leave as an integer.
    if (digits <= 0)
        resultWhole(ctx, r);
    else
        resultReal(ctx, r);
}

void fnTruncNum(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    roundOrTrunc(ctx, argc, argv, Rounding::Truncate);
}

void fnRoundNum(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    roundOrTrunc(ctx, argc, argv, Rounding::HalfAwayFromZero);
}

void fnFloor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // As in fnCeil, an integer is already its own result and skips the way through a double.
    if (isIntegerArg(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    resultWhole(ctx, oracle::detail::roundDecimal(numberArg(argv[0]), 0, Rounding::Floor));
}

void fnCeil(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (isIntegerArg(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    resultWhole(ctx, oracle::detail::roundDecimal(numberArg(argv[0]), 0, Rounding::Ceiling));
}

void fnSign(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const double v = numberArg(argv[0]);
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

void fnDiv(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double b = numberArg(argv[1]);
    // Raised before the integer branch, which relies on it: x % y with a zero y is undefined in
    // C++.
    if (b == 0)
        throw SqlError(1476, QStringLiteral("divisor is equal to zero"));
    if (isIntegerArg(argv[0]) && isIntegerArg(argv[1])) {
        const std::int64_t x = sqlite3_value_int64(argv[0]);
        const std::int64_t y = sqlite3_value_int64(argv[1]);
        // An exact quotient stays an integer: 6 / 3 gives 2, while 7 / 2 leaves a remainder and
        // becomes 3.5 below. A divisor of -1 takes the real path, because the smallest 64-bit
        // integer divided by -1 does not fit and is undefined.
        if (y != -1 && x % y == 0)
            return sqlite3_result_int64(ctx, x / y);
    }
    resultReal(ctx, numberArg(argv[0]) / b);
}

void fnMod(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (isIntegerArg(argv[0]) && isIntegerArg(argv[1])) {
        const std::int64_t x = sqlite3_value_int64(argv[0]);
        const std::int64_t y = sqlite3_value_int64(argv[1]);
        // C++'s % takes the sign of x, as Oracle's MOD does: -7 and 3 give -1. A zero y returns x,
        // and -1 is answered directly because the smallest integer % -1 is undefined.
        return sqlite3_result_int64(ctx, y == 0 ? x : y == -1 ? 0 : x % y);
    }
    const double a = numberArg(argv[0]);
    const double b = numberArg(argv[1]);
    if (b == 0)
        return resultReal(ctx, a);
    // Oracle's MOD truncates the quotient (the result takes the sign of a)
    // and works in decimal, so MOD(0.3, 0.1) is 0.
    const double q = oracle::detail::roundDecimal(a / b, 0, Rounding::Truncate);
    const double r = a - b * q;
    // Rounds the rest to the 15th significant digit of the larger operand, which removes the
    // binary noise of the subtraction. For 250.5 and 0.1, log10 is about 2.4, so the scale is 14 -
    // 2 = 12 decimals. b is not zero here, so the logarithm is finite.
    const int scale = 14 - int(std::floor(std::log10(std::max(std::fabs(a), std::fabs(b)))));
    resultReal(ctx, oracle::detail::roundDecimal(r, scale, Rounding::HalfAwayFromZero));
}

void fnPower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double a = numberArg(argv[0]);
    const double b = numberArg(argv[1]);
    // pow would give NaN for a negative base with a fractional exponent, and infinity for zero
    // with a negative one. Both are reported as errors before the call.
    if (a < 0 && b != std::trunc(b))
        outOfRange(oracle::numberToText(a));
    if (a == 0 && b < 0)
        outOfRange(oracle::numberToText(b));
    const double r = std::pow(a, b);
    // Integers with an exponent of 0 or more have a whole result: 2 to the power 10 leaves as the
    // integer 1024. If pow overflows to infinity, either way ends in resultReal's error.
    if (isIntegerArg(argv[0]) && isIntegerArg(argv[1]) && b >= 0)
        resultWhole(ctx, r);
    else
        resultReal(ctx, r);
}

void fnSqrt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const double v = numberArg(argv[0]);
    if (v < 0)
        outOfRange(oracle::numberToText(v));
    const double r = std::sqrt(v);
    // The root of an integer may be whole, so 9 gives the integer 3, while 2 gives a real.
    if (isIntegerArg(argv[0]))
        resultWhole(ctx, r);
    else
        resultReal(ctx, r);
}

// One SQL function with the range of argument counts it takes. SQLite refuses other counts, so a
// function may read its first minArgs arguments without looking at argc.
struct Registration {
    const char *name;
    int minArgs;
    int maxArgs;
    Function function;
};

// The names must match those that the translated SQL calls, such as ora_trunc_num and
// ora_num_to_char. Each function goes in through guarded, without which its exceptions would run
// into SQLite's C code.
const Registration registrations[] = {
    {"ora_concat", -1, -1, guarded<fnConcat>}, // any number of operands
    {"ora_date_text", 1, 1, guarded<fnDateText>},
    {"ora_num_to_char", 1, 2, guarded<fnNumToChar>},
    {"ora_date_to_char", 1, 2, guarded<fnDateToChar>},
    {"ora_to_date", 1, 2, guarded<fnToDate>},
    {"ora_to_number", 1, 2, guarded<fnToNumber>},
    {"ora_substr", 2, 3, guarded<fnSubstr>},
    {"ora_length", 1, 1, guarded<fnLength>},
    {"ora_instr", 2, 4, guarded<fnInstr>},
    {"ora_upper", 1, 1, guarded<fnUpper>},
    {"ora_lower", 1, 1, guarded<fnLower>},
    {"ora_initcap", 1, 1, guarded<fnInitcap>},
    {"ora_ltrim", 1, 2, guarded<fnLtrim>},
    {"ora_rtrim", 1, 2, guarded<fnRtrim>},
    {"ora_trim", 3, 3, guarded<fnTrim>},
    {"ora_replace", 2, 3, guarded<fnReplace>},
    {"ora_lpad", 2, 3, guarded<fnLpad>},
    {"ora_rpad", 2, 3, guarded<fnRpad>},
    {"ora_like", 2, 3, guarded<fnLike>},
    {"ora_trunc_date", 1, 2, guarded<fnTruncDate>},
    {"ora_round_date", 1, 2, guarded<fnRoundDate>},
    {"ora_trunc_num", 1, 2, guarded<fnTruncNum>},
    {"ora_round_num", 1, 2, guarded<fnRoundNum>},
    {"ora_date_add", 2, 2, guarded<fnDateAdd>},
    {"ora_div", 2, 2, guarded<fnDiv>},
    {"ora_mod", 2, 2, guarded<fnMod>},
    {"ora_floor", 1, 1, guarded<fnFloor>},
    {"ora_ceil", 1, 1, guarded<fnCeil>},
    {"ora_sign", 1, 1, guarded<fnSign>},
    {"ora_power", 2, 2, guarded<fnPower>},
    {"ora_sqrt", 1, 1, guarded<fnSqrt>},
    {"ora_chr", 1, 1, guarded<fnChr>},
    {"ora_ascii", 1, 1, guarded<fnAscii>},
    {"ora_sysdate", 0, 0, guarded<fnSysdate>},
    {"ora_add_months", 2, 2, guarded<fnAddMonths>},
    {"ora_last_day", 1, 1, guarded<fnLastDay>},
    {"ora_months_between", 2, 2, guarded<fnMonthsBetween>},
};

} // namespace

// Makes the functions known to one connection, so it has to run for each connection before
// translated SQL does. The session is stored as a bare pointer with no destructor: the caller
// keeps ownership, and it must live as long as the functions can be called. A failure throws at
// once and leaves the functions registered so far in place.
void registerOracleFunctions(sqlite3 *db, SessionState *session)
{
    for (const Registration &r : registrations) {
        // SQLite registers a function per argument count, so ora_instr with 2 to 4 arguments is
        // registered three times. For ora_concat the range from -1 to -1 runs once, and SQLite
        // takes -1 as any number of arguments.
        for (int n = r.minArgs; n <= r.maxArgs; ++n) {
            // Session-dependent ones too (clock, NLS format): the session changes only
            // between statements, and Oracle reads SYSDATE once per statement.
            const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
            const int rc = sqlite3_create_function_v2(db, r.name, n, flags, session, r.function,
                                                      nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                throw SqlError::fromText(QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
}

} // namespace korva::sql
