// The name a printed shipping report's file takes: the report, its print
// type, company, manifest and date range, so files of different requests
// do not overwrite one another.
#pragma once

#include "expedicao/reportrequest.h"

#include <QString>

namespace korva::expedicao {

// Without extension, e.g. "Expedicao-Analitico-Emp1-2026-11".
QString reportFileName(const ReportRequest &request, PrintType printed);

} // namespace korva::expedicao
