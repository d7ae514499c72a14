// Orders the sources of a query block so each LEFT JOIN's ON clause reads
// only sources already joined; a cycle of (+) marks is Oracle's ORA-01416.
#include "platform/sql/outerjoin.h"

#include "platform/sql/error.h"

#include "platform/invariant/invariant.h"

#include <algorithm>

namespace korva::sql {

OuterJoinPlanner::OuterJoinPlanner(int sourceCount)
    : m_sources(size_t(sourceCount)), m_outer(size_t(sourceCount), false)
{
}

void OuterJoinPlanner::addCondition(int outer, const QString &condition, const QSet<int> &dependencies)
{
    KORVA_ASSERT(outer >= 0 && size_t(outer) < m_sources.size());
    KORVA_ASSERT(!dependencies.contains(outer));
    KORVA_ASSERT(std::all_of(dependencies.begin(), dependencies.end(),
                             [this](int source) { return source >= 0 && size_t(source) < m_sources.size(); }));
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
        KORVA_ASSERT(std::all_of(m_outer.begin(), m_outer.end(), [](bool outer) { return outer; }));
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
            KORVA_ASSERT(m_outer[i]); // inner sources were all placed first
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
    KORVA_ASSERT(eachJoinFollowsItsDependencies(steps));
    return steps;
}

bool OuterJoinPlanner::eachJoinFollowsItsDependencies(const std::vector<Step> &steps) const
{
    std::vector<int> position(m_sources.size(), -1);
    for (size_t k = 0; k < steps.size(); ++k) {
        const size_t source = size_t(steps[k].source);
        if (source >= m_sources.size() || position[source] >= 0)
            return false; // out of range, or placed twice
        position[source] = int(k);
        for (int dependency : m_sources[source].dependencies)
            if (position[size_t(dependency)] < 0)
                return false;
    }
    return true;
}

} // namespace korva::sql
