// Parser: tokens -> ast::Statement. Precedence, loosest first: OR, AND, NOT,
// comparisons (= <> < IS NULL LIKE BETWEEN IN), || + -, * /, unary sign.
#include "platform/sql/parser.h"

#include "platform/sql/columntype.h"
#include "platform/sql/error.h"
#include "platform/sql/lexer.h"

#include <QSet>

#include <algorithm>

namespace korva::sql {

using namespace ast;

// The quoted flags are dropped, so a.b and the single quoted name "a.b" give the same text. The
// result can't be parsed back into the same name.
QString ast::joined(const QualifiedName &name)
{
    QStringList parts;
    for (const auto &part : name)
        parts << part.text;
    return parts.join(u'.');
}

namespace {

// Words that atName() refuses when unquoted. LEFT, ORDER, SET and the like must stay in the set,
// since in `FROM emp ORDER BY 1` a missing ORDER would be taken for the alias of emp. The lookup
// is exact, so it matches only token texts held in upper case. name() doesn't consult the set.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "ALL", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CONNECT", "CREATE", "DELETE",
        "DESC", "DISTINCT", "ELSE", "END", "EXISTS", "FOR", "FROM", "GROUP", "HAVING", "IN",
        "INSERT", "INTERSECT", "INTO", "IS", "LIKE", "MINUS", "NOT", "NULL", "ON", "OR", "ORDER",
        "PRIOR", "SELECT", "SET", "START", "THEN", "UNION", "UPDATE", "VALUES", "WHEN", "WHERE",
        "WITH", "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS", "NATURAL", "OVER",
        "NULLS", "ESCAPE"};
    return words;
}

// A recursive descent parser with one cursor, m_pos, into a token list that is fixed at
// construction. Each parse method starts with the cursor on its first token unless its keyword or
// parenthesis was already taken, and leaves it just behind the last token it used. Errors end the
// parse by throwing SqlError; nothing is rewound.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text), m_tokens(tokenize(text)) {}

    std::unique_ptr<Statement> statement();
    // Reads a text that must be one query with at most one closing semicolon. The call needs
    // this-> because the local variable already hides the method's name in its own initialiser.
    std::unique_ptr<Select> queryOnly()
    {
        auto query = this->query();
        accept(";");
        expectEnd();
        return query;
    }

private:
    // Looking past the end yields the last token instead of reading out of bounds: with 4 tokens
    // and m_pos 2, peek(4) gives token 3. The token list must not be empty, because size() - 1
    // would wrap around.
    const Token &peek(int ahead = 0) const
    {
        const size_t index = std::min(m_pos + size_t(ahead), m_tokens.size() - 1);
        return m_tokens[index];
    }
    // The reference points into m_tokens, which doesn't change while parsing, so callers may keep
    // using it after the cursor has moved on.
    const Token &next() { return m_tokens[std::min(m_pos++, m_tokens.size() - 1)]; }
    bool atKeyword(const char *word, int ahead = 0) const { return peek(ahead).isKeyword(word); }
    bool atOperator(const char *op, int ahead = 0) const { return peek(ahead).isOperator(op); }
    bool accept(const char *op)
    {
        if (!atOperator(op))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptKeyword(const char *word)
    {
        if (!atKeyword(word))
            return false;
        ++m_pos;
        return true;
    }
    // Consumes the operator or throws the error that suits it: 907 for ")", 906 for "(", 917 for
    // ",". Any other operator, such as the "=" of an assignment, gives 933.
    void expect(const char *op)
    {
        if (accept(op))
            return;
        if (QLatin1String(op) == QLatin1String(")"))
            throw SqlError(907, QStringLiteral("missing right parenthesis"));
        if (QLatin1String(op) == QLatin1String("("))
            throw SqlError(906, QStringLiteral("missing left parenthesis"));
        if (QLatin1String(op) == QLatin1String(","))
            throw SqlError(917, QStringLiteral("missing comma"));
        throw SqlError(933, QStringLiteral("SQL command not properly ended"));
    }
    void expectKeyword(const char *word)
    {
        if (!acceptKeyword(word))
            throw SqlError(905, QStringLiteral("missing keyword"));
    }
    void expectEnd()
    {
        if (peek().kind != TokenKind::End)
            throw SqlError(933, QStringLiteral("SQL command not properly ended"));
    }
    // True for a word that may stand as a name where a keyword could also follow. A quoted name
    // qualifies even when it spells a reserved word; an unquoted one must not be in
    // reservedWords().
    bool atName(int ahead = 0) const
    {
        const Token &t = peek(ahead);
        return t.kind == TokenKind::QuotedIdentifier
            || (t.kind == TokenKind::Identifier && !reservedWords().contains(t.text));
    }
    // Takes any identifier, reserved or not, so callers that must tell a name from a keyword ask
    // atName() first. The limit counts UTF-8 bytes, not characters: 64 two-byte letters are 128
    // bytes and pass, 65 are 130 bytes and give 972.
    Name name()
    {
        const Token &t = peek();
        if (t.kind != TokenKind::QuotedIdentifier && t.kind != TokenKind::Identifier)
            throw SqlError(904, QStringLiteral("invalid identifier"));
        // Oracle's names hold at most 128 bytes.
        if (t.text.toUtf8().size() > 128)
            throw SqlError(972, QStringLiteral("identifier is too long"));
        ++m_pos;
        return Name{t.text, t.kind == TokenKind::QuotedIdentifier};
    }
    // The dot is consumed only when an identifier follows it, so a dot before anything else stays
    // for the caller. Reserved words are accepted as parts, since name() takes them.
    QualifiedName qualifiedName()
    {
        QualifiedName result{name()};
        while (atOperator(".") && (peek(1).kind == TokenKind::Identifier
                                   || peek(1).kind == TokenKind::QuotedIdentifier)) {
            ++m_pos;
            result.push_back(name());
        }
        return result;
    }
    // After AS any identifier serves as the alias. Without AS only a non-reserved one does,
    // otherwise `SELECT a FROM t` would read FROM as the alias of a.
    std::optional<Name> optionalAlias()
    {
        if (acceptKeyword("AS"))
            return name();
        if (atName())
            return name();
        return std::nullopt;
    }

    std::unique_ptr<Select> query();
    std::unique_ptr<Select> queryTail(std::unique_ptr<Select> first);
    // Asked after the closing parenthesis of a query, to tell whether queryTail() has more to
    // read. ORDER counts only together with BY.
    bool atQueryContinuation() const
    {
        return atKeyword("UNION") || atKeyword("INTERSECT") || atKeyword("MINUS") || (atKeyword("ORDER") && atKeyword("BY", 1));
    }
    // What a parenthesis holds, read once: a query, or an expression.
    struct Parenthesized {
        // Exactly one of the two pointers is set, and callers test query to learn which case they
        // have.
        std::unique_ptr<Select> query;
        ExprPtr expr;
    };
    Parenthesized parenthesized();
    std::unique_ptr<Select> innerParenthesis();
    // Call this right after the query's closing parenthesis was consumed: finish() measures up to
    // the last consumed token, and start is the offset of the opening parenthesis, so the node
    // covers both.
    ExprPtr subqueryExpr(std::unique_ptr<Select> query, int start)
    {
        auto e = makeExpr(ExprKind::Subquery, start);
        e->subquery = std::move(query);
        finish(*e);
        return e;
    }
    std::unique_ptr<Select> queryBlock();
    std::vector<OrderItem> orderByList();
    void fromClause(Select &select);
    ExprPtr expression() { return orExpression(); }
    // An operand already parsed (the content of a parenthesis that turned out to
    // start an expression): the next primary() returns it.
    ExprPtr m_pending;
    // While an operand is pending, the cursor already stands behind it. In `((SELECT ...) || x)`
    // peek() would give the offset of "||", so the start of the enclosing node has to come from
    // the pending operand.
    int startOffset() const { return m_pending ? m_pending->offset : peek().offset; }
    ExprPtr orExpression();
    ExprPtr andExpression();
    ExprPtr notExpression();
    ExprPtr comparison();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr chain(ExprPtr (Parser::*operand)(), std::initializer_list<const char *> operators);
    ExprPtr unary();
    ExprPtr primary();
    ExprPtr nameOrCall();
    ExprPtr caseExpression(int start);
    std::unique_ptr<WindowSpec> windowSpec();
    // Only the start is known here. The length is set by finish() once the node's last token has
    // been consumed.
    ExprPtr makeExpr(ExprKind kind, int start)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->offset = start;
        return e;
    }
    // Sets the length from e.offset to the end of the last consumed token. For `a + 10` at offset
    // 0 the last token starts at 4 and is 2 long, so the length is 6. Calling it before the
    // closing token is consumed would cut the node short.
    void finish(Expr &e)
    {
        const Token &last = m_tokens[m_pos > 0 ? m_pos - 1 : 0];
        e.length = last.offset + last.length - e.offset;
    }

    std::unique_ptr<Statement> insertStatement();
    std::unique_ptr<Statement> updateStatement();
    std::unique_ptr<Statement> deleteStatement();
    std::unique_ptr<Statement> createStatement();
    std::unique_ptr<Statement> grantStatement();
    std::unique_ptr<Statement> blockStatement();
    std::unique_ptr<Statement> callStatement();
    std::unique_ptr<Statement> blockMember();
    QString typeText();
    QString passwordText();
    void sessionRows();

    // Every level of nesting (parenthesis, subquery, NOT, sign, block) goes
    // through one of these, so that no statement can exhaust the stack.
    class Nesting
    {
    public:
        // The level is counted before the test, so exactly maximumNesting levels may be open at
        // once. A constructor that throws gets no destructor call, hence the count is taken back
        // by hand before the error.
        explicit Nesting(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > maximumNesting) {
                --m_parser.m_depth;
                throwTooDeep();
            }
        }
        ~Nesting() { --m_parser.m_depth; }
        // A copy would lower m_depth a second time when destroyed and let deeper nesting through
        // than allowed.
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    // The source is kept beside the tokens because passwords and view definitions are cut from it
    // exactly as written.
    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

