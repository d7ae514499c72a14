// The name a printed shipping report's file takes from its request.
#include "expedicao/reportfilename.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korva::expedicao;

namespace {

// Checks how a request's filters become a file name without an extension. Each case applies its
// own changes to a fresh request of company 1, and the name built for its print type is compared
// whole.
TEST(ReportFileName, NamesTheTypeCompanyManifestAndDates)
{
    const QDate nov1(2026, 11, 1);
    const QDate nov30(2026, 11, 30);
    // The range decides the date's form: 1 to 30 November covers the month and gives 2026-11, the
    // same range ending on the 29th gives both dates, and a single day is written once.
    const struct {
        const char *title;
        std::function<void(ReportRequest &)> set;
        PrintType printed;
        const char *expected;
    } cases[] = {
        {"a whole billing month", [&](ReportRequest &r) { r.faturamento = {true, nov1, nov30}; }, PrintType::Analitico,
         "Expedicao-Analitico-Emp1-2026-11"},
        {"one day", [&](ReportRequest &r) { r.producao = {true, nov30, nov30}; }, PrintType::Sintetico,
         "Expedicao-Sintetico-Emp1-2026-11-30"},
        {"part of a month", [&](ReportRequest &r) { r.embalagem = {true, nov1, nov30.addDays(-1)}; }, PrintType::Analitico,
         "Expedicao-Analitico-Emp1-2026-11-01_2026-11-29"},
        {"across months", [&](ReportRequest &r) { r.movimento = {true, QDateTime(nov1, {}), QDateTime(nov30.addDays(2), {})}; },
         PrintType::Analitico, "Expedicao-Analitico-Emp1-2026-11-01_2026-12-02"},
        {"the first date filter in the window's order",
         [&](ReportRequest &r) {
             // With both filters on, producao wins over faturamento: the name ends in 2026-11-30,
             // not 2026-11.
             r.faturamento = {true, nov1, nov30};
             r.producao = {true, nov30, nov30};
         },
         PrintType::Analitico, "Expedicao-Analitico-Emp1-2026-11-30"},
        {"a manifest without dates", [](ReportRequest &r) { r.romaneio = {true, 7000}; }, PrintType::Analitico,
         "Expedicao-Analitico-Emp1-Rom7000"},
        {"a filter switched off names nothing", [&](ReportRequest &r) {
             // The values stay filled in, so this shows that the flag alone decides.
             r.romaneio = {false, 7000};
             r.faturamento = {false, nov1, nov30};
         }, PrintType::Sintetico, "Expedicao-Sintetico-Emp1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ReportRequest request;
        request.empresa = 1;
        c.set(request);
        EXPECT_EQ(reportFileName(request, c.printed), QString::fromUtf8(c.expected));
    }
}

} // namespace
