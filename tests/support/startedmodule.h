// A started module on an ERP database file, with the host's handle opened
// in the default session, settings in a private file and message boxes
// recorded. The test calls DBSync when it needs the hand-over done.
#pragma once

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
        TemporaryDatabase::SetUp();
        handle = data::Session::defaultSession().openHandle(path, "", "");
        previousService = ui::setMessageService(&messages);
        module::LibInit();
    }
    void fill(sql::Connection &owner) override
    {
        database::installErpSchema(owner, QString::fromLatin1(rolePassword));
    }

    void TearDown() override
    {
        module::LibExit();
        ui::ModuleApplication::destroy();
        ui::setMessageService(previousService);
        data::Session::defaultSession().closeHandle(handle);
    }

    sql::Connection &hostConnection() { return *handle->connection; }

    KorvaDbHandle handle = nullptr;
    RecordingMessageService messages;
    ui::MessageService *previousService = nullptr;
};

} // namespace korva::test
