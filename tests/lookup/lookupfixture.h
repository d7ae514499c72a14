// A database with a few customers, adopted by the "Data_Base" component;
// message boxes and routed exceptions are recorded. The tests run on a file
// and on the run's server alike.
#pragma once

#include "recordingmessageservice.h"
#include "temporarydatabase.h"

#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace korva::lookuptest {

// CODIGO, NOME, CIDADE, ATIVO
inline const char *const customerRows[] = {
    "1, 'João da Silva', 'São Paulo', 1",
    "2, 'Maria Souza', 'Campinas', 1",
    "3, 'O''Brien Carnes', 'Santos', 0",
    "4, 'Ana Paula', NULL, 1",
    "5, 'Zé Açougue', 'Barretos', 0",
};

class LookupDatabase : public korva::test::AdoptedDatabase, public testing::WithParamInterface<korva::test::Backend>
{
protected:
    korva::test::Backend backend() const override { return GetParam(); }

    void fill(sql::Connection &owner) override
    {
        owner.execute("CREATE TABLE CLIENTE (CODIGO NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60), CIDADE VARCHAR2(60), ATIVO NUMBER(1))");
        for (const char *row : customerRows)
            owner.execute(QStringLiteral("INSERT INTO CLIENTE SELECT %1 FROM DUAL").arg(QString::fromUtf8(row)));
        // A table whose name holds the active flag's name.
        owner.execute("CREATE TABLE CLIENTE_INATIVO (CODIGO NUMBER(8), NOME VARCHAR2(60))");
        owner.execute("INSERT INTO CLIENTE_INATIVO SELECT CODIGO, NOME FROM CLIENTE WHERE ATIVO = 0");
    }
    void SetUp() override
    {
        previousService = ui::setMessageService(&messages);
        ui::ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
        AdoptedDatabase::SetUp();
    }

    void TearDown() override
    {
        ui::ModuleApplication::destroy();
        ui::setMessageService(previousService);
        AdoptedDatabase::TearDown();
    }

    // Runs action on the modal dialog once its loop runs; the dialog is made
    // the active window so that its shortcuts work.
    static void whenModal(std::function<void(QDialog *)> action)
    {
        QTimer::singleShot(0, [action] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog);
            // Mouse input reaches only a window that is on screen.
            if (!QTest::qWaitForWindowExposed(dialog))
                ADD_FAILURE() << "the dialog was never shown";
            action(dialog);
            if (dialog->isVisible()) { // never leave a test waiting on an open dialog
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
    }

    static QStringList column(data::Query &query, int field)
    {
        QStringList values;
        if (!query.isActive())
            return values;
        const int rows = query.recordCount();
        for (int row = 0; row < rows; ++row)
            values << query.field(field).displayTextOf(query.valueAt(row, field));
        return values;
    }

    korva::test::RecordingMessageService messages;
    ui::MessageService *previousService = nullptr;
    QStringList errors;
};

inline const QString customers = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE \"Região Venda\" FROM CLIENTE ORDER BY CODIGO");

} // namespace korva::lookuptest
