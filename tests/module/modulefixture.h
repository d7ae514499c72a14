// A started module on an ERP database file, with the host's handle opened
// in the default session and message boxes recorded.
#pragma once

#include "database/erpdatabase.h"
#include "module/modulelifecycle.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/recordingmessageservice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::moduletest {

// Each test gets its own directory, database file and settings path. Tests reach the data the host
// sees through hostConnection, and the boxes the module raised through messages.
class StartedModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
        database::registerErpRoutines();
        path = dir.filePath("erp.db");
        {
            // The block ends the installing connection before the host's handle is opened on the
            // same file.
            auto owner = sql::Connection::create(path, "SYSTEM");
            database::installErpSchema(*owner, "Papel#Teste1");
        }
        handle = data::Session::defaultSession().openHandle(path, "", "");
        // Replaced before LibInit, so that a message raised during the start is recorded too.
        previousService = ui::setMessageService(&messages);
        module::LibInit();
    }

    void TearDown() override
    {
        // Undoes SetUp from the end: the module stops while its handle is still open, and the
        // former message service returns before messages is destroyed.
        module::LibExit();
        ui::ModuleApplication::destroy();
        ui::setMessageService(previousService);
        data::Session::defaultSession().closeHandle(handle);
    }

    // Valid between SetUp and TearDown, while the handle is open.
    sql::Connection &hostConnection() { return *handle->connection; }

    QTemporaryDir dir;
    QString path;
    KorvaDbHandle handle = nullptr;
    ui::RecordingMessageService messages;
    ui::MessageService *previousService = nullptr;
};

} // namespace korva::moduletest
