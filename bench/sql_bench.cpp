// Benchmarks of the engine: how long Oracle statements take to translate, and
// what running a six-table join and a long report through the engine costs
// next to the same statements written by hand for the database that runs
// them: SQLite on the same handle, and a PostgreSQL server when
// KORVA_BENCH_POSTGRES names one (a postgresql:// URI its superuser postgres
// logs in to without a password, as scripts/pgcluster makes), loaded with the
// same rows into a database korva_bench_sql made for the run.
//
// KORVA_BENCH_EXPLAIN=1 prints the translated statements and both query
// plans to stderr before the benchmarks run.
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/pgcursor.h"
#include "platform/sql/sqliteconnection.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace korva::sql;

namespace {

// Writes one line to stderr and ends the process with status 1. Being noreturn, it lets callers
// such as prepareRaw go on without a failure branch: whatever follows a call to it runs only when
// the step worked.
[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "bench_sql: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

// Runs SQL that returns no rows directly on the SQLite handle, past the engine. Data::load uses it
// for its transaction.
void execRaw(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied into a QString before sqlite3_free releases SQLite's buffer, because
        // fail still needs it afterwards. SQLite can leave the pointer null, and "?" stands in for
        // that case.
        const QString text = QString::fromUtf8(message ? message : "?");
        sqlite3_free(message);
        fail(sql, text);
    }
}

// Compiles one statement on the raw handle, or ends the run showing SQLite's message and the SQL.
// The caller owns the result and must pass it to sqlite3_finalize.
sqlite3_stmt *prepareRaw(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    // The null tail pointer means that only the first statement in the text is compiled and
    // anything after it goes unreported, so pass one statement at a time.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)) + u'\n' + QString::fromUtf8(sql));
    return statement;
}

// Oracle DDL that both fixtures run through the engine, one array element per statement. Adjacent
// literals without a comma between them join into a single statement, so a comma lost at the end
// of an element would merge two of them. The Inserter statements name no columns, so the column
// order here is the order in which Data must bind its values. The indexes come last because their
// tables must exist first. No foreign key constraints are declared, so rows may be loaded in any
// table order.
const char *const kSchema[] = {
    "CREATE TABLE KORVA_VEN.LINHA_PRODUTO (ID_LINHA NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60) NOT NULL, TIPO VARCHAR2(1))",
    "CREATE TABLE KORVA_VEN.GRUPO_PRODUTO (ID_GRUPO NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60) NOT NULL)",
    "CREATE TABLE KORVA_VEN.PRODUTO (ID_PRODUTO NUMBER(10) PRIMARY KEY, CODIGO VARCHAR2(15) NOT NULL,"
    " DESCRICAO VARCHAR2(80) NOT NULL, ID_LINHA NUMBER(10) NOT NULL, ID_GRUPO NUMBER(10), UNIDADE VARCHAR2(3),"
    " PESO_PADRAO NUMBER(10,3))",
    "CREATE TABLE KORVA_VEN.EMBALAGEM (ID_EMBALAGEM NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(40) NOT NULL, TARA NUMBER(8,3))",
    "CREATE TABLE KORVA_VEN.FUNCIONARIO (ID_FUNCIONARIO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) NOT NULL,"
    " APELIDO VARCHAR2(20), ATIVO NUMBER(1))",
    "CREATE TABLE KORVA_VEN.VEICULO (ID_VEICULO NUMBER(10) PRIMARY KEY, PLACA VARCHAR2(8), DESCRICAO VARCHAR2(40))",
    "CREATE TABLE KORVA_VEN.CIDADE (ID_CIDADE NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) NOT NULL, UF VARCHAR2(2))",
    "CREATE TABLE KORVA_VEN.CLIENTE (ID_CLIENTE NUMBER(10) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(80) NOT NULL,"
    " FANTASIA VARCHAR2(60), ID_CIDADE NUMBER(10), CNPJ VARCHAR2(14))",
    "CREATE TABLE KORVA_VEN.REPRESENTANTE (ID_REPRESENTANTE NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) NOT NULL,"
    " COMISSAO NUMBER(5,2))",
    "CREATE TABLE KORVA_VEN.TRANSPORTADORA (ID_TRANSPORTADORA NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) NOT NULL)",
    "CREATE TABLE KORVA_VEN.FORNECEDOR (ID_FORNECEDOR NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) NOT NULL)",
    "CREATE TABLE KORVA_VEN.CONDICAO_PAGAMENTO (ID_CONDICAO NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(40) NOT NULL)",
    "CREATE TABLE KORVA_VEN.ROMANEIO (ID_ROMANEIO NUMBER(10) PRIMARY KEY, NR_ROMANEIO NUMBER(10) NOT NULL,"
    " DT_SAIDA DATE, ID_MOTORISTA NUMBER(10), ID_VEICULO NUMBER(10), SITUACAO VARCHAR2(1))",
    "CREATE TABLE KORVA_VEN.PEDIDO (ID_PEDIDO NUMBER(10) PRIMARY KEY, NR_PEDIDO NUMBER(10) NOT NULL,"
    " ID_CLIENTE NUMBER(10) NOT NULL, ID_REPRESENTANTE NUMBER(10), ID_ROMANEIO NUMBER(10),"
    " ID_TRANSPORTADORA NUMBER(10), ID_CONDICAO NUMBER(10), DT_PEDIDO DATE NOT NULL, DT_ENTREGA DATE,"
    " SITUACAO VARCHAR2(1) NOT NULL, TIPO_FRETE VARCHAR2(1), OBSERVACAO VARCHAR2(200))",
    "CREATE TABLE KORVA_VEN.ITEM_PEDIDO (ID_ITEM NUMBER(10) PRIMARY KEY, ID_PEDIDO NUMBER(10) NOT NULL,"
    " SEQUENCIA NUMBER(4) NOT NULL, ID_PRODUTO NUMBER(10) NOT NULL, ID_EMBALAGEM NUMBER(10),"
    " QUANTIDADE NUMBER(12,3) NOT NULL, PRECO_UNITARIO NUMBER(12,2))",
    "CREATE TABLE KORVA_VEN.LOTE_ENTRADA (ID_LOTE NUMBER(10) PRIMARY KEY, NR_LOTE VARCHAR2(20) NOT NULL,"
    " ID_FORNECEDOR NUMBER(10), DT_ENTRADA DATE NOT NULL, DT_VALIDADE DATE, PESO_ENTRADA NUMBER(12,3))",
    "CREATE TABLE KORVA_VEN.ITEM_PEDIDO_LOTE (ID_CAIXA NUMBER(12) PRIMARY KEY, ID_ITEM NUMBER(10) NOT NULL,"
    " ID_LOTE NUMBER(10), NR_CAIXA VARCHAR2(20) NOT NULL, PESO_LIQUIDO NUMBER(10,3) NOT NULL,"
    " PESO_BRUTO NUMBER(10,3) NOT NULL, DT_EXPEDICAO DATE, ID_CONFERENTE NUMBER(10))",
    "CREATE TABLE KORVA_VEN.NOTA_SAIDA (ID_NOTA NUMBER(10) PRIMARY KEY, ID_PEDIDO NUMBER(10) NOT NULL,"
    " NR_NOTA NUMBER(9) NOT NULL, SERIE VARCHAR2(3), DT_EMISSAO DATE, SITUACAO VARCHAR2(1), VALOR_TOTAL NUMBER(14,2))",
    "CREATE TABLE KORVA_VEN.BLOQUEIO_PEDIDO (ID_BLOQUEIO NUMBER(10) PRIMARY KEY, ID_PEDIDO NUMBER(10) NOT NULL,"
    " MOTIVO VARCHAR2(60), DT_LIBERACAO DATE)",
    // The foreign keys a shipping database indexes.
    "CREATE INDEX KORVA_VEN.ITEM_PEDIDO_PEDIDO ON KORVA_VEN.ITEM_PEDIDO (ID_PEDIDO)",
    "CREATE INDEX KORVA_VEN.ITEM_PEDIDO_LOTE_ITEM ON KORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM)",
    "CREATE INDEX KORVA_VEN.PEDIDO_ROMANEIO ON KORVA_VEN.PEDIDO (ID_ROMANEIO)",
    "CREATE INDEX KORVA_VEN.NOTA_SAIDA_PEDIDO ON KORVA_VEN.NOTA_SAIDA (ID_PEDIDO)",
    "CREATE INDEX KORVA_VEN.BLOQUEIO_PEDIDO_PEDIDO ON KORVA_VEN.BLOQUEIO_PEDIDO (ID_PEDIDO)",
};

// A shipping report by manifest and product line, as the ERP's reports are written.
const char *const kShippingReport = R"(SELECT V.NR_ROMANEIO,
       V.DATA_SAIDA,
       V.MOTORISTA,
       V.PLACA,
       V.LINHA,
       COUNT(*) AS QTD_CAIXAS,
       COUNT(DISTINCT V.NR_PEDIDO) AS QTD_PEDIDOS,
       SUM(V.PESO_LIQUIDO) AS PESO_LIQUIDO,
       SUM(V.PESO_BRUTO - NVL(V.TARA, 0)) AS PESO_CONFERIDO,
       SUM(DECODE(V.SEM_LOTE, 'S', 1, 0)) AS CAIXAS_SEM_LOTE,
       MAX(V.BLOQUEADO) AS BLOQUEADO,
       MIN(V.VENCIMENTO_LOTE) AS PRIMEIRO_VENCIMENTO
  FROM (SELECT R.NR_ROMANEIO,
               TO_CHAR(R.DT_SAIDA, 'DD/MM/YYYY') AS DATA_SAIDA,
               NVL(MOT.APELIDO, SUBSTR(MOT.NOME, 1, 20)) AS MOTORISTA,
               NVL(VE.PLACA, 'SEM PLACA') AS PLACA,
               LP.DESCRICAO || ' / ' || GP.DESCRICAO AS LINHA,
               P.NR_PEDIDO,
               C.FANTASIA,
               CI.NOME || '-' || CI.UF AS CIDADE,
               RP.NOME AS REPRESENTANTE,
               NVL(TR.NOME, DECODE(P.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB', 'OUTROS')) AS TRANSPORTE,
               L.NR_CAIXA,
               L.PESO_LIQUIDO,
               L.PESO_BRUTO,
               EM.TARA,
               CASE WHEN LE.ID_LOTE IS NULL THEN 'S' ELSE 'N' END AS SEM_LOTE,
               NVL(LE.NR_LOTE, '-') || ' ' || SUBSTR(NVL(FO.NOME, 'PROPRIO'), 1, 15) AS ORIGEM_LOTE,
               LE.DT_VALIDADE AS VENCIMENTO_LOTE,
               NVL(CONF.APELIDO, 'NAO CONFERIDO') AS CONFERENTE,
               DECODE(NF.SITUACAO, 'A', TO_CHAR(NF.NR_NOTA) || '/' || NF.SERIE, 'PENDENTE') AS NOTA,
               (SELECT CP.DESCRICAO
                  FROM KORVA_VEN.CONDICAO_PAGAMENTO CP
                 WHERE CP.ID_CONDICAO = P.ID_CONDICAO) AS CONDICAO,
               CASE WHEN EXISTS (SELECT 1
                                   FROM KORVA_VEN.BLOQUEIO_PEDIDO B
                                  WHERE B.ID_PEDIDO = P.ID_PEDIDO
                                    AND B.DT_LIBERACAO IS NULL) THEN 1 ELSE 0 END AS BLOQUEADO
          FROM KORVA_VEN.PEDIDO P, KORVA_VEN.ITEM_PEDIDO I, KORVA_VEN.ITEM_PEDIDO_LOTE L,
               KORVA_VEN.PRODUTO PR, KORVA_VEN.LINHA_PRODUTO LP, KORVA_VEN.GRUPO_PRODUTO GP,
               KORVA_VEN.EMBALAGEM EM, KORVA_VEN.CLIENTE C, KORVA_VEN.CIDADE CI,
               KORVA_VEN.REPRESENTANTE RP, KORVA_VEN.LOTE_ENTRADA LE, KORVA_VEN.FORNECEDOR FO,
               KORVA_VEN.ROMANEIO R, KORVA_VEN.FUNCIONARIO MOT, KORVA_VEN.VEICULO VE,
               KORVA_VEN.FUNCIONARIO CONF, KORVA_VEN.NOTA_SAIDA NF, KORVA_VEN.TRANSPORTADORA TR
         WHERE I.ID_PEDIDO = P.ID_PEDIDO
           AND L.ID_ITEM = I.ID_ITEM
           AND PR.ID_PRODUTO = I.ID_PRODUTO
           AND LP.ID_LINHA = PR.ID_LINHA
           AND GP.ID_GRUPO = PR.ID_GRUPO
           AND EM.ID_EMBALAGEM = I.ID_EMBALAGEM
           AND C.ID_CLIENTE = P.ID_CLIENTE
           AND CI.ID_CIDADE = C.ID_CIDADE
           AND RP.ID_REPRESENTANTE = P.ID_REPRESENTANTE
           AND LE.ID_LOTE(+) = L.ID_LOTE
           AND FO.ID_FORNECEDOR(+) = LE.ID_FORNECEDOR
           AND R.ID_ROMANEIO(+) = P.ID_ROMANEIO
           AND MOT.ID_FUNCIONARIO(+) = R.ID_MOTORISTA
           AND VE.ID_VEICULO(+) = R.ID_VEICULO
           AND CONF.ID_FUNCIONARIO(+) = L.ID_CONFERENTE
           AND NF.ID_PEDIDO(+) = P.ID_PEDIDO
           AND NF.SITUACAO(+) <> 'C'
           AND TR.ID_TRANSPORTADORA(+) = P.ID_TRANSPORTADORA
           AND P.SITUACAO IN ('L', 'F', 'E')
           AND P.DT_PEDIDO BETWEEN :DATA_INICIAL AND :DATA_FINAL
           AND SUBSTR(L.NR_CAIXA, 1, 2) <> 'XX') V
 GROUP BY V.NR_ROMANEIO, V.DATA_SAIDA, V.MOTORISTA, V.PLACA, V.LINHA
 ORDER BY V.NR_ROMANEIO NULLS FIRST, V.LINHA
)";

// Every box with its item, order and product, and its entry lot and manifest when it has them.
const char *const kBoxesOracle = R"(SELECT L.NR_CAIXA, L.PESO_LIQUIDO, L.PESO_BRUTO, L.DT_EXPEDICAO, I.QUANTIDADE,
       P.NR_PEDIDO, P.DT_PEDIDO, PR.CODIGO, PR.DESCRICAO, LE.NR_LOTE, LE.DT_VALIDADE,
       R.NR_ROMANEIO, R.DT_SAIDA
  FROM KORVA_VEN.ITEM_PEDIDO_LOTE L, KORVA_VEN.ITEM_PEDIDO I, KORVA_VEN.PEDIDO P,
       KORVA_VEN.PRODUTO PR, KORVA_VEN.LOTE_ENTRADA LE, KORVA_VEN.ROMANEIO R
 WHERE I.ID_ITEM = L.ID_ITEM
   AND P.ID_PEDIDO = I.ID_PEDIDO
   AND PR.ID_PRODUTO = I.ID_PRODUTO
   AND LE.ID_LOTE(+) = L.ID_LOTE
   AND R.ID_ROMANEIO(+) = P.ID_ROMANEIO)";

// Each (+) of the Oracle text becomes a LEFT JOIN and each plain equality an inner JOIN. The table
// is one quoted identifier with the dot inside it, the name under which the engine's DDL leaves it
// in SQLite. There is no ORDER BY: Digest adds up values in whatever order they arrive.
const char *const kBoxesSqlite = R"(SELECT L.NR_CAIXA, L.PESO_LIQUIDO, L.PESO_BRUTO, L.DT_EXPEDICAO, I.QUANTIDADE,
       P.NR_PEDIDO, P.DT_PEDIDO, PR.CODIGO, PR.DESCRICAO, LE.NR_LOTE, LE.DT_VALIDADE,
       R.NR_ROMANEIO, R.DT_SAIDA
  FROM "KORVA_VEN.ITEM_PEDIDO_LOTE" L
  JOIN "KORVA_VEN.ITEM_PEDIDO" I ON I.ID_ITEM = L.ID_ITEM
  JOIN "KORVA_VEN.PEDIDO" P ON P.ID_PEDIDO = I.ID_PEDIDO
  JOIN "KORVA_VEN.PRODUTO" PR ON PR.ID_PRODUTO = I.ID_PRODUTO
  LEFT JOIN "KORVA_VEN.LOTE_ENTRADA" LE ON LE.ID_LOTE = L.ID_LOTE
  LEFT JOIN "KORVA_VEN.ROMANEIO" R ON R.ID_ROMANEIO = P.ID_ROMANEIO)";

