#include "platform/sql/serverlogin.h"

#include "platform/sql/error.h"
#include "platform/sql/servererror.h"
#include "platform/sql/serveruri.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace korva::sql {

namespace {

constexpr int defaultConnectSeconds = 20;

[[noreturn]] void unresolved(const QString &why)
{
    throw SqlError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified: %1").arg(why));
}

QString withoutSecret(QString text, const QString &password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}

[[noreturn]] void notAvailable(const QString &reason, const QString &password)
{
    throw SqlError(1034, QStringLiteral("ORACLE not available: %1").arg(withoutSecret(reason, password)));
}

struct ConninfoDeleter {
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

// The URI's connect_timeout, or ours when it names none. Refuses a URI that
// libpq cannot read or that carries a password.
int connectSeconds(const QString &uri, const QString &password)
{
    if (!isServerUri(uri))
        unresolved(QStringLiteral("a server is named by a postgresql:// URI"));
    char *error = nullptr;
    const std::unique_ptr<PQconninfoOption, ConninfoDeleter> options(PQconninfoParse(uri.toUtf8().constData(), &error));
    if (!options) {
        // libpq may quote the URI back, passwords and all: keep none of it.
        const QString reason = withoutSecret(QString::fromUtf8(error ? error : "out of memory").trimmed(), password);
        PQfreemem(error);
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        unresolved(QString(reason).replace(quoted, QStringLiteral("\"...\"")));
    }
    int seconds = defaultConnectSeconds;
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (!option->val || !*option->val)
            continue;
        if (qstrcmp(option->keyword, "password") == 0)
            unresolved(QStringLiteral("the server's URI holds a password; passwords are settings, given apart"));
        // The engine sets the session's options itself; others would change what its statements mean.
        if (qstrcmp(option->keyword, "options") == 0)
            unresolved(QStringLiteral("the server's URI sets the session's options, which the engine sets itself"));
        if (qstrcmp(option->keyword, "connect_timeout") == 0 && QByteArray(option->val).toInt() > 0)
            seconds = QByteArray(option->val).toInt();
    }
    return seconds;
}

// Waits until libpq's socket can go on, or the deadline passes.
bool waitForSocket(PGconn *connection, PostgresPollingStatusType state, const QDeadlineTimer &deadline)
{
    pollfd descriptor{};
    descriptor.fd = PQsocket(connection);
    descriptor.events = state == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    while (!deadline.hasExpired()) {
        const int milliseconds = int(std::min<qint64>(deadline.remainingTime(), 1000));
#ifdef _WIN32
        const int ready = WSAPoll(&descriptor, 1, milliseconds);
#else
        const int ready = ::poll(&descriptor, 1, milliseconds);
#endif
        if (ready > 0)
            return true;
    }
    return false;
}

// The server's failure, with the SQLSTATE the verbose form puts after the
// severity, and its reason in one line without libpq's source location.
struct LoginFailure {
    QByteArray sqlState;
    QString reason;
};

LoginFailure loginFailure(PGconn *connection)
{
    static const QRegularExpression sqlState(QStringLiteral(":  ([0-9A-Z]{5}): "));
    static const QRegularExpression location(QStringLiteral("\\n[^\\n]*:  [^\\n]*, [^\\n]*\\.c:\\d+"));
    QString text = QString::fromUtf8(PQerrorMessage(connection));
    LoginFailure failure;
    const auto match = sqlState.match(text);
    if (match.hasMatch()) {
        failure.sqlState = match.captured(1).toLatin1();
        text.remove(match.capturedStart(1), match.capturedLength(1) + 2);
    }
    text.remove(location);
    failure.reason = text.simplified();
    return failure;
}

} // namespace

pg_conn *loginToServer(const QString &uri, const QString &user, const QString &password)
{
    const int seconds = connectSeconds(withLowerCaseScheme(uri), password);
    const QByteArray uriText = withLowerCaseScheme(uri).toUtf8();
    const QByteArray userText = user.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    // The URI first: the keywords after it take precedence over what it says.
    // Without a user the URI's own stands; without a password the server's own
    // authentication decides.
    std::vector<const char *> keywords{"dbname", "client_encoding", "application_name"};
    std::vector<const char *> values{uriText.constData(), "UTF8", "korva"};
    for (const auto &[keyword, value] : {std::pair{"user", &userText}, std::pair{"password", &passwordText}}) {
        if (value->isEmpty())
            continue;
        keywords.push_back(keyword);
        values.push_back(value->constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn *connection = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (!connection)
        notAvailable(QStringLiteral("out of memory"), password);
    std::unique_ptr<PGconn, void (*)(PGconn *)> guard(connection, PQfinish);
    // Verbose errors carry the SQLSTATE that tells a refused login from the rest.
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(connection) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        if (!waitForSocket(connection, state, deadline))
            notAvailable(QStringLiteral("timeout expired after %1 s").arg(seconds), password);
        state = PQconnectPoll(connection);
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        LoginFailure failure = loginFailure(connection);
        if (PQconnectionNeedsPassword(connection))
            failure.sqlState = "28P01";
        ServerDiagnostics diagnostics;
        diagnostics.sqlState = failure.sqlState;
        diagnostics.message = failure.reason;
        const SqlError error = serverError(diagnostics);
        if (error.code() == 1017)
            throw error;
        notAvailable(failure.reason, password);
    }
    PQsetErrorVerbosity(connection, PQERRORS_DEFAULT);
    return guard.release();
}

} // namespace korva::sql
