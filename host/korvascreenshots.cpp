// korva-screenshots: pictures of every window of the module, for the README
// and for looking at them. It logs in to a database as the host does, starts
// the module, opens the report window with a manifest chosen, its lookup, the
// line picker, the preview at page width and at 100%, the other lookup
// dialogs, the export dialog, the error dialog and the list of accounting
// inconsistencies, and writes each window as a PNG.
//
//   korva-screenshots --db FILE --out FOLDER [--user NAME] [--company N]
//
// Passwords come from KORVA_PASSWORD / KORVA_ROLE_PASSWORD or the local settings file.
#include "host/erpsession.h"

#include "database/erpdatabase.h"
#include "expedicao/tf_rexpedicao.h"
#include "framework/tf_preview.h"
#include "framework/tf_relatorioexportar.h"
#include "framework/tnumedit.h"
#include "lookup/tf_pesquisaglobal.h"
#include "lookup/tf_pesquisaglobal2.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "module/modulelifecycle.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/reportviewer.h"
#include "platform/ui/speedbutton.h"
#include "session/tf_erro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPrinter>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace korva;

namespace {

// grab() renders the widget itself, not the screen, so a window lying on top does not show in the
// picture. The file's suffix chooses the format.
void save(QWidget *window, const QString &file)
{
    window->grab().save(file);
    QTextStream(stdout) << file << '\n';
}

// Photographs the modal window that action opens, then lets more photograph
// it further (the preview at another zoom), then closes it.
void photographModal(const QString &file, const std::function<void()> &action,
                     const std::function<void(QWidget *modal)> &more = {})
{
    // action does not return while its modal window is open, so the work is done by this timer,
    // which fires inside the event loop the modal window runs. If action returns without opening
    // one, poll is destroyed with this function and no picture is made.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped first, or the next tick, 50 ms later, would queue a second picture of the same
        // window. The single shot has modal as its context, so it is dropped if the window is
        // destroyed before the 500 ms are over.
        poll.stop();
        // Let it finish painting its rows first.
        QTimer::singleShot(500, modal, [modal, file, &more] {
            // file is copied but more is held by reference. That holds because photographModal,
            // and with it the caller's function object, stays alive until action returns.
            save(modal, file);
            if (more)
                more(modal);
            // Closing ends the modal loop; action then returns and the caller goes on to the next
            // picture.
            modal->close();
        });
    });
    // Has to be started before action, which gives control back only once the window is closed.
    poll.start(50);
    action();
}

// Waits for the window to repaint after a change.
void settle()
{
    // A local event loop rather than a sleep: paint events are delivered during the half second,
    // while a sleep would hold them up too.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs statement for one company and returns the first column of the result. The statement must
// have an :EMPRESA parameter. Both callers ask for a MIN, which gives one row even for a company
// with no records, its value then being null.
qint64 firstOf(const QString &statement, int company)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({statement});
    query.paramByName(QStringLiteral("EMPRESA")).setAsInteger(company);
    query.open();
    return query.field(0).asInteger();
}

} // namespace

