// The report window on the fixture database, logged in as an ERP user, with
// the lookup dialog of the module, a fixed local clock, and message boxes,
// print dialogs and routed errors recorded instead of shown.
#pragma once

#include "reportfixture.h"

#include "activewindow.h"
#include "modaldriver.h"

#include "expedicao/tf_rexpedicao.h"
#include "framework/dblookupcombobox.h"
#include "framework/radiogroup.h"
#include "framework/tnumedit.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "platform/clock/localclock.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/ui/moduleapplication.h"
#include "recordingmessageservice.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace korva::expedicao::test {

// Answers the print dialog without showing it, and counts the calls.
class RecordingPrintDialog : public report::PrintDialogService
{
public:
    bool exec(QPrinter &printer, int pageCount, QWidget *) override
    {
        pages << pageCount;
        documentNames << printer.docName();
        return false;
    }
    QList<int> pages;
    QStringList documentNames;
};

inline const QDate today(2026, 12, 15);

class ReportWindow : public ReportDatabase
{
protected:
    void SetUp() override
    {
        previousMessages = ui::setMessageService(&messages);
        previousPrintDialog = report::setPrintDialogService(&printDialog);
        clock::setLocalClock([] { return QDateTime(today, QTime(9, 30)); });
        ui::ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
        if (!lookup::F_PesquisaGlobal5)
            lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5;
        ReportDatabase::SetUp();
    }

    void TearDown() override
    {
        window.reset();
        ui::ModuleApplication::instance()->setExceptionHandler({});
        clock::resetLocalClock();
        report::setPrintDialogService(previousPrintDialog);
        ui::setMessageService(previousMessages);
        ReportDatabase::TearDown();
    }

    // Logs in and shows a new report window, as the module's entry does.
    TF_RExpedicao &open(const QString &user = QStringLiteral("ANA"), int company = 1)
    {
        window.reset();
        login(user, company);
        window = std::make_unique<TF_RExpedicao>();
        F_RExpedicao = window.get();
        EXPECT_TRUE(korva::test::activate(window.get()));
        return *window;
    }

    // Switches a filter on as the user does, by clicking its check box.
    static void check(QCheckBox *box, bool on = true)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }

    // Types a code into a field and leaves it with Tab, which runs its exit handler.
    static void typeCode(framework::TNumEdit *field, const QString &code)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void clickVisualiza() { window->B_Visualiza->click(); }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ui::MessageRequest &request : messages.requests())
            texts << request.text;
        return texts;
    }

    korva::test::RecordingMessageService messages;
    RecordingPrintDialog printDialog;
    QStringList errors;
    std::unique_ptr<TF_RExpedicao> window;

private:
    ui::MessageService *previousMessages = nullptr;
    report::PrintDialogService *previousPrintDialog = nullptr;
};

} // namespace korva::expedicao::test
