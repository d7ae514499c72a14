// The lookup statement layout: building it, searching with the word always
// bound, ordering, and the rewrite of a grid's statement by a clicked column.
#include "lookupfixture.h"

#include "lookup/lookupquery.h"

#include "platform/data/databaseerror.h"
#include "platform/data/datasource.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/abort.h"

#include <QStandardItemModel>
#include <QTableView>

using namespace korva;
using namespace korva::lookup;
using korva::lookuptest::customers;
using korva::lookuptest::LookupDatabase;

namespace {

struct PredicateCase
{
    const char *operador;
    QString word;
    const char *comparison;
    QString value;
};

// Contendo puts % on both sides of the trimmed word, Iniciado after it and Finalizado before it,
// all three with LIKE. The other operators here pass through as they are, and their word is
// trimmed but gets no wildcard: " 7 " with <> gives "7". The quote in O'Brien stays single because
// the value is bound, not written into the SQL.
TEST(Predicado, ComparisonAndBoundValue)
{
    const PredicateCase cases[] = {
        {"Contendo", "", "LIKE", "%%"},
        {"Contendo", "  silva \t", "LIKE", "%silva%"},
        {"Iniciado", "AB", "LIKE", "AB%"},
        {"Finalizado", "AB", "LIKE", "%AB"},
        {"=", "", "=", ""},
        {"<>", " 7 ", "<>", "7"},
        {">=", "O'Brien", ">=", "O'Brien"},
        {"%_", "a_b%", "%_", "a_b%"},
    };
    for (const PredicateCase &c : cases) {
        const Predicate p = Predicado(c.operador, c.word);
        EXPECT_EQ(p.comparison, c.comparison) << c.operador;
        EXPECT_EQ(p.value, c.value) << c.operador << " " << c.word.toStdString();
    }
}

// Only the letters a to z change case: in "são Ç x" the s, o and x are raised while ã and Ç stay.
// The column name is quoted as written, with an inner quote doubled, and the case function goes
// around the quoted name.
TEST(Predicado, CaseModesChangeOnlyPlainLettersAndQuoteTheColumn)
{
    EXPECT_EQ(convertCase(QStringLiteral("são Ç x"), CaseMode::Upper), QStringLiteral("SãO Ç X"));
    EXPECT_EQ(convertCase(QStringLiteral("SÃO ç X"), CaseMode::Lower), QStringLiteral("sÃo ç x"));
    EXPECT_EQ(convertCase(QStringLiteral("São"), CaseMode::Identical), QStringLiteral("São"));
    EXPECT_EQ(columnExpression(QStringLiteral("Região Venda"), CaseMode::Upper), QStringLiteral("Upper(\"Região Venda\")"));
    EXPECT_EQ(columnExpression(QStringLiteral("Nome"), CaseMode::Lower), QStringLiteral("Lower(\"Nome\")"));
    EXPECT_EQ(columnExpression(QStringLiteral("a\"b"), CaseMode::Identical), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(filterLine(QStringLiteral("Nome"), CaseMode::Upper, QStringLiteral("LIKE")),
              QStringLiteral("WHERE Upper(\"Nome\") LIKE :WordSearch"));
}

class LookupQuery : public LookupDatabase
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, so the message service, the exception handler and the
        // database are in place before the query names its database.
        LookupDatabase::SetUp();
        query.setDatabaseName("Data_Base");
    }
    data::Query query;
};

