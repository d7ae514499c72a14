// The layout engine: runs the bands of a report and its sub-reports over
// their pipelines, measures each band, places it on the page or opens a new
// page (taking a group's header chain along), and hands each closed page to
// the sink.
#include "platform/report/layoutengine.h"

#include "platform/report/band.h"
#include "platform/report/group.h"
#include "platform/report/image.h"
#include "platform/report/line.h"
#include "platform/report/pagesink.h"
#include "platform/report/pipeline.h"
#include "platform/report/region.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"

#include "platform/clock/localclock.h"
#include "platform/invariant/invariant.h"

#include <algorithm>
#include <limits>

namespace korva::report {

namespace {

// Slack for comparing heights and positions, so that rounding in the sums does not push a band
// that exactly fills the body to the next page.
constexpr double epsilon = 1e-6;
constexpr int progressEvery = 256;

// Lines holding nothing but white space count as empty too: "A\n \nB" becomes "A\nB".
QString withoutEmptyLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines.join(u'\n');
}

// The characters that end a line wherever a text is drawn.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

// A break in a one-line text would draw what follows over the next row, or
// cut it off: each break (CR LF being one) shows as a space.
QString onOneLine(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isLineBreak(text[at])) {
            line += text[at];
            continue;
        }
        line += u' ';
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
    }
    return line;
}

} // namespace

LayoutEngine::LayoutEngine(Report &report, PageSink &sink) : m_report(report), m_sink(sink)
{
}

// The time is taken once, so the whole run prints the same one. The sink receives the resources
// before the first page and shares them while layout still adds styles and images. After a cancel
// the open page is still handed over, but finish() is not called.
void LayoutEngine::run()
{
    m_printTime = clock::localNow();
    m_resources = std::make_shared<PageResources>(m_report.pageSize(), m_printTime);
    m_sink.begin(m_resources);
    m_report.runBeforePrint();
    runBody(m_report);
    if (!m_page && m_pageCount == 0)
        openPage(); // an empty report still shows its page header and footer
    if (m_page)
        closePage();
    if (!m_cancelled)
        m_sink.finish(m_pageCount);
}

// Returns false once the callback has refused, and does not ask it again after that. The total
// stays -1 until the pipeline has fetched its last row.
bool LayoutEngine::reportProgress()
{
    if (m_progress && !m_cancelled) {
        Pipeline *pipeline = m_report.pipeline();
        GenerationProgress progress;
        progress.rows = m_rows;
        progress.totalRows = pipeline && pipeline->allFetched() ? pipeline->fetchedCount() : -1;
        progress.pages = m_pageCount;
        if (!m_progress(progress))
            m_cancelled = true;
    }
    return !m_cancelled;
}

