#include "platform/report/pdfdevice.h"

#include "platform/report/document.h"
#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace korva::report {

void PdfDevice::write(const Document &document)
{
    if (m_fileName.isEmpty())
        throw ReportError(QStringLiteral("O nome do arquivo PDF não foi informado."));
    const QFileInfo target(m_fileName);
    if (!target.absoluteDir().exists())
        throw ReportError(QStringLiteral("A pasta \"%1\" não existe; o arquivo \"%2\" não foi gravado.")
                              .arg(QDir::toNativeSeparators(target.absolutePath()), target.fileName()));
    if (target.isDir())
        throw ReportError(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(QDir::toNativeSeparators(m_fileName)));
    // Written beside the target and renamed at the end: a failure leaves no half-written file under its name.
    QSaveFile file(m_fileName);
    const auto failed = [&] {
        return ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Korva"));
        writer.setTitle(target.completeBaseName());
        const QSizeF size = document.pageSize();
        const bool portrait = size.width() <= size.height();
        writer.setPageLayout(QPageLayout(QPageSize(portrait ? size : size.transposed(), QPageSize::Millimeter),
                                         portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw failed();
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
            throw failed();
    }
    if (!file.commit())
        throw failed();
}

} // namespace korva::report
