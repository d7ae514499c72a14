// Streaming keeps the output as it was: a grouped report of several pages
// with "Página X de Y", a chain that moves to the next page and a sub-report
// that flows over a page break lays out, spools, and reads back from a PDF,
// exactly as the engine that kept every page in memory did (its output is
// recorded in golden/; KORVA_WRITE_GOLDEN=1 records the current output
// instead). A cancelled PDF leaves no file; rows behind the layout are let
// go and read again when asked for.
#include "streamingfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pagespool.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"

#include "platform/clock/localclock.h"

#include <QDir>
#include <QFile>

#include <poppler-qt6.h>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

QString goldenPath(const QString &name)
{
    return QStringLiteral(KORVA_REPORT_GOLDEN_DIR "/") + name;
}

// Compares text with the recorded file, or records it.
void expectGolden(const QString &name, const QString &text)
{
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIntValue("KORVA_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = text.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << name.toStdString() << " line " << i + 1;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// Every item of a page in the order laid out, positions to a hundredth of a millimetre.
void dumpPage(const LaidOutPage &page, QStringList &lines)
{
    {
        lines << QStringLiteral("page %1").arg(page.number());
        for (const TextItem &t : page.texts()) {
            lines << QStringLiteral("  text %1 \"%2\" %3 %4 %5 %6%7")
                         .arg(t.name, QString(t.text).replace(u'\n', QLatin1String("\\n")), number(t.rect.x()),
                              number(t.rect.y()), number(t.rect.width()), number(t.rect.height()),
                              t.wordWrap ? QStringLiteral(" wrap") : QString());
        }
        for (const LineItem &l : page.lines()) {
            lines << QStringLiteral("  line %1 %2 %3 %4 %5 %6")
                         .arg(l.name, number(l.from.x()), number(l.from.y()), number(l.to.x()), number(l.to.y()),
                              number(l.weight));
        }
    }
}

QString dump(const Document &document)
{
    QStringList lines;
    for (int p = 0; p < document.pageCount(); ++p)
        dumpPage(document.page(p), lines);
    return lines.join(u'\n') + u'\n';
}

QString dump(PageSpool &spool)
{
    QStringList lines;
    for (int n = 1; n <= spool.pageCount(); ++n)
        dumpPage(*spool.page(n), lines);
    return lines.join(u'\n') + u'\n';
}

TEST_F(Streaming, LaidOutPagesAreThoseOfThePreviousEngine)
{
    auto report = groupedReport();
    const auto document = report->generate();
    ASSERT_GT(document->pageCount(), 5);
    expectGolden("grouped_report.txt", dump(*document));
}

TEST_F(Streaming, SpooledPagesAreThoseOfThePreviousEngine)
{
    auto report = groupedReport();
    PageSpool spool;
    ASSERT_TRUE(report->generate(spool));
    EXPECT_EQ(spool.finalPageCount(), spool.pageCount());
    expectGolden("grouped_report.txt", dump(spool));
}

TEST_F(Streaming, APdfReadsBackAsThePreviousEnginesDid)
{
    auto report = groupedReport();
    const QString file = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    QString text;
    for (int p = 0; p < pdf->numPages(); ++p)
        text += QStringLiteral("page %1\n%2\n").arg(p + 1).arg(pdf->page(p)->text(QRectF()));
    expectGolden("grouped_report_pdf.txt", text);
}

TEST_F(Streaming, ACancelledPdfLeavesNoFile)
{
    for (const bool countsPages : {true, false}) {
        auto report = groupedReport();
        if (!countsPages)
            delete report->component<SystemVariable>("pagina");
        addRows(600, 1); // enough rows for the layout to ask twice
        const QString file = dir.filePath(QStringLiteral("cancelado%1.pdf").arg(countsPages));
        int calls = 0;
        EXPECT_FALSE(PdfDevice(file).write(*report, [&](const GenerationProgress &) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(QFile::exists(file)) << countsPages;
        EXPECT_TRUE(QDir(dir.path()).entryList({"cancelado*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(Streaming, RowsBehindTheLayoutAreLetGoAndReadAgainWhenAsked)
{
    addRows(5000, 10); // a few blocks of rows
    auto report = groupedReport();
    const auto first = report->generate();
    const auto second = report->generate(); // reads the released rows again
    ASSERT_EQ(first->pageCount(), second->pageCount());
    for (int p = 0; p < first->pageCount(); ++p)
        ASSERT_EQ(first->page(p).textsOf("peso"), second->page(p).textsOf("peso")) << p;
    // The query still answers for any row.
    query->first();
    EXPECT_EQ(query->fieldByName("SEQ").asInteger(), 1);
    query->setRecNo(4000);
    EXPECT_EQ(query->fieldByName("SEQ").asInteger(), 4000);
    EXPECT_EQ(query->fieldByName("PRODUCAO").displayText(), "01/12/2026");
}

} // namespace
