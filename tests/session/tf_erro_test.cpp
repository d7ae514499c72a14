// Errors as the user meets them: the translated message with the raw text
// kept for support, and the accounting inconsistencies instead of a message.
#include "modaldriver.h"
#include "startedmodule.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/query.h"
#include "platform/report/document.h"
#include "platform/report/laidoutpage.h"
#include "platform/report/report.h"
#include "session/tdatamodulelibrary.h"
#include "session/tf_erro.h"
#include "session/tf_processarcontabilizacaoinconsistencia.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace korva;
using session::F_Erro;

namespace {

// Feeds raw database messages to the error dialog and reports which modal window they open. Each
// test runs once per backend.
class ErrorDialog : public test::StartedModule, public testing::WithParamInterface<test::Backend>
{
protected:
    test::Backend backend() const override { return GetParam(); }

    void SetUp() override
    {
        StartedModule::SetUp();
        // A skip or fatal failure in the base set-up leaves only that function, so without this
        // return the code below would run on a module that never started.
        if (IsSkipped() || HasFatalFailure())
            return;
        module::DBSync(handle);
        // The only translation added here is for code 20999; the tests use other codes to see what
        // happens without one.
        hostConnection().execute("INSERT INTO KORVA.MENSAGEM_ERRO VALUES (20999, 'Erro ao gravar')");
    }

    // Runs Translate; the modal window it opens, if any, is named in the result and closed by `close`.
    QString translate(const QString &message, const std::function<void(QWidget *)> &close = {})
    {
        // Stays empty when no modal window opens, which is how a test recognises that nothing was
        // shown.
        QString seen;
        // Opening the window may process events first.
        const test::ModalDriver driver([&](QWidget *modal) {
            seen = modal->objectName();
            // The memo's text is added for the error dialog only; another window is reported by
            // its bare name.
            if (modal == F_Erro)
                seen += ":" + F_Erro->Memo1->toPlainText();
            // The action given must close the window itself, because Translate does not return
            // while the modal window is open.
            if (close)
                close(modal);
            else
                modal->close();
            return true;
        });
        F_Erro->Translate(nullptr, std::runtime_error(message.toStdString()));
        return seen;
    }

