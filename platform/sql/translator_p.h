// The translator's inner workings, shared by the files that implement it one
// part each: query blocks and their sources (translator.cpp), expressions by
// node kind (translatorexpressions.cpp), function calls (translatorcalls.cpp)
// and DML (translatordml.cpp). Not part of the engine's interface.
#pragma once

#include "platform/sql/emitter.h"
#include "platform/sql/translator.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace korva::sql {

class OuterJoinPlanner;
struct FunctionTranslation;

class Translator
{
public:
    Translator(const TranslationContext &context, const QString &text);

    struct Query {
        QString sql;
        std::vector<ResultColumn> columns;
        bool selectsSubquery = false; // a select item computes a scalar subquery
    };

    struct Source {
        QString alias;          // the name the statement uses for it: its alias, or the table's name
        QString schema;         // tables and views: their schema (matches S.T.C references)
        bool hasAlias = false;
        QString emitted;        // generated alias
        QString fromSql;        // what stands in FROM before the alias
        std::vector<ColumnInfo> columns;
        bool positional = false; // inline views: columns are c1..cN
        bool selectsSubquery = false; // an inline view's select item computes a scalar subquery
        bool isTable = false;
    };

    // The sources one WHERE conjunct touches, for the (+) planner.
    struct ConjunctTracker {
        QSet<int> marked;
        QSet<int> referenced;
    };

    struct Scope {
        std::vector<Source> sources;
        const Scope *parent = nullptr;
        ConjunctTracker *tracker = nullptr;
        bool outerMarkerAllowed = false;
        int orDepth = 0;
        // Group functions belong to a query's select list, HAVING and ORDER BY only.
        bool aggregatesAllowed = false;
        bool grouped = false;         // the block has a GROUP BY
        bool insideAggregate = false; // translating a group function's argument
    };

    Query select(const ast::Select &select, const Scope *parent);
    Translation finish(Query query) { return Translation{std::move(query.sql), std::move(query.columns), m_binds}; }
    Translation dml(const ast::Statement &statement);
    Translation expressions(const std::vector<ast::ExprPtr> &expressions);
    // Numbers the parameters of a finished statement as its dialect does.
    Translation numbered(Translation translation) const;

    [[noreturn]] static void unsupported(const QString &construct);
    [[noreturn]] static void invalidIdentifier(const ast::QualifiedName &name);
    static const QSet<QString> &groupFunctions(); // COUNT, SUM, AVG, MIN, MAX

private:
    // Query blocks and their sources.
    // The ORDER BY of a set operation is parsed onto its first block but belongs to the whole.
    Query block(const ast::Select &select, const Scope *parent, bool withOrderBy = true);
    Query compound(const ast::Select &select, const Scope *parent);
    QStringList where(const ast::Select &select, Scope &scope, OuterJoinPlanner &planner);
    std::vector<ResultColumn> selectList(const ast::Select &select, Scope &scope, QStringList &items);
    QString from(const Scope &scope, const OuterJoinPlanner &planner, QStringList &whereParts);
    void addSource(Scope &scope, const ast::FromItem &item);
    Source tableSource(const ast::QualifiedName &name, const std::optional<ast::Name> &alias);
    Query viewQuery(const TableInfo &view);
    QString orderBy(const std::vector<ast::OrderItem> &items, Scope *scope, const std::vector<QString> &names);
    void checkGrouping(const ast::Select &select, Scope &scope, const QStringList &groups);
    void checkGrouped(const ast::Expr &e, Scope &scope, const QStringList &groups, bool singleGroup);
    // The GROUP BY and ORDER BY terms of a block that SQLite can sort once.
    struct GroupOrder {
        QStringList groups;
        QStringList orderBy;
    };
    std::optional<GroupOrder> groupsInOrder(const ast::Select &select, Scope &scope, const QStringList &groups,
                                            const std::vector<QString> &names);
    bool madeOfGroups(const ast::Expr &e, Scope &scope, const QStringList &groups, bool &usesGroup);
    void keepDerivedTablesApart(Scope &scope) const;
    static bool selectsSubquery(const ast::Select &select);

    // Expressions, one function per node kind.
    Bound expr(const ast::Expr &e, Scope &scope);
    Bound number(const ast::Expr &e);
    Bound bindReference(const ast::Expr &e);
    Bound column(const ast::Expr &e, Scope &scope);
    Bound unary(const ast::Expr &e, Scope &scope);
    Bound chain(const ast::Expr &e, Scope &scope);
    Bound compare(const ast::Expr &e, Scope &scope);
    Bound comparand(const ast::Expr &e, Scope &scope);
    Bound logical(const ast::Expr &e, Scope &scope);
    Bound isNull(const ast::Expr &e, Scope &scope);
    Bound between(const ast::Expr &e, Scope &scope);
    Bound inList(const ast::Expr &e, Scope &scope);
    Bound inSelect(const ast::Expr &e, Scope &scope);
    Bound like(const ast::Expr &e, Scope &scope);
    Bound caseExpression(const ast::Expr &e, Scope &scope);
    Bound trim(const ast::Expr &e, Scope &scope);
    Bound extract(const ast::Expr &e, Scope &scope);
    Bound subquery(const ast::Select &select, Scope &scope, bool scalar);
    std::optional<Bound> findColumn(const ast::QualifiedName &name, Scope &scope, bool outerMarked);

    // Function calls: group and analytic functions, built-ins, server routines.
    Bound call(const ast::Expr &e, Scope &scope);
    Bound aggregate(const ast::Expr &e, Scope &scope);
    Bound analytic(const ast::Expr &e, Scope &scope);
    Bound builtin(const FunctionTranslation &function, const ast::Expr &e, Scope &scope);
    Bound routineCall(const Routine &routine, const ast::Expr &e, Scope &scope);
    const Routine *findRoutine(const ast::QualifiedName &name) const;

    // DML.
    Source target(const ast::Statement &statement, const TableInfo &table);
    QString insert(const ast::Statement &statement, const TableInfo &table);
    QString update(const ast::Statement &statement, const TableInfo &table, Scope &scope);
    QString valueForColumn(const Bound &value, const ColumnInfo &column);

    QString bind(const QString &name);
    QString nextAlias() { return QStringLiteral("s%1").arg(++m_aliasCounter); }

    // Views bring their own nesting: the translator counts it again.
    class Nesting
    {
    public:
        explicit Nesting(Translator &translator);
        ~Nesting() { --m_translator.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Translator &m_translator;
    };

    const TranslationContext &m_context;
    std::unique_ptr<const Emitter> m_emit;
    QString m_text;
    QString m_schema;
    bool m_definerRights = false; // inside a view: its owner's rights apply
    QString m_table;              // DML: the target table
    QStringList m_views;          // views being expanded, outermost first
    std::vector<QString> m_binds;
    QHash<QString, int> m_bindNumbers; // bind name -> its number until numbered()
    int m_aliasCounter = 0;
    int m_depth = 0;
};

} // namespace korva::sql
