// The registry of server routines by Oracle name, with the numeric ids the
// translated SQL uses to call them through ora_routine.
#include "platform/sql/routines.h"

namespace korva::sql {

std::shared_ptr<RoutineRegistry> RoutineRegistry::global()
{
    static const auto registry = std::make_shared<RoutineRegistry>();
    return registry;
}

void RoutineRegistry::add(Routine routine)
{
    routine.name = routine.name.toUpper();
    if (auto it = m_ids.constFind(routine.name); it != m_ids.constEnd()) {
        m_routines[size_t(*it)] = std::move(routine);
        return;
    }
    m_ids.insert(routine.name, int(m_routines.size()));
    m_routines.push_back(std::move(routine));
}

const Routine *RoutineRegistry::find(const QString &qualifiedName) const
{
    const int id = idOf(qualifiedName);
    return id < 0 ? nullptr : &m_routines[size_t(id)];
}

const Routine *RoutineRegistry::at(int id) const
{
    return id >= 0 && size_t(id) < m_routines.size() ? &m_routines[size_t(id)] : nullptr;
}

int RoutineRegistry::idOf(const QString &qualifiedName) const
{
    return m_ids.value(qualifiedName.toUpper(), -1);
}

} // namespace korva::sql
