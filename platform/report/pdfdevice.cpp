#include "platform/report/pdfdevice.h"

#include "platform/report/document.h"
#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace korva::report {

void PdfDevice::write(const Document &document)
{
    if (m_fileName.isEmpty())
        throw ReportError(QStringLiteral("O nome do arquivo PDF não foi informado."));
    QPdfWriter writer(m_fileName);
    writer.setCreator(QStringLiteral("Korva"));
    writer.setTitle(QFileInfo(m_fileName).completeBaseName());
    const QSizeF size = document.pageSize();
    const bool portrait = size.width() <= size.height();
    writer.setPageLayout(QPageLayout(QPageSize(portrait ? size : size.transposed(), QPageSize::Millimeter),
                                     portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_fileName));
    const double dotsPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(dotsPerMm, dotsPerMm);
        PagePainter::paint(painter, document.page(i));
        painter.restore();
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_fileName));
}

} // namespace korva::report
