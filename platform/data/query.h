// A query on a named database component: SQL as a list of lines, named
// parameters bound by name, the result fetched as it is read and kept
// compactly, fields by name, navigation, and cached edits that never reach
// the database. A reader that only goes forward (a report) may release the
// rows behind it; going back to one of them runs the statement again. Every
// failure throws DatabaseError with the server's text.
#pragma once

#include "platform/data/field.h"
#include "platform/data/param.h"
#include "platform/data/rowstore.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::sql {
class Cursor;
}

namespace korva::data {

class Database;

class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);

    // Changing the SQL closes the query; parameters keep the values of the names that remain.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(u'\n'); }
    void setSql(const QStringList &lines);
    void addSql(const QString &line);

    // Parameters are read from the text once per change of it, and found by name at once.
    QList<Param> params();
    void setParams(const QList<Param> &params); // values by name, for the names present
    Param &paramByName(const QString &name);    // throws when the statement has no such parameter
    Param *findParam(const QString &name);

    void open();
    void close();
    bool isActive() const { return m_active; }
    // Runs a statement that returns no rows.
    void execSql();
    int rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields[size_t(index)]; }
    Field &fieldByName(const QString &name); // throws when absent
    Field *findField(const QString &name);

    bool isEmpty();
    bool eof() const { return m_eof; }
    void first();
    void next();
    void last();
    int recNo() const { return m_current + 1; } // 1-based, 0 when empty
    void setRecNo(int recNo);
    int recordCount(); // reads every row first

    // Rows read so far, and reading on demand, for grids and reports.
    int fetchedCount() const { return m_rows.rowCount(); }
    bool fetchMore(int rows); // false at the end of the result
    bool allFetched() const { return !m_cursor; }

    // Values of any fetched row; a released row is read again first.
    QVariant valueAt(int row, int column) { return rows(row).value(row, column); }
    bool isNullAt(int row, int column) { return rows(row).isNull(row, column); }
    // Numbers, and dates as day counts (no QDateTime made); 0 for NULL.
    double numberAt(int row, int column) { return rows(row).number(row, column); }
    bool sameValueAt(int rowA, int rowB, int column);
    // Lets the rows before row go; they stay counted in fetchedCount().
    void releaseRowsBefore(int row) { m_rows.releaseRowsBefore(row); }

signals:
    void afterOpen();
    void afterClose();
    void currentChanged(); // scrolling or a cached edit
    void rowsFetched(int first, int last);

private:
    friend class Field;
    Database &database();
    void keepParamValues();
    QList<Param> &parsedParams();
    void throwIfInactive() const;
    void checkCursor() const;
    void setCurrentValue(int column, const QVariant &value);
    // The store holding row, after reading the statement again when row was released.
    const RowStore &rows(int row);

    QString m_databaseName;
    Database *m_database = nullptr;
    QStringList m_sql;
    QList<Param> m_params;
    QHash<QString, int> m_paramIndex;   // upper-case name -> position in m_params
    QHash<QString, Param> m_keptValues; // values set before the text last changed
    bool m_paramsParsed = true;
    bool m_active = false;
    std::unique_ptr<sql::Cursor> m_cursor;
    std::vector<std::unique_ptr<Field>> m_fields;
    RowStore m_rows;
    std::vector<sql::Type> m_types;
    bool m_refetching = false;
    int m_current = -1;
    bool m_eof = true;
    int m_rowsAffected = 0;

    friend class Database;
};

} // namespace korva::data