// The layout has five fixed lines: head, selection, tail, WHERE marker and ORDER BY marker. An
// order column, trimmed of its blanks, adds a sixth at the end. The other tests index into this
// list, so a change to the frame moves their line numbers too. MontarConsulta also opens the
// query, which is why rows can be read at once.
TEST_P(LookupQuery, MontarConsultaWrapsTheSelectionBetweenMarkers)
{
    MontarConsulta(query, customers, QStringLiteral("  Região Venda "));
    EXPECT_EQ(query.sql(), QStringList({"SELECT * FROM (", customers, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                        "ORDER BY \"Região Venda\""}));
    ASSERT_TRUE(query.isActive());
    EXPECT_EQ(query.field(2).fieldName(), "Região Venda");
    EXPECT_EQ(column(query, 0), QStringList({"5", "2", "3", "1", "4"})); // NULL sorts last

    // Another frame replaces only the head and the tail. An empty order name leaves out the ORDER
    // BY line, and the rows then come in the order of the inner selection.
    MontarConsulta(query, customers, QString(), multiSelectFrame());
    EXPECT_EQ(query.sql(), QStringList({"SELECT T.*  FROM (", customers, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(column(query, 0), QStringList({"1", "2", "3", "4", "5"}));
}

struct SearchCase
{
    const char *column;
    const char *operador;
    CaseMode mode;
    QString word;
    QStringList codes;
};

TEST_P(LookupQuery, SearchesWithTheWordBound)
{
    // An empty word with Contendo binds "%%", which matches any value except NULL, so customer 4
    // is missing when the city is searched. With "=" the empty word finds nothing, as no customer
    // has an empty name. Wildcards typed by the user stay active: "_o%" with Iniciado and Upper
    // binds "_O%%", and João is the one name with an O in second place. The word holding quotes
    // and OR is compared as plain text, so it matches no row.
    const SearchCase cases[] = {
        {"Nome", "Contendo", CaseMode::Upper, "", {"1", "2", "3", "4", "5"}},
        {"Região Venda", "Contendo", CaseMode::Upper, "", {"1", "2", "3", "5"}}, // not the NULL
        {"Nome", "=", CaseMode::Upper, "", {}},
        {"Nome", "Contendo", CaseMode::Upper, "  silva  ", {"1"}},
        {"Nome", "Contendo", CaseMode::Identical, "O'Brien", {"3"}},
        {"Nome", "Contendo", CaseMode::Upper, "x' OR '1'='1", {}},
        {"Nome", "Contendo", CaseMode::Upper, QStringLiteral("ã"), {}}, // the column is folded, the word is not
        {"Nome", "Contendo", CaseMode::Upper, "a", {"1", "2", "3", "4", "5"}},
        {"Nome", "Contendo", CaseMode::Upper, QStringLiteral("Ã"), {"1"}},
        {"Nome", "Iniciado", CaseMode::Lower, "MARIA", {"2"}},
        {"Nome", "Finalizado", CaseMode::Identical, "Paula", {"4"}},
        {"Nome", "Contendo", CaseMode::Identical, "silva", {}},
        {"Nome", "Iniciado", CaseMode::Upper, "_o%", {"1"}},
        {"Código", ">=", CaseMode::Identical, "4", {"4", "5"}},
        {"Código", "<>", CaseMode::Identical, "2", {"1", "3", "4", "5"}},
    };
    for (const SearchCase &c : cases) {
        // Rebuilding for each case drops the previous filter line, so a case can't pass on what an
        // earlier one left behind.
        MontarConsulta(query, customers, QString());
        AplicarFiltro(query, c.column, c.operador, c.mode, c.word);
        EXPECT_EQ(column(query, 0), c.codes) << c.column << " " << c.operador << " [" << c.word.toStdString() << "]";
        // Only the filter line changed, and it refers to the parameter alone.
        ASSERT_EQ(query.sql().size(), 6);
        EXPECT_EQ(query.sql()[4], filterLine(c.column, c.mode, Predicado(c.operador, c.word).comparison));
        EXPECT_EQ(query.sql()[1], customers);
    }
}

// The selection carries both marker texts itself, inside its single line. The filter has to go
// after the marker of the frame, the last one; placed by the first match it would break into the
// selection. The second search, made after an order was set, checks that replacing the old filter
// also leaves the selection alone.
TEST_P(LookupQuery, TheFilterFollowsTheLastWhereMarker)
{
    const QString selection = "SELECT CODIGO \"Código\", NOME \"Nome\" /* Clausula WHERE */ FROM CLIENTE /* Clausula ORDER BY */";
    MontarConsulta(query, selection, QString());
    AplicarFiltro(query, "Nome", "Iniciado", CaseMode::Upper, "maria");
    EXPECT_EQ(query.sql(), QStringList({"SELECT * FROM (", selection, ")", "/* Clausula WHERE */",
                                        "WHERE Upper(\"Nome\") LIKE :WordSearch", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(column(query, 0), QStringList({"2"}));
    AplicarOrdem(query, "Nome");
    AplicarFiltro(query, "Nome", "Contendo", CaseMode::Upper, "A");
    EXPECT_EQ(query.sql().mid(1, 1), QStringList({selection}));
    EXPECT_EQ(column(query, 1).first(), "Ana Paula");
}

// Filter and order are separate lines, and setting one replaces its own line without touching the
// other. The second search finds an S in four cities; Ana Paula drops out because her city is
// NULL, and the others stay sorted by name.
TEST_P(LookupQuery, SearchOrderSearchKeepsTheOrderAndOneFilterLine)
{
    MontarConsulta(query, customers, QString());
    AplicarFiltro(query, "Nome", "Contendo", CaseMode::Upper, "a");
    AplicarOrdem(query, "Nome");
    EXPECT_EQ(column(query, 1), QStringList({"Ana Paula", "João da Silva", "Maria Souza", "O'Brien Carnes", "Zé Açougue"}));
    AplicarFiltro(query, "Região Venda", "Contendo", CaseMode::Upper, "s");
    EXPECT_EQ(query.sql(), QStringList({"SELECT * FROM (", customers, ")", "/* Clausula WHERE */",
                                        "WHERE Upper(\"Região Venda\") LIKE :WordSearch", "/* Clausula ORDER BY */",
                                        "ORDER BY \"Nome\""}));
    EXPECT_EQ(column(query, 1), QStringList({"João da Silva", "Maria Souza", "O'Brien Carnes", "Zé Açougue"}));
    // A title click keeps the filter and its bound word.
    AplicarOrdem(query, "Região Venda");
    EXPECT_EQ(query.sql().count("/* Clausula WHERE */"), 1);
    EXPECT_EQ(column(query, 2), QStringList({"Barretos", "Campinas", "Santos", "São Paulo"}));
    // Ordering twice by the same column neither reverses the order nor adds a line: five lines of
    // frame, one filter and one order make seven.
    AplicarOrdem(query, "Região Venda");
    EXPECT_EQ(query.sql().size(), 7);
}

TEST_P(LookupQuery, QuotesInsideAnOrderedNameAreDoubled)
{
    MontarConsulta(query, customers, QString());
    EXPECT_THROW(AplicarOrdem(query, "Có\"digo"), data::DatabaseError); // no such column here
    // The order line is written before the query is opened, so it is still there after the
    // failure.
    EXPECT_EQ(query.sql().last(), "ORDER BY \"Có\"\"digo\"");
    EXPECT_EQ(query.sql().size(), 6);
}

// The word "abc" can't be compared with a numeric column, so the open fails after the filter line
// is already in the statement. The next search must replace that line and open the query again,
// without a new MontarConsulta.
TEST_P(LookupQuery, AFailingSearchLeavesTheQueryClosedWithTheNewLine)
{
    MontarConsulta(query, customers, QString());
    EXPECT_THROW(AplicarFiltro(query, "Código", "<", CaseMode::Identical, "abc"), data::DatabaseError);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(query.sql()[4], "WHERE \"Código\" < :WordSearch");
    AplicarFiltro(query, "Código", "<", CaseMode::Identical, "2");
    EXPECT_EQ(column(query, 0), QStringList({"1"}));
}

// Here the caller writes the whole statement and PesquisarPalavra only fills in :WordSearch. The
// word is trimmed, its plain letters are raised and % is added as the match asks, so the caller's
// SQL must raise the column itself. An empty word gives "%" or "%%", and both let all five names
// through.
TEST_P(LookupQuery, FirstGenerationWordSearchBindsTheCallersParameter)
{
    EXPECT_EQ(wordSearchValue("  silva ", WordMatch::Contains), "%SILVA%");
    EXPECT_EQ(wordSearchValue("são", WordMatch::StartsWith), "SãO%");
    EXPECT_EQ(wordSearchValue("", WordMatch::EndsWith), "%");
    query.setSql({"SELECT CODIGO, NOME FROM CLIENTE WHERE UPPER(NOME) LIKE :WordSearch ORDER BY CODIGO"});
    PesquisarPalavra(query, "paula", WordMatch::EndsWith);
    EXPECT_EQ(column(query, 0), QStringList({"4"}));
    PesquisarPalavra(query, "", WordMatch::Contains);
    EXPECT_EQ(column(query, 0).size(), 5);
}

struct SplitCase
{
    QString statement;
    QString base;
    QString filter;
    QString order;
};

// The base keeps the text up to the keyword, with the blank or line break before it. The filter
// and the order lose their keyword and the final line break. So "SELECT a FROM t\nWhere x =
// 1\nORDER  BY b DESC\n" gives "SELECT a FROM t\n", "x = 1" and "b DESC". The keywords match in
// either case and with more than one blank between ORDER and BY.
TEST(SplitStatement, TopLevelKeywordsOnly)
{
    const SplitCase cases[] = {
        {"select a from t\n", "select a from t\n", "", ""},
        {"select a from t WHERE x = 1\n", "select a from t ", "x = 1", ""},
        {"select a from t order by \"A\"\n", "select a from t ", "", "\"A\""},
        {"SELECT a FROM t\nWhere x = 1\nORDER  BY b DESC\n", "SELECT a FROM t\n", "x = 1", "b DESC"},
        // A column whose name holds the word, a quoted name, a comment and a sub-select are not split.
        {"select nowhere_x, \"where\" from t /* where */ where (select 1 from u where u.a = t.a) = 1\n",
         "select nowhere_x, \"where\" from t /* where */ ", "(select 1 from u where u.a = t.a) = 1", ""},
        // An analytic ordering before the WHERE keeps the filter.
        {"select row_number() over (order by b) rn from t where c = 'order by'\n",
         "select row_number() over (order by b) rn from t ", "c = 'order by'", ""},
    };
    for (const SplitCase &c : cases) {
        const StatementSplit split = splitStatement(c.statement);
        EXPECT_EQ(split.base, c.base) << c.statement.toStdString();
        EXPECT_EQ(split.filter, c.filter) << c.statement.toStdString();
        EXPECT_EQ(split.order, c.order) << c.statement.toStdString();
    }
}

// The statement is split and put together again, and the direction is reversed only if the old
// order names the same column; another column starts ascending. The base keeps the blank before
// its keyword and the new clause brings its own, which is why the expected texts have two blanks,
// as in "t  where a = 1".
TEST(SplitStatement, OrderedStatementTogglesOnlyTheSameColumn)
{
    const QString asc = " order by \"NOME\" ASC /* ORDER ASC */";
    const QString desc = " order by \"NOME\" DESC /* ORDER DESC */";
    EXPECT_EQ(orderedStatement("select * from t\n", "NOME"), "select * from t\n" + asc);
    EXPECT_EQ(orderedStatement("select * from t\n" + asc + "\n", "NOME"), "select * from t\n " + desc);
    EXPECT_EQ(orderedStatement("select * from t where a = 1" + desc + "\n", "NOME"), "select * from t  where a = 1" + asc);
    EXPECT_EQ(orderedStatement("select * from t" + asc + "\n", "CODIGO"),
              "select * from t  order by \"CODIGO\" ASC /* ORDER ASC */");
    // Ordered by the clicked column without a direction: that is ascending, so the click reverses it.
    EXPECT_EQ(orderedStatement("select * from t order by \"NOME\"\n", "NOME"), "select * from t " + desc);
    EXPECT_EQ(orderedStatement("select * from t order by \"NOME\" asc\n", "NOME"), "select * from t " + desc);
}

// Links query, source, model and grid, so that OrdenarPorColuna can get from the view to the
// query. The source is declared before the model that takes its address, and the query sits in the
// base class, so it outlives all three.
class GridOrdering : public LookupQuery
{
protected:
    void SetUp() override
    {
        LookupQuery::SetUp();
        source.setDataSet(&query);
        grid.setModel(&model);
    }
    data::DataSource source;
    data::QueryTableModel model{&source};
    QTableView grid;
};

// The column index counts from zero, so 1 is NOME. Of the codes from 2 up, Zé Açougue has no small
// a and fails the pattern, which leaves three rows. Each click writes the statement anew as a
// single line, and both parameters must keep their values for the reopened query to return the
// same three rows.
TEST_P(GridOrdering, ThreeClicksGoAscendingDescendingAscendingWithParametersKept)
{
    query.setSql({"SELECT CODIGO, NOME FROM CLIENTE", "WHERE CODIGO >= :MINIMO AND NOME LIKE :PADRAO"});
    query.paramByName("MINIMO").setAsInteger(2);
    query.paramByName("PADRAO").setAsString("%a%");
    query.open();
    const QStringList expected[] = {{"Ana Paula", "Maria Souza", "O'Brien Carnes"},
                                    {"O'Brien Carnes", "Maria Souza", "Ana Paula"},
                                    {"Ana Paula", "Maria Souza", "O'Brien Carnes"}};
    const char *directions[] = {" ASC /* ORDER ASC */", " DESC /* ORDER DESC */", " ASC /* ORDER ASC */"};
    for (int click = 0; click < 3; ++click) {
        OrdenarPorColuna(&grid, 1);
        ASSERT_TRUE(query.isActive());
        EXPECT_EQ(query.sql().size(), 1);
        EXPECT_TRUE(query.sqlText().endsWith(QStringLiteral(" order by \"NOME\"") + directions[click])) << query.sqlText().toStdString();
        EXPECT_EQ(query.paramByName("MINIMO").value().toInt(), 2);
        EXPECT_EQ(column(query, 1), expected[click]) << click;
        EXPECT_EQ(model.rowCount(), 3);
    }
    OrdenarPorColuna(&grid, 0);
    EXPECT_EQ(column(query, 0), QStringList({"2", "3", "4"}));
}

// The failed order is reported in one message box and ends in ui::Abort, but by then the old
// two-line statement is back and open. Its parameter is kept as well: codes 4 and 5 lie above 3,
// so the count is 2.
TEST_P(GridOrdering, AFailingRewriteRestoresTheStatement)
{
    // Ordering by the name the server gives an aggregate is refused.
    const QStringList statement = {"SELECT COUNT(*) FROM CLIENTE", "WHERE CODIGO > :MINIMO"};
    query.setSql(statement);
    query.paramByName("MINIMO").setAsInteger(3);
    query.open();
    EXPECT_THROW(OrdenarPorColuna(&grid, 0), ui::Abort);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, "Erro no filtro!");
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(query.sql(), statement);
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(column(query, 0), QStringList({"2"}));
}

// A model of another kind, a null grid and a closed query are each passed over without a message
// or a change to the SQL.
TEST_P(GridOrdering, AGridWithoutAQueryIsLeftAlone)
{
    QStandardItemModel other(2, 2);
    QTableView plain;
    plain.setModel(&other);
    OrdenarPorColuna(&plain, 0);
    OrdenarPorColuna(nullptr, 0);
    query.setSql({"SELECT CODIGO FROM CLIENTE"});
    OrdenarPorColuna(&grid, 0); // closed: nothing to reorder
    EXPECT_EQ(query.sql(), QStringList({"SELECT CODIGO FROM CLIENTE"}));
    EXPECT_TRUE(messages.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OnBoth, LookupQuery, korva::test::bothBackends(), korva::test::backendName);
// GridOrdering needs its own instantiation, because the values given to LookupQuery don't carry
// over to a derived suite.
INSTANTIATE_TEST_SUITE_P(OnBoth, GridOrdering, korva::test::bothBackends(), korva::test::backendName);

} // namespace
