// The progress window of a report on its way to a file or the printer:
// cancelling it stops the report and nothing is written.
#include "framework/generationprogressdialog.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pipeline.h"

#include "reportfixture.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korva;

namespace {

using GenerationProgress = report::test::ReportFixture;

TEST_F(GenerationProgress, CancellingStopsTheReportAndWritesNothing)
{
    insertPlain(600);
    const auto query = openShipping();
    report::Pipeline pipeline;
    pipeline.setQuery(query.get());
    report::Report report;
    report.setPipeline(&pipeline);
    report.detail()->setHeight(5);
    new report::DataText(report.detail(), "seq", "SEQ");
    const QString file = dir.filePath("relatorio.pdf");

    QWidget window;
    framework::GenerationProgressDialog progress(&window);
    const report::ProgressCallback shown = progress.callback();
    int calls = 0;
    const bool printed = report::PdfDevice(file).write(report, [&](const report::GenerationProgress &state) {
        // The user presses "Cancelar" as soon as the window has something to show.
        if (calls++ == 0) {
            auto *dialog = window.findChild<QProgressDialog *>();
            EXPECT_TRUE(dialog);
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == "Cancelar")
                    button->click();
        }
        return shown(state);
    });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(progress.wasCancelled());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
