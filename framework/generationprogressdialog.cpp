/*
 * Keeps a modal progress window beside a running report, which calls it back with its page and row
 * counts. Each call reaches update(), which refreshes the window and processes events at most
 * about ten times a second, and answers false once the user has cancelled.
 */
#include "framework/generationprogressdialog.h"

#include "platform/data/numberlocale.h"
#include "platform/ui/modulewindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace korva::framework {

GenerationProgressDialog::GenerationProgressDialog(QWidget *parent)
    : m_dialog(std::make_unique<QProgressDialog>(QStringLiteral("Gerando o relatório..."), QStringLiteral("Cancelar"), 0, 0, parent))
{
    ui::prepareModuleWindow(m_dialog.get());
    m_dialog->setWindowTitle(QStringLiteral("Relatório"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    // Reaching the maximum would otherwise reset and hide the window, although pages may still
    // follow.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_sinceEvents.start();
}

GenerationProgressDialog::~GenerationProgressDialog() = default;

report::ProgressCallback GenerationProgressDialog::callback()
{
    return [this](const report::GenerationProgress &progress) { return update(progress); };
}

bool GenerationProgressDialog::wasCancelled() const
{
    return m_dialog->wasCanceled();
}

bool GenerationProgressDialog::update(const report::GenerationProgress &progress)
{
    // Redrawing for every few rows would cost more than the report itself.
    if (m_sinceEvents.elapsed() < 100)
        return !m_dialog->wasCanceled();
    m_sinceEvents.restart();
    const QLocale &locale = data::numberLocale();
    if (progress.totalRows > 0) {
        m_dialog->setMaximum(progress.totalRows);
        // With 250 rows reported against a total of 200, the bar stops at 200.
        m_dialog->setValue(std::min(progress.rows, progress.totalRows));
    }
    m_dialog->setLabelText(QStringLiteral("Gerando página %1 (%2 linhas)...")
                               .arg(locale.toString(progress.pages), locale.toString(progress.rows)));
    // The report occupies the event loop, so a click on the cancel button is only noticed if
    // events are processed here.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

} // namespace korva::framework
