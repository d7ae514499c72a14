// A session on an embedded database file: queries and DML through the
// translator, DDL here, users, roles and grants through the security catalog,
// blocks member by member, each statement inside a savepoint so that a
// failure undoes all it did.
#include "platform/sql/sqliteconnection.h"

#include "platform/sql/bindlookup.h"

#include "platform/sql/columntype.h"
#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions.h"
#include "platform/sql/parser.h"
#include "platform/sql/databasefileidentity.h"
#include "platform/sql/decimalnumber.h"
#include "platform/sql/routines.h"
#include "platform/sql/sessionfunctions.h"
#include "platform/sql/serveruri.h"
#include "platform/sql/sqliteutil.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tabledefinition.h"
#include "platform/sql/utf.h"

#include "platform/invariant/invariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace korva::sql {

using namespace ast;

namespace {

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy texts and blobs, because the
// byte arrays here are gone before the statement runs.
void bindValue(sqlite3_stmt *statement, int index, const Value &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
    } else if (value.isInteger()) {
        sqlite3_bind_int64(statement, index, value.toInteger());
    } else if (value.isReal() || value.isDate()) {
        // Dates are stored as day counts. Rounding them to the second keeps two values for the
        // same moment from differing by a floating-point remainder.
        sqlite3_bind_double(statement, index, value.isDate() ? roundToSecond(value.toDate().days) : value.toDouble());
    } else if (value.isText()) {
        const QByteArray utf8 = value.toText().toUtf8();
        if (utf8.isEmpty())
            sqlite3_bind_null(statement, index); // an empty text is NULL to Oracle
        else
            sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray blob = value.toBlob();
        sqlite3_bind_blob(statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

// The cursor takes over the prepared statement and gives it back to the connection when it is
// destroyed, so it must not outlive the connection.
SqliteCursor::SqliteCursor(SqliteConnection &connection, sqlite3_stmt *statement, std::vector<ResultColumn> columns)
    : Cursor(std::move(columns)), m_connection(connection), m_statement(statement)
{
    // value() and number() choose their reading by the declared column at the same position, so
    // the translation's list must match the statement's columns one for one.
    KORVA_ASSERT(sqlite3_column_count(m_statement) == int(this->columns().size()));
}

SqliteCursor::~SqliteCursor()
{
    m_connection.release(m_statement);
}

// The first call starts the statement; nothing has run before it. Errors of execution therefore
// surface here rather than in openCursor.
bool SqliteCursor::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqliteError(m_connection.handle(), rc);
}

// The order of the tests matters: NULL first, then overflow, then the declared date type, and the
// storage class last.
Value SqliteCursor::value(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < columns().size());
    const int storage = sqlite3_column_type(m_statement, column);
    if (storage == SQLITE_NULL)
        return Value();
    // SQLite's arithmetic overflows to infinity where Oracle's raises an error.
    if (storage == SQLITE_FLOAT && !std::isfinite(sqlite3_column_double(m_statement, column)))
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    // The declared type decides before the storage class does, so a day count SQLite holds as an
    // integer, such as 45000, is still a date.
    if (columns()[size_t(column)].type == Type::Date)
        return Value(DateValue{sqlite3_column_double(m_statement, column)});
    switch (storage) {
    case SQLITE_INTEGER:
        return Value(std::int64_t(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return Value(decimalNumber(sqlite3_column_double(m_statement, column)));
    case SQLITE_BLOB:
        return Value(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                sqlite3_column_bytes(m_statement, column)));
    default:
        return Value(textFromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                  sqlite3_column_bytes(m_statement, column)));
    }
}

bool SqliteCursor::isNull(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < columns().size());
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// Asks how the current row's value is stored, not how the column is declared: one column can hold
// a number in one row and text in the next.
bool SqliteCursor::holdsNumber(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < columns().size());
    const int storage = sqlite3_column_type(m_statement, column);
    return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
}

// A day count is handed over as stored, while other numbers go through decimalNumber as they do in
// value().
double SqliteCursor::number(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < columns().size());
    const double number = sqlite3_column_double(m_statement, column);
    return columns()[size_t(column)].type == Type::Date ? number : decimalNumber(number);
}

