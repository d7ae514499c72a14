#include "platform/report/layoutengine.h"

#include "platform/report/band.h"
#include "platform/report/group.h"
#include "platform/report/image.h"
#include "platform/report/line.h"
#include "platform/report/pipeline.h"
#include "platform/report/region.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"

#include "platform/ui/localclock.h"

#include <algorithm>
#include <limits>

namespace korva::report {

namespace {

constexpr double epsilon = 1e-6;
constexpr int progressEvery = 256;

QString withoutEmptyLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines.join(u'\n');
}

} // namespace

LayoutEngine::LayoutEngine(Report &report) : m_report(report)
{
}

std::shared_ptr<Document> LayoutEngine::run()
{
    m_document = std::make_shared<Document>(m_report.pageSize());
    m_printTime = ui::localNow();
    m_report.runBeforePrint();
    runBody(m_report);
    if (!m_page && m_document->pageCount() == 0)
        openPage(); // an empty report still shows its page header and footer
    if (m_page)
        closePage();
    const int pageCount = m_document->pageCount();
    for (const PageNumberFixup &fixup : m_fixups) {
        LaidOutPage &page = m_document->page(fixup.page);
        page.storedTexts()[size_t(fixup.text)].text =
            m_document->internText(fixup.variable->textFor(m_printTime, fixup.page + 1, pageCount));
    }
    m_document->setCancelled(m_cancelled);
    return std::move(m_document);
}

bool LayoutEngine::reportProgress()
{
    if (m_progress && !m_cancelled) {
        Pipeline *pipeline = m_report.pipeline();
        GenerationProgress progress;
        progress.rows = m_rows;
        progress.totalRows = pipeline && pipeline->allFetched() ? pipeline->fetchedCount() : -1;
        progress.pages = m_document->pageCount();
        if (!m_progress(progress))
            m_cancelled = true;
    }
    return !m_cancelled;
}