    int inconsistencies()
    {
        auto cursor = hostConnection().query("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
        cursor->next();
        return int(cursor->value(0).toInteger());
    }
};

TEST_P(ErrorDialog, ShowsTheTranslationAndCopiesTheTechnicalText)
{
    // The copy action has to run before the button closes the dialog. The clipboard then holds
    // both the translation and the raw text, with CRLF line ends.
    EXPECT_EQ(translate("ORA-20999: Falha", [](QWidget *) { F_Erro->Copiarinformaestcnicas1->trigger(); F_Erro->SpeedButton1->click(); }),
              "F_Erro:Erro ao gravar");
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\nErro ao gravar\r\n\r\n****** Mensagem Técnica ******\r\nORA-20999: Falha\r\n");
    // The next error replaces message and technical text; line breaks become lines.
    EXPECT_EQ(translate("ORA-20010: Pedido bloqueado\rpelo financeiro"), "F_Erro:Pedido bloqueado\npelo financeiro");
    // Only the displayed text loses the "ORA-20010: " prefix and has its carriage return changed;
    // the technical text keeps both.
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20010: Pedido bloqueado\rpelo financeiro");
    // The marker is case-sensitive.
    EXPECT_EQ(translate("ORA-20900: ctb_online falhou"), "F_Erro:ctb_online falhou");
}

TEST_P(ErrorDialog, EnterOkAndFecharCloseTheDialog)
{
    // Return is pressed inside the memo, where it must close the dialog rather than act on the
    // text.
    const std::function<void(QWidget *)> closers[] = {
        [](QWidget *) { QTest::keyClick(F_Erro->Memo1, Qt::Key_Return); },
        [](QWidget *) { F_Erro->SpeedButton1->click(); },
        [](QWidget *) { F_Erro->Fechar1->trigger(); },
    };
    for (const auto &close : closers) {
        // The same dialog object is shown again in each round, so closing it must leave it
        // reusable.
        translate("ORA-20999: Falha", close);
        EXPECT_FALSE(F_Erro->isVisible());
        EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
    }
}

TEST_P(ErrorDialog, AFailingTranslationStillShowsTheRawMessage)
{
    session::DataModule_Library->Database1->close(); // no connection, no parameters to open one
    // The translation lookup needs the database, so its failure must not replace the error the
    // user came with.
    EXPECT_EQ(translate("ORA-00942: table or view does not exist"), "F_Erro:ORA-00942: table or view does not exist");
    EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith("ORA-00942: table or view does not exist\r\n"));
    // Further text must follow the raw message and its line break; only its presence is checked,
    // not its wording.
    EXPECT_GT(F_Erro->sMensagemTecnica.size(), QString("ORA-00942: table or view does not exist\r\n").size());
}

TEST_P(ErrorDialog, AccountingErrorWithoutInconsistenciesShowsNothingAndCleansUp)
{
    // Inserted and deleted again, so the table is empty when the accounting error arrives.
    hostConnection().execute("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (1, 'antiga')");
    hostConnection().execute("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(translate("ORA-20900: CTB_ONLINE: nada pendente"), "");
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(inconsistencies(), 0);
}

TEST_P(ErrorDialog, AccountingErrorListsTheRecordedInconsistenciesEndToEnd)
{
    hostConnection().execute("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
                             " DATA_EMISSAO) VALUES (10, 1, 1, 1, SYSDATE)");
    hostConnection().execute("INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (777, 1, 10, NULL, SYSDATE)");
    QString raw;
    // Takes the message from a real failed posting instead of writing it by hand. If nothing is
    // thrown, raw stays empty and the assertion below ends the test.
    try {
        data::Query posting;
        posting.setDatabaseName("Data_Base");
        posting.setSql({"BEGIN KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA(777); END;"});
        posting.execSql();
    } catch (const data::DatabaseError &error) {
        raw = error.message();
    }
    ASSERT_TRUE(raw.contains("CTB_ONLINE"));
    QString footer;
    int rows = 0;
    EXPECT_EQ(translate(raw, [&](QWidget *modal) {
                  // Footer and row count are copied out while the window is open, because the form
                  // is gone once translate returns.
                  auto *form = static_cast<session::TF_ProcessarContabilizacaoInconsistencia *>(modal);
                  footer = form->cxGrid1Footer->text();
                  rows = form->cxGrid1->model()->rowCount();
                  form->B_Sair->click();
              }),
              "F_ProcessarContabilizacaoInconsistencia");
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(rows, 2);
    // The two rows recorded by the posting are deleted once the user has seen them, so a later
    // error does not list them again.
    EXPECT_EQ(inconsistencies(), 0);
    EXPECT_EQ(session::F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_P(ErrorDialog, TheListCutsDescriptionsInTheGridNotInTheReport)
{
    const QString description = QString(300, u'x');
    // Three rows, told apart by the number in C, each with a description of 300 characters.
    for (int i = 0; i < 3; ++i)
        hostConnection().execute("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, SYSDATE, :C, 'NF', 'D', :T)",
                                 {{"C", i}, {"T", description}});
    session::TF_ProcessarContabilizacaoInconsistencia form;
    // Called directly because the form is never shown here; it fills the grid and the report's
    // texts.
    form.FormCreate(&form);
    EXPECT_EQ(form.cxGrid1Footer->text(), "Total:3");
    QAbstractItemModel *model = form.cxGrid1->model();
    ASSERT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), "Descrição");
    // The grid keeps 250 of the 300 characters.
    EXPECT_EQ(model->data(model->index(0, 5)).toString().size(), 250);
    EXPECT_EQ(form.sEmpresaContabil, "<Todas>"); // company 0
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(form.sPeriodoContabil, today + " a " + today);

    const auto document = form.Relatorio->generate();
    QString printed;
    QStringList company;
    for (int i = 0; i < document->pageCount(); ++i) {
        // The descriptions may spread over several pages, so the text is gathered from all of
        // them: 3 rows of 300 give 900, uncut.
        printed += document->page(i).textsOf("ppDBMemo1").join("");
        company << document->page(i).textsOf("pplbEmpresa");
    }
    EXPECT_EQ(printed.count(u'x'), 900);
    EXPECT_EQ(company.value(0), "<Todas>");
}

// Instances are named after the backend, ending in /File or /PostgreSQL.
INSTANTIATE_TEST_SUITE_P(OnBoth, ErrorDialog, test::bothBackends(), test::backendName);

} // namespace