// The view points into SQLite's own memory and ends with the next step, the cursor's end or
// another conversion of the same column. Ask isNull() or holdsNumber() before this: once SQLite
// has converted a number to text, its storage class is no longer dependable.
QByteArrayView SqliteCursor::utf8(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < columns().size());
    // Text before length: the call may convert the value, and the byte count is that of the
    // converted form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

// Takes over the open handle; the destructor closes it. The functions registered here keep the
// addresses of this object and its session, so the object must stay where it is.
SqliteConnection::SqliteConnection(sqlite3 *db, std::shared_ptr<RoutineRegistry> routines)
    : Connection(std::move(routines)), m_db(db), m_catalog(db)
{
    // The extended codes tell a broken CHECK from a broken unique key, where the plain code says
    // just that a constraint failed.
    sqlite3_extended_result_codes(m_db, 1);
    // A statement that finds the file locked by another session keeps trying for up to 10 seconds
    // before it fails as busy.
    sqlite3_busy_timeout(m_db, 10000);
    registerOracleFunctions(m_db, &m_session);
    registerDecimalFunctions(m_db);
    registerSessionFunctions(m_db, this);
}

// Idle statements go first, since SQLite keeps a handle alive while statements prepared on it
// remain.
SqliteConnection::~SqliteConnection()
{
    for (sqlite3_stmt *statement : std::as_const(m_idleStatements))
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

// May be called from another thread while a statement runs: the running step then returns with an
// interrupt error. The handle must still be open at that moment.
void SqliteConnection::cancel() noexcept
{
    sqlite3_interrupt(m_db);
}

// A statement found idle leaves the pool while it is in use, so two open cursors over the same
// text never share one. Whoever gets it must hand it back with release().
sqlite3_stmt *SqliteConnection::prepareSql(const QString &sql)
{
    if (auto it = m_idleStatements.find(sql); it != m_idleStatements.end()) {
        sqlite3_stmt *statement = it.value();
        m_idleStatements.erase(it);
        return statement;
    }
    // The persistent flag tells SQLite that the statement will be kept for long, so it does not
    // take its scarce small-memory slots for it.
    const QByteArray utf8 = sql.toUtf8();
    return prepareOne(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT);
}

void SqliteConnection::release(sqlite3_stmt *statement)
{
    // Kept for the next run of the same text: preparing costs more than running a small statement.
    sqlite3_reset(statement);
    // Resetting keeps the bound values; clearing them frees copied texts and blobs and keeps one
    // run's values from reaching the next.
    sqlite3_clear_bindings(statement);
    // SQLite returns the text it was prepared from, which is the key prepareSql looks for.
    const QString sql = QString::fromUtf8(sqlite3_sql(statement));
    // The pool holds at most 128 statements, one for each text. When two cursors over the same
    // query close, the first statement is kept and the second finalized.
    if (m_idleStatements.size() >= 128 || m_idleStatements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    m_idleStatements.insert(sql, statement);
}

// For the fixed transaction and savepoint commands, which are plain ASCII. The statement goes back
// to the pool before the result is judged, so a failure does not leak it.
void SqliteConnection::runInternal(const char *sql)
{
    sqlite3_stmt *statement = prepareSql(QString::fromLatin1(sql));
    const int rc = sqlite3_step(statement);
    release(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwSqliteError(m_db, rc);
}

namespace {

bool isMemory(const QString &path)
{
    return path == QLatin1String(":memory:");
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Opening a database fails with ORA-01034, creating one with ORA-01119 through notCreated.
[[noreturn]] void notAvailable(const QString &cause)
{
    throw SqlError(1034, QStringLiteral("ORACLE not available: %1").arg(cause));
}

[[noreturn]] void notCreated(const QString &path, const QString &cause)
{
    throw SqlError(1119, QStringLiteral("error in creating database file '%1': %2").arg(shown(path), cause));
}

// SQLite reads a name beginning "file:" as a URI, which may name another file
// or none at all; a database is always named by its path.
bool isUri(const QString &path)
{
    return path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

const QString uriRefused = QStringLiteral("'%1' is a URI; name the database file by its path");
// Not echoed: a connection string may hold a password.
const QString connectionStringRefused =
    QStringLiteral("a connection string (keyword=value) names no database file; a server is named by its postgresql://HOST:PORT/DATABASE URI");

// What keeps an existing file from serving as a database, said with the file's name.
void checkUsable(const QString &path)
{
    // From the outermost cause inwards: a file in a missing folder does not exist either, but the
    // folder is what the user has to be told about.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        notAvailable(QStringLiteral("folder '%1' of database file '%2' does not exist").arg(shown(folder.filePath()), shown(path)));
    if (!file.exists())
        notAvailable(QStringLiteral("database file '%1' does not exist").arg(shown(path)));
    if (file.isDir())
        notAvailable(QStringLiteral("'%1' is a folder, not a database file").arg(shown(path)));
    if (!file.isReadable())
        notAvailable(QStringLiteral("database file '%1' cannot be read (permission denied)").arg(shown(path)));
    if (!file.isWritable())
        notAvailable(QStringLiteral("database file '%1' is read-only").arg(shown(path)));
    if (!folder.isWritable())
        notAvailable(QStringLiteral("folder '%1' of database file '%2' is read-only; the database writes its log beside the file")
                         .arg(shown(folder.filePath()), shown(path)));
}

// Created empty, readable and writable by its owner only, before SQLite writes a
// byte; SQLite gives its log files the same permissions.
void createPrivateFile(const QString &path)
{
    // The first tests serve to give a clear message; the exclusive open at the end is what
    // decides.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        notCreated(path, QStringLiteral("folder '%1' does not exist").arg(shown(folder.filePath())));
    if (file.isDir())
        notCreated(path, QStringLiteral("it is a folder"));
    // For a link whose target is missing, exists() is false, so links are asked about separately.
    if (file.exists() || file.isSymLink())
        notCreated(path, QStringLiteral("the file already exists"));
    // NewOnly fails if the file has appeared since the test above. The empty file left behind when
    // this object closes is one SQLite accepts as an empty database.
    QFile created(path);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        notCreated(path, created.errorString());
}

// The database goes together with the log files SQLite may have put beside it. Names that do not
// exist are passed over without an error.
void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// SQLite writes a sort to temporary files as soon as it outgrows the page
// cache (2 MB), and then the whole of it: a month of boxes left hundreds of MB
// in the system's temporary folder. Sorts now stay in memory up to this bound.
// It only takes effect before SQLite starts; a host that started it first
// keeps SQLite's own.
constexpr int sortMemoryPages = 65536; // 256 MB of 4 KB pages

void boundSortMemory()
{
    // A static initializer runs once per process, even when several threads open their first
    // database together.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PMASZ, unsigned(sortMemoryPages));
        return true;
    }();
    Q_UNUSED(configured);
}

// Neither caller passes SQLITE_OPEN_CREATE, so a file that vanished after it was checked or made
// is an error here, not a new database.
sqlite3 *openFile(const QString &path, int flags)
{
    boundSortMemory();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Taken from the result code, since a failed open may leave no handle to ask for a
        // message.
        const QString reason = QString::fromUtf8(sqlite3_errstr(rc));
        // A failed open usually still yields a handle, which has to be closed; closing a null one
        // does nothing.
        sqlite3_close_v2(db);
        notAvailable(QStringLiteral("database file '%1' cannot be opened (%2)").arg(shown(path), reason));
    }
    if (!isMemory(path)) {
        // Several sessions may share one file.
        char *message = nullptr;
        // With a write-ahead log, readers and a writer do not block each other. The outcome is not
        // looked at here: for a file that is no database, open() reports the failure at its first
        // query.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message);
        sqlite3_free(message);
    }
    return db;
}

} // namespace

// Names that are no path are refused before the file system is asked, and the login comes after
// the file has proved to be a Korva database.
std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path, const QString &user, const QString &password,
                                             Options options)
{
    if (isMemory(path))
        notAvailable(QStringLiteral("an in-memory database has no file to log in to"));
    if (isUri(path))
        notAvailable(uriRefused.arg(path));
    if (isConnectionString(path))
        notAvailable(connectionStringRefused);
    checkUsable(path);
    // Notes which file the path means before SQLite opens it, so that the comparison below can
    // tell if another took its place in between.
    const DatabaseFileIdentity file(path);
    // From here on the connection owns the handle, and each refusal below closes it by destroying
    // the connection.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(openFile(path, SQLITE_OPEN_READWRITE), options.routines));
    bool ours = false;
    try {
        // SQLite reads a file's header at the first query, not on opening, so a file of another
        // kind is found out here.
        SqliteStatement probe(connection->m_db, "SELECT 1 FROM sqlite_schema WHERE name = 'KORVA$USERS'");
        ours = probe.step();
    } catch (const SqlError &) {
        notAvailable(QStringLiteral("'%1' is not a database file").arg(shown(path)));
    }
    if (!ours)
        notAvailable(QStringLiteral("'%1' is not a Korva database").arg(shown(path)));
    if (!file.isOpenedBy(connection->m_db))
        notAvailable(QStringLiteral("database file '%1' was replaced while it was being opened").arg(shown(path)));
    // The owner logs in without a password only while no one else may read or write the file.
    connection->m_security.logIn(user, password, file.onlyItsOwnerMayUse() ? QString() : path);
    // Done once the login has succeeded, so a refused user gets no session tables.
    connection->m_catalog.openSessionTables();
    return connection;
}

// The new database's owner, in upper case, is logged in at once without a password. An in-memory
// database takes the same steps but has no file to make or to clean up.
std::unique_ptr<SqliteConnection> SqliteConnection::create(const QString &path, const QString &owner, Options options)
{
    if (isMemory(path)) {
        std::unique_ptr<SqliteConnection> connection(new SqliteConnection(openFile(path, SQLITE_OPEN_READWRITE), options.routines));
        Catalog::initialize(connection->m_db, owner.toUpper());
        connection->m_security.logIn(owner.toUpper(), QString(), QString());
        return connection;
    }
    if (isUri(path))
        notCreated(path, uriRefused.arg(path));
    // Thrown directly because notCreated would put the given name, and with it a password, into
    // the message.
    if (isConnectionString(path))
        throw SqlError(1119, QStringLiteral("error in creating database file: %1").arg(connectionStringRefused));
    // Outside the try block on purpose: when this refuses a file that already exists, the handler
    // below must not delete it.
    createPrivateFile(path);
    // The connection is local to this block, so its handle is closed before the handler removes
    // the files; Windows would not delete them while they are open.
    try {
        std::unique_ptr<SqliteConnection> connection(new SqliteConnection(openFile(path, SQLITE_OPEN_READWRITE), options.routines));
        Catalog::initialize(connection->m_db, owner.toUpper());
        connection->m_security.logIn(owner.toUpper(), QString(), QString());
        return connection;
    } catch (...) {
        // Nothing half made stays behind: the file was this call's own.
        removeDatabaseFiles(path);
        throw;
    }
}

// While a server routine's body runs, definer rights are in force and the user's own grants are
// not asked about.
void SqliteConnection::checkTableAccess(const TableInfo &table, const QString &privilege)
{
    if (!definerRights())
        m_security.checkTableAccess(table, privilege);
}

bool SqliteConnection::mayExecute(const Routine &routine)
{
    return definerRights() || m_security.mayExecute(routine);
}

// The callbacks hold this connection's address, so the context must not outlive it. A routine the
// user may not execute gives ORA-00904, as a name that does not exist would.
TranslationContext SqliteConnection::context(const Binds &binds)
{
    TranslationContext context = sessionContext(m_catalog, binds);
    context.checkTableAccess = [this](const TableInfo &table, const QString &privilege) { checkTableAccess(table, privilege); };
    context.checkExecute = [this](const Routine &routine) {
        if (!mayExecute(routine))
            throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quotedName(routine.name)));
    };
    return context;
}