// The same join summed by manifest.
const char *const kByManifestOracle = R"(SELECT R.NR_ROMANEIO, COUNT(*) AS CAIXAS, SUM(L.PESO_LIQUIDO) AS PESO_LIQUIDO,
       SUM(L.PESO_BRUTO) AS PESO_BRUTO, COUNT(LE.ID_LOTE) AS CAIXAS_COM_LOTE,
       SUM(NVL(I.QUANTIDADE, 0)) AS QUANTIDADE, COUNT(DISTINCT PR.ID_LINHA) AS LINHAS
  FROM KORVA_VEN.ITEM_PEDIDO_LOTE L, KORVA_VEN.ITEM_PEDIDO I, KORVA_VEN.PEDIDO P,
       KORVA_VEN.PRODUTO PR, KORVA_VEN.LOTE_ENTRADA LE, KORVA_VEN.ROMANEIO R
 WHERE I.ID_ITEM = L.ID_ITEM
   AND P.ID_PEDIDO = I.ID_PEDIDO
   AND PR.ID_PRODUTO = I.ID_PRODUTO
   AND LE.ID_LOTE(+) = L.ID_LOTE
   AND R.ID_ROMANEIO(+) = P.ID_ROMANEIO
 GROUP BY R.NR_ROMANEIO)";

