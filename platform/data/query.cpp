/*
 * Runs a statement with its named parameters and serves the result from a store that fills as rows
 * are asked for. Changing the text closes the query and marks the parameters for a new parse,
 * which carries earlier values over by name. open() starts the cursor, builds the fields and reads
 * one row; navigation and readers then pull more through fetchMore(), which drops the cursor at
 * the end of the result. m_current is the 0-based row, or -1 for none, and row access goes through
 * rows(), which runs the statement again for a released row.
 */
#include "platform/data/query.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/session.h"

#include "platform/invariant/invariant.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <QHash>
#include <QSet>

namespace korva::data {

namespace {

// Every number column becomes Float, whole numbers included; a type the driver does not know is
// shown as text.
FieldType fieldTypeOf(sql::Type type)
{
    switch (type) {
    case sql::Type::Number: return FieldType::Float;
    case sql::Type::Date: return FieldType::DateTime;
    case sql::Type::Blob: return FieldType::Blob;
    case sql::Type::Text:
    case sql::Type::Unknown: break;
    }
    return FieldType::String;
}

sql::Value bindValue(const Param &param)
{
    // A null value is bound as an empty sql::Value whatever the parameter's type, so the type
    // matters only for real values.
    const QVariant value = param.value();
    if (value.isNull())
        return {};
    switch (param.type()) {
    case ParamType::Integer: return sql::Value(qint64(value.toLongLong()));
    case ParamType::Float: return sql::Value(value.toDouble());
    case ParamType::Date:
    case ParamType::DateTime: return sql::Value::date(value.toDateTime());
    case ParamType::String:
    case ParamType::Unknown: break;
    }
    return sql::Value(value.toString());
}

sql::Binds bindsOf(const QList<Param> &params)
{
    sql::Binds binds;
    for (const Param &param : params)
        binds.insert(param.name(), bindValue(param));
    return binds;
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The :NAME parameters of a statement, in order of first appearance, outside
// texts, quoted names and comments.
QStringList parameterNames(const QString &text)
{
    QStringList names;
    // For "a = :Id or b = :ID" the list is just "Id": the first spelling is kept and later ones
    // are dropped.
    QSet<QString> known; // upper case: names are matched without regard to case
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A doubled quote needs no special case: in 'it''s' the first text ends at the second
        // quote and the third opens another. A text without an end skips the rest of the
        // statement.
        if (c == u'\'' || c == u'"') {
            const int end = int(text.indexOf(c, i + 1));
            i = end < 0 ? n : end;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const int end = int(text.indexOf(u'\n', i));
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            // Stops on the closing slash, which the loop's ++i then passes.
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && isNameCharacter(text[i + 1]) && (i == 0 || text[i - 1] != u':')) {
            // The look at the previous character keeps the second colon of "::" from starting a
            // name.
            int j = i + 1;
            while (j < n && isNameCharacter(text[j]))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            if (!known.contains(name.toUpper())) {
                known.insert(name.toUpper());
                names << name;
            }
            // j is the first character after the name; stepping back one lets the loop examine it
            // next.
            i = j - 1;
        }
    }
    return names;
}

} // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query()
{
    close();
    if (m_database)
        m_database->detach(this);
}

void Query::setDatabaseName(const QString &name)
{
    close();
    if (m_database)
        m_database->detach(this);
    m_database = nullptr;
    m_databaseName = name;
}

// The name is resolved on first use and the result kept, so a query may be named before its
// database exists. Attaching here is matched by detach() in the destructor and in
// setDatabaseName().
Database &Query::database()
{
    if (!m_database) {
        m_database = Session::defaultSession().findDatabase(m_databaseName);
        if (!m_database)
            throw DatabaseError(QStringLiteral("Unknown database: %1").arg(m_databaseName));
        m_database->attach(this);
    }
    return *m_database;
}

void Query::setSql(const QStringList &lines)
{
    close();
    keepParamValues();
    m_sql = lines;
    // Parsing at once empties m_keptValues, so a value whose name is missing from the new text is
    // not revived by a later addSql().
    parsedParams(); // only the names that remain keep their values
}

void Query::addSql(const QString &line)
{
    close();
    keepParamValues(); // an added line takes no name away
    m_sql << line;
}

// The text changed: its parameters are read again when next asked for, once,
// however many lines were added meanwhile. Values set so far are kept by name.
void Query::keepParamValues()
{
    // While a parse is pending, the values were already saved by the change that caused it.
    if (m_paramsParsed) {
        for (const Param &param : std::as_const(m_params))
            m_keptValues.insert(param.name().toUpper(), param);
    }
    m_paramsParsed = false;
}

QList<Param> &Query::parsedParams()
{
    if (m_paramsParsed)
        return m_params;
    QList<Param> params;
    QHash<QString, int> index;
    for (const QString &name : parameterNames(sqlText())) {
        Param param(name);
        // A name that was in the previous text gets its type and value back; a new one starts as
        // Unknown and null.
        if (auto kept = m_keptValues.constFind(name.toUpper()); kept != m_keptValues.constEnd())
            param.setValue(kept->type(), kept->value());
        index.insert(name.toUpper(), int(params.size()));
        params << param;
    }
    m_params = params;
    m_paramIndex = index;
    m_keptValues.clear();
    m_paramsParsed = true;
    return m_params;
}

QList<Param> Query::params()
{
    return parsedParams();
}

Param *Query::findParam(const QString &name)
{
    QList<Param> &params = parsedParams();
    const auto it = m_paramIndex.constFind(name.toUpper());
    // Points into m_params, so use it at once: the next parse after a text change replaces that
    // list.
    return it == m_paramIndex.constEnd() ? nullptr : &params[*it];
}

Param &Query::paramByName(const QString &name)
{
    if (Param *param = findParam(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::setParams(const QList<Param> &params)
{
    // Given names that the statement lacks are passed over without an error.
    for (const Param &given : params)
        if (Param *param = findParam(given.name()))
            param->setValue(given.type(), given.value());
}

void Query::open()
{
    if (m_active)
        return;
    try {
        m_cursor = database().connection().query(sqlText(), bindsOf(parsedParams()));
    } catch (const sql::SqlError &error) {
        throw DatabaseError(error.text());
    }
    m_types.clear();
    m_fields.clear();
    for (const auto &column : m_cursor->columns()) {
        m_fields.push_back(std::make_unique<Field>(*this, int(m_fields.size()), column.name, fieldTypeOf(column.type)));
        m_types.push_back(column.type);
    }
    m_rows = RowStore(m_types);
    // Must be set before the first fetch: close() does nothing on an inactive query, so the
    // clean-up below would leave the fields and cursor behind.
    m_active = true;
    try {
        // One row is enough to tell an empty result from a filled one, which sets m_current and
        // m_eof below.
        fetchMore(1);
    } catch (...) {
        close();
        throw;
    }
    m_current = m_rows.rowCount() > 0 ? 0 : -1;
    m_eof = m_rows.rowCount() == 0;
    emit afterOpen();
}

void Query::close()
{
    if (!m_active)
        return;
    m_cursor.reset();
    m_active = false;
    // Field references handed out earlier end here; open() creates new objects.
    m_fields.clear();
    m_rows = RowStore();
    m_current = -1;
    m_eof = true;
    // Sent after the state is cleared, so a listener already sees an inactive query with no rows.
    emit afterClose();
}

void Query::execSql()
{
    close();
    try {
        auto result = database().connection().execute(sqlText(), bindsOf(parsedParams()));
        // Rows the statement gives all the same are read to the end and dropped.
        if (result.cursor)
            while (result.cursor->next()) {
            }
        m_rowsAffected = result.rowsAffected;
    } catch (const sql::SqlError &error) {
        throw DatabaseError(error.text());
    }
}

// True means the end has not been met yet, not that rows were added. With 5 rows, fetchMore(5)
// adds them and returns true, and the next call adds none and returns false; fetchMore(256) adds
// all 5 and returns false at once.
bool Query::fetchMore(int rows)
{
    if (!m_cursor)
        return false;
    const int first = m_rows.rowCount();
    try {
        for (int i = 0; i < rows; ++i) {
            if (!m_cursor->next()) {
                m_cursor.reset();
                break;
            }
            m_rows.appendFrom(*m_cursor);
        }
    } catch (const sql::SqlError &error) {
        throw DatabaseError(error.text());
    }
    // Rows read again after a release were announced the first time, so a refetch stays silent.
    if (m_rows.rowCount() > first && !m_refetching)
        emit rowsFetched(first, m_rows.rowCount() - 1);
    return m_cursor != nullptr;
}

void Query::checkCursor() const
{
    // -1 stands for no current row and is the only position a closed query may have.
    KORVA_ASSERT(m_current >= -1 && m_current < m_rows.rowCount());
    KORVA_ASSERT(m_active || m_current == -1);
}

const RowStore &Query::rows(int row)
{
    // Only rows already fetched are read; a reader that passes the end is wrong.
    KORVA_ASSERT(row >= 0 && row < m_rows.rowCount());
    if (row < m_rows.rowCount() && !m_rows.holds(row)) {
        // Released by a forward reader: read the statement again up to the row.
        const int known = m_rows.rowCount();
        m_refetching = true;
        try {
            m_cursor = database().connection().query(sqlText(), bindsOf(parsedParams()));
            m_rows = RowStore(m_types);
            // Reads back exactly the known count in batches: for 5000 rows, 4096 and then 904.
            while (m_rows.rowCount() < known && fetchMore(std::min(4096, known - m_rows.rowCount()))) {
            }
        } catch (...) {
            m_refetching = false;
            throw;
        }
        m_refetching = false;
        // The new result can be shorter than the first; then the row asked for does not exist any
        // more.
        if (!m_rows.holds(row))
            throw DatabaseError(QStringLiteral("The rows of %1 changed while it was read again").arg(objectName()));
    }
    return m_rows;
}

bool Query::sameValueAt(int rowA, int rowB, int column)
{
    // The lower row goes first: rows are released from the front, so if either is missing it is
    // this one, and reading again brings back both.
    rows(std::min(rowA, rowB));
    rows(std::max(rowA, rowB));
    return m_rows.sameValue(rowA, rowB, column);
}

void Query::throwIfInactive() const
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

bool Query::isEmpty()
{
    // No fetch is needed, as open() has already tried to read the first row. A closed query counts
    // as empty instead of throwing.
    return !m_active || m_rows.rowCount() == 0;
}

void Query::first()
{
    throwIfInactive();
    m_current = m_rows.rowCount() > 0 ? 0 : -1;
    m_eof = m_current < 0;
    checkCursor();
    emit currentChanged();
}

void Query::next()
{
    throwIfInactive();
    if (m_current + 1 >= m_rows.rowCount())
        fetchMore(256);
    if (m_current + 1 < m_rows.rowCount()) {
        ++m_current;
    } else {
        // The position stays on the last row; only m_eof tells a loop to stop.
        m_eof = true;
    }
    checkCursor();
    emit currentChanged();
}

void Query::last()
{
    throwIfInactive();
    while (fetchMore(4096)) {
    }
    m_current = m_rows.rowCount() - 1;
    // Set while the last row is current, so a loop on !eof() started after last() does not run.
    m_eof = true;
    checkCursor();
    emit currentChanged();
}

void Query::setRecNo(int recNo)
{
    throwIfInactive();
    // Fetches only as far as needed: from 1 fetched row, record 5000 takes two batches, to 4097
    // and then up to 8193 rows.
    while (recNo > m_rows.rowCount() && fetchMore(4096)) {
    }
    // A number outside the result leaves position and m_eof as they were and sends no signal.
    if (recNo < 1 || recNo > m_rows.rowCount())
        return;
    m_current = recNo - 1;
    m_eof = false;
    checkCursor();
    emit currentChanged();
}

int Query::recordCount()
{
    throwIfInactive();
    while (fetchMore(4096)) {
    }
    return m_rows.rowCount();
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

Field *Query::findField(const QString &name)
{
    // When two columns share a name, the first in column order is found.
    for (auto &field : m_fields)
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

void Query::setCurrentValue(int column, const QVariant &value)
{
    throwIfInactive();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Brings the row back if it was released, so that the store holds it when the value is
    // written.
    rows(m_current);
    m_rows.setValue(m_current, column, value);
    emit currentChanged();
}

} // namespace korva::data