// Runs one report from title to summary. It is re-entered through placeBand for a sub-report, so
// the keep-together state is cleared at the start: a child's bands must not join a chain begun by
// its parent. The main report's own handler has already been called by run().
void LayoutEngine::runBody(Report &report)
{
    const bool main = &report == &m_report;
    if (!main)
        report.runBeforePrint();
    m_lastKind = -1;
    m_mark = {};

    std::vector<Sum *> sums;
    // findChildren searches the whole object tree, so sums belonging to another report are
    // filtered out. Resetting matters for a child report, which runs again each time its parent
    // band prints.
    for (Sum *sum : report.findChildren<Sum *>()) {
        if (sum->report() == &report) {
            sum->reset();
            sums.push_back(sum);
        }
    }
    const QList<Group *> groups = report.groups();
    Pipeline *pipeline = report.pipeline();
    std::vector<int> breakColumns;
    if (pipeline) {
        pipeline->open();
        for (Group *group : groups)
            breakColumns.push_back(pipeline->fieldIndex(group->breakField()));
    }

    placeBand(report.title());

    const int groupCount = int(groups.size());
    // Prints footers from the innermost group outwards. A sum is reset only after its group's
    // footer is placed, so that footer still shows the full total.
    auto printFooters = [&](int outermost) {
        for (int g = groupCount - 1; g >= outermost; --g) {
            placeBand(groups[g]->footer());
            for (Sum *sum : sums) {
                if (sum->resetGroup() == groups[g])
                    sum->reset();
            }
        }
    };

    int row = 0;
    bool more = pipeline && pipeline->hasRow(0);
    while (more && !m_cancelled) {
        // The outermost group whose value changed; groups inside it break as well. With two
        // groups, a change in the second alone gives 1, a change in the first gives 0, and no
        // change gives 2, which prints neither footers nor headers. Row 0 has no row before it and
        // opens all groups.
        int breakLevel = row == 0 ? 0 : groupCount;
        for (int g = 0; g < groupCount && breakLevel == groupCount; ++g) {
            if (!pipeline->sameValue(row - 1, row, breakColumns[size_t(g)]))
                breakLevel = g;
        }
        if (row > 0 && breakLevel < groupCount) {
            pipeline->setCurrentRow(row - 1); // footers print the group's last row
            printFooters(breakLevel);
        }
        pipeline->setCurrentRow(row);
        for (int g = breakLevel; g < groupCount; ++g)
            placeBand(groups[g]->header());
        // Added after the headers and before the detail, so a header prints before this row counts
        // and the detail after it does.
        for (Sum *sum : sums)
            sum->accumulate();
        placeBand(report.detail());
        // The next row compares with this one; nothing before it is read again.
        if (main)
            pipeline->releaseRowsBefore(row);
        ++row;
        // Only rows of the main report are counted, and the callback is asked once in 256 of them.
        if (main && ++m_rows % progressEvery == 0 && !reportProgress())
            break;
        more = pipeline->hasRow(row);
    }
    if (m_cancelled)
        return;
    // row is now one past the last, so the final footers and the summary need the row before it.
    // Without rows no group opened and no footer is due, yet title and summary still print.
    if (row > 0) {
        pipeline->setCurrentRow(row - 1);
        printFooters(0);
    }
    placeBand(report.summary());
    if (main)
        reportProgress();
}

void LayoutEngine::ensurePage()
{
    if (!m_page)
        openPage();
}

// Places the page header directly, not through placeBand, whose page-break test needs the body
// limits that are set only afterwards. The body begins below the header and ends above the footer:
// on a 297 high page with a bottom margin of 10 and a footer of 15, at 272.
void LayoutEngine::openPage()
{
    m_page = std::make_unique<LaidOutPage>(m_resources, ++m_pageCount);
    const QMarginsF margins = m_report.margins();
    m_y = margins.top();
    // The mark counts items of the previous page and would be meaningless on this one.
    m_mark = {};
    m_lastKind = -1;
    Band *header = m_report.pageHeader();
    header->runBeforePrint();
    if (header->isVisible()) {
        BandInstance instance;
        buildBand(header, instance);
        emitBand(instance, m_y);
        m_y += instance.height;
    }
    m_bodyTop = m_y;
    Band *footer = m_report.pageFooter();
    m_bodyBottom = m_report.pageSize().height() - margins.bottom() - (footer->isVisible() ? footer->height() : 0.0);
}

// The footer's handler runs here, when the page's content is complete, and the band is anchored to
// the bottom margin by its built height. Moving m_page out leaves it null, which is how the rest
// of the engine knows that no page is open.
void LayoutEngine::closePage()
{
    KORVA_ASSERT(m_page);
    Band *footer = m_report.pageFooter();
    footer->runBeforePrint();
    if (footer->isVisible()) {
        BandInstance instance;
        buildBand(footer, instance);
        emitBand(instance, m_report.pageSize().height() - m_report.margins().bottom() - instance.height);
    }
    m_sink.addPage(std::move(m_page));
}

// Remembers how many items of each sort the page holds. Whatever is appended later lies behind
// these counts and can be cut off as one chain.
LayoutEngine::KeepMark LayoutEngine::markHere() const
{
    KORVA_ASSERT(m_page);
    return {true,
            m_page->storedTexts().size(),
            m_page->storedLines().size(),
            m_page->storedImages().size(),
            m_page->pageNumberSlots().size(),
            m_page->storedStrings().size(),
            m_y};
}