// Chooses the statement by its first keyword, hands the rest to the matching method, and then
// demands the end of the text after at most one semicolon. Words left over after a complete
// statement therefore give 933.
std::unique_ptr<Statement> Parser::statement()
{
    std::unique_ptr<Statement> result;
    if (atKeyword("WITH"))
        throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: WITH clause]"));
    // A leading "(" can only open a parenthesised query here, such as `(SELECT ...) UNION SELECT
    // ...`; query() handles both forms.
    if (atKeyword("SELECT") || atOperator("(")) {
        result = std::make_unique<Statement>();
        result->kind = StatementKind::Select;
        result->select = query();
    } else if (atKeyword("INSERT")) {
        result = insertStatement();
    } else if (atKeyword("UPDATE")) {
        result = updateStatement();
    } else if (atKeyword("DELETE")) {
        result = deleteStatement();
    } else if (atKeyword("CREATE")) {
        result = createStatement();
    } else if (atKeyword("GRANT") || atKeyword("REVOKE")) {
        result = grantStatement();
    } else if (atKeyword("DROP")) {
        next();
        result = std::make_unique<Statement>();
        result->kind = StatementKind::Drop;
        if (atKeyword("USER") || atKeyword("ROLE")) {
            result->kind = StatementKind::DropAccount;
            result->dropKind = next().text.toUpper();
            result->object = {name()};
            // CASCADE is looked for only after USER. In `DROP ROLE r CASCADE` it stays unread and
            // expectEnd() below reports 933.
            result->cascade = result->dropKind == QLatin1String("USER") && acceptKeyword("CASCADE");
        } else {
            if (!(atKeyword("TABLE") || atKeyword("VIEW") || atKeyword("INDEX")))
                throw SqlError(950, QStringLiteral("invalid DROP option"));
            result->dropKind = next().text;
            result->object = qualifiedName();
        }
    } else if (atKeyword("SET") && atKeyword("ROLE", 1)) {
        m_pos += 2;
        result = std::make_unique<Statement>();
        result->kind = StatementKind::SetRole;
        result->object = {name()};
        if (acceptKeyword("IDENTIFIED")) {
            expectKeyword("BY");
            result->password = passwordText();
        }
    } else if (atKeyword("ALTER") && atKeyword("SESSION", 1)) {
        m_pos += 2;
        expectKeyword("SET");
        result = std::make_unique<Statement>();
        result->kind = StatementKind::AlterSession;
        // The parameter name is folded to upper case even when it was quoted, so later comparisons
        // need just one spelling.
        result->text = name().text.toUpper();
        expect("=");
        const Token &value = next();
        // The value must be a text literal or an unquoted word. A number, a quoted name or the end
        // of the text gives 922.
        if (value.kind != TokenKind::String && value.kind != TokenKind::Identifier)
            throw SqlError(922, QStringLiteral("missing or invalid option"));
        result->value = value.text;
    } else if (atKeyword("BEGIN") || atKeyword("DECLARE")) {
        result = blockStatement();
        accept(";");
        expectEnd();
        return result;
    } else if (atKeyword("COMMIT") || atKeyword("ROLLBACK")) {
        result = std::make_unique<Statement>();
        // next() both consumes the keyword and tells which of the two it was, so it must be called
        // once only.
        result->kind = next().isKeyword("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
        acceptKeyword("WORK");
    } else if (atKeyword("CALL") || atKeyword("EXEC") || atKeyword("EXECUTE")) {
        next();
        result = callStatement();
    } else {
        throw SqlError(900, QStringLiteral("invalid SQL statement"));
    }
    accept(";");
    expectEnd();
    return result;
}