// Boxes of orders without a manifest fall into one extra group whose NR_ROMANEIO is null, so at
// most kManifests + 1 = 301 rows come back. COUNT(LE.ID_LOTE) skips the nulls of the outer join
// and so counts only the boxes that have an entry lot.
const char *const kByManifestSqlite = R"(SELECT R.NR_ROMANEIO, COUNT(*) AS CAIXAS, SUM(L.PESO_LIQUIDO) AS PESO_LIQUIDO,
       SUM(L.PESO_BRUTO) AS PESO_BRUTO, COUNT(LE.ID_LOTE) AS CAIXAS_COM_LOTE,
       SUM(COALESCE(I.QUANTIDADE, 0)) AS QUANTIDADE, COUNT(DISTINCT PR.ID_LINHA) AS LINHAS
  FROM "KORVA_VEN.ITEM_PEDIDO_LOTE" L
  JOIN "KORVA_VEN.ITEM_PEDIDO" I ON I.ID_ITEM = L.ID_ITEM
  JOIN "KORVA_VEN.PEDIDO" P ON P.ID_PEDIDO = I.ID_PEDIDO
  JOIN "KORVA_VEN.PRODUTO" PR ON PR.ID_PRODUTO = I.ID_PRODUTO
  LEFT JOIN "KORVA_VEN.LOTE_ENTRADA" LE ON LE.ID_LOTE = L.ID_LOTE
  LEFT JOIN "KORVA_VEN.ROMANEIO" R ON R.ID_ROMANEIO = P.ID_ROMANEIO
 GROUP BY R.NR_ROMANEIO)";

// The report written by hand for each database: joins spelled out, only the
// columns the outer query reads, each database's own functions.
const char *const kShippingReportSqlite = R"(SELECT V.NR_ROMANEIO, V.DATA_SAIDA, V.MOTORISTA, V.PLACA, V.LINHA,
       COUNT(*), COUNT(DISTINCT V.NR_PEDIDO), SUM(V.PESO_LIQUIDO), SUM(V.PESO_BRUTO - COALESCE(V.TARA, 0)),
       SUM(CASE WHEN V.SEM_LOTE = 'S' THEN 1 ELSE 0 END), MAX(V.BLOQUEADO), MIN(V.VENCIMENTO_LOTE)
  FROM (SELECT R.NR_ROMANEIO, strftime('%d/%m/%Y', R.DT_SAIDA + 2415018.5) AS DATA_SAIDA,
               COALESCE(MOT.APELIDO, substr(MOT.NOME, 1, 20)) AS MOTORISTA, COALESCE(VE.PLACA, 'SEM PLACA') AS PLACA,
               LP.DESCRICAO || ' / ' || GP.DESCRICAO AS LINHA, P.NR_PEDIDO, L.PESO_LIQUIDO, L.PESO_BRUTO, EM.TARA,
               CASE WHEN LE.ID_LOTE IS NULL THEN 'S' ELSE 'N' END AS SEM_LOTE, LE.DT_VALIDADE AS VENCIMENTO_LOTE,
               EXISTS (SELECT 1 FROM "KORVA_VEN.BLOQUEIO_PEDIDO" B
                        WHERE B.ID_PEDIDO = P.ID_PEDIDO AND B.DT_LIBERACAO IS NULL) AS BLOQUEADO
          FROM "KORVA_VEN.PEDIDO" P
          JOIN "KORVA_VEN.ITEM_PEDIDO" I ON I.ID_PEDIDO = P.ID_PEDIDO
          JOIN "KORVA_VEN.ITEM_PEDIDO_LOTE" L ON L.ID_ITEM = I.ID_ITEM
          JOIN "KORVA_VEN.PRODUTO" PR ON PR.ID_PRODUTO = I.ID_PRODUTO
          JOIN "KORVA_VEN.LINHA_PRODUTO" LP ON LP.ID_LINHA = PR.ID_LINHA
          JOIN "KORVA_VEN.GRUPO_PRODUTO" GP ON GP.ID_GRUPO = PR.ID_GRUPO
          JOIN "KORVA_VEN.EMBALAGEM" EM ON EM.ID_EMBALAGEM = I.ID_EMBALAGEM
          JOIN "KORVA_VEN.CLIENTE" C ON C.ID_CLIENTE = P.ID_CLIENTE
          JOIN "KORVA_VEN.CIDADE" CI ON CI.ID_CIDADE = C.ID_CIDADE
          JOIN "KORVA_VEN.REPRESENTANTE" RP ON RP.ID_REPRESENTANTE = P.ID_REPRESENTANTE
          LEFT JOIN "KORVA_VEN.LOTE_ENTRADA" LE ON LE.ID_LOTE = L.ID_LOTE
          LEFT JOIN "KORVA_VEN.ROMANEIO" R ON R.ID_ROMANEIO = P.ID_ROMANEIO
          LEFT JOIN "KORVA_VEN.FUNCIONARIO" MOT ON MOT.ID_FUNCIONARIO = R.ID_MOTORISTA
          LEFT JOIN "KORVA_VEN.VEICULO" VE ON VE.ID_VEICULO = R.ID_VEICULO
          LEFT JOIN "KORVA_VEN.NOTA_SAIDA" NF ON NF.ID_PEDIDO = P.ID_PEDIDO AND NF.SITUACAO <> 'C'
         WHERE P.SITUACAO IN ('L', 'F', 'E')
           AND P.DT_PEDIDO BETWEEN ?1 AND ?2
           AND substr(L.NR_CAIXA, 1, 2) <> 'XX') V
 GROUP BY V.NR_ROMANEIO, V.DATA_SAIDA, V.MOTORISTA, V.PLACA, V.LINHA
 ORDER BY V.NR_ROMANEIO NULLS FIRST, V.LINHA)";

// Supplier, carrier and checking employee are left out here: the Oracle text reaches them by outer
// joins on primary keys, which neither add nor remove rows. The inner joins to customer, city and
// agent stay because they could drop rows. The test on nf.situacao belongs in the ON clause; in
// WHERE it would lose the orders without an invoice. PostgreSQL has no max over booleans, so
// EXISTS is turned into 1 or 0, which SQLite's EXISTS yields by itself. $1 and $2 follow the order
// of reportParameters.
const char *const kShippingReportServer = R"(SELECT v.nr_romaneio, v.data_saida, v.motorista, v.placa, v.linha,
       count(*), count(DISTINCT v.nr_pedido), sum(v.peso_liquido), sum(v.peso_bruto - coalesce(v.tara, 0)),
       sum(CASE WHEN v.sem_lote = 'S' THEN 1 ELSE 0 END), max(v.bloqueado), min(v.vencimento_lote)
  FROM (SELECT r.nr_romaneio, to_char(r.dt_saida, 'DD/MM/YYYY') AS data_saida,
               coalesce(mot.apelido, substr(mot.nome, 1, 20)) AS motorista, coalesce(ve.placa, 'SEM PLACA') AS placa,
               lp.descricao || ' / ' || gp.descricao AS linha, p.nr_pedido, l.peso_liquido, l.peso_bruto, em.tara,
               CASE WHEN le.id_lote IS NULL THEN 'S' ELSE 'N' END AS sem_lote, le.dt_validade AS vencimento_lote,
               CASE WHEN EXISTS (SELECT 1 FROM korva_ven.bloqueio_pedido b
                                  WHERE b.id_pedido = p.id_pedido AND b.dt_liberacao IS NULL) THEN 1 ELSE 0 END AS bloqueado
          FROM korva_ven.pedido p
          JOIN korva_ven.item_pedido i ON i.id_pedido = p.id_pedido
          JOIN korva_ven.item_pedido_lote l ON l.id_item = i.id_item
          JOIN korva_ven.produto pr ON pr.id_produto = i.id_produto
          JOIN korva_ven.linha_produto lp ON lp.id_linha = pr.id_linha
          JOIN korva_ven.grupo_produto gp ON gp.id_grupo = pr.id_grupo
          JOIN korva_ven.embalagem em ON em.id_embalagem = i.id_embalagem
          JOIN korva_ven.cliente c ON c.id_cliente = p.id_cliente
          JOIN korva_ven.cidade ci ON ci.id_cidade = c.id_cidade
          JOIN korva_ven.representante rp ON rp.id_representante = p.id_representante
          LEFT JOIN korva_ven.lote_entrada le ON le.id_lote = l.id_lote
          LEFT JOIN korva_ven.romaneio r ON r.id_romaneio = p.id_romaneio
          LEFT JOIN korva_ven.funcionario mot ON mot.id_funcionario = r.id_motorista
          LEFT JOIN korva_ven.veiculo ve ON ve.id_veiculo = r.id_veiculo
          LEFT JOIN korva_ven.nota_saida nf ON nf.id_pedido = p.id_pedido AND nf.situacao <> 'C'
         WHERE p.situacao IN ('L', 'F', 'E')
           AND p.dt_pedido BETWEEN $1::timestamp AND $2::timestamp
           AND substr(l.nr_caixa, 1, 2) <> 'XX') v
 GROUP BY v.nr_romaneio, v.data_saida, v.motorista, v.placa, v.linha
 ORDER BY v.nr_romaneio NULLS FIRST, v.linha)";

