// Plans Oracle's (+) outer joins of one query block: the conjuncts that mark
// a source become the ON clause of a LEFT JOIN of that source, and the
// sources are ordered so that every ON refers only to sources joined before.
#pragma once

#include <QSet>
#include <QStringList>

#include <vector>

namespace korva::sql {

class OuterJoinPlanner
{
public:
    explicit OuterJoinPlanner(int sourceCount);

    // A conjunct that marks source `outer` with (+) and reads the other sources in dependencies.
    void addCondition(int outer, const QString &condition, const QSet<int> &dependencies);

    struct Step {
        int source;
        QStringList conditions; // empty: an inner (comma) join
    };
    // Inner sources first, in FROM order, then the outer-joined ones once all
    // they depend on is placed. The first step's conditions, if any, belong in
    // WHERE. Throws ORA-01416 for a cycle.
    std::vector<Step> plan() const;

private:
    bool eachJoinFollowsItsDependencies(const std::vector<Step> &steps) const;

    struct OuterSource {
        QStringList conditions;
        QSet<int> dependencies;
    };
    std::vector<OuterSource> m_sources;
    std::vector<bool> m_outer;
};

} // namespace korva::sql
