/*
 * Creates queries and data sources under the given owner. namedQuery leaves the query closed and
 * without a statement, so the caller sets its SQL before opening it; namedSource then links a
 * source to such a query.
 */
#include "expedicao/namedqueries.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

namespace korva::expedicao {

data::Query *namedQuery(QObject *owner, const char *name)
{
    auto *query = new data::Query(owner);
    query->setObjectName(QString::fromLatin1(name));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    return query;
}

data::DataSource *namedSource(QObject *owner, const char *name, data::Query *query)
{
    auto *source = new data::DataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->setDataSet(query);
    return source;
}

} // namespace korva::expedicao
