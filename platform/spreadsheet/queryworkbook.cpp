/*
 * Copies a query into a new workbook in one forward pass: headings in row 0, then a row per
 * record, with writeField choosing the cell type. Nothing is caught here, so an error on the way
 * skips save() and reaches the caller.
 */
#include "platform/spreadsheet/queryworkbook.h"

#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/spreadsheet/workbook.h"

namespace korva::spreadsheet {

static void writeField(spreadsheet::Workbook &workbook, int sheet, int row, int column, const data::Field &field)
{
    switch (field.dataType()) {
    case data::FieldType::Float:
        workbook.setNumber(sheet, row, column, field.asFloat());
        return;
    case data::FieldType::DateTime:
        workbook.setDateTime(sheet, row, column, field.asDateTime());
        return;
    // These types leave the switch for the text call below, as does a value that matches no case;
    // the cases above return so that their cell is not overwritten with text.
    case data::FieldType::String:
    case data::FieldType::Blob:
        break;
    }
    workbook.setText(sheet, row, column, field.displayText());
}

void writeQueryWorkbook(data::Query &query, const QString &fileName)
{
    spreadsheet::Workbook workbook(fileName);
    const int sheet = workbook.addWorksheet(QStringLiteral("Relatório"));
    query.first();
    const int columns = query.fieldCount();
    for (int column = 0; column < columns; ++column)
        workbook.setText(sheet, 0, column, query.field(column).displayName());
    // Starts at 1 because row 0 holds the headings; an empty query leaves just those.
    for (int row = 1; !query.eof(); ++row, query.next()) {
        for (int column = 0; column < columns; ++column)
            writeField(workbook, sheet, row, column, query.field(column));
    }
    workbook.save();
}

} // namespace korva::spreadsheet