// Measures a band completely before touching the page, then breaks the page if needed, emits the
// band and runs its sub-reports. The handler comes first because it may change visibility, texts
// or positions.
void LayoutEngine::placeBand(Band *band)
{
    if (m_cancelled)
        return;
    band->runBeforePrint();
    if (!band->isVisible())
        return;
    BandInstance instance;
    buildBand(band, instance);
    // A band with neither height nor content must not open a page or break a chain.
    if (instance.height <= epsilon && instance.empty())
        return;

    const auto kind = band->kind();
    ensurePage();
    // The second test stops a band taller than the body from breaking again and again: at the top
    // of a page it is placed as it is.
    if (m_y + instance.height > m_bodyBottom + epsilon && m_y > m_bodyTop + epsilon) {
        // A chain is taken along for a detail right after its headers and for a group footer. One
        // that already starts at the body's top gains no room by moving.
        const bool keeps = m_mark.valid && m_mark.y > m_bodyTop + epsilon
                           && ((kind == Band::Kind::Detail && m_lastKind == int(Band::Kind::GroupHeader))
                               || kind == Band::Kind::GroupFooter);
        const double chain = keeps ? m_y - m_mark.y : 0.0;
        const double freshBody = m_bodyBottom - m_bodyTop;
        // With a body from 20 to 272, a mark at 250 and m_y at 265, a detail of 10 would end at
        // 275. The chain of 15 and the detail need 25 of 252, so both move. A chain too tall for a
        // fresh page stays, and only the band moves.
        if (keeps && chain + instance.height <= freshBody + epsilon) {
            moveChainToNewPage();
        } else {
            closePage();
            openPage();
        }
    }

    switch (kind) {
    case Band::Kind::GroupHeader:
        // Nested headers in a row keep the mark of the outermost, so they move together. After a
        // page break the mark is invalid and starts here.
        if (m_lastKind != int(Band::Kind::GroupHeader) || !m_mark.valid)
            m_mark = markHere();
        break;
    case Band::Kind::Detail:
        // The first detail after its headers stays in their chain, so a footer that
        // takes it to the next page takes the headers along.
        if (m_lastKind != int(Band::Kind::GroupHeader) || !m_mark.valid)
            m_mark = markHere();
        break;
    case Band::Kind::GroupFooter:
        // The mark stays, so several footers in a row still hold on to the last detail.
        break;
    default:
        m_mark = {};
        break;
    }
    m_lastKind = int(kind);

    // Whatever the page break did, the band starts inside the page's body.
    KORVA_ASSERT(m_page && m_y >= m_bodyTop - epsilon);
    // Taken after any page break, since the sub-reports below are positioned relative to where the
    // band really landed.
    const double top = m_y;
    emitBand(instance, top);
    m_y = top + instance.height;

    if (instance.subReports.empty())
        return;
    const int bandPage = m_pageCount;
    std::stable_sort(instance.subReports.begin(), instance.subReports.end(),
                     [](const PendingSubReport &a, const PendingSubReport &b) { return a.top < b.top; });
    for (const PendingSubReport &pending : instance.subReports) {
        // The band's coordinates hold only on its own page. Once a child has moved to another
        // page, the next one goes on from where that child ended.
        if (m_page && m_pageCount == bandPage)
            m_y = top + pending.top;
        runBody(*pending.subReport->childReport());
        if (m_cancelled)
            return;
    }
    // The space below the band starts no higher than its own bottom: with top 50 and height 20, a
    // child ending at 60 leaves m_y at 70.
    if (m_page && m_pageCount == bandPage)
        m_y = std::max(m_y, top + instance.height);
    // The children changed both fields. The old mark must not be used, as a chain from there would
    // include their bands; the kind is set back to this band's.
    m_mark = {};
    m_lastKind = int(kind);
}

