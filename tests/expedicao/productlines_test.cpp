// The product-lines text: a list of codes or a message naming what is wrong.
#include "expedicao/productlines.h"

#include <gtest/gtest.h>

using namespace korva::expedicao;

namespace {

// Checks a parser that turns filter text into codes or an error message, and a builder that turns
// a count of codes into an SQL condition. The parser tests walk tables of texts, tracing the text
// so that a failure names its row. The builder is given a column and a count, not the codes
// themselves.
TEST(ProductLines, ListsOfCodes)
{
    const std::pair<QString, QList<qint64>> cases[] = {
        {"3", {3}},
        {"3,12", {3, 12}},
        {"  3 , 12,20  ", {3, 12, 20}},
        {"\t7", {7}},
        {"007", {7}},
    };
    for (const auto &[text, codes] : cases) {
        SCOPED_TRACE(text.toStdString());
        QString error = "untouched";
        const auto parsed = parseProductLines(text, &error);
        ASSERT_TRUE(parsed.has_value()) << error.toStdString();
        EXPECT_EQ(*parsed, codes);
    }
}

// Positions count from 1, and a trailing comma opens one more element: "3," is empty at position
// 2, ",3" at position 1. Blank text has a message of its own.
TEST(ProductLines, TextThatIsNoListIsRefusedNamingTheBadElement)
{
    const std::pair<QString, QString> cases[] = {
        {"", "Informe ao menos um código de linha no filtro Linhas"},
        {"   ", "Informe ao menos um código de linha no filtro Linhas"},
        {"3,,12", "elemento vazio na posição 2 de \"3,,12\""},
        {"3,", "elemento vazio na posição 2"},
        {",3", "elemento vazio na posição 1"},
        {"3, abc", "elemento inválido: \"abc\""},
        {"3 12", "elemento inválido: \"3 12\""},
        {"-3", "elemento inválido: \"-3\""},
        {"+3", "elemento inválido: \"+3\""},
        {"1.5", "elemento inválido: \"1.5\""},
        {"12) OR 1=1 --", "elemento inválido: \"12) OR 1=1 --\""},
        {"１２", "elemento inválido: \"１２\""}, // full-width digits are not a code
        {"9999999999999", "elemento inválido: \"9999999999999\""},
    };
    for (const auto &[text, fragment] : cases) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(parseProductLines(text, &error).has_value());
        EXPECT_TRUE(error.contains(fragment)) << error.toStdString();
    }
}

// Numbering starts at 1, so a count of 3 ends at :LINHA_3. The leading AND means the text must
// follow another condition.
TEST(ProductLines, OneParameterPerCode)
{
    EXPECT_EQ(productLinesCondition("LIN.CODIGO_LINHA", 1), "  AND LIN.CODIGO_LINHA IN (:LINHA_1)");
    EXPECT_EQ(productLinesCondition("V.CODIGO_LINHA", 3), "  AND V.CODIGO_LINHA IN (:LINHA_1, :LINHA_2, :LINHA_3)");
}

} // namespace
