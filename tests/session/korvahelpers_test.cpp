// The database helpers the windows share.
#include "startedmodule.h"

#include "platform/data/database.h"
#include "platform/data/query.h"
#include "session/korvahelpers.h"
#include "session/tdatamodulelibrary.h"

using namespace korva;
using namespace korva::session;

namespace {

// Seeds company 1, customer 9 and order 5, the rows the lookups below are checked against.
class Helpers : public test::StartedModule
{
protected:
    void SetUp() override
    {
        StartedModule::SetUp();
        module::DBSync(handle);
        hostConnection().execute("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale do Boi Ltda')");
        hostConnection().execute("INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (9, 'Açougue Bom Preço')");
        // The order goes in last because it names company 1 and customer 9; the join test reaches
        // the customer through it.
        hostConnection().execute("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
                                 " DATA_EMISSAO) VALUES (5, 1, 9, 1, SYSDATE)");
    }
};

TEST_F(Helpers, CompanyUserAndServerClock)
{
    EXPECT_EQ(GetEmpresa().toInt(), 0);
    // Set through the host's connection, yet the helper sees it, so both read the same session
    // state.
    hostConnection().execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    EXPECT_EQ(GetEmpresa().toInt(), 1);
    // The name was stored in mixed case and comes back in capitals, accented letters included; an
    // unknown code such as 77 gives an empty string.
    EXPECT_EQ(GetNomeEmpresa(1), "FRIGORÍFICO VALE DO BOI LTDA");
    EXPECT_EQ(GetNomeEmpresa(77), "");
    EXPECT_TRUE(GetLogotipoEmpresa().isNull());
    EXPECT_EQ(GetUsuario(), "SYSTEM");
    // A fixed clock in the session makes an exact comparison possible.
    hostConnection().session().clock = [] { return sql::daysFromDateTime(QDateTime(QDate(2026, 12, 15), QTime(8, 30))); };
    EXPECT_EQ(GetDataServidor(), QDateTime(QDate(2026, 12, 15), QTime(8, 30)));
}

TEST_F(Helpers, CompanyNameOfZeroOrLessNeedsNoDatabase)
{
    DataModule_Library->Database1->close(); // any statement would now fail
    for (double code : {0.0, -5.0})
        EXPECT_EQ(GetNomeEmpresa(code), "<Todas>");
}

TEST_F(Helpers, ValueOfAFieldByItsKey)
{
    // The arguments are tables, wanted column, key column, join condition and key value.
    EXPECT_EQ(GetValorCampo("KORVA_VEN.PEDIDO PED, KORVA_FIN.CLIENTE CLI", "CLI.RAZAO_SOCIAL", "CLI.CODIGO_CLIENTE",
                            "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE", 9)
                  .toString(),
              "Açougue Bom Preço");
    EXPECT_EQ(GetValorCampo("KORVA_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", 9).toString(), "Açougue Bom Preço");
    // A null key and a key without a row (10) both give a null value, not an error.
    EXPECT_TRUE(GetValorCampo("KORVA_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", QVariant()).isNull());
    EXPECT_TRUE(GetValorCampo("KORVA_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", 10).isNull());
}

TEST(TextReplacement, EveryOccurrenceOnceLeftToRight)
{
    // Inserted text is not searched again ("X" to "XX" ends), case matters, an empty search text
    // changes nothing, and "aaa" loses its first "aa", giving "ba".
    const struct {
        const char *text, *from, *to, *result;
    } cases[] = {{"aXbXc", "X", "XX", "aXXbXXc"}, {"aXbXc", "x", "y", "aXbXc"}, {"abc", "", "z", "abc"},
                 {"/*DETALHES*/ e /*DETALHES*/", "/*DETALHES*/", ", CLI.X", ", CLI.X e , CLI.X"}, {"aaa", "aa", "b", "ba"}};
    for (const auto &c : cases)
        EXPECT_EQ(SubstituiTexto(c.text, c.from, c.to), c.result) << c.text;

    data::Query query;
    // Replacement works inside each line, so three lines stay three.
    query.setSql({"SELECT A", "/*DETALHES*/", "FROM T /*DETALHES*/"});
    SubstituiSQL(query, "/*DETALHES*/", ", B");
    EXPECT_EQ(query.sql(), QStringList({"SELECT A", ", B", "FROM T , B"}));
}

} // namespace