// Unquoted names fold to lower case in PostgreSQL, so these match the korva_ven schema made by
// ServerFixture. The select list must stay equal to kBoxesOracle's, or the digests compared in
// ServerFixture::check differ.
const char *const kBoxesServer = R"(SELECT l.nr_caixa, l.peso_liquido, l.peso_bruto, l.dt_expedicao, i.quantidade,
       p.nr_pedido, p.dt_pedido, pr.codigo, pr.descricao, le.nr_lote, le.dt_validade,
       r.nr_romaneio, r.dt_saida
  FROM korva_ven.item_pedido_lote l
  JOIN korva_ven.item_pedido i ON i.id_item = l.id_item
  JOIN korva_ven.pedido p ON p.id_pedido = i.id_pedido
  JOIN korva_ven.produto pr ON pr.id_produto = i.id_produto
  LEFT JOIN korva_ven.lote_entrada le ON le.id_lote = l.id_lote
  LEFT JOIN korva_ven.romaneio r ON r.id_romaneio = p.id_romaneio)";

// Here coalesce takes the place of NVL. As in the SQLite text, the left join on romaneio keeps
// boxes without a manifest, gathered under a null nr_romaneio.
const char *const kByManifestServer = R"(SELECT r.nr_romaneio, count(*) AS caixas, sum(l.peso_liquido) AS peso_liquido,
       sum(l.peso_bruto) AS peso_bruto, count(le.id_lote) AS caixas_com_lote,
       sum(coalesce(i.quantidade, 0)) AS quantidade, count(DISTINCT pr.id_linha) AS linhas
  FROM korva_ven.item_pedido_lote l
  JOIN korva_ven.item_pedido i ON i.id_item = l.id_item
  JOIN korva_ven.pedido p ON p.id_pedido = i.id_pedido
  JOIN korva_ven.produto pr ON pr.id_produto = i.id_produto
  LEFT JOIN korva_ven.lote_entrada le ON le.id_lote = l.id_lote
  LEFT JOIN korva_ven.romaneio r ON r.id_romaneio = p.id_romaneio
 GROUP BY r.nr_romaneio)";

// With 1 to 9 items per order, five on average, 5000 orders make about 25000 items, so these boxes
// come to about four per item.
constexpr int kBoxes = 100000;
constexpr int kOrders = 5000;
constexpr int kProducts = 400;
// Must equal the number of names in Data::masters: a larger value would leave null pointers at the
// end of that array, and a smaller one would not compile.
constexpr int kLines = 12;
constexpr int kGroups = 8;
constexpr int kPackages = 6;
// Has to stay above 40: manifests take their drivers from employees 1 to 40 and boxes their
// checkers from 41 up to this number.
constexpr int kEmployees = 60;
constexpr int kVehicles = 25;
constexpr int kCities = 50;
constexpr int kCustomers = 800;
constexpr int kAgents = 30;
constexpr int kCarriers = 10;
constexpr int kSuppliers = 40;
constexpr int kTerms = 6;
constexpr int kManifests = 300;
// Entry lots are shared by the boxes that have one: about 80000 boxes over 3000 lots, or some 27
// boxes a lot.
constexpr int kLots = 3000;

