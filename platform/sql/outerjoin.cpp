// Orders the sources of a query block so each LEFT JOIN's ON clause reads
// only sources already joined; a cycle of (+) marks is Oracle's ORA-01416.
#include "platform/sql/outerjoin.h"

#include "platform/sql/error.h"

namespace korva::sql {

OuterJoinPlanner::OuterJoinPlanner(int sourceCount)
    : m_sources(size_t(sourceCount)), m_outer(size_t(sourceCount), false)
{
}

void OuterJoinPlanner::addCondition(int outer, const QString &condition, const QSet<int> &dependencies)
{
    m_outer[size_t(outer)] = true;
    m_sources[size_t(outer)].conditions << condition;
    m_sources[size_t(outer)].dependencies.unite(dependencies);
}

std::vector<OuterJoinPlanner::Step> OuterJoinPlanner::plan() const
{
    std::vector<Step> steps;
    std::vector<bool> placed(m_outer.size(), false);
    for (size_t i = 0; i < m_outer.size(); ++i) {
        if (!m_outer[i]) {
            steps.push_back(Step{int(i), {}});
            placed[i] = true;
        }
    }
    // When every source is marked, one marked against constants only drives
    // the query; its conditions then merely filter (the caller moves them).
    if (steps.empty()) {
        for (size_t i = 0; i < m_outer.size() && steps.empty(); ++i) {
            if (m_sources[i].dependencies.isEmpty()) {
                steps.push_back(Step{int(i), m_sources[i].conditions});
                placed[i] = true;
            }
        }
    }
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < m_outer.size(); ++i) {
            if (placed[i])
                continue;
            bool ready = true;
            for (int dependency : m_sources[i].dependencies)
                ready = ready && placed[size_t(dependency)];
            if (!ready)
                continue;
            steps.push_back(Step{int(i), m_sources[i].conditions});
            placed[i] = true;
            progress = true;
        }
    }
    if (steps.size() != m_outer.size())
        throw SqlError(1416, QStringLiteral("two tables cannot be outer-joined to each other"));
    return steps;
}

} // namespace korva::sql
