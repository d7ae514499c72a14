/*
 * Supplies both ends of a hand-run report: the request that statement assembly starts from, and
 * the assembled query's parameters turned into binds.
 */
#include "demomonth.h"

#include "platform/data/query.h"

namespace korva::bench {

expedicao::ReportRequest monthRequest(expedicao::PrintType type)
{
    expedicao::ReportRequest r;
    r.empresa = 1;
    r.tipoImpressao = type;
    r.faturamento = {true, QDate(2026, 11, 16), QDate(2026, 12, 15)};
    return r;
}

sql::Binds bindsOf(data::Query &query)
{
    sql::Binds binds;
    for (const data::Param &param : query.params()) {
        const QVariant value = param.value();
        sql::Value bound;
        if (value.isNull())
            bound = {};
        else if (param.type() == data::ParamType::Integer)
            bound = sql::Value(qint64(value.toLongLong()));
        else if (param.type() == data::ParamType::Float)
            bound = sql::Value(value.toDouble());
        else if (param.type() == data::ParamType::Date || param.type() == data::ParamType::DateTime)
            bound = sql::Value::date(value.toDateTime());
        else
            bound = sql::Value(value.toString());
        binds.insert(param.name(), bound);
    }
    return binds;
}

} // namespace korva::bench