// Cuts the items behind the mark off the old page, closes it, and appends them to the new page
// below its header. They are copied out first, because closePage gives the old page to the sink.
void LayoutEngine::moveChainToNewPage()
{
    KORVA_ASSERT(m_page && m_mark.valid && m_mark.y <= m_y + epsilon);
    LaidOutPage &old = *m_page;
    auto &texts = old.storedTexts();
    auto &lines = old.storedLines();
    auto &images = old.storedImages();
    auto &pageSlots = old.pageNumberSlots();
    auto &strings = old.storedStrings();
    // The mark counts what the page held when the chain began.
    KORVA_ASSERT(m_mark.texts <= texts.size() && m_mark.lines <= lines.size() && m_mark.images <= images.size()
                 && m_mark.pageSlots <= pageSlots.size() && m_mark.strings <= strings.size());
    std::vector<LaidOutPage::StoredText> chainTexts(texts.begin() + long(m_mark.texts), texts.end());
    const std::vector<LaidOutPage::StoredLine> chainLines(lines.begin() + long(m_mark.lines), lines.end());
    const std::vector<LaidOutPage::StoredImage> chainImages(images.begin() + long(m_mark.images), images.end());
    std::vector<LaidOutPage::PageNumberSlot> chainSlots(pageSlots.begin() + long(m_mark.pageSlots), pageSlots.end());
    std::vector<QString> chainStrings;
    // String ids belong to one page, so the texts are carried by value and get new ids from
    // addString on the new page.
    for (LaidOutPage::StoredText &t : chainTexts)
        chainStrings.push_back(strings[t.text]);
    texts.resize(m_mark.texts);
    lines.resize(m_mark.lines);
    images.resize(m_mark.images);
    pageSlots.resize(m_mark.pageSlots);
    strings.resize(m_mark.strings);
    // Saved before openPage, which resets m_y, m_mark and m_lastKind.
    const double chainHeight = m_y - m_mark.y;
    const double oldTop = m_mark.y;
    const int lastKind = m_lastKind;
    const size_t oldTextBase = m_mark.texts;

    closePage();
    openPage();

    // Usually negative: a chain that began at 250 and now starts at 20 moves by -230.
    const auto dy = float(m_y - oldTop);
    const KeepMark mark = markHere();
    for (size_t i = 0; i < chainTexts.size(); ++i) {
        LaidOutPage::StoredText t = chainTexts[i];
        t.y += dy;
        t.text = m_page->addString(chainStrings[i]);
        m_page->storedTexts().push_back(t);
    }
    for (LaidOutPage::StoredLine l : chainLines) {
        l.y1 += dy;
        l.y2 += dy;
        m_page->storedLines().push_back(l);
    }
    for (LaidOutPage::StoredImage im : chainImages) {
        im.y += dy;
        m_page->storedImages().push_back(im);
    }
    for (LaidOutPage::PageNumberSlot slot : chainSlots) {
        // Slots point at texts by index, so they are rebased: with 40 texts before the chain on
        // the old page and 3 on the new one, index 42 becomes 5.
        slot.text = quint32(mark.texts + (slot.text - oldTextBase));
        m_page->pageNumberSlots().push_back(slot);
    }
    // The chain stays marked in its new place, and the restored kind lets the coming band see what
    // it follows.
    m_mark = mark;
    m_lastKind = lastKind;
    m_y += chainHeight;
}

// Turns band coordinates into page coordinates by adding the left margin and top. It neither moves
// m_y nor prints sub-reports; the callers do that.
void LayoutEngine::emitBand(const BandInstance &instance, double top)
{
    KORVA_ASSERT(m_page);
    const double left = m_report.margins().left();
    auto &texts = m_page->storedTexts();
    for (const PendingText &t : instance.texts) {
        // Must come before the text is appended, as texts.size() is the index that text is about
        // to take.
        if (t.variable)
            m_page->pageNumberSlots().push_back({quint32(texts.size()), pageNumberFormatOf(t.variable)});
        texts.push_back({float(left + t.rect.x()), float(top + t.rect.y()), float(t.rect.width()),
                         float(t.rect.height()), m_page->addString(t.text), t.style});
    }
    for (const PendingLine &l : instance.lines) {
        m_page->storedLines().push_back({float(left + l.from.x()), float(top + l.from.y()), float(left + l.to.x()),
                                         float(top + l.to.y()), l.weight, l.style});
    }
    for (const PendingImage &im : instance.images) {
        m_page->storedImages().push_back({float(left + im.rect.x()), float(top + im.rect.y()), float(im.rect.width()),
                                          float(im.rect.height()), im.image, im.style});
    }
}