// Reads a whole query: a block or a parenthesised query, then the set operations and ORDER BY
// behind it. Each call counts as a nesting level, because parentheses and subqueries recurse
// through here.
std::unique_ptr<Select> Parser::query()
{
    Nesting nesting(*this);
    std::unique_ptr<Select> first;
    if (atOperator("(") ) {
        next();
        first = query();
        expect(")");
    } else {
        first = queryBlock();
    }
    return queryTail(std::move(first));
}

// Set operations are collected in reading order as a flat list on the first block: A UNION B MINUS
// C gives A the entries (Union, B) and (Minus, C), to be applied left to right. A parenthesised
// right side is a query of its own, so A MINUS (B UNION C) keeps its grouping inside the one
// entry.
std::unique_ptr<Select> Parser::queryTail(std::unique_ptr<Select> first)
{
    for (;;) {
        SetOperator op;
        // UNION ALL has to be tested before plain UNION, which would consume its word and leave
        // ALL where queryBlock() expects SELECT, giving 928.
        if (atKeyword("UNION") && atKeyword("ALL", 1)) {
            m_pos += 2;
            op = SetOperator::UnionAll;
        } else if (acceptKeyword("UNION")) {
            op = SetOperator::Union;
        } else if (acceptKeyword("INTERSECT")) {
            op = SetOperator::Intersect;
        } else if (acceptKeyword("MINUS")) {
            op = SetOperator::Minus;
        } else {
            break;
        }
        std::unique_ptr<Select> rhs;
        if (accept("(")) {
            rhs = query();
            expect(")");
        } else {
            rhs = queryBlock();
        }
        first->setOperations.emplace_back(op, std::move(rhs));
    }
    if (atKeyword("ORDER") && atKeyword("BY", 1)) {
        // The first block may already carry an ORDER BY from inside its parentheses, as in
        // `(SELECT ... ORDER BY a) ORDER BY b`. The second one is refused instead of silently
        // replacing the first.
        if (!first->orderBy.empty())
            throw SqlError(933, QStringLiteral("SQL command not properly ended"));
        m_pos += 2;
        first->orderBy = orderByList();
    }
    return first;
}

// Called with the opening parenthesis already consumed; consumes the matching closing one. When
// innerParenthesis() returns null, it has left an operand in m_pending, and the expression() call
// below must follow at once to pick it up.
Parser::Parenthesized Parser::parenthesized()
{
    Nesting nesting(*this);
    if (atKeyword("SELECT")) {
        auto query = this->query();
        expect(")");
        return {std::move(query), nullptr};
    }
    if (atOperator("(")) {
        if (auto query = innerParenthesis()) {
            expect(")");
            return {std::move(query), nullptr};
        }
    }
    auto e = expression();
    expect(")");
    return {nullptr, std::move(e)};
}

// At the second "(" of "((": "((SELECT ...) UNION ...)", "((SELECT ...))" and
// "((SELECT ...) || x)" all start alike, so the inner parenthesis is read first
// and tells which it was. A query the outer parenthesis holds is returned;
// anything else becomes the pending first operand of an expression.
std::unique_ptr<Select> Parser::innerParenthesis()
{
    // Remembered before the parenthesis is consumed, so that a subquery turned into an operand
    // starts at its own "(".
    const int innerStart = peek().offset;
    next();
    Parenthesized inner = parenthesized();
    // The inner query was only the first operand of a set operation or the target of an ORDER BY,
    // so the rest is read here and still belongs to the outer parenthesis.
    if (inner.query && atQueryContinuation())
        return queryTail(std::move(inner.query));
    if (inner.query && atOperator(")"))
        return std::move(inner.query);
    // For `((SELECT a FROM t) || 'x')` the cursor now stands at "||". The subquery is stored as an
    // operand, the caller's expression() descends to primary(), which returns it, and chain() goes
    // on with "||" as if it had just read the subquery itself.
    m_pending = inner.query ? subqueryExpr(std::move(inner.query), innerStart) : std::move(inner.expr);
    return nullptr;
}

// Reads the list behind ORDER BY, whose two words the caller has consumed; queries and window
// specifications share it.
std::vector<OrderItem> Parser::orderByList()
{
    std::vector<OrderItem> items;
    do {
        OrderItem item;
        item.expr = expression();
        if (acceptKeyword("DESC"))
            item.descending = true;
        else
            acceptKeyword("ASC");
        // nullsFirst is written only when NULLS FIRST or NULLS LAST is spelled out, so a plain
        // item keeps the field's initial state.
        if (acceptKeyword("NULLS")) {
            if (acceptKeyword("FIRST"))
                item.nullsFirst = true;
            else if (acceptKeyword("LAST"))
                item.nullsFirst = false;
            else
                throw SqlError(905, QStringLiteral("missing keyword"));
        }
        items.push_back(std::move(item));
    } while (accept(","));
    return items;
}

// Reads one SELECT up to HAVING. Set operations and ORDER BY are left to queryTail(), because they
// apply to the whole query and not to a single block. FROM is mandatory, as the 923 below shows.
std::unique_ptr<Select> Parser::queryBlock()
{
    if (!acceptKeyword("SELECT"))
        throw SqlError(928, QStringLiteral("missing SELECT keyword"));
    auto select = std::make_unique<Select>();
    if (acceptKeyword("DISTINCT") || acceptKeyword("UNIQUE"))
        select->distinct = true;
    else
        acceptKeyword("ALL");
    do {
        SelectItem item;
        // The star forms are recognised by looking ahead before expression() is tried, since
        // nameOrCall() would read the t of `t.*` as a column and stop at the dot.
        if (accept("*")) {
            item.star = true;
        } else if (atName() && atOperator(".", 1) && atOperator("*", 2)) {
            item.star = true;
            item.starQualifier = {name()};
            // name() has taken the table, so the two tokens skipped are "." and "*".
            m_pos += 2;
        } else if (atName() && atOperator(".", 1) && atName(2) && atOperator(".", 3) && atOperator("*", 4)) {
            // For `s.t.*` the tokens ahead are s . t . * at positions 0 to 4. Both names go into
            // the qualifier, with single and double skips stepping over the dots and the star.
            item.star = true;
            item.starQualifier = {name()};
            ++m_pos;
            item.starQualifier.push_back(name());
            m_pos += 2;
        } else {
            item.expr = expression();
            // The alias is tried only after the whole expression. A following FROM or comma isn't
            // a name, so it ends the item without an alias.
            item.alias = optionalAlias();
        }
        select->items.push_back(std::move(item));
    } while (accept(","));
    if (!acceptKeyword("FROM"))
        throw SqlError(923, QStringLiteral("FROM keyword not found where expected"));
    fromClause(*select);
    if (acceptKeyword("WHERE"))
        select->where = expression();
    // Checked once WHERE has been read, as the words would otherwise surface later as a vague 933.
    // Both need their second word to match.
    if ((atKeyword("CONNECT") && atKeyword("BY", 1)) || (atKeyword("START") && atKeyword("WITH", 1)))
        throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: hierarchical query]"));
    if (atKeyword("GROUP") && atKeyword("BY", 1)) {
        m_pos += 2;
        do
            select->groupBy.push_back(expression());
        while (accept(","));
    }
    if (acceptKeyword("HAVING"))
        select->having = expression();
    return select;
}

