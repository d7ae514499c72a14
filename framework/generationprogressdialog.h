// The progress of a long report on its way to the printer or a file: a small
// window that appears once the work takes a moment, counts the pages and
// rows, and stops the report when the user cancels (button or Esc).
#pragma once

#include "platform/report/report.h"

#include <QElapsedTimer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace korva::framework {

class GenerationProgressDialog
{
public:
    explicit GenerationProgressDialog(QWidget *parent);
    ~GenerationProgressDialog();

    // For Report::print and Report::generate; valid while this object lives.
    report::ProgressCallback callback();
    bool wasCancelled() const;

private:
    bool update(const report::GenerationProgress &progress);

    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
};

} // namespace korva::framework
