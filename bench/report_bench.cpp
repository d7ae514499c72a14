// The report engine at a month of shipping and beyond: 100,000, 300,000 and
// 1,000,000 detail lines of ten fields under four group levels (order,
// product line, product, production date) with four sums in every group
// footer, grand totals and "Página X de Y".
//
// For each size, one child process per device, so each peak of resident
// memory is its own:
//   viewer  time until the first page is painted, the whole layout, peak RSS
//   pdf     pages per second to a PDF file, end to end, and peak RSS
// and, right before each PDF run, three yardsticks: the first 500 pages of the
// 100,000-line report, their strings and lines drawn at the same places with
// no layout, by plain QPainter calls on a QPdfWriter, by libharu and by our
// own PDF writer. The machine is
// shared, so the rates compared are per second of this process's processor
// time; the clock's figures are printed too. Rows are read by the engine as it lays out; the
// statement has returned before the clock starts.
//
//   bench_report                 runs everything and prints a table
//   bench_report --lines 100000  one size only
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/directglyphs.h"
#include "platform/report/document.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pdfcanvas.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pdfwriter.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"
#include "platform/report/textmetrics.h"
#include "platform/reportview/reportviewer.h"
#include "platform/sql/connection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTextStream>

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace korva;
using namespace korva::report;

