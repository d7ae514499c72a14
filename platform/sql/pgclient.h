// A session on a PostgreSQL server through libpq: statements prepared once per
// text, parameters in the engine's values, rows streamed one at a time, every
// failure an Oracle-style SqlError.
#pragma once

#include "platform/sql/error.h"
#include "platform/sql/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct pg_cancel;
struct pg_conn;
struct pg_result;

namespace korva::sql {

// The server's type ids of the result columns the engine reads.
namespace pgtype {
constexpr unsigned Bytea = 17;
constexpr unsigned Int8 = 20;
constexpr unsigned Int2 = 21;
constexpr unsigned Int4 = 23;
constexpr unsigned Text = 25;
constexpr unsigned Float4 = 700;
constexpr unsigned Float8 = 701;
constexpr unsigned Bpchar = 1042;
constexpr unsigned Varchar = 1043;
constexpr unsigned Date = 1082;
constexpr unsigned Timestamp = 1114;
constexpr unsigned Numeric = 1700;
} // namespace pgtype

// The engine's type of a result column of the server's type; Unknown for others.
Type engineType(unsigned typeOid);

// Appends value to a row of COPY's text format as the server reads it back
// exactly, the same text execute() sends as a parameter: NULL and the empty
// text (which Oracle holds to be NULL) as \N, tabs, line breaks and
// backslashes escaped.
void appendCopyValue(QByteArray &row, const Value &value);

struct PgResultDeleter {
    void operator()(pg_result *result) const;
};
using PgResult = std::unique_ptr<pg_result, PgResultDeleter>;

class PgSession;

// The rows of one statement, read from the server one at a time. Must not
// outlive its session. While it is open the session's next statement first
// reads the rows still to come into memory (the one case rows are held), so
// statements may run between two rows as they do on the embedded database.
// Dropping it before the end reads and discards the rest.
class PgRows
{
public:
    ~PgRows();
    PgRows(const PgRows &) = delete;
    PgRows &operator=(const PgRows &) = delete;

    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const { return m_columns[column].name; }
    unsigned columnType(int column) const { return m_columns[column].type; }

    // Moves to the next row; false at the end. A failure met on the way
    // (the server may fail after sending some rows) throws here.
    bool next();
    // Of the current row; text is the server's text form, valid until next().
    bool isNull(int column) const;
    QByteArrayView text(int column) const;

    // DML: the rows it changed, known at once. Queries: the rows read, once at the end.
    qint64 rowsAffected() const { return m_rowsAffected; }

private:
    friend class PgSession;
    struct Column {
        QString name;
        unsigned type = 0;
    };
    // A value of a held row: offset into m_heldText, length; length -1 for NULL.
    using HeldValue = std::pair<qsizetype, qsizetype>;

    PgRows(PgSession &session, PgResult first);
    void end(const pg_result *last);
    void hold();
    void hold(const pg_result *row);
    void discardRest();

    PgSession *m_session; // null once the server has sent everything
    std::vector<Column> m_columns;
    PgResult m_first; // fetched with the statement, not yet read
    PgResult m_row;   // the current row while it comes from the server
    QByteArray m_heldText;
    std::vector<HeldValue> m_heldValues;
    qsizetype m_heldRow = -1; // the current held row; -1 while rows come from the server
    std::optional<SqlError> m_heldError;
    qint64 m_rowsAffected = 0;
};

class PgSession
{
public:
    // Connects to the server a postgresql:// (or postgres://) URI names, as
    // user with password. A URI holding a password is refused; no error
    // message holds the password. Wrong logins fail with ORA-01017, a server
    // that cannot be reached with ORA-01034 saying why.
    static std::unique_ptr<PgSession> connect(const QString &uri, const QString &user, const QString &password);

    ~PgSession();
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    // Runs one command without parameters and rows (BEGIN, COMMIT, SAVEPOINT,
    // SET, DDL); returns the rows it changed. A text holding more than one
    // statement fails.
    qint64 run(const QString &sql);
    // Runs the statements of a script the program itself carries, never a
    // text from outside.
    void runScript(const QString &sql);
    // Runs a statement with $1, $2... bound to params, in order. Each text is
    // prepared once per session. Params go as text the SQL casts: numbers
    // written exactly, dates as "YYYY-MM-DD HH:MM:SS", an empty text as NULL.
    std::unique_ptr<PgRows> execute(const QString &sql, const std::vector<Value> &params = {});
    // Runs a COPY ... FROM STDIN statement with data, whole rows in COPY's
    // text format (appendCopyValue); returns the rows the server took.
    qint64 copyIn(const QString &sql, QByteArrayView data);
    // What the server keeps of role's password (its SCRAM verifier), made
    // here so the password itself never reaches the server, its logs or its errors.
    QString passwordVerifier(const QString &role, const QString &password);
    // Asks the server to stop the command now running, which then fails with
    // ORA-01013; safe from another thread or a signal handler.
    void cancel() noexcept;

private:
    friend class PgRows;
    explicit PgSession(pg_conn *connection);
    QByteArray statementName(const QString &sql);
    void closeOpenRows();
    PgResult nextResult();
    void finishResults();
    [[noreturn]] void fail(const pg_result *result);

    pg_conn *m_connection;
    pg_cancel *m_cancel; // made at connection: PQcancel needs nothing else, so a signal handler may use it
    QHash<QString, QByteArray> m_statementNames;
    PgRows *m_openRows = nullptr;
};

} // namespace korva::sql