// Reads the comma-separated sources after FROM, each a table name or a parenthesised query with an
// optional alias.
void Parser::fromClause(Select &select)
{
    do {
        FromItem item;
        item.offset = peek().offset;
        if (accept("(")) {
            item.subquery = query();
            expect(")");
        } else {
            item.table = qualifiedName();
        }
        if (atKeyword("JOIN") || atKeyword("LEFT") || atKeyword("INNER") || atKeyword("RIGHT")
            || atKeyword("FULL") || atKeyword("CROSS") || atKeyword("NATURAL"))
            throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: ANSI JOIN syntax]"));
        // A table alias stands without AS. In `FROM emp AS e` nothing is taken here, and the
        // leftover AS makes the statement fail later.
        if (atName() && !atKeyword("AS"))
            item.alias = name();
        select.from.push_back(std::move(item));
        // Looked at again behind the alias, because in `FROM a x LEFT JOIN b` the join word shows
        // up only now.
        if (atKeyword("JOIN") || atKeyword("LEFT") || atKeyword("INNER") || atKeyword("RIGHT")
            || atKeyword("FULL") || atKeyword("CROSS") || atKeyword("NATURAL"))
            throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: ANSI JOIN syntax]"));
    } while (accept(","));
}

// The entry point of each expression, so the nesting guard here counts parentheses, arguments and
// subexpressions alike. A single operand is returned as it is; a OR b OR c becomes one Or node
// with three operands, so a long chain adds no depth to the tree.
ExprPtr Parser::orExpression()
{
    Nesting nesting(*this);
    const int start = startOffset();
    auto left = andExpression();
    if (!atKeyword("OR"))
        return left;
    auto result = makeExpr(ExprKind::Or, start);
    result->args.push_back(std::move(left));
    while (acceptKeyword("OR"))
        result->args.push_back(andExpression());
    finish(*result);
    return result;
}

// Works like orExpression() one level tighter: a OR b AND c yields an Or node over a and an And
// node. It takes no nesting level, since each way into it passes through the guard of
// orExpression().
ExprPtr Parser::andExpression()
{
    const int start = startOffset();
    auto left = notExpression();
    if (!atKeyword("AND"))
        return left;
    auto result = makeExpr(ExprKind::And, start);
    result->args.push_back(std::move(left));
    while (acceptKeyword("AND"))
        result->args.push_back(notExpression());
    finish(*result);
    return result;
}

ExprPtr Parser::notExpression()
{
    const int start = startOffset();
    // With an operand pending, a NOT at the cursor comes after that operand. In `((a) NOT IN (1))`
    // it belongs to the IN, and without the m_pending test it would be read as a prefix.
    if (!m_pending && atKeyword("NOT")) {
        Nesting nesting(*this);
        next();
        auto result = makeExpr(ExprKind::Not, start);
        // Recursing here allows NOT NOT a, and it makes NOT cover the whole comparison: NOT a = b
        // is NOT (a = b).
        result->args.push_back(notExpression());
        finish(*result);
        return result;
    }
    return comparison();
}

// Reads at most one comparison or condition. The result isn't looped over, so in `a = b = c` the
// second "=" stays unread and the caller fails on it.
ExprPtr Parser::comparison()
{
    const int start = startOffset();
    if (!m_pending && atKeyword("EXISTS")) {
        next();
        auto result = makeExpr(ExprKind::Exists, start);
        expect("(");
        result->subquery = query();
        expect(")");
        finish(*result);
        return result;
    }
    auto left = additive();
    static const char *const comparators[] = {"=", "<>", "!=", "^=", "<=", ">=", "<", ">"};
    for (const char *op : comparators) {
        if (atOperator(op)) {
            next();
            auto result = makeExpr(ExprKind::Compare, start);
            const QString text = QString::fromLatin1(op);
            // The three spellings of "not equal" are stored as "<>", so code reading the tree has
            // one form to handle.
            result->text = (text == QLatin1String("!=") || text == QLatin1String("^=")) ? QStringLiteral("<>") : text;
            result->args.push_back(std::move(left));
            if (atKeyword("ANY") || atKeyword("SOME") || atKeyword("ALL"))
                throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: ANY/ALL comparison]"));
            result->args.push_back(additive());
            finish(*result);
            return result;
        }
    }
    bool negated = false;
    // The word after NOT is checked before NOT is consumed, so a NOT that belongs to something
    // else is left alone, as in the column definition `DEFAULT 0 NOT NULL`.
    if (atKeyword("NOT") && (atKeyword("LIKE", 1) || atKeyword("BETWEEN", 1) || atKeyword("IN", 1))) {
        next();
        negated = true;
    }
    if (acceptKeyword("IS")) {
        auto result = makeExpr(ExprKind::IsNull, start);
        result->negated = acceptKeyword("NOT");
        expectKeyword("NULL");
        result->args.push_back(std::move(left));
        finish(*result);
        return result;
    }
    if (acceptKeyword("LIKE")) {
        auto result = makeExpr(ExprKind::Like, start);
        result->negated = negated;
        result->args.push_back(std::move(left));
        result->args.push_back(additive());
        // The node has two operands without ESCAPE and three with it; the count tells the forms
        // apart.
        if (acceptKeyword("ESCAPE"))
            result->args.push_back(additive());
        finish(*result);
        return result;
    }
    if (acceptKeyword("BETWEEN")) {
        auto result = makeExpr(ExprKind::Between, start);
        result->negated = negated;
        result->args.push_back(std::move(left));
        // The bounds are read with additive(), which stops at AND. expression() would swallow `1
        // AND 10` as a single And node and leave no upper bound.
        result->args.push_back(additive());
        expectKeyword("AND");
        result->args.push_back(additive());
        finish(*result);
        return result;
    }
    if (acceptKeyword("IN")) {
        expect("(");
        // The list's parenthesis holds a query or expressions.
        std::unique_ptr<Select> subquery;
        if (atKeyword("SELECT"))
            subquery = query();
        else if (atOperator("("))
            subquery = innerParenthesis();
        // A null subquery means a list. In `x IN ((1), 2)` innerParenthesis() has already read (1)
        // into m_pending, and the first expression() call of the loop below returns it, so no item
        // is lost.
        if (subquery) {
            auto result = makeExpr(ExprKind::InSelect, start);
            result->negated = negated;
            result->args.push_back(std::move(left));
            result->subquery = std::move(subquery);
            expect(")");
            finish(*result);
            return result;
        }
        auto result = makeExpr(ExprKind::InList, start);
        result->negated = negated;
        result->args.push_back(std::move(left));
        do
            result->args.push_back(expression());
        while (accept(","));
        expect(")");
        finish(*result);
        return result;
    }
    if (negated)
        throw SqlError(905, QStringLiteral("missing keyword"));
    return left;
}

