/*
 * Runs statements on one libpq connection, which can have a single command in flight. Before a new
 * command goes out, closeOpenRows() makes the PgRows still open read its remaining rows into
 * memory, since libpq takes no command until the earlier results are drained. execute() turns
 * values into text, prepares the SQL on first use and returns rows in single-row mode; PgRows then
 * reads from the connection or from its held buffer. Session and open rows point at each other,
 * and PgRows::end() cuts both links once the results are drained. Errors from the server pass
 * through diagnostics() into serverError().
 */
#include "platform/sql/pgclient.h"

#include "platform/sql/servererror.h"
#include "platform/sql/serverlogin.h"

#include <QLocale>

#include <libpq-fe.h>

#include <cmath>

namespace korva::sql {

// Both date (1082) and timestamp (1114) become Date, because Oracle's DATE carries a time of day.
Type engineType(unsigned typeOid)
{
    switch (typeOid) {
    case pgtype::Int2:
    case pgtype::Int4:
    case pgtype::Int8:
    case pgtype::Float4:
    case pgtype::Float8:
    case pgtype::Numeric:
        return Type::Number;
    case pgtype::Text:
    case pgtype::Varchar:
    case pgtype::Bpchar:
        return Type::Text;
    case pgtype::Date:
    case pgtype::Timestamp:
        return Type::Date;
    case pgtype::Bytea:
        return Type::Blob;
    default:
        return Type::Unknown;
    }
}

void PgResultDeleter::operator()(pg_result *result) const
{
    PQclear(result);
}

namespace {

// libpq returns null for a field the error does not have, which becomes an empty string here.
QString field(const PGresult *result, int code)
{
    return QString::fromUtf8(PQresultErrorField(result, code));
}

ServerDiagnostics diagnostics(const PGresult *result, const PGconn *connection)
{
    ServerDiagnostics d;
    if (result) {
        d.sqlState = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        d.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
        if (d.message.isEmpty())
            d.message = QString::fromUtf8(PQresultErrorMessage(result)).simplified();
        d.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
        d.schema = field(result, PG_DIAG_SCHEMA_NAME);
        d.table = field(result, PG_DIAG_TABLE_NAME);
        d.column = field(result, PG_DIAG_COLUMN_NAME);
        d.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    } else { // libpq refused before making a result
        d.message = QString::fromUtf8(PQerrorMessage(connection)).simplified();
    }
    // A state the server did send is kept even if the connection then closed, as it tells more
    // than the general one.
    if (d.sqlState.isEmpty() && PQstatus(connection) != CONNECTION_OK)
        d.sqlState = "08006"; // the connection is gone
    return d;
}

// Statuses not listed count as failures, the start of a COPY included, so copyIn() tests for
// PGRES_COPY_IN itself.
bool failed(const PGresult *result)
{
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_SINGLE_TUPLE:
        return false;
    default:
        return true;
    }
}

// For a command that counts no rows libpq gives an empty text, which converts to 0.
qint64 changedRows(const PGresult *result)
{
    return QByteArray(PQcmdTuples(const_cast<PGresult *>(result))).toLongLong();
}

// A parameter as the server reads it back exactly; NULL as nullopt. Oracle
// holds an empty text to be NULL.
std::optional<QByteArray> parameterText(const Value &value)
{
    if (value.isNull() || (value.isText() && value.toText().isEmpty()))
        return std::nullopt;
    if (value.isInteger())
        return QByteArray::number(qlonglong(value.toInteger()));
    if (value.isReal()) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw SqlError(1426, QStringLiteral("numeric overflow"));
        // The fewest digits that read back to the same double: 0.1 goes out as 0.1, not as a long
        // binary expansion.
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isDate())
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    // The server's hex form of bytea: the bytes 01 AB are written \x01ab.
    if (value.isBlob())
        return QByteArrayLiteral("\\x") + value.toBlob().toHex();
    const QString text = value.toText();
    if (text.contains(QChar(0))) {
        // libpq would cut the text at it; the server holds no such text either.
        ServerDiagnostics nul;
        nul.sqlState = "22021";
        nul.message = QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00");
        throw serverError(nul);
    }
    return text.toUtf8();
}

} // namespace