// Inserts rows through one prepared statement; values bound in column order.
class Inserter
{
public:
    // The statement is compiled once here and run again for each row. prepareRaw ends the process
    // on bad SQL, so m_statement is ready for use when the constructor returns.
    Inserter(sqlite3 *db, const char *sql) : m_db(db), m_statement(prepareRaw(db, sql)) {}
    ~Inserter() { sqlite3_finalize(m_statement); }
    // SQLite numbers parameters from 1, hence the increment before the bind. Each binder returns
    // the object so that a row reads as one chain. C++ evaluates such a chain from left to right,
    // so random values drawn in the arguments come in column order.
    Inserter &integer(std::int64_t v) { sqlite3_bind_int64(m_statement, ++m_index, v); return *this; }
    Inserter &real(double v) { sqlite3_bind_double(m_statement, ++m_index, v); return *this; }
    Inserter &text(const QByteArray &v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries, and in
        // the employee loop row() runs in a later statement, when the temporary holding the name
        // is already gone.
        sqlite3_bind_text(m_statement, ++m_index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A missing value has to be bound like any other. Skipping the call would shift every later
    // value of the row one column to the left.
    Inserter &null() { sqlite3_bind_null(m_statement, ++m_index); return *this; }
    // Runs the insert with the values bound so far and makes the statement ready for the next row.
    void row()
    {
        // An INSERT returns no rows, so SQLITE_DONE is its only good outcome.
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail("insert", QString::fromUtf8(sqlite3_errmsg(m_db)));
        // The reset allows the statement to run again but keeps its bindings. Every row must
        // therefore bind all of its columns, or it would inherit values from the row before.
        sqlite3_reset(m_statement);
        m_index = 0;
    }

private:
    // Borrowed, and needed only to read the error message of a failed insert.
    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    // Position of the last parameter bound for the current row; 0 before the first.
    int m_index = 0;
};

// Fills the tables made from kSchema with generated rows, bound directly on the SQLite handle. All
// random values come from the one generator m_random in call order, so adding, removing or moving
// a draw changes every value drawn after it. The engine is seeded, but the standard leaves the
// distributions' algorithms to each library, so another standard library may produce other rows.
class Data
{
public:
    // Fixed seed: every run measures the same rows.
    explicit Data(sqlite3 *db) : m_db(db), m_random(20240611) {}

    // Needs the tables to exist already. One transaction covers all the inserts, which spares
    // SQLite a commit per row. The order of the three steps also fixes the sequence of random
    // draws.
    void load()
    {
        execRaw(m_db, "BEGIN");
        masters();
        manifestsAndLots();
        orders();
        execRaw(m_db, "COMMIT");
    }

private:
    // Both ends are included: uniform(1, 9) can give 1 and 9. low must not exceed high.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // Whole grams, as the scales weigh.
    double weight(double low, double high)
    {
        // Scales to thousandths, rounds and scales back: 12.34567 becomes 12345.67, then 12346,
        // then 12.346. The value then fits the three decimals of the weight columns, so a copy to
        // the server loses nothing and the digests can match.
        return std::round(std::uniform_real_distribution<double>(low, high)(m_random) * 1000.0) / 1000.0;
    }
    // A moment of March 2024 on a whole second, as a day count.
    double moment(int firstDay = 1, int lastDay = 31)
    {
        // Dates are days since 30 December 1899, the origin that the hand-written SQLite report
        // also assumes when it adds 2415018.5 to get a Julian day. 1 March 2024 is day 45352.
        static const double march = double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
        // Days of the month start at 1 and offsets at 0, so the first day adds nothing to march.
        const int day = uniform(firstDay, lastDay) - 1;
        // From 06:00 to 19:00, so no moment falls on midnight. The report's upper bound, the first
        // instant of 1 April, therefore picks up nothing extra.
        const int second = uniform(6 * 3600, 19 * 3600);
        // The time of day is the fraction of the day: 15 March at noon is 45352 + 14 + 43200 /
        // 86400 = 45366.5.
        return march + day + second / 86400.0;
    }
    // Plain text replacement rather than printf formatting: every "%d" in the format becomes n,
    // without padding. Callers that want codes of equal width add a base, as 10000 + i does.
    static QByteArray text(const char *format, int n) { return QByteArray(format).replace("%d", QByteArray::number(n)); }

    // Fills the twelve tables that the others refer to. Ids run from 1 without gaps, so later code
    // can pick a valid reference with uniform(1, count).
    void masters()
    {
        static const char *const lines[kLines] = {"BOVINOS", "SUINOS", "AVES", "EMBUTIDOS", "DEFUMADOS", "MIUDOS",
                                                  "CONGELADOS", "RESFRIADOS", "TEMPERADOS", "PESCADOS", "LATICINIOS", "OVOS"};
        Inserter line(m_db, "INSERT INTO \"KORVA_VEN.LINHA_PRODUTO\" VALUES (?, ?, ?)");
        for (int i = 1; i <= kLines; ++i)
            line.integer(i).text(lines[i - 1]).text(i % 3 ? "P" : "S").row();
        Inserter group(m_db, "INSERT INTO \"KORVA_VEN.GRUPO_PRODUTO\" VALUES (?, ?)");
        for (int i = 1; i <= kGroups; ++i)
            group.integer(i).text(text("GRUPO %d", i)).row();
        Inserter product(m_db, "INSERT INTO \"KORVA_VEN.PRODUTO\" VALUES (?, ?, ?, ?, ?, ?, ?)");
        // The name and the line id agree because both come from i % kLines: product 13 gives 1, so
        // its description starts with lines[1], "SUINOS", and its ID_LINHA is 2, the id under
        // which the first loop stored that name.
        for (int i = 1; i <= kProducts; ++i)
            product.integer(i)
                .text(text("P%d", 10000 + i))
                .text(QByteArray(lines[i % kLines]) + text(" CORTE %d KG", i))
                .integer(1 + i % kLines)
                .integer(uniform(1, kGroups))
                .text("KG")
                .real(weight(5, 30))
                .row();
        Inserter package(m_db, "INSERT INTO \"KORVA_VEN.EMBALAGEM\" VALUES (?, ?, ?)");
        for (int i = 1; i <= kPackages; ++i)
            package.integer(i).text(text("CAIXA PAPELAO %d", i)).real(weight(0.35, 0.9)).row();
        Inserter employee(m_db, "INSERT INTO \"KORVA_VEN.FUNCIONARIO\" VALUES (?, ?, ?, ?)");
        // The names are longer than 20 characters, so the report's SUBSTR has something to cut:
        // every employee without a nickname is shown as "FUNCIONARIO DA EXPED".
        for (int i = 1; i <= kEmployees; ++i) {
            employee.integer(i).text(text("FUNCIONARIO DA EXPEDICAO NUMERO %d", i));
            // About four in ten employees have no nickname, which sends the report's NVL to its
            // second argument.
            if (chance(0.6))
                employee.text(text("APELIDO%d", i));
            else
                employee.null();
            employee.integer(chance(0.9) ? 1 : 0).row();
        }
        Inserter vehicle(m_db, "INSERT INTO \"KORVA_VEN.VEICULO\" VALUES (?, ?, ?)");
        // "ABC%dD" with 1001 gives the eight characters "ABC1001D", and left(7) keeps "ABC1001".
        for (int i = 1; i <= kVehicles; ++i)
            vehicle.integer(i).text(text("ABC%dD", 1000 + i).left(7)).text("CAMINHAO BAU REFRIGERADO").row();
        Inserter city(m_db, "INSERT INTO \"KORVA_VEN.CIDADE\" VALUES (?, ?, ?)");
        for (int i = 1; i <= kCities; ++i)
            city.integer(i).text(text("CIDADE %d", i)).text(i % 2 ? "SC" : "PR").row();
        Inserter customer(m_db, "INSERT INTO \"KORVA_VEN.CLIENTE\" VALUES (?, ?, ?, ?, ?)");
        // The last column is eight digits followed by "000199", exactly the 14 characters that
        // CNPJ allows. The eight digits differ between customers because i * 37 does.
        for (int i = 1; i <= kCustomers; ++i)
            customer.integer(i)
                .text(text("SUPERMERCADO %d LTDA", i))
                .text(text("MERCADO %d", i))
                .integer(uniform(1, kCities))
                .text(text("%d", 10000000 + i * 37) + "000199")
                .row();
        Inserter agent(m_db, "INSERT INTO \"KORVA_VEN.REPRESENTANTE\" VALUES (?, ?, ?)");
        // Drawing whole hundredths from 100 to 500 and dividing gives rates from 1.00 to 5.00 with
        // no more than the two decimals of COMISSAO.
        for (int i = 1; i <= kAgents; ++i)
            agent.integer(i).text(text("REPRESENTANTE %d", i)).real(uniform(100, 500) / 100.0).row();
        Inserter carrier(m_db, "INSERT INTO \"KORVA_VEN.TRANSPORTADORA\" VALUES (?, ?)");
        for (int i = 1; i <= kCarriers; ++i)
            carrier.integer(i).text(text("TRANSPORTES %d", i)).row();
        Inserter supplier(m_db, "INSERT INTO \"KORVA_VEN.FORNECEDOR\" VALUES (?, ?)");
        for (int i = 1; i <= kSuppliers; ++i)
            supplier.integer(i).text(text("FRIGORIFICO FORNECEDOR %d", i)).row();
        Inserter term(m_db, "INSERT INTO \"KORVA_VEN.CONDICAO_PAGAMENTO\" VALUES (?, ?)");
        // Gives "7 DIAS", "14 DIAS" and so on up to "42 DIAS".
        for (int i = 1; i <= kTerms; ++i)
            term.integer(i).text(text("%d DIAS", 7 * i)).row();
    }

    // These two tables refer only to vehicles, employees and suppliers. orders then picks from
    // their ids.
    void manifestsAndLots()
    {
        Inserter manifest(m_db, "INSERT INTO \"KORVA_VEN.ROMANEIO\" VALUES (?, ?, ?, ?, ?, ?)");
        // Numbers run from 7001 to 7300 without repeats, so grouping by NR_ROMANEIO is the same as
        // grouping by manifest. Drivers come from employees 1 to 40.
        for (int i = 1; i <= kManifests; ++i)
            manifest.integer(i).integer(7000 + i).real(moment()).integer(uniform(1, 40)).integer(uniform(1, kVehicles))
                .text(chance(0.8) ? "F" : "A").row();
        Inserter lot(m_db, "INSERT INTO \"KORVA_VEN.LOTE_ENTRADA\" VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= kLots; ++i) {
            // Drawn once and kept, because the expiry date is counted from the same moment.
            const double entry = moment();
            // floor drops the time of day, so a lot expires at midnight, 30 to 120 days after the
            // day it came in.
            lot.integer(i).text(text("L24%d", 30000 + i)).integer(uniform(1, kSuppliers)).real(entry)
                .real(std::floor(entry) + uniform(30, 120)).real(weight(500, 12000)).row();
        }
    }

    // Writes orders together with their items, invoices and blocks, then the boxes. The four
    // inserters of the loop are in use side by side, each with its own statement and bind
    // position, so an order's chain can be split around the optional columns.
    void orders()
    {
        Inserter order(m_db, "INSERT INTO \"KORVA_VEN.PEDIDO\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Inserter item(m_db, "INSERT INTO \"KORVA_VEN.ITEM_PEDIDO\" VALUES (?, ?, ?, ?, ?, ?, ?)");
        Inserter invoice(m_db, "INSERT INTO \"KORVA_VEN.NOTA_SAIDA\" VALUES (?, ?, ?, ?, ?, ?, ?)");
        Inserter block(m_db, "INSERT INTO \"KORVA_VEN.BLOQUEIO_PEDIDO\" VALUES (?, ?, ?, ?)");
        static const char *const states[] = {"L", "F", "E", "A"};
        // Runs on across orders and serves as the item's primary key. After the loop it is the
        // number of items, the upper limit for the boxes' references.
        int items = 0;
        int invoices = 0;
        int blocks = 0;
        for (int o = 1; o <= kOrders; ++o) {
            // Stopping at the 24th leaves room for a delivery up to seven days later that still
            // falls in March.
            const double placed = moment(1, 24);
            // Decided once per order and used twice: an order without a manifest also gets no
            // invoice.
            const bool shipped = !chance(0.1); // about a tenth still waits for a manifest
            order.integer(o).integer(240000 + o).integer(uniform(1, kCustomers)).integer(uniform(1, kAgents));
            if (shipped)
                order.integer(uniform(1, kManifests));
            else
                order.null();
            // The carrier is missing for about three orders in ten, so the Oracle report falls
            // back to its DECODE on TIPO_FRETE for those.
            if (chance(0.7))
                order.integer(uniform(1, kCarriers));
            else
                order.null();
            // The four states are equally likely and the report accepts "L", "F" and "E", so about
            // a quarter of the orders drop out of it.
            order.integer(uniform(1, kTerms)).real(placed).real(std::floor(placed) + uniform(1, 7))
                .text(states[uniform(0, 3)]).text(chance(0.5) ? "C" : "F").text("ENTREGAR NA DOCA 2").row();
            // n is drawn once, when the loop starts. Putting the draw in the condition would take
            // a new limit at each step.
            for (int s = 1, n = uniform(1, 9); s <= n; ++s)
                item.integer(++items).integer(o).integer(s).integer(uniform(1, kProducts)).integer(uniform(1, kPackages))
                    .real(weight(10, 400)).real(uniform(990, 4990) / 100.0).row();
            // An order gets one invoice at most, so the report's join to NOTA_SAIDA never repeats
            // a box and the weights are summed once.
            if (shipped) {
                ++invoices;
                // About one invoice in twenty is "C", which the report's join condition rejects;
                // its order stays in the result with no invoice.
                invoice.integer(invoices).integer(o).integer(100000 + invoices).text("1").real(std::floor(placed) + 1)
                    .text(chance(0.95) ? "A" : "C").real(uniform(50000, 2500000) / 100.0).row();
            }
            // The release date is always filled in, so the report's search for a block with a null
            // DT_LIBERACAO runs for each box but finds none, and BLOQUEADO comes out as 0.
            if (chance(0.02))
                block.integer(++blocks).integer(o).text("LIMITE DE CREDITO").real(placed + 1).row();
        }
        Inserter box(m_db, "INSERT INTO \"KORVA_VEN.ITEM_PEDIDO_LOTE\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Boxes choose their items at random, which needs the final value of items. An item may
        // end up with several boxes or none.
        for (int b = 1; b <= kBoxes; ++b) {
            // Kept in a variable because the gross weight is this same net weight plus 0.35 to 0.9
            // for the packaging.
            const double net = weight(8, 32);
            box.integer(b).integer(uniform(1, items));
            if (chance(0.8))
                box.integer(uniform(1, kLots));
            else
                box.null(); // boxes from the company's own production carry no entry lot
            // Box numbers are eight digits beginning with 1, so the report's filter on the prefix
            // 'XX' is evaluated for each box and rejects none.
            box.text(text("%d", 10000000 + b)).real(net).real(net + weight(0.35, 0.9)).real(moment(2, 31))
                .integer(uniform(41, kEmployees)).row();
        }
    }

    sqlite3 *m_db;
    // Shared by all the load steps, so they draw from one sequence.
    std::mt19937 m_random;
};

// What both paths of a query must agree on: rows, non-null values, numbers
// summed in thousandths (exact for the weights' three decimals) and text bytes.
struct Digest {
    // Counted even when all columns of the row are null.
    std::int64_t rows = 0;
    std::int64_t values = 0;
    // Each value is rounded to thousandths before it is added, so the tiny differences that come
    // from summing doubles in another order vanish and the integer total doesn't depend on row
    // order.
    std::int64_t thousandths = 0;
    // UTF-8 bytes, the unit sqlite3_column_bytes reports, so an accented letter counts the same on
    // both paths.
    std::int64_t textBytes = 0;
    // All four totals must match. They carry no trace of row or column order, which lets queries
    // without ORDER BY be compared.
    bool operator==(const Digest &) const = default;
    QString toText() const
    {
        return QStringLiteral("rows %1, values %2, sum %3, text bytes %4").arg(rows).arg(values).arg(thousandths).arg(textBytes);
    }
};

// Reads the cursor to its end and adds up each value by kind. It must classify values just as
// digestSqlite does, or equal results would get different digests.
Digest digestCursor(Cursor &cursor)
{
    Digest d;
    const int columns = int(cursor.columns().size());
    while (cursor.next()) {
        ++d.rows;
        for (int c = 0; c < columns; ++c) {
            const Value v = cursor.value(c);
            if (v.isNull())
                continue;
            ++d.values;
            // The engine hands text over as a QString, so it is converted back to UTF-8 to be
            // counted in bytes.
            if (v.isText())
                d.textBytes += v.toText().toUtf8().size();
            else
                d.thousandths += std::llround((v.isDate() ? v.toDate().days : v.toDouble()) * 1000.0);
        }
    }
    return d;
}

// The cursor returned by query is a temporary that lives until the whole return expression is
// done, long enough for digestCursor to read it through.
Digest digestEngine(Connection &connection, const QString &text, const Binds &binds = {})
{
    return digestCursor(*connection.query(text, binds));
}

// The days of March 2024 the report asks for, bound as each path binds them.
void bindReportDates(sqlite3_stmt *statement, const Binds &binds)
{
    // Positions 1 and 2 are the ?1 and ?2 of kShippingReportSqlite. Dates go in as day counts, the
    // form in which Data stored DT_PEDIDO, so BETWEEN compares number with number.
    sqlite3_bind_double(statement, 1, binds.value(QStringLiteral("DATA_INICIAL")).toDate().days);
    sqlite3_bind_double(statement, 2, binds.value(QStringLiteral("DATA_FINAL")).toDate().days);
}

// Does for the C API what digestCursor does for the engine. An empty reportBinds marks a statement
// without parameters; otherwise the statement must be the report.
Digest digestSqlite(sqlite3 *db, const QByteArray &sql, const Binds &reportBinds = {})
{
    Digest d;
    sqlite3_stmt *statement = prepareRaw(db, sql);
    if (!reportBinds.isEmpty())
        bindReportDates(statement, reportBinds);
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++d.rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            // Inside the switch, continue applies to the column loop, so a null skips the count of
            // values below.
            case SQLITE_NULL: continue;
            case SQLITE_TEXT: d.textBytes += sqlite3_column_bytes(statement, c); break;
            // Integers and floats both land here. Dates are stored as day counts and get the same
            // scaling as in digestCursor: 45366.5 adds 45366500.
            default: d.thousandths += std::llround(sqlite3_column_double(statement, c) * 1000.0); break;
            }
            ++d.values;
        }
    }
    sqlite3_finalize(statement);
    return d;
}

