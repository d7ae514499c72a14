// Bind values by name, without regard to case, as every backend binds them.
#pragma once

#include "platform/sql/value.h"

#include <QHash>
#include <QString>

namespace korva::sql {

using Binds = QHash<QString, Value>;

// The exact name first, and an upper-case index of all of them, built once,
// when a name is written otherwise.
class BindLookup
{
public:
    explicit BindLookup(const Binds &binds) : m_binds(binds) {}

    const Value *find(const QString &name)
    {
        if (auto it = m_binds.constFind(name); it != m_binds.constEnd())
            return &*it;
        if (m_folded.isEmpty())
            for (auto it = m_binds.constBegin(); it != m_binds.constEnd(); ++it)
                m_folded.insert(it.key().toUpper(), &*it);
        return m_folded.value(name.toUpper(), nullptr);
    }

private:
    const Binds m_binds; // shared, not copied: and it outlives a temporary the caller passed
    QHash<QString, const Value *> m_folded;
};

} // namespace korva::sql
