// The spreadsheet export's writer: a query's rows as a workbook with one
// sheet, "Relatório". Its first row holds the fields' display names; then
// one row per record, from the first, each cell typed by its field's type:
//
//   number    a number (a null one is 0)
//   date      a date-time (a null one is the zero date-time)
//   text, blob  the field's display text, as the grids show it
//
// Every field is written and the query is left at its end. The workbook is
// written beside the file and moved over it when whole, so an existing file
// is replaced without a question and a failure leaves it as it was. Throws
// the reason (a query that cannot be read, a folder that does not exist,
// more rows than a sheet holds).
#pragma once

#include <QString>

namespace korva::data {
class Query;
}

namespace korva::spreadsheet {

void writeQueryWorkbook(data::Query &query, const QString &fileName);

} // namespace korva::spreadsheet