// Writes one value only; the tabs between columns and the line break after the row are the
// caller's. Doubling backslashes keeps a text that reads \N apart from NULL, and lets a blob's
// \x01ab arrive intact as \\x01ab.
void appendCopyValue(QByteArray &row, const Value &value)
{
    const std::optional<QByteArray> text = parameterText(value);
    if (!text) {
        row += "\\N";
        return;
    }
    for (const char c : *text) {
        switch (c) {
        case '\\': row += "\\\\"; break;
        case '\t': row += "\\t"; break;
        case '\n': row += "\\n"; break;
        case '\r': row += "\\r"; break;
        default: row += c;
        }
    }
}

// ---- PgSession

std::unique_ptr<PgSession> PgSession::connect(const QString &uri, const QString &user, const QString &password)
{
    // The session owns the connection before the settings run, so a SET that throws still closes
    // it.
    std::unique_ptr<PgSession> session(new PgSession(loginToServer(uri, user, password)));
    // The engine's texts mean what it wrote only under these settings, whatever
    // the role, the database or the server's configuration say: with
    // standard_conforming_strings off a backslash in a literal would escape its quote.
    for (const char *setting : {"SET standard_conforming_strings = on", "SET client_encoding = 'UTF8'",
                                "SET DateStyle = ISO, YMD", "SET search_path = \"$user\", public"})
        session->run(QString::fromLatin1(setting));
    return session;
}

PgSession::PgSession(pg_conn *connection)
    : m_connection(connection), m_cancel(PQgetCancel(connection))
{
    // The server's notices and warnings are not the engine's to show.
    PQsetNoticeProcessor(m_connection, [](void *, const char *) {}, nullptr);
}

PgSession::~PgSession()
{
    // Rows left open lose their link here, so their destructor does not try to drain a session
    // that is gone.
    if (m_openRows)
        m_openRows->m_session = nullptr;
    PQfreeCancel(m_cancel);
    PQfinish(m_connection);
}

