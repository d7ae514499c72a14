// Tokenizer for the Oracle dialect: identifiers (unquoted ones folded to upper
// case), quoted identifiers, string and number literals, binds, operators.
// "--" and "/* */" comments are skipped wherever they stand.
#include "platform/sql/lexer.h"

#include "platform/sql/error.h"

namespace korva::sql {

// The kind is compared too, so a quoted "SELECT" is a name and never a keyword.
bool Token::isKeyword(const char *word) const
{
    return kind == TokenKind::Identifier && text == QLatin1String(word);
}

bool Token::isOperator(const char *op) const
{
    return kind == TokenKind::Operator && text == QLatin1String(op);
}

// Letters of any script may start a name; digits, _, $ and # may only follow.
static bool isIdentifierStart(QChar c)
{
    return c.isLetter();
}

static bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

std::vector<Token> tokenize(const QString &text)
{
    // A NUL would end the text early for SQLite: what follows it must never vanish unseen.
    if (text.contains(QChar(0)))
        throw SqlError(911, QStringLiteral("invalid character"));
    std::vector<Token> tokens;
    const int n = int(text.size());
    int i = 0;
    // Takes the length from i, so i must already stand behind the token. The length counts source
    // characters, quotes included: "Ab" in double quotes has text Ab and length 4.
    auto push = [&](TokenKind kind, QString value, int start) {
        tokens.push_back(Token{kind, std::move(value), start, i - start});
    };
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            // Stops at the line break, which the blank test then skips; a comment that ends with
            // the text is complete.
            while (i < n && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0)
                throw SqlError(1742, QStringLiteral("comment not properly terminated"));
            i = end + 2;
            continue;
        }
        if (isIdentifierStart(c)) {
            while (i < n && isIdentifierPart(text[i]))
                ++i;
            push(TokenKind::Identifier, text.mid(start, i - start).toUpper(), start);
            continue;
        }
        if (c == u'"') {
            const int end = int(text.indexOf(u'"', i + 1));
            if (end < 0)
                throw SqlError(1740, QStringLiteral("missing double quote in identifier"));
            if (end == i + 1)
                throw SqlError(1741, QStringLiteral("illegal zero-length identifier"));
            i = end + 1;
            push(TokenKind::QuotedIdentifier, text.mid(start + 1, end - start - 1), start);
            continue;
        }
        if (c == u'\'') {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    throw SqlError(1756, QStringLiteral("quoted string not properly terminated"));
                if (text[i] == u'\'') {
                    // A doubled quote has to be tested before a closing one. In '''' the middle
                    // pair adds one quote to the value and the last one closes the literal.
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            push(TokenKind::String, value, start);
            continue;
        }
        // A sign is not part of the number: -5 gives an operator and a number.
        if (c.isDigit() || (c == u'.' && i + 1 < n && text[i + 1].isDigit())) {
            while (i < n && text[i].isDigit())
                ++i;
            // A point directly followed by another point does not belong to the number, while "1."
            // is taken whole.
            if (i < n && text[i] == u'.' && !(i + 1 < n && text[i + 1] == u'.')) {
                ++i;
                while (i < n && text[i].isDigit())
                    ++i;
            }
            if (i < n && (text[i] == u'e' || text[i] == u'E')) {
                // Looks ahead with j and moves i only once a digit is found, so "1e+" leaves the
                // number 1 and the E starts an identifier.
                int j = i + 1;
                if (j < n && (text[j] == u'+' || text[j] == u'-'))
                    ++j;
                if (j < n && text[j].isDigit()) {
                    i = j;
                    while (i < n && text[i].isDigit())
                        ++i;
                }
            }
            push(TokenKind::Number, text.mid(start, i - start), start);
            continue;
        }
        // The next character decides: :1 and :NAME are binds, while := falls through to the
        // operators.
        if (c == u':' && i + 1 < n && (isIdentifierPart(text[i + 1]) || text[i + 1] == u'"')) {
            ++i;
            if (text[i] == u'"') {
                const int end = int(text.indexOf(u'"', i + 1));
                if (end < 0)
                    throw SqlError(1740, QStringLiteral("missing double quote in identifier"));
                // A quoted bind name keeps its case; in both forms the token text lacks the colon.
                const QString name = text.mid(i + 1, end - i - 1);
                i = end + 1;
                push(TokenKind::Bind, name, start);
            } else {
                while (i < n && isIdentifierPart(text[i]))
                    ++i;
                push(TokenKind::Bind, text.mid(start + 1, i - start - 1).toUpper(), start);
            }
            continue;
        }
        // Pairs are tried before single characters, or <= would come out as < and =. The spelling
        // is kept, so <>, != and ^= remain three different texts for the parser.
        static const char *const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":="};
        bool matched = false;
        for (const char *op : twoChar) {
            if (i + 1 < n && text[i] == QLatin1Char(op[0]) && text[i + 1] == QLatin1Char(op[1])) {
                i += 2;
                push(TokenKind::Operator, QString::fromLatin1(op), start);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // The outer join mark (+) arrives as three tokens. A lone !, ^, | or : is not in the list
        // and ends in ORA-00911.
        if (QStringLiteral("()+-*/,.;=<>%").contains(c)) {
            ++i;
            push(TokenKind::Operator, QString(c), start);
            continue;
        }
        throw SqlError(911, QStringLiteral("invalid character"));
    }
    // The list always closes with End, so it is never empty, and an error found there points just
    // behind the last character.
    tokens.push_back(Token{TokenKind::End, QString(), n, 0});
    return tokens;
}

} // namespace korva::sql