namespace {

// Peak resident memory since the last reset, in megabytes.
double peakResidentMegabytes()
{
    // Linux keeps this figure in its proc file system. Where the file or the entry is missing the
    // result is 0, which stands for unknown and not for a measurement.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The label is six characters long and the number is in kB: "VmHWM:  204800 kB" is cut to
        // "204800 kB", split at the space, and gives 200 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Writing 5 makes Linux lower the recorded peak to the memory in use now, not to zero. What the
// process already holds, such as an open query, still counts in the next reading.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Processor time of this process: unlike the clock, not stretched by other
// processes sharing the machine, so rates measured minutes apart compare.
double cpuSeconds()
{
    timespec now{};
    // The time of all threads is added up, so a stretch that works on several threads can show
    // more processor seconds than clock seconds.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs in a child process of its own, started with --create, so the memory spent on filling the
// tables never shows in a measured peak.
void createDatabase(const QString &path, int rows)
{
    auto owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
    owner->execute(QStringLiteral(
        "CREATE TABLE REMESSA (SEQ NUMBER(8), PEDIDO NUMBER(8), LINHA VARCHAR2(30), PRODUTO NUMBER(8), "
        "DESCRICAO VARCHAR2(60), LOTE VARCHAR2(30), PRODUCAO DATE, PESO NUMBER(12,3), PESO_BRUTO NUMBER(12,3), "
        "QTDE NUMBER(8), QUANTIDADE NUMBER(8), CAIXA VARCHAR2(20))"));
    owner->execute(QStringLiteral("CREATE TABLE DIGITO (N NUMBER(1))"));
    for (int d = 0; d < 10; ++d)
        owner->execute(QStringLiteral("INSERT INTO DIGITO SELECT %1 FROM DUAL").arg(d));
    // Row numbers 1..rows from a cross join of digits; the statement names it K.
    const QString numbers = QStringLiteral(
        "(SELECT A.N * 100000 + B.N * 10000 + C.N * 1000 + D.N * 100 + E.N * 10 + F.N + 1 K "
        "FROM DIGITO A, DIGITO B, DIGITO C, DIGITO D, DIGITO E, DIGITO F)");
    owner->execute(QStringLiteral(
        "INSERT INTO REMESSA SELECT K, TRUNC((K - 1) / 3000), 'LINHA ' || MOD(TRUNC((K - 1) / 600), 5), "
        "TRUNC((K - 1) / 60), 'PRODUTO ' || TRUNC((K - 1) / 60), 'LOTE ' || MOD(K, 97), "
        "TO_DATE('2026-12-01', 'YYYY-MM-DD') + MOD(TRUNC((K - 1) / 20), 3), 10 + MOD(K, 1000) / 100, "
        "10.5 + MOD(K, 1000) / 100, 1, MOD(K, 7) + 1, 'CX' || K FROM ")
                   + numbers + QStringLiteral(" WHERE K <= ") + QString::number(rows));
}

// Positions and sizes are in millimetres. The title line is 197 wide, and the columns below are
// laid out to stay within that width.
void buildReport(Report &report, Pipeline &pipeline)
{
    // The report is given just a pointer; the caller keeps the pipeline and has to let it outlive
    // the report.
    report.setPipeline(&pipeline);
    report.pageHeader()->setHeight(46.6);
    (new Label(report.pageHeader(), "titulo", "Conferência de Expedição - Analítico"))->setGeometry(60, 2, 137, 8);
    (new Line(report.pageHeader(), "linha"))->setGeometry(0, 12, 197, 1);
    report.pageFooter()->setHeight(9.5);
    (new SystemVariable(report.pageFooter(), "data", SystemVariable::Kind::PrintDateTime))->setGeometry(120, 1, 40, 4);
    (new SystemVariable(report.pageFooter(), "pagina", SystemVariable::Kind::PageOfPages))->setGeometry(160, 1, 37, 4);

    // From the outermost group to the innermost. This matches the order in which the rows change
    // when sorted by SEQ, so every group is one unbroken stretch of rows.
    const QStringList breaks{"PEDIDO", "LINHA", "PRODUTO", "PRODUCAO"};
    const QStringList summed{"PESO", "PESO_BRUTO", "QTDE", "QUANTIDADE"};
    for (int level = 0; level < 4; ++level) {
        Group *group = report.addGroup(QStringLiteral("grupo%1").arg(level), breaks[level]);
        // The two outer levels print a header with their value. The two inner ones have a header
        // of no height and no elements, but all four print a footer.
        group->header()->setHeight(level < 2 ? 6 : 0);
        if (level < 2)
            (new DataText(group->header(), {}, breaks[level]))->setGeometry(0, 1, 60, 4);
        group->footer()->setHeight(5);
        group->footer()->setDynamicHeight(true);
        (new Label(group->footer(), {}, QStringLiteral("Total:")))->setGeometry(0, 0.5, 30, 4);
        for (int i = 0; i < 4; ++i) {
            auto *sum = new Sum(group->footer(), {}, summed[i]);
            // Ties the sum to its own level, so that it starts again with each new group. The sums
            // in the summary band are given no group and run over the whole report.
            sum->setResetGroup(group);
            sum->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
            // The four sums stand side by side from 80 to 160 mm, each 20 wide.
            sum->setGeometry(80 + i * 20, 0.5, 20, 4);
            sum->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
    Band *detail = report.detail();
    detail->setHeight(3.4);
    detail->setDynamicHeight(true);
    const QStringList fields{"PRODUTO", "DESCRICAO", "LOTE", "PESO", "PESO_BRUTO",
                             "QTDE", "QUANTIDADE", "CAIXA", "PRODUCAO", "SEQ"};
    // Ten columns at steps of 19.5 mm: the last starts at 175.5 and ends at 194.5, leaving half a
    // millimetre between neighbours.
    for (int i = 0; i < fields.size(); ++i) {
        auto *text = new DataText(detail, {}, fields[i]);
        text->setFont(QStringLiteral("Arial"), 7);
        text->setGeometry(i * 19.5, 0, 19, 3.4);
        // Columns 3 to 6 are the numeric ones, PESO to QUANTIDADE. PRODUTO and SEQ are numbers too
        // but are printed as plain codes, aligned by default.
        if (i >= 3 && i <= 6) {
            text->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
            text->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
    report.summary()->setHeight(6);
    for (int i = 0; i < 4; ++i) {
        auto *sum = new Sum(report.summary(), {}, summed[i]);
        sum->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
        sum->setGeometry(80 + i * 20, 1, 20, 4);
    }
}

// The report over an open query of the database file; the statement has returned.
class Run
{
public:
    // The order matters: the query finds its database by the name Data_Base, so the component must
    // exist and have its handle before the query opens, and the pipeline needs the query before
    // the report is built on it.
    explicit Run(const QString &path)
    {
        m_handle = data::Session::defaultSession().openHandle(path, {}, {});
        m_database = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        m_database->adoptHandle(m_handle);
        m_query = std::make_unique<data::Query>();
        m_query->setDatabaseName(QStringLiteral("Data_Base"));
        m_query->setSql({QStringLiteral("SELECT * FROM REMESSA ORDER BY SEQ")});
        m_query->open();
        m_pipeline = std::make_unique<Pipeline>(nullptr, QStringLiteral("remessa"));
        m_pipeline->setQuery(m_query.get());
        m_report = std::make_unique<Report>();
        buildReport(*m_report, *m_pipeline);
    }
    ~Run()
    {
        // Taken down from the user to the used: the report points to the pipeline and the pipeline
        // to the query. The handle goes last, after the component has closed, which the members'
        // own destructors could not do.
        m_report.reset();
        m_pipeline.reset();
        m_query.reset();
        m_database->close();
        m_database.reset();
        data::Session::defaultSession().closeHandle(m_handle);
    }
    Report &report() { return *m_report; }

private:
    KorvaDbHandle m_handle = nullptr;
    std::unique_ptr<data::Database> m_database;
    std::unique_ptr<data::Query> m_query;
    std::unique_ptr<Pipeline> m_pipeline;
    std::unique_ptr<Report> m_report;
};

void print(const char *key, double value)
{
    std::printf("%s\t%.6g\n", key, value);
    std::fflush(stdout);
}

// The peak is reset after the query is open and before the viewer exists, so it covers the viewer,
// the layout and the pages it keeps.
int measureViewer(const QString &path)
{
    Run run(path);
    resetPeakResident();
    ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.show();
    // The preview window has painted its own texts by the time the report runs: fonts are loaded.
    {
        QImage scratch(100, 20, QImage::Format_RGB32);
        QPainter painter(&scratch);
        painter.setFont(TextMetrics::layoutFont(QFont(QStringLiteral("Arial"), 7)));
        painter.drawText(QPointF(0, 15), QStringLiteral("Página 1"));
    }
    viewer.setReport(&run.report());
    QElapsedTimer timer;
    double firstPage = -1;
    // Later page changes are ignored; the first one alone sets the time. If none comes, the value
    // printed stays -1.
    QObject::connect(&viewer, &ReportViewer::pageChanged, &viewer, [&](int) {
        if (firstPage >= 0)
            return;
        // repaint() paints before it returns, whereas update() would merely queue the work and the
        // clock would be read before the page was visible.
        viewer.viewport()->repaint();
        firstPage = double(timer.nsecsElapsed()) / 1e6;
    });
    timer.start();
    const double cpu = cpuSeconds();
    // Returns when the report is laid out, which is why the total time and the page count are read
    // right after it.
    viewer.printToDevices();
    const double whole = double(timer.nsecsElapsed()) / 1e9;
    print("first_page_ms", firstPage);
    print("layout_s", whole);
    print("layout_cpu_s", cpuSeconds() - cpu);
    print("pages", viewer.pageCount());
    print("viewer_peak_mb", peakResidentMegabytes());
    return 0;
}

// Layout and writing run together here, as pages are produced. The page count is not printed:
// runAll takes it from the viewer's run of the same database.
int measurePdf(const QString &path, const QString &pdf)
{
    Run run(path);
    resetPeakResident();
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    // The device is a temporary, destroyed at the end of this statement, so whatever its
    // destructor does falls within the measured time.
    PdfDevice(pdf).write(run.report());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    print("pdf_s", seconds);
    print("pdf_cpu_s", cpuSeconds() - cpu);
    print("pdf_peak_mb", peakResidentMegabytes());
    print("pdf_mb", double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
    return 0;
}

// The strings and lines of the first pages, placed as the engine draws them:
// what the yardsticks draw, collected untimed.
struct PlacedPages
{
    struct Drawn
    {
        // Index into PlacedPages::fonts, so that a change of font can be detected by comparing two
        // integers.
        int font;
        QPointF at; // the baseline's start, in grid units
        QString text;
        QPointF topLeft; // the text's box, where our writer takes it from
    };
    struct Page
    {
        std::vector<QLineF> lines;
        std::vector<Drawn> texts;
    };
    std::vector<QFont> fonts; // in grid pixels
    std::vector<Page> pages;
};

// Lays out the whole report, even though no more than its first 500 pages are kept, and returns
// copies that do not depend on the Run, which ends with this function. The three yardsticks call
// it before starting their clocks.
PlacedPages placedPages(const QString &path)
{
    constexpr int yardstickPages = 500;
    Run run(path);
    const auto document = run.report().generate();
    const int pageCount = std::min(document->pageCount(), yardstickPages);
    PlacedPages placed;
    placed.pages.resize(static_cast<size_t>(pageCount));
    for (int p = 0; p < pageCount; ++p) {
        PlacedPages::Page &page = placed.pages[size_t(p)];
        // The document gives millimetres; the yardsticks draw in the grid units of the layout
        // fonts.
        for (const LineItem &line : document->page(p).lines())
            page.lines.emplace_back(line.from * TextMetrics::unitsPerMm, line.to * TextMetrics::unitsPerMm);
        for (const TextItem &text : document->page(p).texts()) {
            const QFont font = TextMetrics::layoutFont(text.font);
            // Each distinct font is stored once. A linear search is enough for the few styles of
            // this report. After an insertion the iterator is replaced by the returned one, since
            // growing the vector makes the old one invalid.
            auto found = std::find(placed.fonts.begin(), placed.fonts.end(), font);
            if (found == placed.fonts.end())
                found = placed.fonts.insert(placed.fonts.end(), font);
            // The box gives the top of the text, while drawText and libharu place text by its
            // baseline. The baseline lies one ascent lower: a top at 300 units with an ascent of
            // 25 gives 325.
            const double ascent = QFontMetricsF(font).ascent();
            page.texts.push_back({int(found - placed.fonts.begin()),
                                  QPointF(text.rect.left() * TextMetrics::unitsPerMm,
                                          text.rect.top() * TextMetrics::unitsPerMm + ascent),
                                  text.text, text.rect.topLeft() * TextMetrics::unitsPerMm});
        }
    }
    return placed;
}

// The name becomes the prefix of three keys, as in libharu_pages, libharu_s and libharu_cpu_s.
// runAll looks these up by their full text, so a new name must be changed there as well.
void printYardstick(const char *name, size_t pages, double seconds, double cpu)
{
    print((std::string(name) + "_pages").c_str(), double(pages));
    print((std::string(name) + "_s").c_str(), seconds);
    print((std::string(name) + "_cpu_s").c_str(), cpu);
}

// The same strings and lines at the same places, drawn with plain calls: one
// font per style set when it changes, drawText at a point, no layout.
int measureYardstick(const QString &path, const QString &pdf)
{
    const PlacedPages placed = placedPages(path);
    QPdfWriter writer(pdf);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    painter.begin(&writer);
    // Dots per inch over 25.4 gives dots per millimetre, and dividing by the units per millimetre
    // gives dots per grid unit. At 1200 dots per inch, the first step yields about 47.2.
    const double scale = writer.resolution() / 25.4 / TextMetrics::unitsPerMm;
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    for (size_t p = 0; p < placed.pages.size(); ++p) {
        // begin() has already opened the first page, so a newPage() for page 0 would leave a blank
        // sheet in front.
        if (p > 0)
            writer.newPage();
        painter.setTransform(QTransform::fromScale(scale, scale));
        for (const QLineF &line : placed.pages[p].lines)
            painter.drawLine(line);
        // No font has this index, so the first text of each page sets its font.
        int current = -1;
        for (const PlacedPages::Drawn &text : placed.pages[p].texts) {
            if (text.font != current) {
                painter.setFont(placed.fonts[size_t(text.font)]);
                current = text.font;
            }
            painter.drawText(text.at, text.text);
        }
    }
    // The PDF is completed here, so the clocks are read after it and not after the last page.
    painter.end();
    printYardstick("yardstick", placed.pages.size(), double(timer.nsecsElapsed()) / 1e9, cpuSeconds() - cpu);
    return 0;
}

// libharu calls this on any error, which lets the drawing code go without checking each status.
// Leaving with code 1 makes the parent report the run as failed, and the text reaches the user
// through the forwarded error channel.
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void *)
{
    std::fprintf(stderr, "bench_report: libharu error %04X (%u)\n", unsigned(error), unsigned(detail));
    std::exit(1);
}

// The same placed strings and lines through libharu: Liberation Sans
// embedded, one text object per page, the font set when it changes, the
// page deflated.
int measureLibharu(const QString &path, const QString &pdf)
{
    const PlacedPages placed = placedPages(path);
    // The fonts must be installed in this folder. A missing file ends the run through haruError.
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    HPDF_Doc doc = HPDF_New(haruError, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    std::vector<HPDF_Font> fonts;
    // Fills the list in the order of placed.fonts, so that one index serves both. Only the style
    // is taken from the font: bold without italic loads LiberationSans-Bold.ttf, whatever family
    // was named. Loading is part of the measured time.
    for (const QFont &font : placed.fonts) {
        const QString face = font.bold() ? (font.italic() ? "BoldItalic" : "Bold") : (font.italic() ? "Italic" : "Regular");
        const QByteArray file = QFile::encodeName(folder + QStringLiteral("LiberationSans-%1.ttf").arg(face));
        fonts.push_back(HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, file.constData(), HPDF_TRUE), "WinAnsiEncoding"));
    }
    constexpr double grid = TextMetrics::unitsPerPoint;
    for (const PlacedPages::Page &page : placed.pages) {
        HPDF_Page out = HPDF_AddPage(doc);
        HPDF_Page_SetSize(out, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        const double height = HPDF_Page_GetHeight(out);
        for (const QLineF &line : page.lines) {
            HPDF_Page_MoveTo(out, HPDF_REAL(line.x1() / grid), HPDF_REAL(height - line.y1() / grid));
            HPDF_Page_LineTo(out, HPDF_REAL(line.x2() / grid), HPDF_REAL(height - line.y2() / grid));
            // Each line is stroked, and so its path finished, before the text object begins; a PDF
            // text object may not contain path drawing.
            HPDF_Page_Stroke(out);
        }
        HPDF_Page_BeginText(out);
        int current = -1;
        for (const PlacedPages::Drawn &text : page.texts) {
            if (text.font != current) {
                const QFont &font = placed.fonts[size_t(text.font)];
                // The pixel size of a layout font is in grid units; dividing by the units per
                // point gives the size in points that libharu expects.
                HPDF_Page_SetFontAndSize(out, fonts[size_t(text.font)], HPDF_REAL(font.pixelSize() / grid));
                current = text.font;
            }
            // The bytes are Latin-1, which agrees with WinAnsi for the accented letters of
            // Portuguese. A character outside Latin-1 would come out as a question mark.
            HPDF_Page_TextOut(out, HPDF_REAL(text.at.x() / grid), HPDF_REAL(height - text.at.y() / grid),
                              text.text.toLatin1().constData());
        }
        HPDF_Page_EndText(out);
    }
    HPDF_SaveToFile(doc, QFile::encodeName(pdf).constData());
    HPDF_Free(doc);
    printYardstick("libharu", placed.pages.size(), double(timer.nsecsElapsed()) / 1e9, cpuSeconds() - cpu);
    return 0;
}

// The same placed strings and lines through our own PDF writer, without the
// layout and the database: each text's glyphs straight from its font as the
// page painter takes them (the shaper where a text needs it), drawn on the
// PDF canvas, fonts subset and pages deflated by the writer.
int measureOurWriter(const QString &path, const QString &pdf)
{
    // Collected before the clock starts, so layout and database stay out of the result. The fonts
    // and strings live in this object until the function ends.
    const PlacedPages placed = placedPages(path);
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    QFile file(pdf);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    PdfWriter writer(file);
    PdfCanvas canvas(writer);
    // One glyph source per font, under the same index as in placed.fonts, made once and used for
    // all pages.
    std::vector<std::unique_ptr<DirectGlyphs>> direct;
    for (const QFont &font : placed.fonts)
        direct.push_back(std::make_unique<DirectGlyphs>(font));
    // Declared outside the loops so that their storage is reused from one text to the next.
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    for (const PlacedPages::Page &page : placed.pages) {
        canvas.beginPage(QSizeF(210, 297));
        // The page size is given in millimetres, but the pen and all drawing are in grid units, so
        // the 0.2 mm width is converted.
        canvas.setLinePen(Qt::black, 0.2 * TextMetrics::unitsPerMm);
        for (const QLineF &line : page.lines)
            canvas.drawLine(line.p1(), line.p2());
        for (const PlacedPages::Drawn &text : page.texts) {
            DirectGlyphs &font = *direct[size_t(text.font)];
            double width = 0;
            // True means the font could place the text by itself, and the glyphs are drawn from
            // the two vectors. False sends the text to Qt's layout below, which is slower but does
            // full shaping.
            if (font.place(text.text, glyphs, positions, width)) {
                // Takes the top left corner of the box, not the baseline point that the other two
                // yardsticks use.
                canvas.drawGlyphs(text.topLeft, {font.rawFont(), glyphs, positions});
                continue;
            }
            QTextLayout layout(text.text, placed.fonts[size_t(text.font)]);
            layout.beginLayout();
            // A width no text reaches, so the whole string stays on one line.
            layout.createLine().setLineWidth(1e6);
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns())
                drawGlyphRun(canvas, text.topLeft, run);
        }
        canvas.endPage();
    }
    // The document is complete only after finish(); a false result means it could not be written,
    // and the nonzero status tells the parent.
    if (!writer.finish())
        return 1;
    // Closing pushes out what the file still buffers, so the clock is read afterwards.
    file.close();
    printYardstick("writer", placed.pages.size(), double(timer.nsecsElapsed()) / 1e9, cpuSeconds() - cpu);
    return 0;
}

// Starts this same program again in one of its child modes and collects what print() wrote. On
// failure it only warns; the caller then reads missing keys as 0.
QHash<QString, double> runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a time limit, as the large sizes can run far beyond the default of 30
    // seconds.
    child.waitForFinished(-1);
    QHash<QString, double> values;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        // Lines that are not exactly a key and a value are passed over, such as the empty piece
        // after the last newline.
        if (parts.size() == 2)
            values.insert(QString::fromUtf8(parts[0]), parts[1].toDouble());
    }
    if (child.exitCode() != 0 || values.isEmpty())
        std::fprintf(stderr, "bench_report: %s failed\n", qPrintable(arguments.join(u' ')));
    return values;
}

// Children run one after another, never side by side, so that they do not compete for the machine.
int runAll(const QList<int> &sizes)
{
    const QString root = qEnvironmentVariable("KORVA_BENCH_DIR", QDir::tempPath() + QStringLiteral("/korva-bench"));
    QDir().mkpath(root);
    auto dbFor = [&](int lines) { return root + QStringLiteral("/report-%1.db").arg(lines); };
    for (int lines : sizes) {
        // A database from an earlier run is used as it is, judged by its name alone. After a
        // change to createDatabase the old files must be deleted, or the measurements go on with
        // the old rows.
        if (!QFileInfo::exists(dbFor(lines)))
            runChild({QStringLiteral("--create"), QString::number(lines), dbFor(lines)});
    }
    // The yardsticks always draw from this size, so it is made even when --lines asks for another.
    const QString yardstickDb = dbFor(100000);
    if (!QFileInfo::exists(yardstickDb))
        runChild({QStringLiteral("--create"), QString::number(100000), yardstickDb});
    QTextStream out(stdout);
    const QString pdf = root + QStringLiteral("/report.pdf");
    for (int lines : sizes) {
        const auto viewer = runChild({QStringLiteral("--viewer"), dbFor(lines)});
        // The yardsticks and the PDF run write to the same file in turn, each replacing the one
        // before.
        const auto yard = runChild({QStringLiteral("--yardstick"), yardstickDb, pdf});
        // The lower bound keeps a failed child, whose values read as 0, from causing a division by
        // zero; its rate is then 0.
        const double yardRate = yard.value("yardstick_pages") / std::max(1e-9, yard.value("yardstick_cpu_s"));
        const auto haru = runChild({QStringLiteral("--libharu"), yardstickDb, pdf});
        const double haruRate = haru.value("libharu_pages") / std::max(1e-9, haru.value("libharu_cpu_s"));
        const auto ours = runChild({QStringLiteral("--writer"), yardstickDb, pdf});
        const double writerRate = ours.value("writer_pages") / std::max(1e-9, ours.value("writer_cpu_s"));
        const auto file = runChild({QStringLiteral("--pdf"), dbFor(lines), pdf});
        // One page count serves both rates, since the viewer and the PDF run lay out the same
        // report.
        const double pages = viewer.value("pages");
        const double rate = pages / std::max(1e-9, file.value("pdf_s"));
        const double cpuRate = pages / std::max(1e-9, file.value("pdf_cpu_s"));
        const QString size = QString::number(lines);
        auto row = [&](const QString &what, const QString &unit, double value, int decimals) {
            // The texts go in with the first arg() and the number with the second. A unit of "%"
            // is harmless to the second call, because a tab and not a digit follows it.
            out << QStringLiteral("report %1 lines\t%2\t%3\t%4\n").arg(size, what, unit).arg(value, 0, 'f', decimals);
        };
        row(QStringLiteral("pages"), QString(), pages, 0);
        row(QStringLiteral("viewer: first page painted"), QStringLiteral("ms"), viewer.value("first_page_ms"), 1);
        row(QStringLiteral("viewer: whole layout"), QStringLiteral("s"), viewer.value("layout_s"), 2);
        row(QStringLiteral("viewer: whole layout, processor time"), QStringLiteral("s"), viewer.value("layout_cpu_s"), 2);
        row(QStringLiteral("viewer: peak RSS"), QStringLiteral("MB"), viewer.value("viewer_peak_mb"), 0);
        row(QStringLiteral("PDF end to end"), QStringLiteral("pages/s"), rate, 0);
        row(QStringLiteral("PDF end to end, per processor second"), QStringLiteral("pages/s"), cpuRate, 0);
        row(QStringLiteral("plain QPdfWriter yardstick, per processor second"), QStringLiteral("pages/s"), yardRate, 0);
        // 100 means equal speed: 900 pages per processor second against 600 for the yardstick
        // gives 150.
        row(QStringLiteral("PDF vs yardstick (processor time)"), QStringLiteral("%"), 100.0 * cpuRate / std::max(1e-9, yardRate), 0);
        row(QStringLiteral("libharu yardstick, per processor second"), QStringLiteral("pages/s"), haruRate, 0);
        row(QStringLiteral("PDF vs libharu (processor time)"), QStringLiteral("%"), 100.0 * cpuRate / std::max(1e-9, haruRate), 0);
        row(QStringLiteral("our writer, same strings, per processor second"), QStringLiteral("pages/s"), writerRate, 0);
        row(QStringLiteral("our writer vs libharu (processor time)"), QStringLiteral("%"), 100.0 * writerRate / std::max(1e-9, haruRate), 0);
        row(QStringLiteral("PDF: peak RSS"), QStringLiteral("MB"), file.value("pdf_peak_mb"), 0);
        row(QStringLiteral("PDF: file size"), QStringLiteral("MB"), file.value("pdf_mb"), 1);
        // Shows the finished size at once, while the next one may still take minutes.
        out.flush();
    }
    // The PDF is removed, while the databases stay in the folder for the next run.
    QFile::remove(pdf);
    return 0;
}

} // namespace

// Without a mode word it is the parent; the words tested below are the ones runChild passes. Every
// process sets up the platform and the locale first, so the children format numbers and dates
// alike.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QStringLiteral("--create")) {
        // The command line is --create LINES FILE, so the path is the second value and the row
        // count the first.
        createDatabase(args.value(2), args.value(1).toInt());
        print("rows", args.value(1).toInt()); // the parent reads a silent child as failed
        return 0;
    }
    if (mode == QStringLiteral("--viewer"))
        return measureViewer(args.value(1));
    if (mode == QStringLiteral("--pdf"))
        return measurePdf(args.value(1), args.value(2));
    if (mode == QStringLiteral("--yardstick"))
        return measureYardstick(args.value(1), args.value(2));
    if (mode == QStringLiteral("--libharu"))
        return measureLibharu(args.value(1), args.value(2));
    if (mode == QStringLiteral("--writer"))
        return measureOurWriter(args.value(1), args.value(2));
    QList<int> sizes{100000, 300000, 1000000};
    if (mode == QStringLiteral("--lines"))
        sizes = {args.value(1).toInt()};
    return runAll(sizes);
}
