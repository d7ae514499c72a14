// Sub-reports: a child report whose pipeline is its own.
#include "platform/report/subreport.h"

#include "platform/report/report.h"

namespace korva::report {

SubReport::SubReport(QObject *parent, const QString &name)
    : Component(parent, name), m_report(new Report(this))
{
    m_report->setObjectName(name.isEmpty() ? QString() : name + QStringLiteral("_report"));
}

Pipeline *SubReport::pipeline() const
{
    return m_report->pipeline();
}

void SubReport::setPipeline(Pipeline *pipeline)
{
    m_report->setPipeline(pipeline);
}

} // namespace korva::report
