// The tables and views a statement may name, as the translator sees them.
// The embedded database reads them from its own bookkeeping (Catalog); a
// server backend answers from the server's catalog.
#pragma once

#include "platform/sql/value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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
    bool sessionScoped = false;
    QString viewText;           // views: the query
    QStringList viewColumnNames;// views: names given in CREATE VIEW v (a, b)
    std::vector<ColumnInfo> columns; // tables; views too where the server runs them, else they get theirs when bound

    QString qualifiedName() const { return schema + u'.' + name; }
};

class TableLookup
{
public:
    virtual ~TableLookup() = default;
    // The table or view SCHEMA.NAME (Oracle's names, upper case unless quoted otherwise).
    virtual std::optional<TableInfo> find(const QString &schema, const QString &name) const = 0;
};

} // namespace korva::sql
