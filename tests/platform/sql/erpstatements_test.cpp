// The report module's statements, written as the ERP's Oracle server receives
// them, run unchanged on the embedded database with the ERP's schema and a few
// rows that show what each one must return.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/routines.h"
#include "platform/sql/script.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace korva::sql;

namespace {

// Throws instead of returning an empty script, so a wrong path stops SetUp at once rather than
// surfacing later as missing tables. Decoding as UTF-8 keeps accented text intact.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

// Stands in for the stored packages that the statements call, with just enough behaviour for the
// expected rows. The two numbers in each entry agree with the arguments the statements pass, and
// the entries invoked from PL/SQL blocks carry Type::Unknown as they return no useful value.
std::shared_ptr<RoutineRegistry> stubRoutines()
{
    auto registry = std::make_shared<RoutineRegistry>();
    // Falls back to company 1 until SET_EMPRESA has stored another one in the session's variables.
    registry->add({"KORVA.PKG_KORVA.GET_EMPRESA", true, Type::Number, 0, 0,
                   [](RoutineContext &c, const std::vector<Value> &) { return c.session.variables.value("EMPRESA", 1).toInt(); }});
    registry->add({"KORVA.PKG_KORVA.SET_EMPRESA", false, Type::Unknown, 1, 1,
                   [](RoutineContext &c, const std::vector<Value> &a) {
                       // The company arrives as a double such as 2.0 and is stored as an int, so
                       // GET_EMPRESA gives back 2.
                       c.session.variables.insert("EMPRESA", int(a[0].toInteger()));
                       return Value();
                   }});
    registry->add({"KORVA.SET_NLS_PARAMETERS", false, Type::Unknown, 0, 0,
                   [](RoutineContext &c, const std::vector<Value> &) {
                       // Date columns are displayed through this format, so expectations such as
                       // "10/12/2026" depend on this routine having run.
                       c.session.nlsDateFormat = "DD/MM/YYYY";
                       return Value();
                   }});
    // Grants company 1 alone, which lets a query over the two companies show that the function
    // really filters rows.
    registry->add({"KORVA.PERMISSAO_EMPRESA", true, Type::Number, 1, 1,
                   [](RoutineContext &, const std::vector<Value> &a) { return Value(a[0].toInteger() == 1 ? 1 : 0); }});
    // Prefixes the text it receives, so the expected result proves that the bound argument reached
    // the routine.
    registry->add({"KORVA.PKG_ERRO.MENSAGEM_ERRO", true, Type::Text, 1, 1,
                   [](RoutineContext &, const std::vector<Value> &a) { return Value("Erro: " + a[0].toText()); }});
    registry->add({"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", false, Type::Unknown, 0, 0,
                   [](RoutineContext &c, const std::vector<Value> &) {
                       // Writes through the calling connection, so the statement that follows on
                       // that connection finds the row. SYSDATE makes the date column differ from
                       // run to run.
                       c.connection.execute("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES "
                                            "(1, SYSDATE, 7, 'NF', '123', 'Conta sem centro de custo')");
                       return Value();
                   }});
    // Does nothing; the block that calls it empties the table with its own DELETE.
    registry->add({"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", false, Type::Unknown, 0, 0,
                   [](RoutineContext &, const std::vector<Value> &) { return Value(); }});
    registry->add({"KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", true, Type::Text, 2, 2,
                   [](RoutineContext &, const std::vector<Value> &a) {
                       // Puts the company behind the code, so "BR123-0712" for company 1 becomes
                       // "BR123-0712/1". A null code stays null and does not turn into a bare
                       // "/1".
                       return a[1].isNull() ? Value() : Value(a[1].toText() + "/" + a[0].toText());
                   }});
    return registry;
}

// The expected results are counted from these rows, so a change here shifts row counts in several
// tests. Order 8000 has manifest 7000, three boxes and two invoices; order 8001 has one box and
// neither manifest nor invoice. Boxes 1 and 2 have entry lots, boxes 3 and 4 have none. Box 2 was
// ordered as product 100 but shipped as 101, which tells the ordered product from the shipped one.
// Dates carry an explicit format, so they load before the session's format is set.
const char *const rows = R"(
INSERT INTO KORVA_FIS.EMPRESA VALUES (1, 'Frigorífico Bom Corte Ltda', 'Barretos', 'SP', 123, NULL);
INSERT INTO KORVA_FIS.EMPRESA VALUES (2, 'Carnes do Sul S.A.', 'Chapecó', 'SC', 4567, NULL);
INSERT INTO KORVA_VEN.PARAMETROS VALUES (1, 'R', 1);
INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (10, 'Grande São Paulo');
INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (11, 'Triângulo Mineiro');
INSERT INTO KORVA_FIN.REGIAO_USUARIO VALUES (10, 'SYSTEM');
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (500, 'Ana Souza', 'SYSTEM', 0);
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (501, 'João Pereira', NULL, NULL);
INSERT INTO KORVA_VEN.EQUIPE_VENDA VALUES (3, 'Equipe Capital');
INSERT INTO KORVA_VEN.EQUIPE_VENDA_USUARIO VALUES (3, 'SYSTEM');
INSERT INTO KORVA_FIN.CLIENTE VALUES (900, 'Supermercado Estrela', 'São Paulo', 'SP');
INSERT INTO KORVA_FIN.REPRESENTANTE VALUES (40, 'Carlos Lima Representações');
INSERT INTO KORVA_VEN.LINHA VALUES (1, 12, 'Cortes Traseiros', 'TR');
INSERT INTO KORVA_VEN.LINHA VALUES (2, 3, 'Cortes Dianteiros', 'DI');
INSERT INTO KORVA_VEN.PRODUTO VALUES (100, 1001, 'Picanha Resfriada', 1, 1, 'PRI');
INSERT INTO KORVA_VEN.PRODUTO VALUES (101, 1002, 'Traseiro Serrote', 1, 4, 'CCO');
INSERT INTO KORVA_VEN.PRODUTO VALUES (102, 2001, 'Acém Congelado', 2, 1, 'PRI');
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7000, 1, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 10, 501, 'FRB2A34', 'L-881', NULL);
INSERT INTO KORVA_VEN.PEDIDO VALUES (8000, 1, 900, 40, 10, 3, 7000, TO_DATE('08/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026', 'DD/MM/YYYY'), '   Entregar até as 6h');
INSERT INTO KORVA_VEN.PEDIDO VALUES (8001, 1, 900, 40, 10, 3, NULL, TO_DATE('09/12/2026', 'DD/MM/YYYY'), NULL, NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80001, 8000, 100, 2);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80002, 8000, 102, 1);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80011, 8001, 100, 1);
INSERT INTO KORVA_PCP.PRATELEIRA VALUES (1, 'A', 3);
INSERT INTO KORVA_PCP.ITEM_PRATELEIRA VALUES (11, 1, 2, 5);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (1, 80001, 100, '00012345678901001', 20.125, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:00', 'DD/MM/YYYY HH24:MI'), 11);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (2, 80001, 101, '00012345678902001', 31.5, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:05', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (3, 80002, 102, '00012345678903002', 18.004, 1, TO_DATE('06/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:10', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (4, 80011, 100, '00012345678904001', 19.9, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), NULL, NULL);
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (55001, 1, 8000, 7000, TO_DATE('10/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (55002, 1, 8000, 7000, TO_DATE('10/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.TABELA_PCP VALUES (300, 1, 'OP Desossa 07/12');
INSERT INTO KORVA_PCP.ITEM_TABELA_PCP VALUES (3001, 300, 'BR123-0712');
INSERT INTO KORVA_PCP.ITEM_TABELA_PCP VALUES (3002, 300, NULL);
INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (60, 2612, 'Fazenda Santa Rita - Barretos/SP', 1);
INSERT INTO KORVA_PEC.REGISTRO_ABATE VALUES (600, 60, TO_DATE('05/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9001, 1, 3001, 60, 100, 'P', 20.125, 20.2, 0.45, 12, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('07/12/2026 14:22:05', 'DD/MM/YYYY HH24:MI:SS'), TO_DATE('05/12/2026', 'DD/MM/YYYY'), TO_DATE('06/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9002, 2, 3002, 60, 101, 'E', 31.4, NULL, 0.5, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('07/12/2026 15:00:00', 'DD/MM/YYYY HH24:MI:SS'), NULL, TO_DATE('20/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.QUARTEIO VALUES (1, 600, 9002, 101);
)";

// Gives each test its own in-memory database, so tests may insert, delete or change the session's
// company without affecting one another. The statements are kept as lists of lines that tests
// extend or rewrite before fetch joins and runs them.
class ErpStatements : public testing::Test
{
protected:
    void SetUp() override
    {
        // The user name must stay "SYSTEM": the sample rows grant region 10 and team 3 to that
        // user, and the visibility conditions compare those grants with USER.
        connection = Connection::create(":memory:", "SYSTEM", {stubRoutines()});
        // The order matters: the sample rows need the tables of the schema, and the date format
        // comes last through one of the registered routines.
        runScript(*connection, readFile(KORVA_DATABASE_DIR "/schema.sql"));
        runScript(*connection, readFile(KORVA_DATABASE_DIR "/views.sql"));
        runScript(*connection, rows);
        connection->execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    }

    // Every row, its fields as korva-sql shows them, joined by '|'.
    std::unique_ptr<Cursor> open(const QStringList &lines, const Binds &binds)
    {
        // Reports the failing statement in full, because the error alone does not tell which of
        // the assembled variants was running. The exception is then passed on, since a caller
        // cannot continue without a cursor.
        try {
            return connection->query(lines.join(u'\n'), binds);
        } catch (const SqlError &error) {
            ADD_FAILURE() << error.what() << "\nin:\n" << lines.join(u'\n').toStdString();
            throw;
        }
    }

    // Turns a result into one string per row so that tests can compare whole rows or split them on
    // '|' and pick fields by position. This works as long as no sample value contains that
    // character. A null logo, for instance, comes out as an empty field.
    QStringList fetch(const QStringList &lines, const Binds &binds = {})
    {
        auto cursor = open(lines, binds);
        QStringList result;
        while (cursor->next()) {
            QStringList fields;
            // The column's type and the session decide the text form, so a date is shown in the
            // session's format rather than in one fixed here.
            for (int i = 0; i < int(cursor->columns().size()); ++i)
                fields << displayText(cursor->value(i), cursor->columns()[size_t(i)].type, connection->session());
            result << fields.join(u'|');
        }
        return result;
    }

    // Reads the names from the opened cursor without fetching a row, so headings can be checked
    // apart from the data.
    QStringList columnNames(const QStringList &lines, const Binds &binds = {})
    {
        auto cursor = open(lines, binds);
        QStringList names;
        for (const auto &column : cursor->columns())
            names << column.name;
        return names;
    }

    // Owned by the fixture and replaced in each SetUp. The cursors made from it live inside fetch
    // and columnNames and are gone before it is destroyed.
    std::unique_ptr<Connection> connection;
};

// A condition to append after an existing WHERE clause. The flag in FU decides: 1 shows all
// regions, 0 asks for a grant of the row's region to the user. SYSTEM has 0, so the EXISTS branch
// is the one at work here. The statement must supply FU with exactly one row: it is joined without
// a condition, so no row would empty the result and two would double it. The column is a parameter
// because orders and manifests use different aliases.
const QStringList regionVisibility(const QString &column)
{
    return {"    AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1 ", "FROM KORVA_FIN.REGIAO_USUARIO RU ",
            "WHERE RU.SEQUENCIAL_REGIAO_VENDA = " + column, "AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1)) "};
}

// The counterpart for teams has no flag that lifts the restriction, so it does not need FU. It
// does need an order aliased PED in the surrounding query.
const QStringList teamVisibility = {"    AND EXISTS (SELECT 1 ", "FROM KORVA_VEN.EQUIPE_VENDA_USUARIO EU ",
                                    "WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA ", "AND EU.USERNAME = USER) "};

// Takes the first code available: the production item's own code, then, for a lot without a
// slaughter date, the code of the quarter cut, otherwise one built from company number and
// slaughter date. Number 123 with 05/12/2026 would give "0123051226ØØØØ"; TRIM removes the blank
// that TO_CHAR leaves for the sign. The surrounding query must define the aliases ITPCP, LE and
// CCO.
const QString traceCode = "NVL(ITPCP.RASTREABILIDADE, DECODE(LE.DATA_ABATE, NULL, CCO.RASTREABILIDADE, "
                          "TRIM(TO_CHAR((SELECT E.SIF FROM korva_fis.empresa e WHERE E.CODIGO_EMPRESA = :EMPRESA),'0000')"
                          "||TO_CHAR(LE.DATA_ABATE,'DDMMYY')||'ØØØØ')))";

// Finds the slaughter behind a quartered lot and builds its code, or '-' when the slaughter lot is
// not traced. The number is not padded here, so 123 and 05/12/2026 give "123051226ØØØØ" with three
// leading digits, unlike the four of traceCode. The text ends without a comma, so a caller that
// lists further tables after it has to add one.
const QStringList ccoView = {
    "(SELECT Q.ID_LOTE_ENTRADA,",
    "decode(LA.RASTREADO,1,((SELECT E.SIF FROM korva_fis.empresa e WHERE E.CODIGO_EMPRESA = :EMPRESA) ||TO_CHAR(R.DATA_ABATE,'DDMMYY')||'ØØØØ'),'-') RASTREABILIDADE,",
    "P.TIPO_CLASSIFICACAO",
    "FROM KORVA_PCP.QUARTEIO         Q,", "KORVA_PEC.REGISTRO_ABATE   R,", "KORVA_PEC.LOTE_ABATE       LA,",
    "KORVA_VEN.PRODUTO          P", "WHERE R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE",
    "AND LA.ID_LOTE_ABATE    = R.ID_LOTE_ABATE", "AND Q.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
    "AND P.TIPO_CLASSIFICACAO = 'CCO') CCO"};

// Builds the detailed report up to the end of the inner WHERE clause and leaves the parenthesis
// open. Filters can therefore be appended directly, and analyticTail must follow to close the
// query and group it.
QStringList analyticRegion()
{
    // The inner query yields one row per box and invoice; the outer one sums the weights and takes
    // the latest movement. Tests address the 31 output columns by position, so inserting one
    // shifts the indexes they use. With the parameter EXIBE_PROD_EXPEDICAO at 1, product, line and
    // box number follow the shipped product, otherwise the ordered one.
    QStringList s = {
        "SELECT T.\"NUMERO_PEDIDO\", T.\"NUMERO_ROMANEIO\", T.\"DATA_PEDIDO\", T.\"DATA_FATURAMENTO\", T.\"RAZAO_CLIENTE\",",
        "T.\"CAIXA\", T.\"PRODUCAO\", T.\"HORA_PRODUCAO\", T.\"COD_PRODUTO\", T.\"DESC_PRODUTO\", T.\"QTDE_LOTE\",",
        "MAX(T.\"MOVIMENTACAO\") MOVIMENTACAO, T.\"CODIGO_LINHA\", T.\"DESCRICAO_LINHA\", T.\"Descrição_Agente\",",
        "T.Observacao, T.prateleira, T.TIPO_CLASSIFICACAO, T.CODIGO_CLIENTE, T.CODIGO_MOTORISTA, T.MOTORISTA, T.PLACA,",
        "T.NUMERO_CONTAINER, T.CODIGO_AGENTE, T.QUANTIDADE,",
        "KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, T.RASTREABILIDADE) RASTREABILIDADE,",
        "T.ID_TABELA_PCP, SUM(T.PESO_BRUTO) PESO_BRUTO, SUM(T.PESO) PESO, T.\"VALIDADE\", T.NOTA_SAIDA",
        "FROM (",
        "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO NUMERO_PEDIDO, PED.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO,",
        "PED.DATA_EMISSAO DATA_PEDIDO, PED.DATA_FATURAMENTO DATA_FATURAMENTO, CLI.RAZAO_SOCIAL RAZAO_CLIENTE,",
        "IPL.PESO PESO,",
        "DECODE(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, NVL(PRD_EXP.TIPO_PECA,0), NVL(PRD_PED.TIPO_PECA,0)), 4, SUBSTR(IPL.NUMERO_CAIXA,1,15)||'1', IPL.NUMERO_CAIXA) CAIXA,",
        "TO_CHAR(NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO),'DD/MM/YYYY') PRODUCAO,",
        "TO_CHAR(LE.DATA_ETIQUETA,'HH24:MI:SS') HORA_PRODUCAO,",
        "DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) COD_PRODUTO,",
        "DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO) DESC_PRODUTO,",
        "IPL.QUANTIDADE QTDE_LOTE, IPL.DATA_MOVIMENTACAO MOVIMENTACAO,",
        "case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.CODIGO_LINHA else LIN.CODIGO_LINHA end CODIGO_LINHA,",
        "case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.DESCRICAO else LIN.DESCRICAO end DESCRICAO_LINHA,",
        "rep.razao_social \"Descrição_Agente\", substr(ltrim(PED.Observacao),1,100) Observacao,",
        "DECODE(IPL.ID_ITEM_PRATELEIRA, NULL, '', PRA.CORREDOR||'/'||PRA.NUMERO_PRATELEIRA||'/'||IPR.NIVEL||'/'||IPR.POSICAO) prateleira,",
        traceCode + " RASTREABILIDADE,",
        "DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.TIPO_CLASSIFICACAO, PRD_PED.TIPO_CLASSIFICACAO) TIPO_CLASSIFICACAO,",
        "CLI.CODIGO_CLIENTE, FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA, FUN.NOME MOTORISTA, ROM.PLACA_VEICULO PLACA,",
        "NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER, REP.CODIGO_REPRESENTANTE CODIGO_AGENTE,",
        "NVL(LE.TARA_TOTAL,0) + nvl(LE.PESO_PADRAO_REAL,IPL.PESO) PESO_BRUTO, NVL(LE.QUANTIDADE,0) QUANTIDADE,",
        "ITPCP.ID_TABELA_PCP, TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') VALIDADE, N.NOTA_SAIDA",
        "FROM KORVA_FIN.CLIENTE CLI,", "korva_fin.representante rep,", "KORVA_VEN.ITEM_PEDIDO_LOTE IPL,",
        "KORVA_VEN.PRODUTO          PRD_PED,", "KORVA_RH.FUNCIONARIO       FUN,", "KORVA_VEN.ROMANEIO ROM,",
        "KORVA_VEN.PEDIDO PED,", "KORVA_VEN.ITEM_PEDIDO      ITP,", "KORVA_VEN.LINHA            LIN,",
        "KORVA_VEN.LINHA            LIN_EXP,", "KORVA_PCP.PRATELEIRA       PRA,", "KORVA_PCP.ITEM_PRATELEIRA  IPR,",
        "KORVA_PCP.LOTE_ENTRADA LE,", "(SELECT VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER) FU,",
        "KORVA_PCP.ITEM_TABELA_PCP  ITPCP,", "KORVA_VEN.PRODUTO          PRD_EXP,", "KORVA_VEN.PARAMETROS       PRM,",
        "KORVA_MAT.NOTA_SAIDA N,"};
    // Has to come last in the FROM list: the table before it ends with a comma and this fragment
    // does not.
    s << ccoView;
    // The (+) joins keep boxes that lack a shelf, entry lot, manifest, driver or invoice. The
    // invoice join also multiplies: order 8000 has two invoices, so its boxes appear twice.
    // Company parameters are joined without (+), so a company with no parameter row would return
    // nothing.
    s << QStringList{
        "WHERE PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO", "AND PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE",
        "AND ped.codigo_representante = rep.codigo_representante", "AND ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO",
        "AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO", "AND IPL.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO",
        "AND PRD_PED.SEQUENCIAL_LINHA = LIN.SEQUENCIAL_LINHA", "AND PRD_EXP.SEQUENCIAL_LINHA = LIN_EXP.SEQUENCIAL_LINHA",
        "AND PED.CODIGO_EMPRESA = PRM.CODIGO_EMPRESA", "AND IPL.ID_ITEM_PRATELEIRA     = IPR.ID_ITEM_PRATELEIRA(+)",
        "AND IPR.ID_PRATELEIRA          = PRA.ID_PRATELEIRA(+)", "AND IPL.ID_ITEM_PEDIDO_LOTE    = LE.ID_ITEM_PEDIDO_LOTE (+)",
        "AND LE.ID_ITEM_TABELA_PCP      = ITPCP.ID_ITEM_TABELA_PCP (+)", "AND LE.ID_LOTE_ENTRADA = CCO.ID_LOTE_ENTRADA(+)",
        "AND ROM.CODIGO_MOTORISTA       = FUN.CODIGO_FUNCIONARIO(+)", "AND PED.SEQUENCIAL_ROMANEIO    = ROM.SEQUENCIAL_ROMANEIO(+)",
        "AND PED.CODIGO_EMPRESA = :EMPRESA", "AND PED.SEQUENCIAL_PEDIDO      = N.SEQUENCIAL_PEDIDO (+)"};
    // These four lines must remain at the end, because the team variant removes them by count.
    s << regionVisibility("PED.SEQUENCIAL_REGIAO_VENDA");
    return s;
}

const QStringList analyticTail = {
    ") T", " GROUP BY", "T.\"NUMERO_PEDIDO\"", ", T.\"NUMERO_ROMANEIO\"", ", T.\"DATA_PEDIDO\"", ", T.\"DATA_FATURAMENTO\"",
    ", T.\"RAZAO_CLIENTE\"", ", T.\"CAIXA\"", ", T.\"PRODUCAO\"", ", T.\"HORA_PRODUCAO\"", ", T.\"COD_PRODUTO\"",
    ", T.\"DESC_PRODUTO\"", ", T.\"QTDE_LOTE\"", ", T.\"CODIGO_LINHA\"", ", T.\"DESCRICAO_LINHA\"", ", T.\"Descrição_Agente\"",
    ", T.Observacao", ", T.prateleira", ", T.RASTREABILIDADE", ", T.TIPO_CLASSIFICACAO", ", T.CODIGO_CLIENTE",
    ", T.CODIGO_MOTORISTA", ", T.MOTORISTA", ", T.PLACA", ", T.NUMERO_CONTAINER", ", T.CODIGO_AGENTE", ", T.QUANTIDADE",
    ", T.ID_TABELA_PCP", ", T.\"VALIDADE\"", ", T.NOTA_SAIDA", "ORDER BY T.\"NUMERO_PEDIDO\"", ", TO_NUMBER(T.\"CODIGO_LINHA\")",
    ", TO_CHAR(T.\"COD_PRODUTO\" ,'999999')", ", T.\"PRODUCAO\"", ", T.\"HORA_PRODUCAO\""};

// Assembles the summary report in its four variants. With team set, weights can come from a second
// entry-lot join, LEE, and visibility follows the team instead of the region. With trace set, the
// traceability sources are joined and boxes without an entry lot drop out. Filters may be appended
// to the result, and syntheticTail must follow with the same trace value so that the grouping
// matches the selected columns.
QStringList synthetic(bool team, bool trace)
{
    // In the team variants a lot of origin 'E' counts with the lot's weight: box 2 adds 31.4 from
    // its lot rather than the 31.5 recorded for the box. The plain region variant is the one that
    // sums without ROUND.
    const QString peso = team ? "ROUND(SUM(CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END),3)"
                              : trace ? "round(SUM(IPL.PESO),3)" : "sum(IPL.PESO)";
    // Tare plus the real standard weight, or a fallback where that is null. For box 2, with tare
    // 0.5 and no standard weight, the team variant without trace gives 0.5 + 31.4 = 31.9, while
    // the others use the box weight and give 0.5 + 31.5 = 32.
    const QString pesoBruto = team && !trace
        ? "round(SUM(NVL(LE.TARA_TOTAL,0) + CASE WHEN LEE.ORIGEM = 'E' THEN  NVL( LEE.PESO_PADRAO_REAL, LEE.PESO) ELSE NVL(LEE.PESO_PADRAO_REAL, IPL.PESO)  END),3)"
        : "round(SUM(NVL(LE.TARA_TOTAL,0) + NVL(LE.PESO_PADRAO_REAL,IPL.PESO)),3)";
    // A blank constant keeps the column in place without trace, so the positions of the columns
    // after it are the same in all variants.
    const QString rast = trace ? "KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, " + traceCode + ")" : "' '";
    // The comment marker after the last column is where a test inserts more columns or removes the
    // marker. An insertion has to begin with a comma, since the column before it has none. Sixteen
    // columns precede it, and break value QUEBRA_REL is the one at index 14.
    QStringList s = {
        "SELECT",
        "DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) COD_PRODUTO,",
        "DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO) DESC_PRODUTO,",
        "case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.CODIGO_LINHA else LIN.CODIGO_LINHA end CODIGO_LINHA,",
        "case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.DESCRICAO else LIN.DESCRICAO end DESCRICAO_LINHA,",
        peso + " PESO,", "SUM(IPL.QUANTIDADE) QTDE_LOTE,", rast + " RASTREABILIDADE,",
        "TO_CHAR(NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO),'DD/MM/YYYY') PRODUCAO,", pesoBruto + " PESO_BRUTO,",
        "SUM(NVL(LE.QUANTIDADE,0)) QUANTIDADE,", "ROM.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO,", "PED.SEQUENCIAL_PEDIDO NUMERO_PEDIDO,",
        "SUBSTR(LTRIM(PED.OBSERVACAO),1,100) OBSERVACAO,", "TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') VALIDADE,",
        "DECODE(:QUEBRA, 0, LIN.CODIGO_LINHA, PED.SEQUENCIAL_PEDIDO) QUEBRA_REL,", "N.NOTA_SAIDA", "/*DETALHES*/",
        "FROM KORVA_FIN.CLIENTE CLI,", "korva_fin.representante rep,", "KORVA_VEN.ITEM_PEDIDO_LOTE IPL,",
        "KORVA_VEN.PRODUTO          PRD_PED,", "KORVA_RH.FUNCIONARIO       FUN,", "KORVA_VEN.ROMANEIO ROM,",
        "KORVA_PCP.LOTE_ENTRADA LE,", "KORVA_VEN.PEDIDO PED,", "KORVA_VEN.ITEM_PEDIDO      ITP,",
        "KORVA_VEN.LINHA            LIN,", "KORVA_VEN.LINHA            LIN_EXP,"};
    // The region condition at the end reads FU and the team variants read LEE, so each branch
    // supplies just the source its variant refers to.
    if (team)
        s << "KORVA_PCP.LOTE_ENTRADA     LEE,";
    else
        s << "(SELECT VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER) FU,";
    if (trace) {
        // The subquery keeps the table's alias and column names, so traceCode and the join below
        // can use it like the table itself.
        s << "(SELECT ID_ITEM_TABELA_PCP," << "decode(RASTREABILIDADE, '', '-', RASTREABILIDADE)RASTREABILIDADE"
          << "FROM KORVA_PCP.ITEM_TABELA_PCP)ITPCP,";
        // Works on a copy, because ccoView is shared with the detailed report, and adds the comma
        // needed before the tables that follow.
        QStringList cco = ccoView;
        cco.last() += ",";
        s << cco;
    }
    s << "KORVA_VEN.PRODUTO          PRD_EXP," << "KORVA_VEN.PARAMETROS       PRM," << "KORVA_MAT.NOTA_SAIDA N";
    s << "WHERE PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO" << "AND PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"
      << "AND ped.codigo_representante = rep.codigo_representante" << "AND ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
      << "AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO";
    // The region variant with trace takes the shipped product from the entry lot, the others from
    // the box. In the sample rows both name the same product, for example 101 for box 2.
    s << (trace && !team ? "AND LE.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO" : "AND IPL.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO");
    s << "AND PRD_PED.SEQUENCIAL_LINHA = LIN.SEQUENCIAL_LINHA" << "AND PRD_EXP.SEQUENCIAL_LINHA = LIN_EXP.SEQUENCIAL_LINHA"
      << "AND ROM.CODIGO_MOTORISTA       = FUN.CODIGO_FUNCIONARIO(+)" << "AND PED.SEQUENCIAL_ROMANEIO    = ROM.SEQUENCIAL_ROMANEIO(+)";
    // Without trace the outer join keeps boxes 3 and 4, which have no entry lot; with trace the
    // plain join drops them.
    s << (trace ? "AND IPL.ID_ITEM_PEDIDO_LOTE  =  LE.ID_ITEM_PEDIDO_LOTE" : "AND IPL.ID_ITEM_PEDIDO_LOTE    = LE.ID_ITEM_PEDIDO_LOTE (+)");
    // A plain join as well, so the team variants leave out boxes without an entry lot even when
    // trace is off.
    if (team)
        s << "AND IPL.ID_ITEM_PEDIDO_LOTE     = LEE.ID_ITEM_PEDIDO_LOTE";
    // Both stay optional, so a lot with no production item or no quarter cut is still counted.
    if (trace)
        s << "AND LE.ID_ITEM_TABELA_PCP = ITPCP.ID_ITEM_TABELA_PCP(+)" << "AND LE.ID_LOTE_ENTRADA = CCO.ID_LOTE_ENTRADA(+)";
    s << "AND PED.CODIGO_EMPRESA = PRM.CODIGO_EMPRESA" << "AND PED.CODIGO_EMPRESA =:EMPRESA"
      << "AND PED.SEQUENCIAL_PEDIDO      = N.SEQUENCIAL_PEDIDO (+)";
    // Each fragment begins with AND and ends a complete condition, which lets a test add its own
    // filters behind it.
    s << (team ? teamVisibility : regionVisibility("PED.SEQUENCIAL_REGIAO_VENDA"));
    return s;
}

// Completes a statement from synthetic. Set orderFilter when orderDetails has been put in place of
// the marker: those columns are not aggregated and would otherwise be missing from GROUP BY.
QStringList syntheticTail(bool trace, bool orderFilter)
{
    // Manifest, order and invoice are grouping keys too, so a product is totalled within one order
    // and invoice and not across orders. The line code and order number are included because
    // QUEBRA_REL is computed from them.
    QStringList s = {" GROUP BY DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO)",
                     ", DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO)",
                     ", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.CODIGO_LINHA ELSE LIN.CODIGO_LINHA END",
                     ", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.DESCRICAO ELSE LIN.DESCRICAO END",
                     ", LIN.CODIGO_LINHA", ", LIN.DESCRICAO", ", ROM.SEQUENCIAL_ROMANEIO", ", PED.SEQUENCIAL_PEDIDO",
                     ", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)", ", SUBSTR(LTRIM(PED.OBSERVACAO),1,100)", ", LE.DATA_VALIDADE",
                     ", NOTA_SAIDA"};
    // The code expression reads these three values outside any aggregate, so they have to be
    // grouped once trace selects it.
    if (trace)
        s << ", ITPCP.RASTREABILIDADE" << ", CCO.RASTREABILIDADE" << ", LE.DATA_ABATE";
    if (orderFilter)
        s << ", CLI.CODIGO_CLIENTE" << ", CLI.RAZAO_SOCIAL" << ", FUN.CODIGO_FUNCIONARIO" << ", FUN.NOME"
          << ", REP.CODIGO_REPRESENTANTE" << ", REP.RAZAO_SOCIAL" << ", ROM.PLACA_VEICULO" << ", NVL(ROM.NUMERO_CONTAINER,'-')";
    // Sorts by the break value, then by the padded product code. The production date is sorted as
    // a date, as its displayed DD/MM/YYYY text would put 01/12 before 30/11.
    s << "ORDER BY  QUEBRA_REL" << ", TO_CHAR(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO),'999999')"
      << ", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)";
    if (trace)
        s << ", ITPCP.RASTREABILIDADE" << ", CCO.RASTREABILIDADE";
    return s;
}

// Begins with a comma because it is placed directly after the last column of synthetic. Its
// expressions need the additional grouping that syntheticTail adds for orderFilter.
const QString orderDetails = ", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA , "
                             "FUN.NOME MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , REP.RAZAO_SOCIAL \"DESCRIÇÃO_AGENTE\" , "
                             "ROM.PLACA_VEICULO PLACA , NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER";

// Checks the fields that depend on fallbacks and outer joins, using one ordinary box, one
// hindquarter and one box with almost nothing joined to it.
TEST_F(ErpStatements, AnalyticReportListsEveryBoxOncePerInvoice)
{
    const Binds binds{{"EMPRESA", 1}};
    const QStringList rows = fetch(analyticRegion() + analyticTail, binds);
    // Order 8000 has two invoices: each of its three boxes is listed twice. Order
    // 8001 has no manifest, no invoice and its box no entry lot.
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    // The bars on both sides match the complete box number. Two rows qualify, one for each
    // invoice, and they agree in all the fields checked below.
    const QStringList first = rows.filter("|00012345678901001|").value(0).split('|');
    EXPECT_EQ(first[0], "8000");
    EXPECT_EQ(first[5], "00012345678901001"); // shipped product is not a hindquarter
    EXPECT_EQ(first[6], "07/12/2026");
    EXPECT_EQ(first[7], "14:22:05");
    EXPECT_EQ(first[11], "10/12/2026"); // MOVIMENTACAO in the session's date format
    EXPECT_EQ(first[14], "Carlos Lima Representações");
    EXPECT_EQ(first[15], "Entregar até as 6h");
    // Corridor, shelf number, level and position of shelf item 11, joined by slashes.
    EXPECT_EQ(first[16], "A/3/2/5");
    // The production item has its own code, which takes precedence; the stub routine then adds the
    // company.
    EXPECT_EQ(first[25], "BR123-0712/1");
    EXPECT_EQ(first[27], "20.65"); // tare plus real standard weight
    EXPECT_EQ(first[28], "20.125");
    // Searches for the first 15 digits, because the last two characters of this box number are
    // replaced.
    const QStringList hindquarter = rows.filter("000123456789020").value(0).split('|');
    // The shipped product has piece type 4, so "00012345678902001" is cut to 15 characters and
    // given a final '1'. The ordered product is of another type, so this also proves that the
    // shipped one decides.
    EXPECT_EQ(hindquarter[5], "0001234567890201");
    EXPECT_EQ(hindquarter[25], "123051226ØØØØ/1"); // no item code, no slaughter date: the traced quarter cut
    // Rows are sorted by order number, which places the single box of order 8001 at the end.
    const QStringList lonely = rows.last().split('|');
    EXPECT_EQ(lonely[0], "8001");
    EXPECT_EQ(lonely[1], "");
    EXPECT_EQ(lonely[22], "-");   // NUMERO_CONTAINER of a missing manifest
    EXPECT_EQ(lonely[30], "");    // no invoice
    // A quoted alias must keep its mixed case and its accents, as the report finds columns by
    // name.
    EXPECT_EQ(columnNames(analyticRegion() + analyticTail, binds)[14], "Descrição_Agente");
}

TEST_F(ErpStatements, AnalyticFiltersNarrowTheInnerQuery)
{
    // The filters go between the open inner query and its tail, so they restrict boxes before
    // anything is grouped.
    QStringList statement = analyticRegion();
    // All conditions hold for box 1 at once. The final date plus 0.99999 reaches about one second
    // before midnight, which lets in a label printed at 14:22:05 on that day. The last three
    // characters of the 17-digit number start at 17 - 2 = 15 and give "001". The table filter
    // compares the column with itself when 0 is bound, which turns it off for rows that have a
    // value.
    statement << "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA" << "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"
              << "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED" << "  AND rep.codigo_representante = :cod_rep"
              << "  AND CLI.CODIGO_CLIENTE = :COD_CLI"
              << "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD"
              << "  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2)" << "  AND IPL.NUMERO_CAIXA = :CAIXA"
              << "  AND LE.DATA_IMPRESSA between TO_DATE('01/12/2026', 'DD/MM/YYYY') AND TO_DATE('07/12/2026', 'DD/MM/YYYY')"
              << "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"
              << "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"
              << "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"
              << "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"
              << "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)";
    // The tail ends in its ORDER BY list, so the added text becomes one more sort key.
    statement << analyticTail << ", T.RASTREABILIDADE";
    // Makes a December 2026 date bind, at midnight unless an hour is given. The movement range
    // needs the hour: it ends at 8:00 and the box moved at 7:00.
    const auto day = [](int d, int h = 0) { return Value::date(QDateTime(QDate(2026, 12, d), QTime(h, 0))); };
    // Names are given in upper case although the statement also writes :cod_rep, so binding has to
    // ignore case. A name used twice in the text, such as ID_TABELA_PCP, is bound once.
    const Binds binds{{"EMPRESA", 1}, {"SEQUENCIAL_REGIAO_VENDA", 10}, {"SEQ_ROM", 7000}, {"SEQ_PED", 8000},
                      {"COD_REP", 40}, {"COD_CLI", 900}, {"COD_PROD", 1001}, {"LINHA_1", 3}, {"LINHA_2", 12},
                      {"CAIXA", "00012345678901001"}, {"DT_ETQ_INI", day(7)}, {"DT_ETQ_FIM", day(7)},
                      {"DT_MOVIM_INI", day(10)}, {"DT_MOVIM_FIM", day(10, 8)}, {"DT_FATURA_INI", day(10)},
                      {"DT_FATURA_FIM", day(10)}, {"UNID_FABRIL", "001"}, {"ID_TABELA_PCP", 300}};
    const QStringList rows = fetch(statement, binds);
    // One box is left, listed once for each of the two invoices.
    ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[0].startsWith("8000|7000|08/12/2026|10/12/2026|Supermercado Estrela|00012345678901001|"));
}

TEST_F(ErpStatements, AnalyticTeamVariantListsOnlyBoxesWithAnEntryLot)
{
    // Rewrites the region statement by literal replacement. A search text that no longer matches
    // changes nothing and raises no error, so edits to analyticRegion have to be repeated here.
    QStringList statement = analyticRegion();
    // The team variant: second entry-lot source, products through the lot and the box, team visibility.
    statement.replaceInStrings("IPL.PESO PESO,", "CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END PESO,");
    // Removes the source of FU, which is why the region condition has to be cut off further down.
    statement.replaceInStrings("(SELECT VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER) FU,",
                               "KORVA_PCP.LOTE_ENTRADA     LEE,");
    statement.replaceInStrings("AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO", "AND IPL.SEQUENCIAL_PRODUTO     = PRD_PED.SEQUENCIAL_PRODUTO");
    // The entry lot becomes a plain join, which leaves boxes 1 and 2; with two invoices that makes
    // the four rows expected.
    statement.replaceInStrings("AND IPL.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO",
                               "AND LEE.SEQUENCIAL_PRODUTO     = PRD_EXP.SEQUENCIAL_PRODUTO AND IPL.ID_ITEM_PEDIDO_LOTE     = LEE.ID_ITEM_PEDIDO_LOTE");
    // Drops the region condition, which is exactly the last four strings, and puts the team
    // condition in its place.
    statement = statement.mid(0, statement.size() - 4) + teamVisibility;
    const QStringList rows = fetch(statement + analyticTail, {{"EMPRESA", 1}});
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    const QStringList origemE = rows.filter("000123456789020").value(0).split('|');
    // The box itself was recorded with 31.5, so 31.4 can only come from the lot.
    EXPECT_EQ(origemE[28], "31.4"); // an 'E' lot weighs what the lot says
}

TEST_F(ErpStatements, SyntheticVariantsGroupPerProductAndDay)
{
    // Runs the four combinations with the detail columns present, where a column missing from
    // GROUP BY would make the statement fail.
    for (const bool team : {false, true}) {
        for (const bool trace : {false, true}) {
            SCOPED_TRACE(QString("team %1 trace %2").arg(team).arg(trace).toStdString());
            QStringList statement = synthetic(team, trace);
            // Added before the tail, while the statement still ends in its WHERE clause.
            statement << "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED";
            statement.replaceInStrings("/*DETALHES*/", orderDetails);
            statement << syntheticTail(trace, true);
            const Binds binds{{"EMPRESA", 1}, {"QUEBRA", 1}, {"SEQ_PED", 8000}};
            const QStringList rows = fetch(statement, binds);
            ASSERT_FALSE(rows.isEmpty());
            const QStringList names = columnNames(statement, binds);
            // The details start at index 16 and the agent's description is the sixth of them,
            // hence 21. The name also has to keep its accented capitals.
            EXPECT_EQ(names.indexOf("DESCRIÇÃO_AGENTE"), 21);
            // QUEBRA 1 selects the order number as break value; 0 would select the line code.
            EXPECT_EQ(rows[0].split('|')[14], "8000"); // break by order
        }
    }
    // Break by line, region mode, no trace: one line per product and day, sums rounded to the gram.
    QStringList statement = synthetic(false, false);
    statement.replaceInStrings("/*DETALHES*/", "");
    statement << syntheticTail(false, false);
    const QStringList rows = fetch(statement, {{"EMPRESA", 1}, {"QUEBRA", 0}});
    // Order 8000 gives three products for each of two invoices, and order 8001 adds one: 3 * 2 + 1
    // = 7.
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[0].startsWith("2001|Acém Congelado|3|Cortes Dianteiros|18.004|1| |06/12/2026|18.004|0|7000|8000|Entregar até as 6h||3|"))
        << rows[0].toStdString();
}

// Combines GROUP BY with window functions on a view. The empty OVER() is evaluated after grouping
// and spans the whole result, so each row carries the earliest and the latest expiry date of all
// groups. Expiry has to be a grouping column for that, even though it is not shown by itself.
TEST_F(ErpStatements, SlaughterSummaryRunsOnTheView)
{
    const QStringList statement = {"SELECT v.data_impressa data_producao,", "v.data_abate_lote_entrada data_abate,", "v.numero_lote,",
                                   "v.origem,", "MIN(v.data_validade) OVER() menor_data_validade,", "MAX(v.data_validade) OVER() maior_data_validade",
                                   "FROM korva_ven.v_lote_abate_romaneio v", "WHERE 1 = 1", "  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
                                   "  AND V.codigo_representante = :cod_rep",
                                   "  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)",
                                   "  GROUP BY v.data_impressa,", "v.data_abate_lote_entrada,", "v.numero_lote,", "v.origem,",
                                   "v.data_validade", "  ORDER BY v.numero_lote"};
    EXPECT_EQ(columnNames(statement, {{"SEQ_ROM", 7000}, {"COD_REP", 40}, {"ID_TABELA_PCP", 300}}),
              QStringList({"DATA_PRODUCAO", "DATA_ABATE", "NUMERO_LOTE", "ORIGEM", "MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}));
    const QStringList rows = fetch(statement, {{"SEQ_ROM", 7000}, {"COD_REP", 40}, {"ID_TABELA_PCP", 300}});
    ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
    // The two dates belong to different entry lots: one expires on 06/01/2027, the other on
    // 20/01/2027.
    EXPECT_EQ(rows[0], "07/12/2026|05/12/2026|2612|Fazenda Santa Rita - Barretos/SP|06/01/2027|20/01/2027");
}

// A lookup wraps a complete selection in an outer query that filters and sorts by the quoted
// headings, so these must stay usable as column names, accents and spaces included.
TEST_F(ErpStatements, LookupSelectionsRunInsideTheLookupLayout)
{
    const QString fu = "(SELECT VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER) FU";
    // DECODE(0, 0, column, 0) compares the column with itself and so leaves the region open; a
    // number other than 0 in its place would restrict it.
    QStringList manifests = {"SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(ROM.DATA) \"Data\", REG.NOME \"Região Venda\"",
                             "FROM KORVA_VEN.ROMANEIO ROM, KORVA_FIN.REGIAO_VENDA REG, " + fu,
                             "WHERE ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA",
                             "    AND ROM.SEQUENCIAL_REGIAO_VENDA = DECODE(0 ,0,ROM.SEQUENCIAL_REGIAO_VENDA,0) ",
                             "    AND ROM.CODIGO_EMPRESA = 1"};
    // The selection brings its own descending order, which must be accepted inside the
    // parentheses. The outer ORDER BY then decides the final order.
    manifests << regionVisibility("ROM.SEQUENCIAL_REGIAO_VENDA") << "ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    const QStringList lookup = {"SELECT * FROM (", manifests.join('\n'), ")", "/* Clausula WHERE */",
                                "WHERE Upper(\"Região Venda\") LIKE :WordSearch", "/* Clausula ORDER BY */", "ORDER BY \"Romaneio\""};
    EXPECT_EQ(columnNames(lookup, {{"WordSearch", "%PAULO%"}}), QStringList({"Romaneio", "Data", "Região Venda"}));
    EXPECT_EQ(fetch(lookup, {{"WordSearch", "%PAULO%"}}), QStringList({"7000|10/12/2026|Grande São Paulo"}));
    // A typed "ã" stays lower case while the column is upper-cased: nothing matches.
    EXPECT_TRUE(fetch(lookup, {{"WordSearch", "%SÃo%"}}).isEmpty());

    // Here 7000 in the DECODE restricts the manifest, while 0 leaves the team open. The EXISTS
    // condition requires at least one box, and some entries hold several lines, as joining with
    // line feeds gives the same text.
    const QStringList orders = {"SELECT * FROM (",
                                "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\", ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", E.DESCRICAO \"Equipe Venda\"\n"
                                "FROM KORVA_VEN.ROMANEIO ROM, KORVA_VEN.PEDIDO PED, KORVA_VEN.EQUIPE_VENDA E\n"
                                "WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO\nAND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA\n"
                                "    AND PED.SEQUENCIAL_ROMANEIO = DECODE(7000 ,0,PED.SEQUENCIAL_ROMANEIO,7000) \n"
                                "    AND PED.ID_EQUIPE_VENDA = DECODE(0 ,0,PED.ID_EQUIPE_VENDA,0) \n    AND PED.CODIGO_EMPRESA = 1\n"
                                + teamVisibility.join('\n') + "\n    AND EXISTS (SELECT 1 \nFROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, \n"
                                "KORVA_VEN.ITEM_PEDIDO IP \nWHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO \n"
                                "AND IP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO ) \nORDER BY PED.SEQUENCIAL_PEDIDO DESC",
                                ")", "/* Clausula WHERE */", "WHERE \"Pedido\" >= :WordSearch", "/* Clausula ORDER BY */"};
    // The search value is bound as text but compared with a numeric order number.
    EXPECT_EQ(fetch(orders, {{"WordSearch", "8000"}}), QStringList({"8000|7000|Equipe Capital"}));

    const QStringList regions = {"SELECT /*PRG #6134*/ rv.sequencial_regiao_venda \"Código\", nome \"Descricao\"",
                                 "FROM korva_fin.regiao_venda rv, korva_fin.regiao_usuario ru",
                                 "WHERE rv.sequencial_regiao_venda = ru.sequencial_regiao_venda", "AND ru.usuario = user"};
    // Region 11 exists but is not granted to SYSTEM, so it must not appear.
    EXPECT_EQ(fetch(regions), QStringList({"10|Grande São Paulo"}));
    EXPECT_EQ(fetch({"SELECT /*PRG #7852*/ T.ID_TABELA_PCP \"Número\", T.DESCRICAO \"Descrição\" FROM KORVA_PCP.TABELA_PCP T",
                     "WHERE T.codigo_empresa = 1"}),
              QStringList({"300|OP Desossa 07/12"}));
}

TEST_F(ErpStatements, OrderingByAClickedColumnRewritesTheStatement)
{
    // The sort names the quoted heading rather than the table column, and the statement ends in a
    // comment, which the parser has to accept.
    const QString rewritten = "SELECT PED.SEQUENCIAL_PEDIDO \"Pedido\", PED.OBSERVACAO \"Observação\" FROM KORVA_VEN.PEDIDO PED  "
                              "where PED.CODIGO_EMPRESA = :EMPRESA order by \"Pedido\" DESC /* ORDER DESC */";
    // Descending order puts 8001 before 8000. The order number alone is compared, taken from the
    // first field of the first row.
    EXPECT_EQ(fetch({rewritten}, {{"EMPRESA", 1}}).value(0).split('|').value(0), "8001");
}

TEST_F(ErpStatements, SessionCompanyAndHelperStatements)
{
    // Bound as a double, the company must still read back as "2" in the next statement, where the
    // function is called without parentheses and in mixed case.
    connection->execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 2.0}});
    EXPECT_EQ(fetch({"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"}), QStringList({"2"}));
    EXPECT_EQ(fetch({"select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"}, {{"empresa", 2.0}}),
              QStringList({"Carnes do Sul S.A."}));
    // Uses the session's company inside a WHERE clause. Company 2, set above, has a null logo, so
    // one row with an empty field is expected rather than no row.
    EXPECT_EQ(fetch({"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"}),
              QStringList({""}));
    // A quoted alias may be a word that otherwise means a function.
    EXPECT_EQ(columnNames({"select user \"USER\" from dual"}), QStringList({"USER"}));
    EXPECT_EQ(columnNames({"SELECT SYSDATE \"Data\" FROM DUAL"}), QStringList({"Data"}));
    // GetValorCampo with a condition; the key bound as text.
    EXPECT_EQ(fetch({"SELECT CLI.RAZAO_SOCIAL FROM KORVA_VEN.PEDIDO PED, KORVA_FIN.CLIENTE CLI WHERE CLI.CODIGO_CLIENTE = :1",
                     "AND (PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE)"},
                    {{"1", "900"}}),
              QStringList({"Supermercado Estrela", "Supermercado Estrela"}));
    // TO_DATE receives a value that is already a date, so it is first turned into text by the
    // session's format and then read back with the same pattern. The concatenation formats it once
    // more, which is why the result depends on SET_NLS_PARAMETERS having run.
    EXPECT_EQ(fetch({"SELECT PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY') FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :1"},
                    {{"1", "7000"}}),
              QStringList({"FRB2A34 - 10/12/2026"}));
    EXPECT_TRUE(fetch({"SELECT NOME FROM KORVA_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :1"}, {{"1", ""}}).isEmpty());
    // The hand-over rows: read in order, then consumed.
    connection->execute("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '2', 2)");
    connection->execute("INSERT INTO korva.korva_session VALUES ('*BDE*USER NAME', 'joao', 1)");
    // Contains the prefix but does not start with it, so the LIKE pattern must leave it out. Its
    // value 0 would otherwise sort it first.
    connection->execute("INSERT INTO korva.korva_session VALUES ('X*BDE*', 'outro', 0)");
    // The asterisks are ordinary characters in LIKE, and % is the wildcard. The rows were inserted
    // in reverse order, so the result shows that ORDER BY took effect.
    EXPECT_EQ(fetch({"select * from korva.korva_session where name like '*BDE*%' order by n_value"}),
              QStringList({"*BDE*USER NAME|joao|1", "*BDE*LANGUAGE|2|2"}));
    // Oracle allows DELETE without FROM. Two rows are counted, as the one starting with X remains.
    EXPECT_EQ(connection->execute("delete korva.korva_session where name like '*BDE*%'").rowsAffected, 2);
}

TEST_F(ErpStatements, FormStatementsOfTheReportWindow)
{
    // The '09' picture keeps a blank for the sign, so company 1 is shown as "( 01)". The
    // permission function drops company 2, and its argument is qualified by the table's name
    // because the table has no alias.
    EXPECT_EQ(fetch({"select * from(", "select codigo_empresa,", "'('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,",
                     "uf,", "cidade ||' - ' ||uf cidade,", "razao_social nome_empresa", "from korva_fis.empresa",
                     "where korva.permissao_empresa(empresa.codigo_empresa) = 1", ")order by razao_social"}),
              QStringList({"1|( 01) Frigorífico Bom Corte Ltda|SP|Barretos - SP|Frigorífico Bom Corte Ltda"}));
    // The flag that regionVisibility tests; 0 means that SYSTEM sees only the regions granted to
    // it.
    EXPECT_EQ(fetch({"SELECT VISUALIZAR_REGIOES", "FROM KORVA_RH.FUNCIONARIO", "WHERE USERNAME = USER"}), QStringList({"0"}));
    EXPECT_EQ(fetch({" select /*PRG #344*/ p.filtro_digitacao_pedido ", "   from korva_ven.parametros p",
                     "  where p.codigo_empresa = :codigo_empresa"},
                    {{"codigo_empresa", 1.0}}),
              QStringList({"R"}));
    // Asks whether boxes exist for an order or a manifest. The first half reaches the manifest
    // through the invoice, the second through the order, so either link is enough. Binding 0 turns
    // the matching filter off.
    const QStringList shipped = {"select 1", "  from korva_ven.item_pedido_lote ipl,", "       korva_ven.item_pedido ip,",
                                 "       korva_ven.pedido p,", "       korva_ven.romaneio r,", "       korva_mat.nota_saida n",
                                 " where ipl.sequencial_item_pedido = ip.sequencial_item_pedido",
                                 "   and ip.sequencial_pedido       = p.sequencial_pedido",
                                 "   and p.sequencial_pedido        = n.sequencial_pedido",
                                 "   and n.sequencial_romaneio      = r.sequencial_romaneio",
                                 "   and p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido)",
                                 "   and r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio)",
                                 "union all", "select 1", "  from korva_ven.item_pedido_lote ipl,", "       korva_ven.item_pedido ip,",
                                 "       korva_ven.pedido p,", "       korva_ven.romaneio r",
                                 " where ipl.sequencial_item_pedido = ip.sequencial_item_pedido",
                                 "   and ip.sequencial_pedido       = p.sequencial_pedido",
                                 "   and p.sequencial_romaneio      = r.sequencial_romaneio",
                                 "   and p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido)",
                                 "   and r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio)"};
    // No order is given, so the boxes of manifest 7000 are found through order 8000.
    EXPECT_FALSE(fetch(shipped, {{"sequencial_pedido", 0}, {"sequencial_romaneio", 7000}}).isEmpty());
    // Order 8001 has a box but neither an invoice nor a manifest, so both halves come back empty.
    EXPECT_TRUE(fetch(shipped, {{"sequencial_pedido", 8001}, {"sequencial_romaneio", 0}}).isEmpty());
    // The stored remark begins with three blanks, which TRIM has to remove.
    EXPECT_EQ(fetch({"SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = "
                     ":SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC"},
                    {{"SEQUENCIAL_ROMANEIO", 7000}}),
              QStringList({"8000|Entregar até as 6h"}));
    // Sorted by description, not by code, although the sample rows happen to give 3 before 12
    // either way.
    EXPECT_EQ(fetch({"SELECT L.CODIGO_LINHA", "     , L.DESCRICAO", "     , L.SIGLA", "  FROM KORVA_VEN.LINHA L", "ORDER BY L.DESCRICAO"}),
              QStringList({"3|Cortes Dianteiros|DI", "12|Cortes Traseiros|TR"}));
}

TEST_F(ErpStatements, ErrorDialogAndInconsistencyStatements)
{
    EXPECT_EQ(fetch({"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"}, {{"1", "ORA-00001: x"}}),
              QStringList({"Erro: ORA-00001: x"}));
    // The block is written without a blank before END, and the routine takes no argument list.
    connection->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    // Selects all columns followed by an expression on one of them, so the description appears
    // twice at the end of the row.
    const QStringList rows = fetch({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                    "  from korva_fis.inconsistencia_contabilizacao i", "order by i.data,", "         i.especie"});
    ASSERT_EQ(rows.size(), 1);
    // The beginning of the row is left out because it holds the time of insertion.
    EXPECT_TRUE(rows[0].endsWith("|7|NF|123|Conta sem centro de custo|Conta sem centro de custo"));
    // A routine call and a DELETE in one block: the stub does nothing, so the empty table proves
    // that the second statement ran too.
    connection->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_TRUE(fetch({"select * from korva_fis.inconsistencia_contabilizacao"}).isEmpty());
}

} // namespace