// A band of fixed height limits how far its texts stretch; a dynamic one does not. A dynamic band
// keeps the blank space designed below its lowest component: height 20, lowest design bottom 15
// and a text grown to 22 give 27. It can shrink too: if hiding a component leaves 8 as the lowest
// bottom, the result is 13.
void LayoutEngine::buildBand(Band *band, BandInstance &instance)
{
    const double clip = band->isDynamicHeight() ? std::numeric_limits<double>::infinity() : band->height();
    const ContainerExtent extent = layoutContainer(band, QPointF(0, 0), clip, instance);
    if (!band->isDynamicHeight() || !extent.hasComponents)
        instance.height = band->height();
    else
        instance.height = extent.actualBottom + std::max(0.0, band->height() - extent.designBottom);
}

// Collects a container's direct child components on first use and keeps that list, so they must
// exist before its first layout. The stable sort leaves components with equal tops in their child
// order. layoutContainer copies the result, since nested regions add entries here while it loops.
const QList<Component *> &LayoutEngine::componentsOf(const QObject *container)
{
    auto it = m_components.find(container);
    if (it == m_components.end()) {
        OrderedComponents components;
        for (QObject *child : container->children()) {
            if (auto *c = qobject_cast<Component *>(child))
                components.designed.append(c);
        }
        it = m_components.insert(container, components);
    }
    // Handlers may move components: sort again only when a top changed.
    OrderedComponents &c = *it;
    bool sorted = c.topDown.size() == c.designed.size() && c.tops.size() == size_t(c.topDown.size());
    for (qsizetype i = 0; sorted && i < c.topDown.size(); ++i)
        sorted = c.topDown[i]->top() == c.tops[size_t(i)];
    if (!sorted) {
        c.topDown = c.designed;
        std::stable_sort(c.topDown.begin(), c.topDown.end(),
                         [](const Component *a, const Component *b) { return a->top() < b->top(); });
        c.tops.clear();
        for (const Component *component : std::as_const(c.topDown))
            c.tops.push_back(component->top());
    }
    return c.topDown;
}