// "||" shares its level with + and -, so a || b + c is (a || b) + c.
ExprPtr Parser::additive()
{
    return chain(&Parser::multiplicative, {"+", "-", "||"});
}

ExprPtr Parser::multiplicative()
{
    return chain(&Parser::unary, {"*", "/"});
}

// Operators of one precedence are left-associative: a - b + c is (a - b) + c.
// The chain is one node with all its operands, however long it is.
ExprPtr Parser::chain(ExprPtr (Parser::*operand)(), std::initializer_list<const char *> operators)
{
    const int start = startOffset();
    auto atChainOperator = [&] {
        return std::any_of(operators.begin(), operators.end(), [&](const char *op) { return atOperator(op); });
    };
    auto first = (this->*operand)();
    if (!atChainOperator())
        return first;
    // operators[i] stands between args[i] and args[i + 1]: a - b + c holds the operands a, b, c
    // and the operators "-", "+". There is thus one operator fewer than operands, and evaluation
    // has to run from left to right.
    auto result = makeExpr(ExprKind::Binary, start);
    result->args.push_back(std::move(first));
    while (atChainOperator()) {
        result->operators.push_back(next().text);
        result->args.push_back((this->*operand)());
    }
    finish(*result);
    return result;
}

ExprPtr Parser::unary()
{
    const int start = startOffset();
    // A sign counts as a prefix only when no operand is pending. In `((a) - b)` the "-" follows
    // the pending a and must be left to chain() as a subtraction.
    if (!m_pending && (atOperator("-") || atOperator("+"))) {
        Nesting nesting(*this);
        auto result = makeExpr(ExprKind::Unary, start);
        result->text = next().text;
        // The sign applies to the next unary operand only, so -a * b is (-a) * b. Signs may be
        // stacked, and each takes one nesting level.
        result->args.push_back(unary());
        finish(*result);
        return result;
    }
    return primary();
}

// Returns one operand: a pending one if there is any, otherwise a literal, bind, parenthesis,
// CASE, name or call. It throws 936 when the token can't start an operand.
ExprPtr Parser::primary()
{
    // Moving out of m_pending leaves it null, so the stored operand is handed out just once and
    // the next call reads tokens again.
    if (m_pending)
        return std::move(m_pending);
    const Token &t = peek();
    const int start = t.offset;
    switch (t.kind) {
    case TokenKind::Number: {
        next();
        auto e = makeExpr(ExprKind::Number, start);
        e->text = t.text;
        finish(*e);
        return e;
    }
    case TokenKind::String: {
        next();
        // Oracle has no empty text: '' is NULL.
        auto e = makeExpr(t.text.isEmpty() ? ExprKind::Null : ExprKind::String, start);
        e->text = t.text;
        finish(*e);
        return e;
    }
    case TokenKind::Bind: {
        next();
        auto e = makeExpr(ExprKind::Bind, start);
        e->text = t.text;
        finish(*e);
        return e;
    }
    case TokenKind::Operator:
        if (t.isOperator("(")) {
            next();
            // An expression in parentheses leaves no node for the parentheses; its grouping
            // survives in the shape of the tree. A query becomes a Subquery node that starts at
            // the "(".
            Parenthesized content = parenthesized();
            return content.query ? subqueryExpr(std::move(content.query), start) : std::move(content.expr);
        }
        throw SqlError(936, QStringLiteral("missing expression"));
    case TokenKind::Identifier:
        if (t.isKeyword("NULL")) {
            next();
            auto e = makeExpr(ExprKind::Null, start);
            finish(*e);
            return e;
        }
        if (t.isKeyword("CASE")) {
            next();
            return caseExpression(start);
        }
        // DATE is special only in front of a text literal. Elsewhere it passes on as an ordinary
        // name, as it isn't in reservedWords().
        if (t.isKeyword("DATE") && peek(1).kind == TokenKind::String) {
            // DATE 'YYYY-MM-DD' is TO_DATE with the ANSI format.
            next();
            auto e = makeExpr(ExprKind::Call, start);
            e->name = {Name{QStringLiteral("TO_DATE"), false}};
            auto value = makeExpr(ExprKind::String, start);
            value->text = next().text;
            auto format = makeExpr(ExprKind::String, start);
            format->text = QStringLiteral("YYYY-MM-DD");
            e->args.push_back(std::move(value));
            e->args.push_back(std::move(format));
            finish(*e);
            return e;
        }
        // A reserved word passes only in front of "(", where it is read as a function name. So
        // `SELECT FROM t` gives 936 here and doesn't turn FROM into a column.
        if (reservedWords().contains(t.text) && !atOperator("(", 1))
            throw SqlError(936, QStringLiteral("missing expression"));
        return nameOrCall();
    case TokenKind::QuotedIdentifier:
        return nameOrCall();
    case TokenKind::End:
        break;
    }
    throw SqlError(936, QStringLiteral("missing expression"));
}