// Logs in and starts the module in the host's order: session, hand-over rows, LibInit, DBSync.
// Then it takes the pictures one after another, each modal window closed before the next opens.
// Returns 0 when done, 1 after an exception and 2 when --db or --out is not given.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file, or a PostgreSQL server's postgresql:// URI."),
                                QStringLiteral("FILE|URI"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("FOLDER"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("ERP user."), QStringLiteral("NAME"), QStringLiteral("ana_souza"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({db, out, user, company});
    parser.process(app);
    if (!parser.isSet(db) || !parser.isSet(out)) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    const QDir folder(parser.value(out));
    try {
        database::registerErpRoutines();
        const data::LocalSettings settings;
        host::ErpLogin login;
        login.databaseFile = parser.value(db);
        login.user = parser.value(user);
        login.company = parser.value(company).toInt();
        login.readPasswords(settings);
        // Declared before the module starts and destroyed at the end of the try block, so the
        // handle given to DBSync outlives LibExit.
        host::ErpSession session(login);
        session.writeHandOver();
        module::LibInit();
        module::DBSync(session.handle());

        // This call has to come back with the window still open, since the lines below work on it
        // through F_RExpedicao.
        module::Ex_F_RExpedicao(false);
        expedicao::TF_RExpedicao &window = *expedicao::F_RExpedicao;
        window.nEdit1->SetValue(double(firstOf(
            QStringLiteral("SELECT MIN(SEQUENCIAL_ROMANEIO) FROM KORVA_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :EMPRESA"),
            login.company)));
        // Setting the value from code moves no focus, so the handler for leaving the field is
        // called by hand.
        window.nEdit1Exit(window.nEdit1);
        window.CheckBox1->setChecked(true);
        settle();
        save(&window, folder.filePath(QStringLiteral("report-window.png")));

        photographModal(folder.filePath(QStringLiteral("lookup-romaneio.png")), [&] { window.B_Romaneio->click(); });
        // click() toggles the box: once for the line picker and once more after it, so the preview
        // is taken with the box as it was before.
        window.cbLinhas->click();
        photographModal(folder.filePath(QStringLiteral("line-picker.png")), [&] { window.B_Linhas->click(); });
        window.cbLinhas->click();
        photographModal(folder.filePath(QStringLiteral("preview-page-width.png")), [&] { window.B_Visualiza->click(); },
                        [&](QWidget *modal) {
                            // By now the page-width picture is saved, so the zoom can change. One
                            // opening of the preview gives three pictures: page width, 100% and
                            // search.
                            auto *preview = qobject_cast<framework::TF_Preview *>(modal);
                            preview->AdrockComboBox1->setCurrentIndex(preview->AdrockComboBox1->findText(QStringLiteral("100%")));
                            settle();
                            save(preview, folder.filePath(QStringLiteral("preview-100.png")));
                            // The action and the field are found by object name; renaming either
                            // in the preview breaks this lookup, and the compiler does not notice.
                            preview->findChild<QAction *>(QStringLiteral("findAction"))->trigger();
                            preview->findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("Traseiro"));
                            preview->ppViewer1->findNext(); // the hit shown stands out from the others
                            settle();
                            save(preview, folder.filePath(QStringLiteral("preview-search.png")));
                        });

        // The quoted aliases keep their capitals and accents. Two lookup dialogs are photographed
        // with this same query.
        const QString customers = QStringLiteral("SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KORVA_FIN.CLIENTE");
        photographModal(folder.filePath(QStringLiteral("lookup-global.png")), [&] {
            lookup::F_PesquisaGlobal->Query->setSql({customers});
            lookup::F_PesquisaGlobal->WordSearch = false;
            lookup::F_PesquisaGlobal->Open();
        });
        photographModal(folder.filePath(QStringLiteral("lookup-global2.png")), [&] {
            lookup::F_PesquisaGlobal2->Open(customers, 1, 2, 1, lookup::pgWordSearch);
        });
        photographModal(folder.filePath(QStringLiteral("lookup-multi.png")), [&] {
            // The parameters are filled in after LimparParametros, so that clearing cannot undo
            // them. The query gives each row a SEL column that starts at 0.
            lookup::TF_PesquisaGlobal5Report &dialog = *lookup::F_PesquisaGlobal5Report;
            dialog.LimparParametros();
            dialog.parametrosPesquisa.Sql =
                QStringLiteral("SELECT 0 SEL, CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\" FROM KORVA_VEN.PRODUTO");
            dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
            dialog.Open();
        });
        photographModal(folder.filePath(QStringLiteral("print-dialog.png")), [&] {
            QPrinter printer;
            report::printDialogService().exec(printer, 3, &window);
        });
        photographModal(folder.filePath(QStringLiteral("export-dialog.png")), [] {
            framework::TF_RelatorioExportar exporter;
            exporter.exec();
        });
        // The error object is made by hand, so no statement has to fail for this picture.
        photographModal(folder.filePath(QStringLiteral("error-dialog.png")), [] {
            session::F_Erro->Translate(nullptr, data::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist")));
        });
        // An accounting failure leaves its inconsistencies behind: the error
        // dialog lists them in a window of their own.
        const qint64 invoice = firstOf(
            QStringLiteral("SELECT MIN(NOTA_SAIDA) FROM KORVA_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :EMPRESA"), login.company);
        // The picture depends on the block failing: Translate is reached only from the catch.
        // invoice is a number, so it can go straight into the text; 57 gives CONTABILIZA_NOTA(57).
        photographModal(folder.filePath(QStringLiteral("inconsistency-list.png")), [invoice] {
            try {
                data::Query block;
                block.setDatabaseName(QStringLiteral("Data_Base"));
                block.setSql({QStringLiteral("BEGIN KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA(%1); END;").arg(invoice)});
                block.execSql();
            } catch (const std::exception &error) {
                session::F_Erro->Translate(nullptr, error);
            }
        });
        // The module is shut down while session is still alive.
        module::LibExit();
        return 0;
    } catch (const std::exception &error) {
        QTextStream(stderr) << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
