// A child report over a pipeline of its own, listed once where the
// component stands: its title, detail rows and summary flow down from the
// component's top, onto the following pages when they need them, under the
// parent's page header and footer. Its top follows shiftRelativeTo like any
// component's.
#pragma once

#include "platform/report/component.h"

namespace korva::report {

class Pipeline;
class Report;

class SubReport : public Component
{
    Q_OBJECT
public:
    explicit SubReport(QObject *parent, const QString &name = {});

    Report *childReport() const { return m_report; }
    Pipeline *pipeline() const;
    void setPipeline(Pipeline *pipeline);

private:
    Report *m_report;
};

} // namespace korva::report
