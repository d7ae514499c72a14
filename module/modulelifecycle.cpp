/*
 * Starts the module's shared windows and data module, ties its database to the host's connection,
 * shows report windows and frees the shared instances again. LibInit has to run before DBSync,
 * which dereferences the data module at once. The exception handler DBSync installs relies on the
 * error window, so LibExit takes the handler away before that window goes.
 */
#include "module/modulelifecycle.h"

#include "expedicao/tf_rexpedicao.h"
#include "lookup/tf_pesquisaglobal.h"
#include "lookup/tf_pesquisaglobal2.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "platform/clock/localclock.h"
#include "platform/data/database.h"
#include "platform/sql/value.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"
#include "session/korvahelpers.h"
#include "session/tf_erro.h"
#include "session/tdatamodulelibrary.h"

namespace korva::module {

using session::DataModule_Library;

void LibInit()
{
    ui::ModuleApplication *application = ui::ModuleApplication::instance();
    application->setTitle(QStringLiteral("Relatório de Expedição"));
    lookup::F_PesquisaGlobal = new lookup::TF_PesquisaGlobal;
    application->adoptWindow(lookup::F_PesquisaGlobal);
    lookup::F_PesquisaGlobal2 = new lookup::TF_PesquisaGlobal2;
    application->adoptWindow(lookup::F_PesquisaGlobal2);
    lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5;
    application->adoptWindow(lookup::F_PesquisaGlobal5);
    lookup::F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report;
    application->adoptWindow(lookup::F_PesquisaGlobal5Report);
    session::F_Erro = new session::TF_Erro;
    application->adoptWindow(session::F_Erro);
    DataModule_Library = new session::TDataModule_Library(application);
    application->setLanguageDispatcher(DataModule_Library->siLangDispatcher_Main);
    application->setLocalizer(&DataModule_Library->cxLocalizer);
    application->setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void DBSync(KorvaDbHandle handle)
{
    data::Database &database = *DataModule_Library->Database1;
    database.refuseOwnConnection();
    // Installed before the handle is touched, so errors from the steps below already find it. It
    // reads F_Erro at call time instead of capturing the window.
    ui::ModuleApplication::instance()->setExceptionHandler(
        [](QObject *sender, const std::exception &error) { session::F_Erro->Translate(sender, error); });
    // Also forgets the adopted handle; otherwise adoptHandle() would return early for the same
    // handle and keep the old connection.
    database.close();
    database.adoptHandle(handle);
    const QString parameters = session::SincronizaSessao();
    // setParams() throws while connected, so the handle is dropped for the change and adopted
    // again after it.
    database.dropHandle();
    database.setParams(parameters.split(u'\n', Qt::SkipEmptyParts));
    database.adoptHandle(handle);
    // A missing or non-numeric LANGUAGE leaves isNumber false and selects 1; LANGUAGE=3 selects 3.
    bool isNumber = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).toInt(&isNumber);
    DataModule_Library->siLangDispatcher_Main->setLanguage(isNumber ? language : 1);
}

void Ex_F_RExpedicao(bool modal)
{
    auto *form = new expedicao::TF_RExpedicao;
    ui::ModuleApplication::instance()->adoptWindow(form);
    expedicao::F_RExpedicao = form;
    ShowForm(form, modal);
}

void ShowForm(QDialog *form, bool modal)
{
    if (!modal) {
        form->show();
        return;
    }
    const double server = sql::daysFromDateTime(session::GetDataServidor());
    const double local = sql::daysFromDateTime(clock::localNow());
    constexpr double tolerance = 0.125; // three hours, either way
    // Both comparisons are strict: with the server at 100.0, a local 100.125 still shows the form,
    // while 100.13 gives the warning.
    if (server - tolerance > local || server + tolerance < local)
        ui::showWarning(QStringLiteral(".:: Advertência ::."), QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        form->exec();
    // exec() runs an event loop in which a newer window may have taken the variable, so it is
    // cleared only if it still names this one. The form is deleted even when the warning kept it
    // from showing.
    if (expedicao::F_RExpedicao == form)
        expedicao::F_RExpedicao = nullptr;
    delete form;
}

// Clears the variable before its window goes, so nothing reaches a dying window.
template <typename Window>
static void freeWindow(Window *&variable)
{
    Window *window = variable;
    variable = nullptr;
    delete window;
}

void LibExit()
{
    freeWindow(lookup::F_PesquisaGlobal);
    freeWindow(lookup::F_PesquisaGlobal2);
    freeWindow(lookup::F_PesquisaGlobal5);
    freeWindow(lookup::F_PesquisaGlobal5Report);
    if (ui::ModuleApplication::exists())
        ui::ModuleApplication::instance()->setExceptionHandler({});
    freeWindow(session::F_Erro);
    if (auto *dataModule = DataModule_Library) {
        DataModule_Library = nullptr;
        // The application holds pointers into the data module, so it gives them up before the
        // delete.
        if (ui::ModuleApplication::exists()) {
            ui::ModuleApplication::instance()->setLanguageDispatcher(nullptr);
            ui::ModuleApplication::instance()->setLocalizer(nullptr);
        }
        delete dataModule;
    }
}

} // namespace korva::module