// Lays out the components in the container's own coordinates and adds origin only to what goes
// into the instance. Two bottoms are tracked, as designed and as really reached, so that the
// caller can work out growth or shrinkage.
LayoutEngine::ContainerExtent LayoutEngine::layoutContainer(const QObject *container, QPointF origin,
                                                            double clipBottom, BandInstance &instance)
{
    ContainerExtent extent;
    // Components shift by the growth of one placed above them, so place them top down.
    const QList<Component *> ordered = componentsOf(container);
    if (ordered.isEmpty())
        return extent;
    extent.hasComponents = true;

    struct Placed
    {
        const Component *component;
        double bottom;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(ordered.size()));

    for (Component *c : ordered) {
        double top = c->top();
        // Shifts by what the reference grew: designed from 5 to 10 but ending at 18, it moves a
        // component at 12 to 20. The reference must come earlier in the top-down order; otherwise
        // it is not found and nothing shifts.
        if (const Component *ref = c->shiftRelativeTo()) {
            for (const Placed &p : placed) {
                if (p.component == ref) {
                    top += p.bottom - ref->rect().bottom();
                    break;
                }
            }
        }
        extent.designBottom = std::max(extent.designBottom, c->rect().bottom());
        if (!c->isVisible()) {
            // A hidden component ends where it starts, so those relative to it close the gap:
            // hidden from 5 to 10, it moves a component at 12 up to 7.
            placed.push_back({c, top});
            continue;
        }
        double left = c->left();
        double width = c->width();
        double height = c->height();

        if (auto *text = qobject_cast<TextComponent *>(c)) {
            QString value;
            const SystemVariable *variable = qobject_cast<SystemVariable *>(c);
            const bool pageVariable = variable && variable->isPageNumber();
            // A page number is measured as the pages so far; its text is filled in when the count is known.
            if (pageVariable)
                value = variable->textFor(m_printTime, m_pageCount, m_pageCount);
            else if (variable)
                value = variable->textFor(m_printTime, 0, 0);
            else
                value = text->currentText();
            if (!text->keepEmptyLines() && value.contains(u'\n'))
                value = withoutEmptyLines(value);
            if (!text->multiLine())
                value = onOneLine(value);
            // The box shrinks or grows to the text while its aligned edge or centre stays put.
            // With left 100, width 30 and a text of 20, left becomes 110 when aligned right and
            // 105 when centred.
            if (text->autoSize() && !text->wordWrap()) {
                const double measured = m_metrics.textWidth(c->font(), value);
                if (c->alignment() & Qt::AlignRight)
                    left += width - measured;
                else if (c->alignment() & Qt::AlignHCenter)
                    left += (width - measured) / 2;
                width = measured;
            }
            if (text->stretch()) {
                const double needed = m_metrics.textHeight(c->font(), value, width, text->wordWrap());
                // Stretching never goes below the designed height nor, beyond that, past the clip.
                // At top 6 with height 3 and a clip of 10, a text needing 8 gets 4.
                height = std::max(height, std::min(needed, clipBottom - top));
            }
            instance.texts.push_back({QRectF(origin.x() + left, origin.y() + top, width, height), std::move(value),
                                      styleOf(c, text->wordWrap()), pageVariable ? variable : nullptr});
        } else if (auto *region = qobject_cast<Region *>(c)) {
            // A region draws nothing itself; its components go into the same instance, offset by
            // its position. Only its height can follow them, by the same rule as a dynamic band.
            const ContainerExtent inner =
                layoutContainer(region, origin + QPointF(left, top), std::numeric_limits<double>::infinity(), instance);
            if (region->stretch() && inner.hasComponents)
                height = std::max(height, inner.actualBottom + std::max(0.0, c->height() - inner.designBottom));
        } else if (auto *line = qobject_cast<Line *>(c)) {
            const QPointF from = origin + QPointF(left, top);
            const QPointF to = line->orientation() == Line::Orientation::Horizontal ? from + QPointF(width, 0)
                                                                                    : from + QPointF(0, height);
            instance.lines.push_back({from, to, float(line->weight()), styleOf(c, false)});
        } else if (auto *image = qobject_cast<Image *>(c)) {
            // Without a bitmap nothing is drawn, but the box still counts towards the height.
            if (!image->image().isNull()) {
                instance.images.push_back({QRectF(origin.x() + left, origin.y() + top, width, height),
                                           m_resources->addImage(image->image()),
                                           styleOf(c, image->stretch())}); // an image style's wrap flag is its stretch
            }
        } else if (auto *sub = qobject_cast<SubReport *>(c)) {
            instance.subReports.push_back({sub, origin.y() + top});
            height = 0; // the child report flows from here; its box only marks the place
        }
        placed.push_back({c, top + height});
        extent.actualBottom = std::max(extent.actualBottom, top + height);
    }
    return extent;
}

// Keeps the latest style id per component and registers a new one when the style version or the
// flag differs. Items already placed keep their old id, so a colour changed by a handler affects
// only later bands.
quint32 LayoutEngine::styleOf(const Component *component, bool wordWrap)
{
    auto it = m_styles.find(component);
    if (it != m_styles.end() && it->version == component->styleVersion() && it->wordWrap == wordWrap)
        return it->id;
    const quint32 id = m_resources->addStyle(
        {component->objectName(), component->font(), component->alignment(), component->color(), wordWrap});
    m_styles.insert(component, {component->styleVersion(), wordWrap, id});
    return id;
}

// Registers the format at the variable's first use, then gives the same id to its slot on later
// pages.
quint32 LayoutEngine::pageNumberFormatOf(const SystemVariable *variable)
{
    auto it = m_pageNumberFormats.constFind(variable);
    if (it != m_pageNumberFormats.cend())
        return *it;
    const quint32 id = m_resources->addPageNumberFormat({variable->kind(), variable->displayFormat()});
    m_pageNumberFormats.insert(variable, id);
    return id;
}

} // namespace korva::report