// Takes the write lock at the start, where waiting for another session is possible. A transaction
// that begins by reading and writes later can be refused at once if another session has written
// meanwhile.
void SqliteConnection::beginTransaction()
{
    runInternal("BEGIN IMMEDIATE");
}

void SqliteConnection::commitTransaction()
{
    runInternal("COMMIT");
}

// Run directly and without looking at the result: after some errors SQLite has already rolled back
// by itself, and there is then nothing left to undo.
void SqliteConnection::rollbackTransaction() noexcept
{
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Translations and prepared statements are built on the old tables and columns, so they are
// dropped along with the catalog's knowledge. Statements held by open cursors are not in the pool
// and stay untouched.
void SqliteConnection::schemaChanged()
{
    m_catalog.invalidate();
    forgetTranslations();
    for (sqlite3_stmt *statement : std::as_const(m_idleStatements))
        sqlite3_finalize(statement);
    m_idleStatements.clear();
}

// Values go by position: the name at binds[0] fills parameter 1, binds[1] parameter 2. A name
// listed at two positions is looked up and bound for each.
sqlite3_stmt *SqliteConnection::prepare(const Translation &translation, const Binds &binds)
{
    sqlite3_stmt *statement = prepareSql(translation.sql);
    // Every parameter of the text has its bind's name.
    KORVA_ASSERT(sqlite3_bind_parameter_count(statement) <= int(translation.binds.size()));
    BindLookup lookup(binds);
    for (size_t i = 0; i < translation.binds.size(); ++i) {
        const Value *value = lookup.find(translation.binds[i]);
        // A missing variable is an error, unlike one bound to NULL. The statement is given back
        // before the throw, as no cursor owns it yet.
        if (!value) {
            release(statement);
            throw SqlError(1008, QStringLiteral("not all variables bound"));
        }
        bindValue(statement, int(i + 1), *value);
    }
    return statement;
}

std::unique_ptr<Cursor> SqliteConnection::openCursor(const Translation &translation, const Binds &binds)
{
    return std::unique_ptr<Cursor>(new SqliteCursor(*this, prepare(translation, binds), translation.columns));
}

// The savepoint opens before the statement is prepared and is committed after it has run to its
// end; an exception on the way leaves the scope without commit(), and the changes are undone.
int SqliteConnection::runDml(const Translation &translation, const Binds &binds)
{
    StatementScope scope(*this);
    sqlite3_stmt *prepared = prepare(translation, binds);
    const int rc = sqlite3_step(prepared);
    // Resets the statement before the savepoint is released or rolled back, so that it is no
    // longer active then.
    release(prepared);
    if (rc != SQLITE_DONE)
        throwSqliteError(m_db, rc);
    scope.commit();
    // The count is that of the last INSERT, UPDATE or DELETE; releasing the savepoint does not
    // change it.
    return sqlite3_changes(m_db);
}

// Statements may nest, as when a routine called by one runs another. The shared name is no
// obstacle: SQLite releases or rolls back to the newest savepoint of that name.
void SqliteConnection::beginStatement()
{
    runInternal("SAVEPOINT korva_statement");
}

void SqliteConnection::commitStatement()
{
    runInternal("RELEASE korva_statement");
}

void SqliteConnection::rollbackStatement() noexcept
{
    try {
        // Rolling back to a savepoint undoes the changes but leaves it open; the release after it
        // takes it off the stack.
        runInternal("ROLLBACK TO korva_statement");
        runInternal("RELEASE korva_statement");
    } catch (const SqlError &) {
        // The original error is the one to report.
    }
}

// Another schema than the session's own takes a DBA.
void SqliteConnection::checkSchemaRights(const QString &schema)
{
    if (schema != m_session.user)
        m_security.requireDba();
}

void SqliteConnection::runSecurity(const Statement &statement)
{
    m_security.run(statement, context({}));
}

// What a column's type asks of every value stored in it, as CHECK constraints
// whose names tell throwSqliteError which Oracle error a violation is:
// len$ ORA-12899 (text too long), prec$ ORA-01438 (more digits than NUMBER(p,s)
// holds, after rounding to s), num$ ORA-01426 (beyond any NUMBER).
static QStringList typeChecks(const QString &table, const ColumnDefinition &column)
{
    // ERP.PEDIDO with a column NOME VARCHAR2(40) gets CONSTRAINT "len$ERP.PEDIDO.NOME" CHECK
    // (length("NOME") <= 40). NULL passes these checks, because SQLite rejects a row only when the
    // condition is false.
    const QString columnName = quotedName(column.name.text);
    auto check = [&](const char *kind, const QString &condition) {
        return QStringLiteral("CONSTRAINT %1 CHECK (%2)")
            .arg(quotedName(QLatin1String(kind) + table + u'.' + column.name.text), condition);
    };
    QStringList checks;
    if (const auto length = textLength(column.type))
        checks << check("len$", QStringLiteral("length(%1) <= %2").arg(columnName, QString::number(*length)));
    // NUMBER(5,2) leaves 5 - 2 = 3 digits before the point, so the bound is 1e3: 999.99 fits and
    // 1000 does not. A column with this check needs no num$ check as well.
    if (const auto limits = numberLimits(column.type))
        checks << check("prec$", QStringLiteral("abs(%1) < 1e%2").arg(columnName, QString::number(limits->precision - limits->scale)));
    else if (isOracleNumber(column.type))
        checks << check("num$", QStringLiteral("abs(%1) < 1e126").arg(columnName));
    return checks;
}

// Tables, indexes and views share one set of names. A schema's object is a single SQLite name with
// a dot in it, such as "ERP.PEDIDO", and views are rows of KORVA$VIEWS rather than SQLite objects,
// so both places are searched.
bool SqliteConnection::nameTaken(const QString &qualified)
{
    SqliteStatement taken(m_db, "SELECT 1 FROM sqlite_schema WHERE name = ? UNION ALL SELECT 1 FROM \"KORVA$VIEWS\" WHERE name = ?");
    taken.bindText(1, qualified);
    taken.bindText(2, qualified);
    return taken.step();
}

// A single whole-number key becomes SQLite's row id: joins on it skip an index.
static QString rowidKeyOf(const Statement &statement, const QStringList &primaryKey)
{
    // INTEGER, NUMBER(10) and NUMBER(10, 0) match; NUMBER(10,2) and a bare NUMBER can hold
    // fractions and do not. For those and for keys of several columns the result is empty.
    static const QRegularExpression wholeNumber(QStringLiteral("^(INTEGER|NUMBER\\(\\d+(,\\s*0)?\\))$"));
    QString rowidKey;
    if (primaryKey.size() == 1) {
        for (const auto &column : statement.columnDefinitions)
            if (column.name.text == primaryKey[0] && wholeNumber.match(column.type).hasMatch())
                rowidKey = column.name.text;
    }
    return rowidKey;
}

// SQLite makes a column its row id only when the type is written exactly INTEGER, so the declared
// NUMBER(10) is replaced here. typeChecks still works from the declared type, so the limit on
// digits remains.
static QString columnSql(const ColumnDefinition &column, const QString &rowidKey, const QStringList &primaryKey)
{
    QString sql = quotedName(column.name.text) + u' ';
    if (column.name.text == rowidKey)
        sql += QStringLiteral("INTEGER PRIMARY KEY");
    else
        sql += column.type;
    return sql + columnConstraints(column, primaryKey);
}

// Columns come first, then keys, then checks, because SQLite's grammar takes no column after a
// table constraint.
void SqliteConnection::createTable(const Statement &statement, const QString &schema)
{
    const QString qualified = schema + u'.' + statement.object.back().text;
    if (nameTaken(qualified))
        throw SqlError(955, QStringLiteral("name is already used by an existing object"));
    const QStringList primaryKey = checkedPrimaryKey(statement);
    const QString rowidKey = rowidKeyOf(statement, primaryKey);
    QStringList parts;
    QStringList checks;
    for (const auto &column : statement.columnDefinitions) {
        parts << columnSql(column, rowidKey, primaryKey);
        checks << typeChecks(qualified, column);
    }
    // A row id column already carries its PRIMARY KEY, and SQLite refuses a table with two.
    if (!primaryKey.isEmpty() && rowidKey.isEmpty()) {
        QStringList quotedKey;
        for (const QString &column : primaryKey)
            quotedKey << quotedName(column);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quotedKey.join(u", "));
    }
    for (const auto &key : statement.uniqueKeys) {
        QStringList columns;
        for (const auto &column : key)
            columns << quotedName(column.text);
        parts << QStringLiteral("UNIQUE (%1)").arg(columns.join(u", "));
    }
    parts << checks;
    execSqlite(m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(qualified), parts.join(u", ")));
    // Declared after the table has been made, so a failed CREATE TABLE leaves no declaration
    // behind.
    if (statement.sessionScoped)
        m_catalog.declareSessionScoped(qualified);
}

