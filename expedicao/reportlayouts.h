// The two reports of the shipping-conference window, built on its pipelines:
// the main one over the report statement, the second over the slaughter-lot
// summary.
#pragma once

class QObject;

namespace korva::report {
class Pipeline;
class Report;
} // namespace korva::report

namespace korva::expedicao {

report::Report *buildAnalyticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots);
report::Report *buildSyntheticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots);

} // namespace korva::expedicao