// Reads a possibly qualified name and lets what follows decide: the (+) mark, the special syntax
// of TRIM and EXTRACT, an argument list, or nothing, which makes it a column.
ExprPtr Parser::nameOrCall()
{
    const int start = peek().offset;
    QualifiedName qname{name()};
    while (atOperator(".") && (peek(1).kind == TokenKind::Identifier || peek(1).kind == TokenKind::QuotedIdentifier)) {
        next();
        qname.push_back(name());
    }
    // The three tokens of the mark are tested before the general "(", or else "+" would be read as
    // the sign of a first argument and ")" as its missing operand.
    if (atOperator("(") && atOperator("+", 1) && atOperator(")", 2)) {
        m_pos += 3;
        auto e = makeExpr(ExprKind::Column, start);
        e->name = std::move(qname);
        e->outerJoin = true;
        finish(*e);
        return e;
    }
    // Only a plain unquoted TRIM has the keyword syntax. A quoted or qualified one, such as
    // pkg.trim(x), continues below as an ordinary call.
    if (qname.size() == 1 && !qname[0].quoted && qname[0].text == QLatin1String("TRIM") && atOperator("(")) {
        next();
        auto e = makeExpr(ExprKind::Trim, start);
        e->text = QStringLiteral("B");
        if (acceptKeyword("LEADING"))
            e->text = QStringLiteral("L");
        else if (acceptKeyword("TRAILING"))
            e->text = QStringLiteral("T");
        else
            acceptKeyword("BOTH");
        ExprPtr character;
        ExprPtr source;
        // FROM right after the mode, as in `TRIM(LEADING FROM s)`, means no character was given.
        // Otherwise the first expression is the character if FROM follows it, and the source
        // itself if not, as in `TRIM(s)`.
        if (acceptKeyword("FROM")) {
            source = expression();
        } else {
            auto first = expression();
            if (acceptKeyword("FROM")) {
                character = std::move(first);
                source = expression();
            } else {
                source = std::move(first);
            }
        }
        expect(")");
        // There are always two operands, the character first and the source second, with a Null
        // node standing for an absent character. Together with the mode in text they follow the
        // order of ora_trim(mode, ch, s).
        e->args.push_back(character ? std::move(character) : makeExpr(ExprKind::Null, start));
        e->args.push_back(std::move(source));
        finish(*e);
        return e;
    }
    if (qname.size() == 1 && !qname[0].quoted && qname[0].text == QLatin1String("EXTRACT") && atOperator("(")) {
        next();
        auto e = makeExpr(ExprKind::Extract, start);
        // The field, such as YEAR, is kept as a word and isn't checked here.
        e->text = name().text;
        expectKeyword("FROM");
        e->args.push_back(expression());
        expect(")");
        finish(*e);
        return e;
    }
    // Without "(" each name becomes a Column node, including words such as SYSDATE that name no
    // column; the parser doesn't decide between them.
    if (!atOperator("(")) {
        auto e = makeExpr(ExprKind::Column, start);
        e->name = std::move(qname);
        finish(*e);
        return e;
    }
    next();
    auto e = makeExpr(ExprKind::Call, start);
    e->name = std::move(qname);
    // `COUNT(*)` sets star and has no operands, while `f()` has neither. The star is accepted for
    // any function name.
    if (accept("*")) {
        e->star = true;
    } else if (!atOperator(")")) {
        if (acceptKeyword("DISTINCT"))
            e->distinct = true;
        else
            acceptKeyword("ALL");
        do
            e->args.push_back(expression());
        while (accept(","));
    }
    expect(")");
    // OVER is looked for after the closing parenthesis, and finish() comes last so that the node's
    // length includes the window specification.
    if (acceptKeyword("OVER"))
        e->over = windowSpec();
    finish(*e);
    return e;
}

// Both parts are optional: `OVER ()` gives a specification with two empty lists. PARTITION BY has
// to come before ORDER BY.
std::unique_ptr<WindowSpec> Parser::windowSpec()
{
    expect("(");
    auto spec = std::make_unique<WindowSpec>();
    if (atKeyword("PARTITION") && atKeyword("BY", 1)) {
        m_pos += 2;
        do
            spec->partitionBy.push_back(expression());
        while (accept(","));
    }
    if (atKeyword("ORDER") && atKeyword("BY", 1)) {
        m_pos += 2;
        spec->orderBy = orderByList();
    }
    if (atKeyword("ROWS") || atKeyword("RANGE"))
        throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: window frame]"));
    expect(")");
    return spec;
}

// All operands share one list: the tested value if hasOperand, then a pair for each WHEN and THEN,
// then the ELSE value if hasElse. `CASE x WHEN 1 THEN 'a' ELSE 'b' END` gives x, 1, 'a', 'b' with
// both flags set. Readers need the flags to find the pairs.
ExprPtr Parser::caseExpression(int start)
{
    auto e = makeExpr(ExprKind::Case, start);
    if (!atKeyword("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(expression());
    }
    if (!atKeyword("WHEN"))
        throw SqlError(905, QStringLiteral("missing keyword"));
    while (acceptKeyword("WHEN")) {
        e->args.push_back(expression());
        expectKeyword("THEN");
        e->args.push_back(expression());
    }
    if (acceptKeyword("ELSE")) {
        e->hasElse = true;
        e->args.push_back(expression());
    }
    expectKeyword("END");
    finish(*e);
    return e;
}

// Reads the target, an optional alias and column list, and then either one row of values or a
// query. The number of values isn't compared with the number of columns here.
std::unique_ptr<Statement> Parser::insertStatement()
{
    next();
    expectKeyword("INTO");
    auto s = std::make_unique<Statement>();
    s->kind = StatementKind::Insert;
    s->object = qualifiedName();
    if (atName())
        s->alias = name();
    if (accept("(")) {
        do
            s->columns.push_back(name());
        while (accept(","));
        expect(")");
    }
    if (acceptKeyword("VALUES")) {
        expect("(");
        std::vector<ExprPtr> row;
        do
            row.push_back(expression());
        while (accept(","));
        expect(")");
        s->rows.push_back(std::move(row));
    } else if (atKeyword("SELECT") || atOperator("(")) {
        s->select = query();
    } else {
        throw SqlError(926, QStringLiteral("missing VALUES keyword"));
    }
    return s;
}

std::unique_ptr<Statement> Parser::updateStatement()
{
    next();
    auto s = std::make_unique<Statement>();
    s->kind = StatementKind::Update;
    s->object = qualifiedName();
    if (atName())
        s->alias = name();
    expectKeyword("SET");
    do {
        Assignment a;
        QualifiedName column = qualifiedName();
        // The column may be qualified, as in `SET e.sal = 1`, but only its last part is kept,
        // since the statement has just one target table.
        a.column = column.back();
        expect("=");
        a.value = expression();
        s->assignments.push_back(std::move(a));
    } while (accept(","));
    if (acceptKeyword("WHERE"))
        s->where = expression();
    return s;
}

std::unique_ptr<Statement> Parser::deleteStatement()
{
    next();
    acceptKeyword("FROM"); // Oracle accepts DELETE table WHERE ...
    auto s = std::make_unique<Statement>();
    s->kind = StatementKind::Delete;
    s->object = qualifiedName();
    if (atName())
        s->alias = name();
    if (acceptKeyword("WHERE"))
        s->where = expression();
    return s;
}

// Gathers the type word and its arguments as text and leaves the verdict on them to
// checkedColumnType(). `NUMBER(5, -2)` passes on NUMBER with "5" and "-2".
QString Parser::typeText()
{
    // A type is a plain word: a quoted name is no type the engine knows.
    if (peek().kind != TokenKind::Identifier)
        throw SqlError(902, QStringLiteral("invalid datatype"));
    QString type = next().text;
    // DOUBLE PRECISION arrives as two tokens and is joined into one type name.
    if (type == QLatin1String("DOUBLE") && atKeyword("PRECISION")) {
        next();
        type += QStringLiteral(" PRECISION");
    }
    QStringList arguments;
    if (accept("(")) {
        do {
            const bool negative = accept("-");
            const Token &t = next();
            // "*" is a legal argument, as in `NUMBER(*, 0)`, but not behind a minus sign.
            if (t.kind != TokenKind::Number && !(t.isOperator("*") && !negative))
                throw SqlError(902, QStringLiteral("invalid datatype"));
            arguments << (negative ? u'-' + t.text : t.text);
            // The length unit is read and dropped, so `VARCHAR2(20 CHAR)` and `VARCHAR2(20 BYTE)`
            // yield the same type text.
            if (atKeyword("BYTE") || atKeyword("CHAR"))
                next();
        } while (accept(","));
        expect(")");
    }
    return checkedColumnType(type, arguments);
}

// Every statement commits on its own: rows that went at each commit would never be seen.
void Parser::sessionRows()
{
    if (atKeyword("ON") && atKeyword("COMMIT", 1) && atKeyword("PRESERVE", 2) && atKeyword("ROWS", 3)) {
        m_pos += 4;
        return;
    }
    throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: GLOBAL TEMPORARY TABLE without ON COMMIT PRESERVE ROWS]"));
}

