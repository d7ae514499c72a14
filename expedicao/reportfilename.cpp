/*
 * Joins the parts of a report's file name with hyphens, leaving out filters that are off. Company
 * 1 with manifest 57 and all of November 2026, analytic, gives
 * "Expedicao-Analitico-Emp1-Rom57-2026-11".
 */
#include "expedicao/reportfilename.h"

#include <QStringList>

namespace korva::expedicao {

namespace {

// A whole month as "2026-11", one day as "2026-11-05", else both ends.
QString rangeName(QDate start, QDate end)
{
    const QString isoDay = QStringLiteral("yyyy-MM-dd");
    if (start == end)
        return start.toString(isoDay);
    // Adding a month and taking off a day finds the month's last day whatever its length:
    // 2026-02-01 goes to 2026-03-01, then 2026-02-28.
    if (start.day() == 1 && end == start.addMonths(1).addDays(-1))
        return start.toString(QStringLiteral("yyyy-MM"));
    return start.toString(isoDay) + u'_' + end.toString(isoDay);
}

} // namespace

QString reportFileName(const ReportRequest &request, PrintType printed)
{
    QStringList parts{QStringLiteral("Expedicao"),
                      printed == PrintType::Sintetico ? QStringLiteral("Sintetico") : QStringLiteral("Analitico"),
                      QStringLiteral("Emp%1").arg(request.empresa)};
    if (request.romaneio.on)
        parts << QStringLiteral("Rom%1").arg(request.romaneio.value);
    // The first date filter chosen, in the window's order.
    if (request.producao.on)
        parts << rangeName(request.producao.start, request.producao.end);
    else if (request.embalagem.on)
        parts << rangeName(request.embalagem.start, request.embalagem.end);
    else if (request.movimento.on)
        parts << rangeName(request.movimento.start.date(), request.movimento.end.date());
    else if (request.faturamento.on)
        parts << rangeName(request.faturamento.start, request.faturamento.end);
    return parts.join(u'-');
}

} // namespace korva::expedicao