// SQLite wants an index in the same database as its table and takes the database's prefix on the
// index name, not on the table: CREATE INDEX main."ERP.IX" ON "ERP.T" ("C").
void SqliteConnection::createIndex(const Statement &statement, const QString &schema)
{
    const QString qualified = schema + u'.' + statement.object.back().text;
    const QualifiedName &table = statement.onObject;
    // A table named without a schema is looked for in the session user's schema, even when the
    // index itself goes into another.
    const auto info = m_catalog.find(table.size() == 2 ? table[0].text : m_session.user, table.back().text);
    checkIndexColumns(statement, info);
    if (nameTaken(qualified))
        throw SqlError(955, QStringLiteral("name is already used by an existing object"));
    QStringList columns;
    for (const auto &column : statement.columns)
        columns << quotedName(column.text);
    // A session-scoped table's index serves this connection's copy too; later ones copy it.
    for (const QString &schema : info->sessionScoped ? QStringList{QStringLiteral("main."), QStringLiteral("temp.")} : QStringList{QString()})
        execSqlite(m_db, QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                             .arg(statement.unique ? QStringLiteral("UNIQUE ") : QString(), schema, quotedName(qualified),
                                  quotedName(info->qualifiedName()), columns.join(u", ")));
}

// No SQLite view is made: the statement's own text is stored in KORVA$VIEWS after a trial
// translation has shown that it works.
void SqliteConnection::createView(const Statement &statement, const QString &schema)
{
    const QString qualified = schema + u'.' + statement.object.back().text;
    SqliteStatement existing(m_db, "SELECT 1 FROM \"KORVA$VIEWS\" WHERE name = ?");
    existing.bindText(1, qualified);
    const bool isView = existing.step();
    // OR REPLACE replaces a view and nothing else: a table or index of that name still gives
    // ORA-00955.
    if ((isView && !statement.orReplace) || (!isView && nameTaken(qualified)))
        throw SqlError(955, QStringLiteral("name is already used by an existing object"));
    // Bind the query now, in the view's schema and with its owner's own
    // privileges (not those of a role), so a broken view fails at creation.
    const Translation translation =
        translateQuery(*statement.select, statement.text, m_security.ownerContext(context({}), schema, qualified, false));
    if (!translation.binds.empty())
        throw SqlError(1027, QStringLiteral("bind variables not allowed for data definition operations"));
    // What a query reading the view will hand SQLite must be something SQLite takes.
    SqliteStatement readable(m_db, QStringLiteral("SELECT 1 FROM (%1)").arg(translation.sql));
    // Names are kept in one field, parted by the control character U+001F, which commas or spaces
    // in quoted names cannot be mistaken for. NULL stands for a view declared without a column
    // list.
    QStringList columns;
    for (const auto &column : statement.columns)
        columns << column.text;
    SqliteStatement store(m_db, "INSERT OR REPLACE INTO \"KORVA$VIEWS\"(name, text, columns) VALUES (?, ?, ?)");
    store.bindText(1, qualified);
    store.bindText(2, statement.text);
    if (columns.isEmpty())
        store.bindNull(3);
    else
        store.bindText(3, columns.join(u'\x1f'));
    store.stepDone();
}

