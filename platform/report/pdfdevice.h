// Writes a generated report to a PDF file, one page of the report's paper per page.
#pragma once

#include <QString>

namespace korva::report {

class Document;

class PdfDevice
{
public:
    explicit PdfDevice(const QString &fileName) : m_fileName(fileName) {}
    // Throws ReportError when the file cannot be written.
    void write(const Document &document);

private:
    QString m_fileName;
};

} // namespace korva::report
