// Server routines: C++ functions and procedures registered under an Oracle
// name (SCHEMA.PACKAGE.NAME or SCHEMA.NAME) that statements call. They see
// the calling session's state and may run statements on its connection.
#pragma once

#include "platform/sql/value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korva::sql {

class Connection;
struct SessionState;

struct RoutineContext {
    Connection &connection;
    SessionState &session;
};

struct Routine {
    QString name;               // upper case, fully qualified
    bool isFunction = true;
    Type returnType = Type::Unknown; // functions only
    int minArguments = 0;
    int maxArguments = 0;
    std::function<Value(RoutineContext &, const std::vector<Value> &)> body;
};

class RoutineRegistry
{
public:
    // The registry connections use unless they are given another.
    static std::shared_ptr<RoutineRegistry> global();

    void add(Routine routine); // replaces a routine of the same name
    const Routine *find(const QString &qualifiedName) const;
    const Routine *at(int id) const;
    int idOf(const QString &qualifiedName) const; // -1 when absent

private:
    std::vector<Routine> m_routines;
    QHash<QString, int> m_ids;
};

} // namespace korva::sql
