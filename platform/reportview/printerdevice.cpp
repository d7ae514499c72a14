// The printer device: spools the pages, asks the print dialog, then paints
// the chosen pages and copies on the printer.
#include "platform/reportview/printerdevice.h"

#include "platform/report/laidoutpage.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pagespool.h"
#include "platform/report/reporterror.h"
#include "platform/reportview/printdialogservice.h"

#include <QPainter>
#include <QPrinter>

namespace korva::report {

// The whole report is spooled before the dialog opens, because the dialog needs the page count.
// False means either the generation or the dialog was cancelled.
bool PrinterDevice::print(Report &report, const ProgressCallback &progress)
{
    PageSpool pages;
    if (!report.generate(pages, progress))
        return false;
    return print(pages);
}

bool PrinterDevice::print(PageSpool &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    const QSizeF size = pages.pageSize();
    // QPageSize gets the upright shape and the orientation carries the turn, so a wide page is not
    // described as wide twice.
    printer.setPageSize(QPageSize(size.width() <= size.height() ? size : size.transposed(), QPageSize::Millimeter));
    printer.setPageOrientation(size.width() <= size.height() ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setFullPage(true);
    printer.setDocName(m_documentName);
    if (m_showPrintDialog && !printDialogService().exec(printer, pages.pageCount(), m_parent))
        return false;
    printOn(printer, pages);
    return true;
}

void PrinterDevice::setDocumentName(const QString &name)
{
    // The name also reaches suggestDocumentsFile through the printer, where it becomes the
    // suggested PDF file name.
    m_documentName = name.isEmpty() ? QStringLiteral("Relatório") : name;
}

void PrinterDevice::printOn(QPrinter &printer, PageSpool &pages)
{
    // Set again because a caller may pass a printer of its own; coordinates then start at the
    // paper's corner, not inside the printer's margins.
    printer.setFullPage(true);
    int first = 1;
    int last = pages.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Both ends are clamped to the spooled pages. A range starting past the last page, or an
        // empty spool, leaves first above last and returns before a print job begins.
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return;
    // Copies the driver cannot make are printed one after the other.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    const double dotsPerMm = printer.resolution() / 25.4;
    PagePainter pagePainter;
    bool firstSheet = true;
    // The copy loop is the outer one, so two copies of pages 1 to 3 come out as 1, 2, 3, 1, 2, 3.
    for (int copy = 0; copy < copies; ++copy) {
        for (int n = first; n <= last; ++n) {
            if (!firstSheet && !printer.newPage())
                throw ReportError(QStringLiteral("Não foi possível iniciar uma nova página na impressora."));
            firstSheet = false;
            // Setting the transform replaces the previous page's instead of multiplying it, so the
            // scale stays the same on every sheet: at 1200 dpi, about 47.2 dots per millimetre.
            painter.setTransform(QTransform::fromScale(dotsPerMm, dotsPerMm));
            pagePainter.paint(painter, *pages.page(n));
        }
    }
    painter.end();
}

} // namespace korva::report
