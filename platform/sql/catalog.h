// What the database holds, as the translator sees it: tables with their
// columns and Oracle types, views with their query text, users, roles and
// grants. Tables live in SQLite under the name "SCHEMA.TABLE"; the engine's
// own bookkeeping lives in tables whose names start with "KORVA$", which no
// Oracle name can reach.
#pragma once

#include "platform/sql/value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

namespace korva::sql {

struct ColumnInfo {
    QString name;
    Type type = Type::Unknown;
    QString declaredType; // NUMBER(10,3), VARCHAR2(60), DATE, ...
    bool rowidKey = false; // a whole-number primary key stored as SQLite's row id
};

struct TableInfo {
    QString schema;
    QString name;
    bool isView = false;
    QString viewText;           // views: the query
    QStringList viewColumnNames;// views: names given in CREATE VIEW v (a, b)
    std::vector<ColumnInfo> columns; // tables only; views get theirs when bound

    QString qualifiedName() const { return schema + u'.' + name; }
};

// Oracle type of a declared column type.
Type typeOfDeclaration(const QString &declaredType);

class Catalog
{
public:
    explicit Catalog(sqlite3 *db) : m_db(db) {}

    // Creates the bookkeeping tables and DUAL in a new database.
    static void initialize(sqlite3 *db, const QString &owner);

    std::optional<TableInfo> find(const QString &schema, const QString &name) const;
    void invalidate() { m_tables.clear(); }

private:
    sqlite3 *m_db;
    mutable QHash<QString, std::optional<TableInfo>> m_tables;
};

} // namespace korva::sql
