// Oracle's built-in functions, as plain C++ (oracle::) and as SQLite functions
// registered on a connection (registerOracleFunctions). The translator emits
// calls to the SQLite names listed below; every text function returns NULL
// where Oracle would produce an empty text, since Oracle has no empty text.
//
// Arguments arrive as SQLite values: NULL, integer, real or text. Dates are
// reals holding a day count (see value.h); the translator knows which
// arguments are dates and converts a date to text with ora_date_text before it
// reaches a text parameter. A number reaching a text parameter becomes the
// text Oracle would write for it (numberToText); a text reaching a number
// parameter is converted by toNumber (ORA-01722 when it is not a number).
// Errors are reported with sqlite3_result_error and a text "ORA-nnnnn: ...".
//
// SQLite name                      Oracle meaning
// ora_concat(a, b, ...)            a || b || ...: NULL operands skipped, NULL when all are NULL
// ora_date_text(d)                 date -> text in the session's NLS date format
// ora_num_to_char(n [, fmt])       TO_CHAR(number [, fmt])
// ora_date_to_char(d [, fmt])      TO_CHAR(date [, fmt]); session format when fmt is absent
// ora_to_date(t [, fmt])           TO_DATE(text [, fmt]); session format when fmt is absent
// ora_to_number(x [, fmt])         TO_NUMBER; a number passes unchanged
// ora_substr(s, start [, len])     SUBSTR: start 0 counts as 1, negative counts from the end
// ora_length(s)                    LENGTH in characters
// ora_instr(s, sub [, pos [, n]])  INSTR
// ora_upper(s), ora_lower(s)       every Unicode letter folded
// ora_initcap(s)                   INITCAP
// ora_ltrim(s [, set]), ora_rtrim(s [, set])
// ora_trim(mode, ch, s)            TRIM([LEADING|TRAILING|BOTH] [ch] FROM s); mode 'L', 'T' or 'B'; ch NULL = blank
// ora_replace(s, from [, to])      REPLACE
// ora_lpad(s, n [, pad]), ora_rpad(s, n [, pad])
// ora_like(s, pattern [, esc])     LIKE, case-sensitive, % and _ ; 1, 0 or NULL
// ora_trunc_date(d [, fmt])        TRUNC(date [, 'DD'|'MM'|'YYYY'|...])
// ora_round_date(d [, fmt])        ROUND(date [, fmt])
// ora_trunc_num(n [, digits])      TRUNC(number [, digits])
// ora_round_num(n [, digits])      ROUND(number [, digits]), half away from zero on the decimal value
// ora_date_add(d, days)            date + days, rounded to the second
// ora_div(a, b)                    a / b as Oracle divides (never integer division); ORA-01476 on 0
// ora_mod(a, b)                    MOD (MOD(a, 0) = a)
// ora_floor(n), ora_ceil(n), ora_sign(n), ora_power(a, b), ora_sqrt(n)
// ora_chr(n), ora_ascii(s)
// ora_sysdate()                    SYSDATE from the session's clock
// ora_add_months(d, n), ora_last_day(d), ora_months_between(a, b)
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;

namespace korva::sql {

struct SessionState;

// Registers every ora_* function on db; session must outlive the connection.
void registerOracleFunctions(sqlite3 *db, SessionState *session);

namespace oracle {

// A number as Oracle's implicit conversion writes it: 10, .25, -3.5, 1.5E+20.
QString numberToText(double value);
QString integerToText(std::int64_t value);

// Implicit or TO_NUMBER conversion of text; blanks around the number allowed.
// Throws SqlError ORA-01722 when the text is not a number.
double toNumber(const QString &text);

// TO_CHAR(number, fmt): 9 0 . , D G S MI FM PR and B elements. A value that
// does not fit fills the result with '#'. Without S or MI the first column is
// the sign: blank for positive, '-' for negative ("09" of 5 is " 05").
// Throws SqlError ORA-01481 for an invalid format.
QString formatNumber(double value, const QString &format);

// TO_CHAR(date, fmt) with DD D DY DAY DDD MM MON MONTH YYYY YYY YY Y RR RRRR
// HH HH12 HH24 MI SS SSSSS AM PM, separators, "quoted text" and FM. Month and
// day names in English, upper case as written in the format (Mon -> Jan).
// Throws SqlError ORA-01821 for an unknown element.
QString formatDate(double days, const QString &format);

// TO_DATE(text, fmt). Throws the Oracle errors for bad input: ORA-01858 (a
// non-numeric character was found where a numeric was expected), ORA-01843
// (not a valid month), ORA-01847 (day of month must be between 1 and last day
// of month), ORA-01861 (literal does not match format string), ORA-01830
// (date format picture ends before converting entire input string), ORA-01850
// .. ORA-01852 for hours, minutes and seconds. Missing parts take Oracle's
// defaults: the first day of the current month, midnight.
double parseDate(const QString &text, const QString &format);

double roundNumber(double value, int digits);
double truncNumber(double value, int digits);
double truncDate(double days, const QString &format);

QString upper(const QString &s);
QString lower(const QString &s);

// SUBSTR; std::nullopt stands for Oracle's NULL.
std::optional<QString> substr(const QString &s, std::int64_t start, std::optional<std::int64_t> length);

bool like(const QString &value, const QString &pattern, std::optional<QChar> escape);

} // namespace oracle
} // namespace korva::sql
