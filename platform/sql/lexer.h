// Tokenizer: turns Oracle SQL text into tokens. Comments and blanks are
// dropped; every token keeps its offset so errors and column headings can
// point back into the source text.
#pragma once

#include <QString>

#include <vector>

namespace korva::sql {

enum class TokenKind {
    Identifier,       // unquoted, folded to upper case in text
    QuotedIdentifier, // "..." kept exactly, quotes removed
    String,           // '...' with '' unescaped
    Number,
    Bind,             // :NAME or :1, name folded to upper case
    Operator,         // punctuation and operators: ( ) , . ; + - * / || = <> != ^= < <= > >= (+)
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int offset = 0;
    int length = 0;

    bool isKeyword(const char *word) const;    // unquoted identifier equal to word (upper case)
    bool isOperator(const char *op) const;
};

// Throws SqlError for unterminated strings, quoted names and comments and for stray characters.
std::vector<Token> tokenize(const QString &text);

} // namespace korva::sql
