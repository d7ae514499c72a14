/*
 * Prints a finished document: print sets up a printer from the document's page size, lets the
 * print dialog adjust it, and passes it to printOn, which turns the page range and copy count into
 * a loop over the pages. Page coordinates are millimetres, so one scale to the printer's
 * resolution fits them to the paper. A cancelled dialog returns before any painter begins.
 */
#include "platform/report/printerdevice.h"

#include "platform/report/document.h"
#include "platform/report/pagepainter.h"
#include "platform/report/printdialogservice.h"
#include "platform/report/reporterror.h"

#include <QPainter>
#include <QPrinter>

namespace korva::report {

bool PrinterDevice::print(const Document &document)
{
    QPrinter printer(QPrinter::HighResolution);
    const QSizeF size = document.pageSize();
    // The paper is given in its upright shape and the orientation turns it: a 297 x 210 page
    // becomes 210 x 297 paper set to Landscape.
    printer.setPageSize(QPageSize(size.width() <= size.height() ? size : size.transposed(), QPageSize::Millimeter));
    printer.setPageOrientation(size.width() <= size.height() ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Relatório"));
    if (m_showPrintDialog && !printDialogService().exec(printer, document.pageCount(), m_parent))
        return false;
    printOn(printer, document);
    return true;
}

void PrinterDevice::printOn(QPrinter &printer, const Document &document)
{
    printer.setFullPage(true);
    int first = 1;
    int last = document.pageCount();
    // Pages 2 to 9 of a five-page document become 2 to 5, and an end of 0 means the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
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
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int n = first; n <= last; ++n) {
            // Beginning the painter already opened the first sheet, so a new page is asked for
            // only before the later ones.
            if (!firstSheet && !printer.newPage())
                throw ReportError(QStringLiteral("Não foi possível iniciar uma nova página na impressora."));
            firstSheet = false;
            painter.save();
            painter.scale(dotsPerMm, dotsPerMm);
            PagePainter::paint(painter, document.page(n - 1));
            painter.restore();
        }
    }
    painter.end();
}

} // namespace korva::report