void LayoutEngine::runBody(Report &report)
{
    const bool main = &report == &m_report;
    if (!main)
        report.runBeforePrint();
    m_lastKind = -1;
    m_mark = {};

    std::vector<Sum *> sums;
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
    auto printFooters = [&](int outermost) {
        for (int g = groupCount - 1; g >= outermost; --g) {
            placeBand(groups[g]->footer());
            for (Sum *sum : sums) {
                if (sum->resetGroup() == groups[g])
                    sum->reset();
            }
        }
    };

    std::vector<QVariant> breakValues(static_cast<size_t>(groupCount));
    int row = 0;
    bool more = pipeline && pipeline->hasRow(0);
    while (more && !m_cancelled) {
        // Each row's break values are read once: converting dates is not cheap.
        int breakLevel = row == 0 ? 0 : groupCount;
        for (int g = 0; g < groupCount; ++g) {
            QVariant value = pipeline->valueAt(row, breakColumns[size_t(g)]);
            if (breakLevel == groupCount && value != breakValues[size_t(g)])
                breakLevel = g;
            breakValues[size_t(g)] = std::move(value);
        }
        if (row > 0 && breakLevel < groupCount) {
            pipeline->setCurrentRow(row - 1); // footers print the group's last row
            printFooters(breakLevel);
        }
        pipeline->setCurrentRow(row);
        for (int g = breakLevel; g < groupCount; ++g)
            placeBand(groups[g]->header());
        for (Sum *sum : sums)
            sum->accumulate();
        placeBand(report.detail());
        ++row;
        if (main && ++m_rows % progressEvery == 0 && !reportProgress())
            break;
        more = pipeline->hasRow(row);
    }
    if (m_cancelled)
        return;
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

void LayoutEngine::openPage()
{
    m_page = &m_document->appendPage();
    const QMarginsF margins = m_report.margins();
    m_y = margins.top();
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

void LayoutEngine::closePage()
{
    Band *footer = m_report.pageFooter();
    footer->runBeforePrint();
    if (footer->isVisible()) {
        BandInstance instance;
        buildBand(footer, instance);
        emitBand(instance, m_report.pageSize().height() - m_report.margins().bottom() - instance.height);
    }
    m_page = nullptr;
}

void LayoutEngine::placeBand(Band *band)
{
    if (m_cancelled)
        return;
    band->runBeforePrint();
    if (!band->isVisible())
        return;
    BandInstance instance;
    buildBand(band, instance);
    if (instance.height <= epsilon && instance.empty())
        return;

    const auto kind = band->kind();
    ensurePage();
    if (m_y + instance.height > m_bodyBottom + epsilon && m_y > m_bodyTop + epsilon) {
        const bool keeps = m_mark.valid && m_mark.y > m_bodyTop + epsilon
                           && ((kind == Band::Kind::Detail && m_lastKind == int(Band::Kind::GroupHeader))
                               || kind == Band::Kind::GroupFooter);
        const double chain = keeps ? m_y - m_mark.y : 0.0;
        const double freshBody = m_bodyBottom - m_bodyTop;
        if (keeps && chain + instance.height <= freshBody + epsilon) {
            moveChainToNewPage();
        } else {
            closePage();
            openPage();
        }
    }

    const KeepMark here{true,
                        m_page->storedTexts().size(),
                        m_page->storedLines().size(),
                        m_page->storedImages().size(),
                        m_fixups.size(),
                        m_y};
    switch (kind) {
    case Band::Kind::GroupHeader:
        if (m_lastKind != int(Band::Kind::GroupHeader) || !m_mark.valid)
            m_mark = here;
        break;
    case Band::Kind::Detail:
        // The first detail after its headers stays in their chain, so a footer that
        // takes it to the next page takes the headers along.
        if (m_lastKind != int(Band::Kind::GroupHeader) || !m_mark.valid)
            m_mark = here;
        break;
    case Band::Kind::GroupFooter:
        break;
    default:
        m_mark = {};
        break;
    }
    m_lastKind = int(kind);

    const double top = m_y;
    emitBand(instance, top);
    m_y = top + instance.height;

    if (instance.subReports.empty())
        return;
    const LaidOutPage *bandPage = m_page;
    std::stable_sort(instance.subReports.begin(), instance.subReports.end(),
                     [](const PendingSubReport &a, const PendingSubReport &b) { return a.top < b.top; });
    for (const PendingSubReport &pending : instance.subReports) {
        if (m_page == bandPage)
            m_y = top + pending.top;
        runBody(*pending.subReport->childReport());
        if (m_cancelled)
            return;
    }
    if (m_page == bandPage)
        m_y = std::max(m_y, top + instance.height);
    m_mark = {};
    m_lastKind = int(kind);
}

void LayoutEngine::moveChainToNewPage()
{
    LaidOutPage &old = *m_page;
    auto &texts = old.storedTexts();
    auto &lines = old.storedLines();
    auto &images = old.storedImages();
    const std::vector<LaidOutPage::StoredText> chainTexts(texts.begin() + long(m_mark.texts), texts.end());
    const std::vector<LaidOutPage::StoredLine> chainLines(lines.begin() + long(m_mark.lines), lines.end());
    const std::vector<LaidOutPage::StoredImage> chainImages(images.begin() + long(m_mark.images), images.end());
    std::vector<PageNumberFixup> chainFixups(m_fixups.begin() + long(m_mark.fixups), m_fixups.end());
    texts.resize(m_mark.texts);
    lines.resize(m_mark.lines);
    images.resize(m_mark.images);
    m_fixups.resize(m_mark.fixups);
    const double chainHeight = m_y - m_mark.y;
    const double oldTop = m_mark.y;
    const int lastKind = m_lastKind;

    closePage();
    openPage();

    const auto dy = float(m_y - oldTop);
    const size_t textBase = m_page->storedTexts().size();
    const KeepMark mark{true, textBase, m_page->storedLines().size(), m_page->storedImages().size(), m_fixups.size(), m_y};
    for (LaidOutPage::StoredText t : chainTexts) {
        t.y += dy;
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
    for (PageNumberFixup fixup : chainFixups) {
        fixup.page = m_document->pageCount() - 1;
        fixup.text = int(textBase) + (fixup.text - int(m_mark.texts));
        m_fixups.push_back(fixup);
    }
    m_mark = mark;
    m_lastKind = lastKind;
    m_y += chainHeight;
}

void LayoutEngine::emitBand(const BandInstance &instance, double top)
{
    const double left = m_report.margins().left();
    const int pageIndex = m_document->pageCount() - 1;
    auto &texts = m_page->storedTexts();
    for (const PendingText &t : instance.texts) {
        if (t.variable)
            m_fixups.push_back({pageIndex, int(texts.size()), t.variable});
        texts.push_back({float(left + t.rect.x()), float(top + t.rect.y()), float(t.rect.width()),
                         float(t.rect.height()), t.text, t.style});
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

void LayoutEngine::buildBand(Band *band, BandInstance &instance)
{
    const double clip = band->isDynamicHeight() ? std::numeric_limits<double>::infinity() : band->height();
    const ContainerExtent extent = layoutContainer(band->components(), QPointF(0, 0), clip, instance);
    if (!band->isDynamicHeight() || !extent.hasComponents)
        instance.height = band->height();
    else
        instance.height = extent.actualBottom + std::max(0.0, band->height() - extent.designBottom);
}

LayoutEngine::ContainerExtent LayoutEngine::layoutContainer(const QList<Component *> &components, QPointF origin,
                                                            double clipBottom, BandInstance &instance)
{
    ContainerExtent extent;
    if (components.isEmpty())
        return extent;
    extent.hasComponents = true;

    // Components shift by the growth of one placed above them, so place them top down.
    QList<Component *> ordered = components;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Component *a, const Component *b) { return a->top() < b->top(); });
    struct Placed
    {
        const Component *component;
        double bottom;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(ordered.size()));

    for (Component *c : ordered) {
        double top = c->top();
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
            placed.push_back({c, top});
            continue;
        }
        double left = c->left();
        double width = c->width();
        double height = c->height();

        if (auto *text = qobject_cast<TextComponent *>(c)) {
            QString value;
            const SystemVariable *variable = qobject_cast<SystemVariable *>(c);
            if (variable && (variable->kind() == SystemVariable::Kind::PageNumber || variable->needsPageCount()))
                value = variable->textFor(m_printTime, m_document->pageCount(), m_document->pageCount());
            else if (variable)
                value = variable->textFor(m_printTime, 0, 0);
            else
                value = text->currentText();
            const bool pageVariable = variable && (variable->kind() == SystemVariable::Kind::PageNumber || variable->needsPageCount());
            if (!text->keepEmptyLines() && value.contains(u'\n'))
                value = withoutEmptyLines(value);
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
                height = std::max(height, std::min(needed, clipBottom - top));
            }
            instance.texts.push_back({QRectF(origin.x() + left, origin.y() + top, width, height),
                                      m_document->internText(value), styleOf(c, text->wordWrap()),
                                      pageVariable ? variable : nullptr});
        } else if (auto *region = qobject_cast<Region *>(c)) {
            const ContainerExtent inner =
                layoutContainer(region->components(), origin + QPointF(left, top), std::numeric_limits<double>::infinity(), instance);
            if (region->stretch() && inner.hasComponents)
                height = std::max(height, inner.actualBottom + std::max(0.0, c->height() - inner.designBottom));
        } else if (auto *line = qobject_cast<Line *>(c)) {
            const QPointF from = origin + QPointF(left, top);
            const QPointF to = line->orientation() == Line::Orientation::Horizontal ? from + QPointF(width, 0)
                                                                                    : from + QPointF(0, height);
            instance.lines.push_back({from, to, float(line->weight()), styleOf(c, false)});
        } else if (auto *image = qobject_cast<Image *>(c)) {
            if (!image->image().isNull()) {
                instance.images.push_back({QRectF(origin.x() + left, origin.y() + top, width, height),
                                           m_document->addImage(image->image()),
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

quint32 LayoutEngine::styleOf(const Component *component, bool wordWrap)
{
    auto it = m_styles.find(component);
    if (it != m_styles.end() && it->version == component->styleVersion() && it->wordWrap == wordWrap)
        return it->id;
    const quint32 id = m_document->addStyle(
        {component->objectName(), component->font(), component->alignment(), component->color(), wordWrap});
    m_styles.insert(component, {component->styleVersion(), wordWrap, id});
    return id;
}

} // namespace korva::report