// Prints a statement and SQLite's plan for it. The plan is worked out without running the
// statement, so its parameters can stay unbound.
void explain(sqlite3 *db, const char *title, const QByteArray &sql)
{
    std::fprintf(stderr, "--- %s\n%s\n", title, sql.constData());
    sqlite3_stmt *plan = prepareRaw(db, "EXPLAIN QUERY PLAN " + sql);
    // The rows hold the step's id, its parent's id, an unused column and the description, which is
    // why column 2 is skipped.
    while (sqlite3_step(plan) == SQLITE_ROW)
        std::fprintf(stderr, "  %d %d %s\n", sqlite3_column_int(plan, 0), sqlite3_column_int(plan, 1),
                     reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

// Holds the embedded database that all benchmarks depend on. The constructor creates, loads and
// verifies it, so whoever gets a Fixture can time queries whose results have been compared.
struct Fixture {
    std::unique_ptr<SqliteConnection> connection;
    // The report's date range. The server fixture uses the same binds, so all paths ask for the
    // same days.
    Binds reportBinds;

    Fixture()
    {
        try {
            // In memory: both paths share one handle and one page cache, so
            // the comparison measures query work rather than the disk.
            connection = SqliteConnection::create(QStringLiteral(":memory:"), QStringLiteral("SYSTEM"));
            // The Oracle DDL goes through the engine, so the tables are the ones its own
            // translation produces. Only then can Data insert into them by their quoted names.
            for (const char *ddl : kSchema)
                connection->execute(QString::fromUtf8(ddl));
            Data(connection->handle()).load();
            // Same origin as Data::moment. The range is day 45352 to 45383, from 1 March to
            // midnight of 1 April, which takes in every order generated.
            const double march = double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
            reportBinds = Binds{{QStringLiteral("DATA_INICIAL"), DateValue{march}}, {QStringLiteral("DATA_FINAL"), DateValue{march + 31}}};
            // Comes last, once reportBinds is set, and stops the run before anything is timed if
            // the paths differ.
            check();
        } catch (const SqlError &e) {
            fail("setup", e.text());
        }
    }

    // Compares the engine with the hand-written SQL on all three queries. It runs inside the
    // constructor, so it must use the member connection: calling fixture() here would enter the
    // static's initialization a second time.
    void check()
    {
        sqlite3 *db = connection->handle();
        // The report must become SQLite that prepares, or timing its translation means nothing.
        const Translation report = connection->translate(QString::fromUtf8(kShippingReport), reportBinds);
        // The statement is compiled and dropped without being run. prepareRaw ends the process if
        // SQLite rejects the translation.
        sqlite3_finalize(prepareRaw(db, report.sql.toUtf8()));
        const struct {
            const char *oracle;
            const char *sqlite;
            Binds binds;
        } pairs[] = {{kBoxesOracle, kBoxesSqlite, {}},
                     {kByManifestOracle, kByManifestSqlite, {}},
                     {kShippingReport, kShippingReportSqlite, reportBinds}};
        for (const auto &pair : pairs) {
            const Digest engine = digestEngine(*connection, QString::fromUtf8(pair.oracle), pair.binds);
            const Digest hand = digestSqlite(db, pair.sqlite, pair.binds);
            // Two empty results would have equal digests, so a query that returns no rows counts
            // as a failure too.
            if (!(engine == hand) || engine.rows == 0)
                fail("engine and hand-written SQLite disagree",
                     QStringLiteral("engine: %1; SQLite: %2\n%3").arg(engine.toText(), hand.toText(), QString::fromUtf8(pair.oracle)));
        }
        // Any nonzero integer turns the printing on. It follows the comparison, so only statements
        // that agreed are shown.
        if (qEnvironmentVariableIntValue("KORVA_BENCH_EXPLAIN")) {
            for (const auto &pair : pairs) {
                explain(db, "translated", connection->translate(QString::fromUtf8(pair.oracle), pair.binds).sql.toUtf8());
                explain(db, "by hand", pair.sqlite);
            }
        }
    }
};

// Built by the first caller and then shared. Benchmarks call it before their timing loop, so
// creating and loading the tables isn't measured.
Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Replaces only the path of the URI and keeps host, port, user and options: a path of "/postgres"
// becomes "/korva_bench_sql".
QString withDatabase(const QString &uri, const QString &database)
{
    QUrl url(uri);
    url.setPath(u'/' + database);
    return url.toString();
}

// The same tables and rows on the server, the engine logged in as its superuser.
struct ServerFixture {
    std::unique_ptr<PgSession> server;   // the hand-written statements' session
    std::unique_ptr<Connection> connection; // the engine's

    // The steps depend on one another: the database, then its extension and setup, the role, the
    // schema it owns, the engine's login, the tables, the rows, the statistics and finally the
    // comparison.
    explicit ServerFixture(const QString &clusterUri)
    {
        try {
            const QString uri = withDatabase(clusterUri, QStringLiteral("korva_bench_sql"));
            {
                // PostgreSQL can't drop the database a session is connected to, so this
                // short-lived session uses the database postgres. The enclosing block closes it
                // before the real work starts.
                auto cluster = PgSession::connect(withDatabase(clusterUri, QStringLiteral("postgres")), QStringLiteral("postgres"), QString());
                // Removes what an earlier run left behind. FORCE ends sessions still connected to
                // it, which would otherwise block the drop.
                cluster->run(QStringLiteral("DROP DATABASE IF EXISTS korva_bench_sql WITH (FORCE)"));
                // template0 is the template that accepts an encoding and locale different from the
                // cluster's. With the C collation text sorts by byte value, as SQLite's default
                // collation does.
                cluster->run(QStringLiteral("CREATE DATABASE korva_bench_sql TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"));
            }
            server = PgSession::connect(uri, QStringLiteral("postgres"), QString());
            server->run(QStringLiteral("CREATE EXTENSION orafce"));
            prepareServerDatabase(*server);
            // The engine logs in as an ERP user would: a login role of its own, owning the schema.
            const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
            // Roles belong to the whole cluster and outlive the dropped database, so a second run
            // finds this one already there. CREATE ROLE has no IF NOT EXISTS, hence the DO block.
            server->run(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'KORVA_BENCH')"
                                       " THEN CREATE ROLE \"KORVA_BENCH\" LOGIN; END IF; END$$"));
            // Set whether the role is new or old, since an existing one still has the password of
            // the previous run.
            server->run(QStringLiteral("ALTER ROLE \"KORVA_BENCH\" PASSWORD '%1'").arg(password));
            // Owning the schema is what allows the engine's role to create the tables of kSchema
            // in it.
            server->run(QStringLiteral("CREATE SCHEMA korva_ven AUTHORIZATION \"KORVA_BENCH\""));
            connection = PgConnection::open(uri, QStringLiteral("KORVA_BENCH"), password);
            for (const char *ddl : kSchema)
                connection->execute(QString::fromUtf8(ddl));
            copyRows();
            // Gives the planner fresh statistics on the rows just copied, before either kind of
            // statement is checked or timed. Without them its plans would rest on default
            // estimates.
            server->run(QStringLiteral("ANALYZE"));
            check();
        } catch (const SqlError &e) {
            fail("server setup", e.text());
        }
    }

    // Every table of the embedded fixture, a few thousand rows per statement.
    void copyRows()
    {
        // Builds the embedded fixture if nothing has used it yet, so the rows copied have already
        // passed its check.
        Connection &file = *fixture().connection;
        // Has to name every table in kSchema; one left out would stay empty on the server.
        static const char *const tables[] = {"LINHA_PRODUTO", "GRUPO_PRODUTO", "PRODUTO", "EMBALAGEM", "FUNCIONARIO",
                                             "VEICULO", "CIDADE", "CLIENTE", "REPRESENTANTE", "TRANSPORTADORA",
                                             "FORNECEDOR", "CONDICAO_PAGAMENTO", "ROMANEIO", "PEDIDO", "ITEM_PEDIDO",
                                             "LOTE_ENTRADA", "ITEM_PEDIDO_LOTE", "NOTA_SAIDA", "BLOQUEIO_PEDIDO"};
        for (const char *table : tables) {
            const QString name = QString::fromLatin1(table).toLower();
            // json_populate_recordset turns a JSON array into rows of the table's own type,
            // matching keys to column names. A whole batch thus travels as the single parameter
            // $1, whatever the number of columns.
            const QString insert = QStringLiteral("INSERT INTO korva_ven.%1 SELECT * FROM json_populate_recordset(NULL::korva_ven.%1, $1::json)").arg(name);
            auto cursor = file.query(QStringLiteral("SELECT * FROM KORVA_VEN.%1").arg(QLatin1String(table)));
            QJsonArray rows;
            auto flush = [&] {
                // Needed when the row count is a multiple of the batch size: the 5000 orders go
                // out inside the loop, and the final call finds nothing left.
                if (rows.isEmpty())
                    return;
                server->execute(insert, {Value(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)))});
                rows = QJsonArray();
            };
            while (cursor->next()) {
                QJsonObject row;
                for (int c = 0; c < int(cursor->columns().size()); ++c) {
                    const Value v = cursor->value(c);
                    // The server's columns have lower-case names and JSON keys are matched
                    // exactly, so an upper-case key would be ignored and its column left null.
                    const QString column = cursor->columns()[size_t(c)].name.toLower();
                    // Nulls are sorted out before the type tests and sent as JSON null, which
                    // becomes SQL NULL.
                    if (v.isNull())
                        row.insert(column, QJsonValue());
                    else if (v.isDate())
                        row.insert(column, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                    else if (v.isText())
                        row.insert(column, v.toText());
                    else
                        row.insert(column, v.toDouble());
                }
                rows.append(row);
                // Limits the size of one JSON parameter. The 100000 boxes go over in 20
                // statements.
                if (rows.size() == 5000)
                    flush();
            }
            // Sends the last, partly filled batch of the table.
            flush();
        }
    }

    // The same two dates as the named binds, in the order of $1 and $2. It is static and reads
    // only the embedded fixture.
    static std::vector<Value> reportParameters()
    {
        const Binds &binds = fixture().reportBinds;
        return {binds.value(QStringLiteral("DATA_INICIAL")), binds.value(QStringLiteral("DATA_FINAL"))};
    }

    // Runs a hand-written statement on the superuser's session and digests it with the same
    // digestCursor as the engine's results, so both are classified by the same rules.
    Digest digestHand(const char *sql, const std::vector<Value> &parameters)
    {
        auto rows = server->execute(QString::fromUtf8(sql), parameters);
        // The count is read before rows is moved into the cursor. The columns are left at their
        // defaults; digestCursor needs only how many there are.
        std::vector<ResultColumn> columns(size_t(rows->columnCount()));
        PgCursor cursor(std::move(rows), std::move(columns));
        return digestCursor(cursor);
    }

    // A three-way comparison: the engine on the server, the hand-written SQL there and the engine
    // on SQLite. The third also shows whether the rows survived the copy.
    void check()
    {
        const struct {
            const char *oracle;
            const char *server;
            // Selects named binds for the engine and positional parameters for the hand-written
            // text; the other two statements take none.
            bool report;
        } pairs[] = {{kBoxesOracle, kBoxesServer, false},
                     {kByManifestOracle, kByManifestServer, false},
                     {kShippingReport, kShippingReportServer, true}};
        for (const auto &pair : pairs) {
            const Binds binds = pair.report ? fixture().reportBinds : Binds();
            const Digest engine = digestEngine(*connection, QString::fromUtf8(pair.oracle), binds);
            const Digest hand = digestHand(pair.server, pair.report ? reportParameters() : std::vector<Value>());
            const Digest file = digestEngine(*fixture().connection, QString::fromUtf8(pair.oracle), binds);
            if (!(engine == hand) || !(engine == file) || engine.rows == 0)
                fail("engine on the server, hand-written SQL and the embedded engine disagree",
                     QStringLiteral("server engine: %1; by hand: %2; embedded: %3\n%4")
                         .arg(engine.toText(), hand.toText(), file.toText(), QString::fromUtf8(pair.oracle)));
            // Prints the translated text only; no plan is asked of the server.
            if (qEnvironmentVariableIntValue("KORVA_BENCH_EXPLAIN"))
                std::fprintf(stderr, "--- translated for the server\n%s\n",
                             qPrintable(connection->translate(QString::fromUtf8(pair.oracle), binds).sql));
        }
    }
};

