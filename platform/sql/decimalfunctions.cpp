// The SQLite functions of decimalnumber.h: ora_decimal, and sum and avg in
// place of SQLite's own, which add in plain doubles (SUM of 100,000 weights of
// three decimals came out as 2288521.10800003).
#include "platform/sql/decimalnumber.h"

#include "platform/sql/error.h"

#include <sqlite3.h>

#include <cstdint>

namespace korva::sql {

namespace {

// Terms stay exact integers, as SQLite's own sum keeps them, until a real comes
// or their sum leaves 64 bits; from then on the sum is compensated. A sum of
// integers past 64 bits is refused, as SQLite's own refuses it (ORA-01426).
struct SumState {
    std::int64_t count;
    std::int64_t whole;
    bool overflow;
    bool inexact;
    CompensatedSum real;

    void add(sqlite3_value *term, int sign)
    {
        const int type = sqlite3_value_numeric_type(term);
        if (type == SQLITE_NULL)
            return;
        count += sign;
        if (type == SQLITE_INTEGER) {
            const std::int64_t n = sqlite3_value_int64(term);
            std::int64_t sum;
            if (!inexact && !(sign > 0 ? __builtin_add_overflow(whole, n, &sum) : __builtin_sub_overflow(whole, n, &sum))) {
                whole = sum;
                return;
            }
            overflow = overflow || !inexact;
            becomeInexact();
            real.add(sign * double(n));
            return;
        }
        becomeInexact();
        real.add(sign * decimalNumber(sqlite3_value_double(term)));
    }

    void becomeInexact()
    {
        if (inexact)
            return;
        inexact = true;
        real.add(double(whole));
    }

    double total() const { return inexact ? real.value() : double(whole); }
};

SumState *stateOf(sqlite3_context *ctx, bool create)
{
    return static_cast<SumState *>(sqlite3_aggregate_context(ctx, create ? int(sizeof(SumState)) : 0));
}

void addTerm(sqlite3_context *ctx, sqlite3_value *term, int sign)
{
    if (SumState *state = stateOf(ctx, true))
        state->add(term, sign);
    else
        sqlite3_result_error_nomem(ctx);
}

void step(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    addTerm(ctx, argv[0], 1);
}

// A window's frame leaving a row behind.
void inverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    addTerm(ctx, argv[0], -1);
}

void sumValue(sqlite3_context *ctx)
{
    const SumState *state = stateOf(ctx, false);
    if (!state || state->count == 0)
        sqlite3_result_null(ctx);
    else if (state->overflow)
        sqlite3_result_error(ctx, "integer overflow", -1);
    else if (!state->inexact)
        sqlite3_result_int64(ctx, state->whole);
    else
        sqlite3_result_double(ctx, decimalNumber(state->total()));
}

void avgValue(sqlite3_context *ctx)
{
    const SumState *state = stateOf(ctx, false);
    if (!state || state->count == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, decimalNumber(state->total() / double(state->count)));
}

void decimal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_double(ctx, decimalNumber(sqlite3_value_double(argv[0])));
    else
        sqlite3_result_value(ctx, argv[0]);
}

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK)
        throw SqlError::fromText(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

void registerDecimalFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(db, sqlite3_create_function_v2(db, "ora_decimal", 1, flags, nullptr, decimal, nullptr, nullptr, nullptr));
    // Named as SQLite's own, which they replace on this connection: the
    // translator writes SUM and AVG alike for every database.
    check(db, sqlite3_create_window_function(db, "sum", 1, flags, nullptr, step, sumValue, sumValue, inverse, nullptr));
    check(db, sqlite3_create_window_function(db, "avg", 1, flags, nullptr, step, avgValue, avgValue, inverse, nullptr));
}

} // namespace korva::sql
