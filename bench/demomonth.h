// The demo month's report request and a query's parameters as the engine's
// binds, shared by the benches that run the report statements themselves.
#pragma once

#include "expedicao/reportrequest.h"
#include "platform/sql/bindlookup.h"

namespace korva::data {
class Query;
}

namespace korva::bench {

// The analytic or synthetic report of company 1 for the demo month (16/11/2026 to 15/12/2026).
expedicao::ReportRequest monthRequest(expedicao::PrintType type);

// The query's parameters by name, as the engine binds them.
sql::Binds bindsOf(data::Query &query);

} // namespace korva::bench