// Through the extended protocol, which takes one statement: a text that
// would end early and go on with another fails instead.
qint64 PgSession::run(const QString &sql)
{
    closeOpenRows();
    const PgResult result(PQexecParams(m_connection, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (!result || failed(result.get()))
        fail(result.get());
    return changedRows(result.get());
}

// PQexec takes several statements in one text, stops at the first that fails and returns the last
// result, so one check covers the script. Statements outside explicit transaction commands run as
// a single transaction.
void PgSession::runScript(const QString &sql)
{
    closeOpenRows();
    const PgResult result(PQexec(m_connection, sql.toUtf8().constData()));
    if (!result || failed(result.get()))
        fail(result.get());
}

void PgSession::cancel() noexcept
{
    // The buffer on the stack, as libpq asks of a caller in a signal handler.
    char reason[256];
    if (m_cancel)
        PQcancel(m_cancel, reason, int(sizeof reason));
}

QString PgSession::passwordVerifier(const QString &role, const QString &password)
{
    closeOpenRows();
    // Naming the algorithm spares libpq a query to the server for its configured one.
    char *verifier = PQencryptPasswordConn(m_connection, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!verifier)
        throw SqlError(600, QStringLiteral("internal error code, arguments: [password verifier: %1]")
                                 .arg(QString::fromUtf8(PQerrorMessage(m_connection)).trimmed()));
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return text;
}

std::unique_ptr<PgRows> PgSession::execute(const QString &sql, const std::vector<Value> &params)
{
    closeOpenRows();
    const QByteArray name = statementName(sql);
    // Values are converted before anything is sent, so one that cannot be written throws with no
    // command in flight.
    std::vector<std::optional<QByteArray>> texts;
    texts.reserve(params.size());
    for (const Value &param : params)
        texts.push_back(parameterText(param));
    // These pointers reach into texts, which must stay alive and unchanged until the send below; a
    // null pointer stands for NULL.
    std::vector<const char *> values;
    values.reserve(texts.size());
    for (const auto &text : texts)
        values.push_back(text ? text->constData() : nullptr);
    if (!PQsendQueryPrepared(m_connection, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0))
        fail(nullptr);
    // Works only between the send and the first PQgetResult; without it libpq would collect the
    // entire result in memory.
    PQsetSingleRowMode(m_connection);
    PgResult first = nextResult();
    // Fetching the first result here makes a statement that fails at once throw from execute()
    // rather than from next(). The remaining results are drained first, so the session stays
    // usable after the throw.
    if (!first || failed(first.get())) {
        finishResults();
        fail(first.get());
    }
    std::unique_ptr<PgRows> rows(new PgRows(*this, std::move(first)));
    // DML and queries without rows have already ended in the constructor, which cleared m_session;
    // only rows still arriving are registered.
    if (rows->m_session)
        m_openRows = rows.get();
    return rows;
}

qint64 PgSession::copyIn(const QString &sql, QByteArrayView data)
{
    closeOpenRows();
    PgResult started(PQexec(m_connection, sql.toUtf8().constData()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) {
        finishResults();
        fail(started.get());
    }
    started.reset();
    // A refused row ends the copy on the server; its error comes with the result.
    const bool sent = PQputCopyData(m_connection, data.data(), int(data.size())) == 1;
    // A message in place of null makes the server abort the copy, so rows sent in part are not
    // taken as a complete load.
    if (PQputCopyEnd(m_connection, sent ? nullptr : "the client could not send the rows") != 1)
        fail(nullptr);
    const PgResult result = nextResult();
    // The copy is over for libpq only after a null result, and the next command needs that.
    finishResults();
    if (!result || failed(result.get()))
        fail(result.get());
    return changedRows(result.get());
}

QByteArray PgSession::statementName(const QString &sql)
{
    const auto known = m_statementNames.constFind(sql);
    if (known != m_statementNames.cend())
        return *known;
    // Names count up from k1. A text enters the map only after it was prepared: with two known, a
    // failing third leaves k3 free for the next text. Prepared statements outlive a rollback, so
    // the map stays true across transactions.
    const QByteArray name = "k" + QByteArray::number(m_statementNames.size() + 1);
    // The server infers each parameter's type from the casts in the text.
    const PgResult result(PQprepare(m_connection, name.constData(), sql.toUtf8().constData(), 0, nullptr));
    if (!result || failed(result.get()))
        fail(result.get());
    m_statementNames.insert(sql, name);
    return name;
}

void PgSession::closeOpenRows()
{
    // hold() finishes through end(), which sets m_openRows back to null.
    if (m_openRows)
        m_openRows->hold();
}

PgResult PgSession::nextResult()
{
    return PgResult(PQgetResult(m_connection));
}

// Errors among the drained results are dropped, so callers take the result they want to report
// first.
void PgSession::finishResults()
{
    while (nextResult()) {
    }
}

void PgSession::fail(const pg_result *result)
{
    throw serverError(diagnostics(result, m_connection));
}

// ---- PgRows

PgRows::PgRows(PgSession &session, PgResult first)
    : m_session(&session)
{
    const int count = PQnfields(first.get());
    m_columns.reserve(count);
    for (int column = 0; column < count; ++column)
        m_columns.push_back(Column{QString::fromUtf8(PQfname(first.get(), column)), PQftype(first.get(), column)});
    // A single-tuple status means rows are streaming. Otherwise the statement is already complete,
    // and end() takes its row count at once.
    if (PQresultStatus(first.get()) == PGRES_SINGLE_TUPLE)
        m_first = std::move(first);
    else
        end(first.get());
}

PgRows::~PgRows()
{
    discardRest();
}

bool PgRows::next()
{
    if (!m_session) { // everything has come: what is left is held in memory
        m_row.reset();
        // Values lie row after row: six values in two columns make three rows. The test avoids
        // dividing by zero for a result without columns.
        const qsizetype heldRows = m_columns.empty() ? 0 : qsizetype(m_heldValues.size() / m_columns.size());
        if (m_heldRow + 1 < heldRows) {
            ++m_heldRow;
            return true;
        }
        // Parked past the last held row, so further calls keep returning false.
        m_heldRow = heldRows;
        // Thrown after the held rows have been delivered, where streaming would have met it, and
        // only once.
        if (m_heldError) {
            const SqlError error = *m_heldError;
            m_heldError.reset();
            throw error;
        }
        return false;
    }
    if (m_first) {
        m_row = std::move(m_first);
        return true;
    }
    m_row = m_session->nextResult();
    if (m_row && PQresultStatus(m_row.get()) == PGRES_SINGLE_TUPLE)
        return true;
    const PgResult last = std::move(m_row);
    if (last && failed(last.get())) {
        // Built before end(), which clears m_session and with it the way to the connection.
        const SqlError error = serverError(diagnostics(last.get(), m_session->m_connection));
        end(nullptr);
        throw error;
    }
    end(last.get());
    return false;
}

bool PgRows::isNull(int column) const
{
    // After hold() m_heldRow is still -1 until next() is called, so the current row is read from
    // m_row meanwhile. In the buffer, row 2, column 1 of three columns is entry 2 * 3 + 1 = 7.
    if (m_heldRow >= 0)
        return m_heldValues[m_heldRow * m_columns.size() + column].second < 0;
    return PQgetisnull(m_row.get(), 0, column) != 0;
}

QByteArrayView PgRows::text(int column) const
{
    if (m_heldRow >= 0) {
        const HeldValue &value = m_heldValues[m_heldRow * m_columns.size() + column];
        // The view stays good because m_heldText no longer grows once hold() has cut the session
        // link.
        return value.second < 0 ? QByteArrayView() : QByteArrayView(m_heldText).sliced(value.first, value.second);
    }
    return QByteArrayView(PQgetvalue(m_row.get(), 0, column), PQgetlength(m_row.get(), 0, column));
}

// The server has sent everything: the session is free for the next statement.
void PgRows::end(const pg_result *last)
{
    // With null the count stays as it was, for rows discarded or ended by an error.
    if (last)
        m_rowsAffected = changedRows(last);
    if (m_session) {
        m_session->finishResults();
        if (m_session->m_openRows == this)
            m_session->m_openRows = nullptr;
        m_session = nullptr;
    }
}

// Reads the rows still to come into memory; the current row stays readable
// until next() moves to the first of them.
void PgRows::hold()
{
    if (!m_session)
        return;
    // The row execute() fetched comes before those still on the connection, so it is held first to
    // keep the order.
    if (m_first) {
        hold(m_first.get());
        m_first.reset();
    }
    PgResult result;
    while ((result = m_session->nextResult()) && PQresultStatus(result.get()) == PGRES_SINGLE_TUPLE)
        hold(result.get());
    if (result && failed(result.get())) {
        // Kept for this object's own next(), so the statement that caused the reading is not
        // blamed for it. The result is then cleared so that end() takes no count from it.
        m_heldError = serverError(diagnostics(result.get(), m_session->m_connection));
        result.reset();
    }
    end(result.get());
}

void PgRows::hold(const pg_result *row)
{
    for (int column = 0; column < int(m_columns.size()); ++column) {
        if (PQgetisnull(row, 0, column)) {
            m_heldValues.emplace_back(0, -1);
            continue;
        }
        const int length = PQgetlength(row, 0, column);
        // Offsets rather than pointers, since appending may move the buffer. The values ab, NULL,
        // cde give (0, 2), (0, -1), (2, 3) over the text abcde; an empty text has length 0 and so
        // differs from NULL.
        m_heldValues.emplace_back(m_heldText.size(), length);
        m_heldText.append(PQgetvalue(row, 0, column), length);
    }
}

// The server is not told to stop: the rows left are still received and thrown away, so leaving a
// large query early costs reading it through.
void PgRows::discardRest()
{
    m_first.reset();
    if (m_session)
        end(nullptr);
}

} // namespace korva::sql
