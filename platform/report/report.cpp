// Reports: paper, bands, groups and pipeline, laid out into a document or a sink.
#include "platform/report/report.h"

#include "platform/report/band.h"
#include "platform/report/document.h"
#include "platform/report/group.h"
#include "platform/report/layoutengine.h"
#include "platform/report/systemvariable.h"

namespace korva::report {

// The five fixed bands exist from construction on, so their accessors need no null check; groups
// are added later through addGroup.
Report::Report(QObject *parent, const QString &name)
    : QObject(parent),
      m_title(new Band(Band::Kind::Title, this)),
      m_pageHeader(new Band(Band::Kind::PageHeader, this)),
      m_detail(new Band(Band::Kind::Detail, this)),
      m_pageFooter(new Band(Band::Kind::PageFooter, this)),
      m_summary(new Band(Band::Kind::Summary, this))
{
    setObjectName(name);
}

Report::~Report() = default;

QSizeF Report::pageSize() const
{
    // Only the returned size is turned: the default 210 x 297 reads as 297 x 210 in landscape,
    // while the stored paper keeps its portrait shape.
    return m_orientation == Orientation::Landscape ? m_paperSize.transposed() : m_paperSize;
}

Group *Report::addGroup(const QString &name, const QString &breakField)
{
    auto *group = new Group(this, name, breakField);
    m_groups.append(group);
    return group;
}

bool Report::printsPageCount() const
{
    // findChildren searches the whole object tree, so a variable nested below another component
    // counts too.
    for (const SystemVariable *variable : findChildren<SystemVariable *>()) {
        if (variable->needsPageCount())
            return true;
    }
    return false;
}

std::shared_ptr<Document> Report::generate(const ProgressCallback &progress)
{
    // The engine fills this document by reference. A cancelled run still returns it, so callers
    // tell a partial report by its cancelled mark, not by a null pointer.
    auto document = std::make_shared<Document>(pageSize());
    LayoutEngine engine(*this, *document);
    engine.setProgressCallback(progress);
    engine.run();
    if (engine.isCancelled()) {
        document->finish(engine.pageCount()); // the pages laid out count as the whole
        document->setCancelled(true);
    }
    return document;
}

// Nothing here takes back pages the sink received before a cancellation; the false result is the
// caller's cue to discard them.
bool Report::generate(PageSink &sink, const ProgressCallback &progress)
{
    LayoutEngine engine(*this, sink);
    engine.setProgressCallback(progress);
    engine.run();
    return !engine.isCancelled();
}

} // namespace korva::report