// Null when the run names no server.
ServerFixture *serverFixture()
{
    // Tried once, on first use, and the outcome is kept, so each server benchmark gets the same
    // session pair or the same null. Its constructor uses fixture(), which is therefore finished
    // first and destroyed later.
    static const std::unique_ptr<ServerFixture> instance = [] {
        const QString uri = qEnvironmentVariable("KORVA_BENCH_POSTGRES");
        return uri.isEmpty() ? nullptr : std::make_unique<ServerFixture>(uri);
    }();
    return instance.get();
}

// Times the translation alone: the statement isn't run. Building the altered text is part of the
// measured time.
void BM_TranslateReportCold(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString text = QString::fromUtf8(kShippingReport);
    std::int64_t n = 0;
    for (auto _ : state) {
        // A distinct comment makes a distinct cache key for the same statement.
        const Translation t = f.connection->translate(text + QStringLiteral("/* %1 */").arg(++n), f.reportBinds);
        // Keeps the compiler from discarding a result that nothing else reads.
        benchmark::DoNotOptimize(t.sql.constData());
    }
    // Set after the loop, so this extra translation isn't timed. The sizes are in QString's UTF-16
    // units.
    state.SetLabel(QStringLiteral("%1 chars in, %2 out").arg(text.size()).arg(f.connection->translate(text, f.reportBinds).sql.size()).toStdString());
}
BENCHMARK(BM_TranslateReportCold)->Unit(benchmark::kMicrosecond);