QString Parser::passwordText()
{
    const Token &t = next();
    if (t.kind == TokenKind::QuotedIdentifier || t.kind == TokenKind::String)
        return t.text;
    if (t.kind == TokenKind::Identifier || t.kind == TokenKind::Number)
        return m_text.mid(t.offset, t.length); // passwords keep their case
    throw SqlError(988, QStringLiteral("missing or invalid password(s)"));
}

// Reads the words in front of the object kind first and stores them as flags, then branches on the
// kind. Each branch returns its statement, so reaching the end means no known kind was named.
std::unique_ptr<Statement> Parser::createStatement()
{
    next();
    auto s = std::make_unique<Statement>();
    if (atKeyword("OR") && atKeyword("REPLACE", 1)) {
        m_pos += 2;
        s->orReplace = true;
    }
    if (acceptKeyword("UNIQUE"))
        s->unique = true;
    if (atKeyword("GLOBAL") && atKeyword("TEMPORARY", 1) && atKeyword("TABLE", 2)) {
        // Skips GLOBAL and TEMPORARY only; TABLE is left for the branch below.
        m_pos += 2;
        s->sessionScoped = true;
    }
    if (acceptKeyword("TABLE")) {
        s->kind = StatementKind::CreateTable;
        s->object = qualifiedName();
        expect("(");
        do {
            if (atKeyword("CONSTRAINT")) {
                next();
                // The constraint's name is read and dropped; only the constraint itself is
                // recorded.
                name();
            }
            if (atKeyword("PRIMARY") || atKeyword("UNIQUE")) {
                const bool primary = next().isKeyword("PRIMARY");
                if (primary)
                    expectKeyword("KEY");
                expect("(");
                std::vector<Name> key;
                do
                    key.push_back(name());
                while (accept(","));
                expect(")");
                // The primary key's columns go to columns, which in a CREATE TABLE has no other
                // use, while each UNIQUE constraint adds a list of its own to uniqueKeys.
                if (primary)
                    s->columns = key;
                else
                    s->uniqueKeys.push_back(key);
                // In a do-while loop, continue jumps to the condition, so the comma after the
                // constraint is still consumed before the next entry.
                continue;
            }
            if (atKeyword("FOREIGN") || atKeyword("CHECK"))
                throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: %1 constraint]").arg(peek().text));
            ColumnDefinition column;
            column.name = name();
            column.type = typeText();
            // Column options may come in any order. The loop ends at the first token that starts
            // none of them, normally the comma or the closing parenthesis.
            for (;;) {
                if (atKeyword("NOT") && atKeyword("NULL", 1)) {
                    m_pos += 2;
                    column.notNull = true;
                } else if (acceptKeyword("NULL")) {
                } else if (atKeyword("PRIMARY") && atKeyword("KEY", 1)) {
                    m_pos += 2;
                    column.primaryKey = true;
                } else if (acceptKeyword("UNIQUE")) {
                    column.unique = true;
                } else if (acceptKeyword("DEFAULT")) {
                    // additive() ends before NOT, so in `DEFAULT 0 NOT NULL` the last two words
                    // remain for the next round of the loop.
                    column.defaultValue = additive();
                } else if (acceptKeyword("CONSTRAINT")) {
                    name();
                } else {
                    break;
                }
            }
            s->columnDefinitions.push_back(std::move(column));
        } while (accept(","));
        expect(")");
        // The ON COMMIT clause comes after the column list, so it can be checked only now.
        if (s->sessionScoped)
            sessionRows();
        return s;
    }
    if (acceptKeyword("INDEX")) {
        s->kind = StatementKind::CreateIndex;
        s->object = qualifiedName();
        expectKeyword("ON");
        s->onObject = qualifiedName();
        expect("(");
        do {
            // An index column must be a plain name; an expression fails at name() or at the
            // closing parenthesis. The sort direction is read and dropped.
            s->columns.push_back(name());
            if (!acceptKeyword("ASC"))
                acceptKeyword("DESC");
        } while (accept(","));
        expect(")");
        return s;
    }
    if (acceptKeyword("VIEW") || (acceptKeyword("FORCE") && acceptKeyword("VIEW"))) {
        s->kind = StatementKind::CreateView;
        s->object = qualifiedName();
        if (accept("(")) {
            do
                s->columns.push_back(name());
            while (accept(","));
            expect(")");
        }
        expectKeyword("AS");
        const int start = peek().offset;
        s->select = query();
        const Token &last = m_tokens[m_pos - 1];
        // The view's definition is the source text from the first to the last token of its query,
        // so spacing and letter case are kept and a closing semicolon is left out.
        s->text = m_text.mid(start, last.offset + last.length - start);
        return s;
    }
    if (acceptKeyword("USER") || acceptKeyword("ROLE")) {
        // The condition above consumed one of two words, and the token just behind the cursor
        // tells which.
        const bool user = m_tokens[m_pos - 1].isKeyword("USER");
        s->kind = user ? StatementKind::CreateUser : StatementKind::CreateRole;
        s->object = {name()};
        if (acceptKeyword("IDENTIFIED")) {
            if (acceptKeyword("EXTERNALLY")) {
                s->externally = true;
            } else {
                expectKeyword("BY");
                s->password = passwordText();
            }
        } else if (user && atKeyword("NO") && atKeyword("AUTHENTICATION", 1)) {
            m_pos += 2; // a schema account: it owns objects and receives grants, nobody logs in as it
        } else if (user) {
            throw SqlError(924, QStringLiteral("missing BY keyword"));
        } else {
            acceptKeyword("NOT") && acceptKeyword("IDENTIFIED");
        }
        return s;
    }
    throw SqlError(901, QStringLiteral("invalid CREATE command"));
}

