#include "platform/report/report.h"

#include "platform/report/band.h"
#include "platform/report/document.h"
#include "platform/report/group.h"
#include "platform/report/layoutengine.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/printerdevice.h"
#include "platform/report/subreport.h"

#include <stdexcept>

namespace korva::report {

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
    return m_orientation == Orientation::Landscape ? m_paperSize.transposed() : m_paperSize;
}

Group *Report::addGroup(const QString &name, const QString &breakField)
{
    auto *group = new Group(this, name, breakField);
    m_groups.append(group);
    return group;
}

bool Report::isChild() const
{
    return qobject_cast<SubReport *>(parent()) != nullptr;
}

std::shared_ptr<Document> Report::generate(const ProgressCallback &progress)
{
    LayoutEngine engine(*this);
    engine.setProgressCallback(progress);
    return engine.run();
}

bool Report::print(const ProgressCallback &progress)
{
    switch (m_deviceType) {
    case DeviceType::Screen:
        throw std::logic_error("a report goes to the screen through the viewer");
    case DeviceType::Printer: {
        const std::shared_ptr<Document> document = generate(progress);
        // A report the user stopped is not half printed.
        if (document->isCancelled())
            return false;
        PrinterDevice printer;
        printer.setShowPrintDialog(m_showPrintDialog);
        return printer.print(*document);
    }
    case DeviceType::PdfFile: {
        const std::shared_ptr<Document> document = generate(progress);
        if (document->isCancelled())
            return false;
        PdfDevice(m_textFileName).write(*document);
        return true;
    }
    }
    return false;
}

} // namespace korva::report