void BM_TranslateReportCached(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString text = QString::fromUtf8(kShippingReport);
    // Translates once ahead of the loop, so that the timed calls repeat a statement already seen.
    f.connection->translate(text, f.reportBinds);
    for (auto _ : state) {
        const Translation t = f.connection->translate(text, f.reportBinds);
        benchmark::DoNotOptimize(t.sql.constData());
    }
}
BENCHMARK(BM_TranslateReportCached)->Unit(benchmark::kMicrosecond);

// Fetches every value and throws it away, so a benchmark pays for producing the values and not
// only for stepping over rows.
std::int64_t readAll(Cursor &cursor)
{
    std::int64_t rows = 0;
    const int columns = int(cursor.columns().size());
    while (cursor.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            Value v = cursor.value(c);
            benchmark::DoNotOptimize(v);
        }
    }
    return rows;
}

// Each iteration covers the whole path: query, reading all the rows and destroying the cursor.
// Only the conversion of the text to QString stays outside.
void fetchEngine(benchmark::State &state, Connection &connection, const char *oracle, const Binds &binds = {})
{
    const QString text = QString::fromUtf8(oracle);
    std::int64_t rows = 0;
    for (auto _ : state)
        rows += readAll(*connection.query(text, binds));
    // rows adds up over all iterations, so the rate reported is rows per second.
    state.SetItemsProcessed(rows);
}

void fetchEngine(benchmark::State &state, const char *oracle, const Binds &binds = {})
{
    fetchEngine(state, *fixture().connection, oracle, binds);
}

// The hand-written counterpart of fetchEngine. Preparing and finalizing are inside the loop, so
// each iteration also pays for compiling the statement.
void fetchSqlite(benchmark::State &state, const QByteArray &sql, const Binds &reportBinds = {})
{
    sqlite3 *db = fixture().connection->handle();
    std::int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *statement = prepareRaw(db, sql);
        // A newly prepared statement starts with null parameters, so the dates are bound again in
        // each iteration.
        if (!reportBinds.isEmpty())
            bindReportDates(statement, reportBinds);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                // Reads each value in the type SQLite stores it in, so no conversion is added to
                // the time.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, c)); break;
                case SQLITE_TEXT:
                    // The text is fetched before its length, so the length is that of the UTF-8
                    // form just produced.
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
                    break;
                default: break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    state.SetItemsProcessed(rows);
}

void BM_BoxesEngine(benchmark::State &state) { fetchEngine(state, kBoxesOracle); }
void BM_BoxesSqlite(benchmark::State &state) { fetchSqlite(state, kBoxesSqlite); }
// The engine's SQL read through the C API: tells the SQL's cost from the Cursor's.
void BM_BoxesTranslatedRaw(benchmark::State &state)
{
    // The translation is an argument, made once before the loop, so it isn't part of the time. The
    // query has no parameters and needs no binds.
    fetchSqlite(state, fixture().connection->translate(QString::fromUtf8(kBoxesOracle)).sql.toUtf8());
}
void BM_ByManifestEngine(benchmark::State &state) { fetchEngine(state, kByManifestOracle); }
void BM_ByManifestSqlite(benchmark::State &state) { fetchSqlite(state, kByManifestSqlite); }
// Both report benchmarks take their dates from the same binds, so they select the same orders.
void BM_ReportEngine(benchmark::State &state) { fetchEngine(state, kShippingReport, fixture().reportBinds); }
void BM_ReportSqlite(benchmark::State &state) { fetchSqlite(state, kShippingReportSqlite, fixture().reportBinds); }

// On the server: the engine's session next to the hand-written statement on a
// session of its own, in real time (the server's work is another process's).
void fetchServerEngine(benchmark::State &state, const char *oracle, bool report)
{
    // Looked up before anything else: without a server the function returns before it touches the
    // embedded fixture, which is why the dates are requested by a flag and not passed in.
    ServerFixture *f = serverFixture();
    if (!f) {
        state.SkipWithError("no server: set KORVA_BENCH_POSTGRES");
        return;
    }
    fetchEngine(state, *f->connection, oracle, report ? fixture().reportBinds : Binds());
}

void fetchServer(benchmark::State &state, const char *sql, bool report)
{
    ServerFixture *f = serverFixture();
    if (!f) {
        state.SkipWithError("no server: set KORVA_BENCH_POSTGRES");
        return;
    }
    const QString text = QString::fromUtf8(sql);
    // Made once, outside the loop; each iteration sends the same values.
    const std::vector<Value> parameters = report ? ServerFixture::reportParameters() : std::vector<Value>();
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto result = f->server->execute(text, parameters);
        // As in digestHand, the column count has to be taken before the result is moved into the
        // cursor. readAll then fetches the values just as it does for the engine.
        std::vector<ResultColumn> columns(size_t(result->columnCount()));
        PgCursor cursor(std::move(result), std::move(columns));
        rows += readAll(cursor);
    }
    state.SetItemsProcessed(rows);
}

void BM_BoxesEngineServer(benchmark::State &state) { fetchServerEngine(state, kBoxesOracle, false); }
void BM_BoxesServer(benchmark::State &state) { fetchServer(state, kBoxesServer, false); }
void BM_ByManifestEngineServer(benchmark::State &state) { fetchServerEngine(state, kByManifestOracle, false); }
void BM_ByManifestServer(benchmark::State &state) { fetchServer(state, kByManifestServer, false); }
void BM_ReportEngineServer(benchmark::State &state) { fetchServerEngine(state, kShippingReport, true); }
void BM_ReportServer(benchmark::State &state) { fetchServer(state, kShippingReportServer, true); }

// Each engine benchmark is registered next to its hand-written partner, so the two appear together
// in the output.
BENCHMARK(BM_BoxesEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesTranslatedRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByManifestEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByManifestSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportSqlite)->Unit(benchmark::kMillisecond);
// UseRealTime also bases the number of iterations on elapsed time. CPU time would count only this
// process, which mostly waits while the server works.
BENCHMARK(BM_BoxesEngineServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxesServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ByManifestEngineServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ByManifestServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportEngineServer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportServer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
