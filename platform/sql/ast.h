// The parser's tree: a dialect-neutral description of a statement. Names keep
// whether they were quoted; unquoted ones are already folded to upper case.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace korva::sql::ast {

struct Select;

struct Name {
    QString text;
    bool quoted = false;
    friend bool operator==(const Name &, const Name &) = default;
};
using QualifiedName = std::vector<Name>;
QString joined(const QualifiedName &name); // "A.B.C"

enum class ExprKind {
    Null,
    Number,     // text: the literal
    String,     // text: the value; '' never reaches here (it is Null)
    Bind,       // text: folded name
    Column,     // name: one to three parts (or a routine without parentheses)
    Call,       // name, args, distinct, star (COUNT(*)), over
    Unary,      // text: "-" "+" ; args[0]
    Binary,     // a chain of one precedence: args[0] operators[0] args[1] operators[1] ... ("+" "-" "||", or "*" "/")
    Compare,    // text: "=" "<>" "<" "<=" ">" ">=" ; args[0], args[1]
    And,        // args
    Or,         // args
    Not,        // args[0]
    IsNull,     // negated; args[0]
    Between,    // negated; args[0..2]
    InList,     // negated; args[0] and the list
    InSelect,   // negated; args[0], subquery
    Like,       // negated; args[0] value, args[1] pattern, args[2] escape (optional)
    Exists,     // subquery
    Subquery,   // scalar subquery
    Case,       // args: [operand], when, then, when, then, ..., [else]; hasOperand, hasElse
    Trim,       // text: "L" "T" "B"; args[0] character (Null when absent), args[1] source
    Extract     // text: field; args[0]
};

struct WindowSpec {
    std::vector<std::unique_ptr<struct Expr>> partitionBy;
    std::vector<struct OrderItem> orderBy;
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    QString text;
    QualifiedName name;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<Select> subquery;
    std::unique_ptr<WindowSpec> over;
    std::vector<QString> operators; // Binary
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool outerJoin = false; // column marked (+)
    bool hasOperand = false;
    bool hasElse = false;
    int offset = 0;
    int length = 0;
};
using ExprPtr = std::unique_ptr<Expr>;

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    std::optional<bool> nullsFirst;
};

struct SelectItem {
    ExprPtr expr;                // null for * and T.*
    QualifiedName starQualifier; // T in T.*; empty for a bare *
    bool star = false;
    std::optional<Name> alias;
};

struct FromItem {
    QualifiedName table;             // empty for an inline view
    std::unique_ptr<Select> subquery;
    std::optional<Name> alias;
    int offset = 0;
};

enum class SetOperator { UnionAll, Union, Intersect, Minus };

struct Select {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<std::pair<SetOperator, std::unique_ptr<Select>>> setOperations;
    std::vector<OrderItem> orderBy; // applies to the whole set operation
};

struct ColumnDefinition {
    Name name;
    QString type; // as written, upper case: NUMBER(10,3), VARCHAR2(60), DATE
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    ExprPtr defaultValue;
};

struct Assignment {
    Name column;
    ExprPtr value;
};

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateIndex,
    CreateView,
    CreateUser,
    CreateRole,
    Grant,
    Revoke,
    Drop,
    DropAccount,
    SetRole,
    AlterSession,
    Block,
    Call,
    Commit,
    Rollback,
    Null
};

struct Statement {
    StatementKind kind = StatementKind::Null;
    std::unique_ptr<Select> select;       // Select, Insert ... SELECT, CreateView
    QualifiedName object;                 // table, view, index, routine; user or role in [0]
    std::optional<Name> alias;
    std::vector<Name> columns;            // Insert column list, index columns, primary key
    std::vector<std::vector<ExprPtr>> rows; // Insert VALUES
    std::vector<Assignment> assignments;  // Update
    ExprPtr where;
    std::vector<ColumnDefinition> columnDefinitions;
    std::vector<std::vector<Name>> uniqueKeys;
    QualifiedName onObject;               // CreateIndex table, Grant object
    std::vector<QString> privileges;      // Grant: SELECT, INSERT, ... or role names
    std::vector<Name> grantees;           // Grant TO, Revoke FROM
    QString password;                     // CreateUser, CreateRole, SetRole: never logged
    QString text;                         // CreateView: the query text; AlterSession: parameter
    QString value;                        // AlterSession value
    QString dropKind;                     // TABLE, VIEW, INDEX; DropAccount: USER, ROLE
    bool unique = false;
    bool orReplace = false;
    bool sessionScoped = false;           // CreateTable GLOBAL TEMPORARY ... ON COMMIT PRESERVE ROWS
    bool externally = false;              // CreateUser IDENTIFIED EXTERNALLY
    bool withGrantOption = false;         // Grant ... WITH GRANT OPTION
    bool cascade = false;                 // DropAccount USER ... CASCADE
    std::vector<ExprPtr> arguments;       // Call
    std::vector<std::unique_ptr<Statement>> body; // Block
};

} // namespace korva::sql::ast
