// The queries and data sources a report object or window owns, named as the
// components they stand for and pointed at "Data_Base".
#pragma once

class QObject;

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data

namespace korva::expedicao {

data::Query *namedQuery(QObject *owner, const char *name);
data::DataSource *namedSource(QObject *owner, const char *name, data::Query *query);

} // namespace korva::expedicao
