// Writes a report to a PDF file, one page of the report's paper per page,
// painting each page as the layout closes it. A report that prints the page
// count is laid out into a spool first and painted once the count is known.
// The file appears under its name only when complete: a failure or a
// cancelled generation leaves whatever was there before.
#pragma once

#include "platform/report/report.h"

#include <QString>

namespace korva::report {

class PdfDevice
{
public:
    // The title is the document's in its metadata; none leaves it out.
    explicit PdfDevice(const QString &fileName, const QString &title = {}) : m_fileName(fileName), m_title(title) {}
    // False when the progress callback cancelled. Throws ReportError when the
    // file cannot be written, and whatever the generation throws.
    bool write(Report &report, const ProgressCallback &progress = {});

private:
    QString m_fileName;
    QString m_title;
};

} // namespace korva::report
