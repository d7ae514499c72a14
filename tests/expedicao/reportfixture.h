// An ERP database file with a few hand-made rows that show what each report
// statement must return, its users, and a login as the ERP does it with the
// module's "Data_Base" adopting the connection.
#pragma once

#include "database/erpdatabase.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "platform/sql/script.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::expedicao::test {

inline constexpr char rolePassword[] = "Papel#Teste1";
inline constexpr char userPassword[] = "Senha#Teste1";

inline const char *const fixtureRows = R"(
INSERT INTO KORVA_FIS.EMPRESA VALUES (1, 'Frigorífico Bom Corte Ltda', 'Barretos', 'SP', 123, NULL);
INSERT INTO KORVA_FIS.EMPRESA VALUES (2, 'Carnes do Sul S.A.', 'Chapecó', 'SC', 4567, NULL);
INSERT INTO KORVA_FIS.EMPRESA VALUES (3, 'Charqueada Pampa Ltda', 'Bagé', 'RS', 89, NULL);
INSERT INTO KORVA_VEN.PARAMETROS VALUES (1, 'R', 1);
INSERT INTO KORVA_VEN.PARAMETROS VALUES (2, 'E', 0);
INSERT INTO KORVA_PCP.PARAMETROS_RASTREABILIDADE VALUES (1, '####.####');
INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (10, 'Grande São Paulo');
INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (11, 'Triângulo Mineiro');
INSERT INTO KORVA_FIN.REGIAO_USUARIO VALUES (10, 'BRUNO');
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (500, 'Ana Souza', 'ANA', 1);
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (501, 'João Pereira', NULL, NULL);
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (502, 'Bruno Lima', 'BRUNO', 0);
INSERT INTO KORVA_RH.FUNCIONARIO VALUES (503, 'Carla Rocha', 'CARLA', 0);
INSERT INTO KORVA_VEN.EQUIPE_VENDA VALUES (3, 'Equipe Capital');
INSERT INTO KORVA_VEN.EQUIPE_VENDA VALUES (4, 'Equipe Interior');
INSERT INTO KORVA_VEN.EQUIPE_VENDA_USUARIO VALUES (3, 'ANA');
INSERT INTO KORVA_VEN.EQUIPE_VENDA_USUARIO VALUES (4, 'ANA');
INSERT INTO KORVA_VEN.EQUIPE_VENDA_USUARIO VALUES (3, 'CARLA');
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('ANA', 1);
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('ANA', 2);
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('BRUNO', 1);
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('CARLA', 2);
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('DIEGO', 1);
INSERT INTO KORVA_FIN.CLIENTE VALUES (900, 'Supermercado Estrela', 'São Paulo', 'SP');
INSERT INTO KORVA_FIN.CLIENTE VALUES (901, 'Açougue Central', 'Uberaba', 'MG');
INSERT INTO KORVA_FIN.REPRESENTANTE VALUES (40, 'Carlos Lima Representações');
INSERT INTO KORVA_FIN.REPRESENTANTE VALUES (41, 'Dias & Filhos');
INSERT INTO KORVA_VEN.LINHA VALUES (1, 12, 'Cortes Traseiros', 'TR');
INSERT INTO KORVA_VEN.LINHA VALUES (2, 3, 'Cortes Dianteiros', 'DI');
INSERT INTO KORVA_VEN.LINHA VALUES (3, 20, 'Quartos', 'QT');
INSERT INTO KORVA_VEN.LINHA VALUES (4, 7, 'Miúdos', 'MI');
INSERT INTO KORVA_VEN.PRODUTO VALUES (100, 1001, 'Picanha Resfriada', 1, 1, 'PRI');
INSERT INTO KORVA_VEN.PRODUTO VALUES (101, 1002, 'Traseiro Serrote', 3, 4, 'CCO');
INSERT INTO KORVA_VEN.PRODUTO VALUES (102, 2001, 'Acém Congelado', 2, 1, 'PRI');
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7000, 1, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 10, 501, 'FRB2A34', 'L-881', NULL);
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7001, 1, TO_DATE('11/12/2026', 'DD/MM/YYYY'), 11, NULL, 'GHT5B21', 'L-882', 'MSCU1234567');
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7002, 1, TO_DATE('13/12/2026', 'DD/MM/YYYY'), 11, NULL, 'GHT5B21', 'L-883', NULL);
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7003, 1, TO_DATE('14/12/2026', 'DD/MM/YYYY'), 10, NULL, NULL, NULL, NULL);
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7100, 2, TO_DATE('12/12/2026', 'DD/MM/YYYY'), NULL, 501, 'SUL1C23', 'L-900', NULL);
INSERT INTO KORVA_VEN.PEDIDO VALUES (8000, 1, 900, 40, 10, 3, 7000, TO_DATE('08/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026', 'DD/MM/YYYY'), '   Entregar até as 6h');
INSERT INTO KORVA_VEN.PEDIDO VALUES (8001, 1, 900, 40, 10, 3, NULL, TO_DATE('09/12/2026', 'DD/MM/YYYY'), NULL, NULL);
INSERT INTO KORVA_VEN.PEDIDO VALUES (8002, 1, 901, 41, 11, 4, 7001, TO_DATE('10/12/2026', 'DD/MM/YYYY'), TO_DATE('11/12/2026', 'DD/MM/YYYY'), NULL);
INSERT INTO KORVA_VEN.PEDIDO VALUES (8100, 2, 900, 40, NULL, 3, 7100, TO_DATE('11/12/2026', 'DD/MM/YYYY'), TO_DATE('12/12/2026', 'DD/MM/YYYY'), 'Pedido da equipe');
INSERT INTO KORVA_VEN.PEDIDO VALUES (8101, 2, 901, 40, NULL, 4, 7100, TO_DATE('11/12/2026', 'DD/MM/YYYY'), TO_DATE('12/12/2026', 'DD/MM/YYYY'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80001, 8000, 100, 2);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80002, 8000, 102, 1);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80011, 8001, 100, 1);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (80021, 8002, 102, 1);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (81001, 8100, 100, 2);
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (81011, 8101, 102, 1);
INSERT INTO KORVA_PCP.PRATELEIRA VALUES (1, 'A', 3);
INSERT INTO KORVA_PCP.ITEM_PRATELEIRA VALUES (11, 1, 2, 5);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (1, 80001, 100, '00012345678901001', 20.125, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:00', 'DD/MM/YYYY HH24:MI'), 11);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (2, 80001, 101, '00012345678902001', 31.5, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:05', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (3, 80002, 102, '00012345678903002', 18.004, 1, TO_DATE('06/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026 07:10', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (4, 80011, 100, '00012345678904001', 19.9, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), NULL, NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (5, 80021, 102, '00012345678905001', 17.5, 1, TO_DATE('08/12/2026', 'DD/MM/YYYY'), TO_DATE('11/12/2026 08:00', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (6, 81001, 100, '00045600000006003', 21, 1, TO_DATE('09/12/2026', 'DD/MM/YYYY'), TO_DATE('12/12/2026 06:00', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (7, 81001, 100, '00045600000007003', 22, 1, TO_DATE('09/12/2026', 'DD/MM/YYYY'), TO_DATE('12/12/2026 06:05', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (8, 81011, 102, '00045600000008003', 15, 1, TO_DATE('09/12/2026', 'DD/MM/YYYY'), TO_DATE('12/12/2026 06:10', 'DD/MM/YYYY HH24:MI'), NULL);
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (55001, 1, 8000, 7000, TO_DATE('10/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (55002, 1, 8000, 7000, TO_DATE('10/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (55003, 1, 8002, 7002, TO_DATE('11/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (56001, 2, 8100, 7100, TO_DATE('12/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.TABELA_PCP VALUES (300, 1, 'OP Desossa 07/12');
INSERT INTO KORVA_PCP.TABELA_PCP VALUES (301, 1, 'OP Desossa 06/12');
INSERT INTO KORVA_PCP.ITEM_TABELA_PCP VALUES (3001, 300, 'BR1230712');
INSERT INTO KORVA_PCP.ITEM_TABELA_PCP VALUES (3002, 300, NULL);
INSERT INTO KORVA_PCP.ITEM_TABELA_PCP VALUES (3003, 301, NULL);
INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (60, 2612, 'Fazenda Santa Rita - Barretos/SP', 1);
INSERT INTO KORVA_PEC.LOTE_ABATE VALUES (61, 2613, 'Fazenda Boa Vista - Olímpia/SP', 0);
INSERT INTO KORVA_PEC.REGISTRO_ABATE VALUES (600, 60, TO_DATE('05/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_PEC.REGISTRO_ABATE VALUES (610, 61, TO_DATE('06/12/2026', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9001, 1, 3001, 60, 100, 'P', 20.125, 20.2, 0.45, 12, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('07/12/2026 14:22:05', 'DD/MM/YYYY HH24:MI:SS'), TO_DATE('05/12/2026', 'DD/MM/YYYY'), TO_DATE('06/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9002, 2, 3002, 60, 101, 'E', 31.4, NULL, 0.5, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), TO_DATE('07/12/2026 15:00:00', 'DD/MM/YYYY HH24:MI:SS'), NULL, TO_DATE('20/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9003, 3, 3003, 61, 102, 'P', 18.004, NULL, 0.3, 4, TO_DATE('06/12/2026', 'DD/MM/YYYY'), TO_DATE('06/12/2026 10:00:00', 'DD/MM/YYYY HH24:MI:SS'), TO_DATE('06/12/2026', 'DD/MM/YYYY'), TO_DATE('05/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9005, 5, NULL, 61, 102, 'P', 17.5, NULL, 0.3, 4, TO_DATE('08/12/2026', 'DD/MM/YYYY'), TO_DATE('08/12/2026 09:00:00', 'DD/MM/YYYY HH24:MI:SS'), NULL, TO_DATE('07/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9006, 6, NULL, 60, 100, 'E', 20.8, NULL, 0.4, 10, TO_DATE('09/12/2026', 'DD/MM/YYYY'), TO_DATE('09/12/2026 11:00:00', 'DD/MM/YYYY HH24:MI:SS'), NULL, TO_DATE('08/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.LOTE_ENTRADA VALUES (9008, 8, NULL, 61, 102, 'P', 15, NULL, 0.2, 3, TO_DATE('09/12/2026', 'DD/MM/YYYY'), TO_DATE('09/12/2026 11:10:00', 'DD/MM/YYYY HH24:MI:SS'), NULL, TO_DATE('09/01/2027', 'DD/MM/YYYY'));
INSERT INTO KORVA_PCP.QUARTEIO VALUES (1, 600, 9002, 101);
)";

// What korva-expedicao did with a request.
struct ToolOutcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Creates the database file once per process: every test logs in on a copy.
class ReportDatabase : public ::testing::Test
{
protected:
    static QString templateFile()
    {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString file = dir.filePath(QStringLiteral("erp.db"));
            database::registerErpRoutines();
            auto owner = sql::Connection::create(file, QStringLiteral("SYSTEM"));
            database::installErpSchema(*owner, QString::fromLatin1(rolePassword));
            for (const char *user : {"ANA", "BRUNO", "CARLA", "DIEGO"})
                database::createErpUser(*owner, QString::fromLatin1(user), QString::fromLatin1(userPassword));
            sql::runScript(*owner, QString::fromUtf8(fixtureRows));
            return file;
        }();
        return path;
    }

    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("erp.db"));
        ASSERT_TRUE(QFile::copy(templateFile(), path));
    }

    void TearDown() override
    {
        Data_Base.close();
        erp.reset();
    }

    // Logs in as the ERP does and lets "Data_Base" adopt the connection.
    void login(const QString &user, int company = 1)
    {
        Data_Base.close();
        erp.reset();
        host::ErpLogin credentials;
        credentials.databaseFile = path;
        credentials.user = user;
        credentials.password = QString::fromLatin1(userPassword);
        credentials.rolePassword = QString::fromLatin1(rolePassword);
        credentials.company = company;
        erp = std::make_unique<host::ErpSession>(credentials);
        Data_Base.adoptHandle(erp->handle());
    }

    // A change to the rows, as the file's owner.
    void ownerExecute(const QString &statement)
    {
        auto owner = sql::Connection::open(path, QString(), QString());
        owner->execute(statement);
    }

    // Runs korva-expedicao on the test's database, the password in the environment.
    ToolOutcome runKorvaExpedicao(const QString &user, const QStringList &arguments,
                                  const QString &password = QString::fromLatin1(userPassword))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVA_SETTINGS", dir.filePath("korva.ini"));
        environment.insert("KORVA_PASSWORD", password);
        environment.insert("KORVA_ROLE_PASSWORD", QString::fromLatin1(rolePassword));
        process.setProcessEnvironment(environment);
        process.start(KORVA_EXPEDICAO_TOOL, QStringList{"--db", path, "--user", user} + arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<host::ErpSession> erp;
    data::Database Data_Base{QStringLiteral("Data_Base")};
};

} // namespace korva::expedicao::test