void SqliteConnection::drop(const Statement &statement, const QString &schema)
{
    const QString qualified = schema + u'.' + statement.object.back().text;
    // A view is a row, so dropping it is a DELETE, and a count of zero rows shows that it did not
    // exist.
    if (statement.dropKind == QLatin1String("VIEW")) {
        SqliteStatement drop(m_db, "DELETE FROM \"KORVA$VIEWS\" WHERE name = ?");
        drop.bindText(1, qualified);
        drop.stepDone();
        if (sqlite3_changes(m_db) == 0)
            throw SqlError(942, QStringLiteral("table or view does not exist"));
        return;
    }
    // What is neither VIEW nor TABLE is taken for an index. Asking for the type as well as the
    // name keeps DROP TABLE from removing an index, and the other way round.
    const bool table = statement.dropKind == QLatin1String("TABLE");
    bool found = false;
    {
        // Finished before the drop: SQLite drops nothing while a statement of the connection still reads.
        SqliteStatement exists(m_db, "SELECT 1 FROM sqlite_schema WHERE type = ? AND name = ?");
        exists.bindText(1, table ? QStringLiteral("table") : QStringLiteral("index"));
        exists.bindText(2, qualified);
        found = exists.step();
    }
    if (!found)
        throw table ? SqlError(942, QStringLiteral("table or view does not exist"))
                    : SqlError(1418, QStringLiteral("specified index does not exist"));
    // Named in main: a session-scoped table's copy in TEMP would be found first.
    execSqlite(m_db, QStringLiteral("DROP %1 main.%2").arg(table ? QStringLiteral("TABLE") : QStringLiteral("INDEX"), quotedName(qualified)));
    // Session scope is declared for tables alone, so dropping an index has nothing to forget.
    if (table)
        m_catalog.forgetSessionScoped(qualified);
}

} // namespace korva::sql