// Reads GRANT and REVOKE alike; they differ in TO against FROM and in the grant option.
std::unique_ptr<Statement> Parser::grantStatement()
{
    const bool grant = next().isKeyword("GRANT");
    auto s = std::make_unique<Statement>();
    s->kind = grant ? StatementKind::Grant : StatementKind::Revoke;
    do {
        // name() lets reserved words through, which is needed because SELECT, INSERT and ALL are
        // privileges here. A privilege is one word.
        QString privilege = name().text.toUpper();
        // ALL PRIVILEGES and plain ALL are stored alike, as ALL.
        if (privilege == QLatin1String("ALL"))
            acceptKeyword("PRIVILEGES");
        s->privileges.push_back(privilege);
    } while (accept(","));
    // Without ON the object name stays empty, which is how a grant of a role is told from a grant
    // on an object.
    if (acceptKeyword("ON"))
        s->onObject = qualifiedName();
    expectKeyword(grant ? "TO" : "FROM");
    do
        s->grantees.push_back(name());
    while (accept(","));
    // WITH is read only for GRANT. After a REVOKE it stays unread and the statement ends in 933.
    if (grant && acceptKeyword("WITH")) {
        expectKeyword("GRANT");
        expectKeyword("OPTION");
        s->withGrantOption = true;
    }
    return s;
}

// The cursor stands on the procedure's name: statement() has consumed CALL or EXEC, and inside a
// block there is no such word. The parentheses may be missing, so `p` and `p()` give the same
// statement.
std::unique_ptr<Statement> Parser::callStatement()
{
    auto s = std::make_unique<Statement>();
    s->kind = StatementKind::Call;
    s->object = qualifiedName();
    if (accept("(")) {
        if (!atOperator(")")) {
            do
                s->arguments.push_back(expression());
            while (accept(","));
        }
        expect(")");
    }
    return s;
}

// Reads one statement of a block with its semicolon. COMMIT, ROLLBACK and BEGIN aren't reserved
// words, so they must be tested before atName(), which would take them for procedure names. A
// SELECT is reserved and not listed, so it gives 6550.
std::unique_ptr<Statement> Parser::blockMember()
{
    std::unique_ptr<Statement> member;
    if (atKeyword("INSERT"))
        member = insertStatement();
    else if (atKeyword("UPDATE"))
        member = updateStatement();
    else if (atKeyword("DELETE"))
        member = deleteStatement();
    else if (atKeyword("NULL")) {
        next();
        member = std::make_unique<Statement>();
        member->kind = StatementKind::Null;
    } else if (atKeyword("BEGIN"))
        member = blockStatement();
    else if (atKeyword("COMMIT") || atKeyword("ROLLBACK")) {
        member = std::make_unique<Statement>();
        member->kind = next().isKeyword("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
    } else if (atName())
        member = callStatement();
    else
        throw SqlError(6550, QStringLiteral("line 1, column %1: PLS-00103: Encountered the symbol \"%2\"")
                                 .arg(peek().offset + 1).arg(peek().text));
    // Inside a block the semicolon is mandatory, even before END, whereas statement() treats the
    // closing one as optional. The reported column is the token's offset in the whole text plus
    // one.
    if (!accept(";"))
        throw SqlError(6550, QStringLiteral("line 1, column %1: PLS-00103: Encountered the symbol \"%2\" when expecting \";\"")
                                 .arg(peek().offset + 1).arg(peek().kind == TokenKind::End ? QStringLiteral("end-of-file") : peek().text));
    return member;
}

// Reads BEGIN, at least one statement and END, and leaves the semicolon after END to the caller.
// Inner blocks come back here through blockMember(), which is why a nesting level is taken.
std::unique_ptr<Statement> Parser::blockStatement()
{
    Nesting nesting(*this);
    if (atKeyword("DECLARE"))
        throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: DECLARE section]"));
    expectKeyword("BEGIN");
    auto s = std::make_unique<Statement>();
    s->kind = StatementKind::Block;
    while (!atKeyword("END")) {
        // END and the end of the text are different tokens. Without this test an unfinished block
        // would fall through to blockMember() and get a less telling message.
        if (peek().kind == TokenKind::End)
            throw SqlError(6550, QStringLiteral("line 1, column %1: PLS-00103: Encountered the symbol \"end-of-file\"")
                                     .arg(peek().offset + 1));
        if (atKeyword("EXCEPTION"))
            throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: EXCEPTION section]"));
        s->body.push_back(blockMember());
    }
    next();
    // END has been consumed by now, so the token behind the cursor supplies the column. A block
    // that should do nothing needs an explicit NULL statement.
    if (s->body.empty())
        throw SqlError(6550, QStringLiteral("line 1, column %1: PLS-00103: Encountered the symbol \"END\"")
                                 .arg(m_tokens[m_pos - 1].offset + 1));
    return s;
}

} // namespace

// Kept outside the unnamed namespace, so that code elsewhere can raise the same error with the
// same limit in its text.
void throwTooDeep()
{
    throw SqlError(3095, QStringLiteral("expression level is too deep, maximum %1").arg(maximumNesting));
}

std::unique_ptr<Statement> parseStatement(const QString &text)
{
    return Parser(text).statement();
}

// Unlike parseStatement(), this goes straight to the query rules, so a text starting with anything
// but SELECT or "(" gives 928.
std::unique_ptr<Select> parseQuery(const QString &text)
{
    return Parser(text).queryOnly();
}

} // namespace korva::sql
