// A started module on an ERP database file, with the host's handle opened
// in the default session, settings in a private file and message boxes
// recorded. The test calls DBSync when it needs the hand-over done. A test
// may run it on the ERP database of the run's server instead, the host's
// handle and `owner` then the server DBA's.
#pragma once

#include "backend.h"
#include "erpserverdatabase.h"
#include "recordingmessageservice.h"
#include "temporarydatabase.h"

#include "database/erpdatabase.h"
#include "module/modulelifecycle.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

namespace korva::test {

class StartedModule : public TemporaryDatabase
{
protected:
    static constexpr char rolePassword[] = "Papel#Teste1";

    void SetUp() override
    {
        qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
        database::registerErpRoutines();
        if (backend() == Backend::PostgreSQL) {
            server = erpServerDatabase();
            if (!server)
                GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
            path = server->uri();
            const QString dba = QString::fromLatin1(erpDba);
            owner = server->logIn(dba);
            handle = data::Session::defaultSession().openHandle(path, dba, server->makeUser(dba));
        } else {
            TemporaryDatabase::SetUp();
            handle = data::Session::defaultSession().openHandle(path, "", "");
        }
        previousService = ui::setMessageService(&messages);
        module::LibInit();
    }
    void fill(sql::Connection &owner) override
    {
        database::installErpSchema(owner, QString::fromLatin1(rolePassword));
    }

    void TearDown() override
    {
        if (!handle)
            return;
        module::LibExit();
        ui::ModuleApplication::destroy();
        ui::setMessageService(previousService);
        data::Session::defaultSession().closeHandle(handle);
        TemporaryDatabase::TearDown();
    }

    sql::Connection &hostConnection() { return *handle->connection; }

    KorvaDbHandle handle = nullptr;
    RecordingMessageService messages;
    ui::MessageService *previousService = nullptr;
};

} // namespace korva::test
