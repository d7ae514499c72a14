/*
 * Builds the XML that surrounds a workbook's rows, as byte strings, keeping no state between
 * calls. The parts refer to each other by name and number, so one workbook's parts have to be
 * built from the same sheets in the same order: sheet 0 is sheet1.xml, sheetId 1 and rId1 wherever
 * it is mentioned. A sheet's own part is sheetStartXml(), then the rows, then sheetEndXml(), which
 * closes the elements the start left open.
 */
#include "platform/spreadsheet/workbookparts.h"

#include "platform/spreadsheet/cellxml.h"

#include <algorithm>
#include <cmath>

namespace korva::spreadsheet {

namespace {

const QByteArray declaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QByteArray mainNamespace = QByteArrayLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QByteArray relationshipsNamespace =
    QByteArrayLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Type and target are joined in unescaped, so they must hold no quotes, ampersands or angle
// brackets.
QByteArray relationship(int id, const QByteArray &type, const QByteArray &target)
{
    return "<Relationship Id=\"rId" + QByteArray::number(id) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// What the file records for a width in characters: the spreadsheet programs
// add the cell padding of the standard font (5 pixels, a digit being 7) and
// keep whole pixels.
double fileWidth(double characters)
{
    constexpr double digit = 7;
    constexpr double padding = 5;
    // A negative or NaN width fails the comparison and becomes 0; anything wider than 255
    // characters is held at 255.
    const double clamped = characters > 0 ? std::min(characters, 255.0) : 0;
    // Below 1 character the padding shrinks with the width: 0.5 gives round(0.5 * 12) = 6 pixels,
    // recorded as 6 / 7. From 1 on it is added whole: 10 gives 70 + 5 = 75 pixels, recorded as
    // about 10.714. Both formulas give 12 pixels at a width of 1, so there is no jump between
    // them.
    const double pixels = clamped < 1 ? std::round(clamped * (digit + padding)) : std::round(clamped * digit) + padding;
    return pixels / digit;
}

} // namespace

QByteArray contentTypesXml(int sheets)
{
    QByteArray xml = declaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/styles.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // Each sheet needs its own override, because the default for the xml extension says only that
    // a part is XML, not that it is a worksheet.
    for (int sheet = 0; sheet < sheets; ++sheet)
        xml += "<Override PartName=\"/" + sheetPartName(sheet)
               + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return xml + "</Types>";
}

QByteArray packageRelationshipsXml()
{
    return declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           + relationship(1, relationshipsNamespace + "/officeDocument", "xl/workbook.xml") + "</Relationships>";
}

QByteArray workbookXml(const QStringList &sheetNames)
{
    QByteArray xml = declaration + "<workbook xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + relationshipsNamespace
                     + "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    for (int sheet = 0; sheet < sheetNames.size(); ++sheet) {
        xml += "<sheet name=\"";
        // addWorksheet() lets characters such as & and the double quote through, so the name can't
        // be joined into the attribute as it is.
        appendAttributeText(xml, sheetNames[sheet]);
        xml += "\" sheetId=\"" + QByteArray::number(sheet + 1) + "\" r:id=\"rId" + QByteArray::number(sheet + 1) + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

QByteArray workbookRelationshipsXml(int sheets)
{
    QByteArray xml = declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Targets are relative to the folder of xl/workbook.xml, so mid(3) drops the leading "xl/":
    // sheet 0 becomes worksheets/sheet1.xml.
    for (int sheet = 0; sheet < sheets; ++sheet)
        xml += relationship(sheet + 1, relationshipsNamespace + "/worksheet", sheetPartName(sheet).mid(3));
    // The styles take the id after the last sheet, rId4 for three sheets. Putting them first would
    // shift the sheets' ids away from those workbookXml() writes.
    return xml + relationship(sheets + 1, relationshipsNamespace + "/styles", "styles.xml") + "</Relationships>";
}

// A cell names its style by position in cellXfs, so a new style goes at the end there and in the
// enum alike. Ids below 164 belong to built-in number formats, which is why the custom ones start
// at it. The count attributes are written by hand and have to follow their lists.
QByteArray stylesXml()
{
    // Cell styles in the order of CellStyle: General, date, date and time.
    return declaration + "<styleSheet xmlns=\"" + mainNamespace + "\">"
           "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"" + dateFormat(CellStyle::Date).sheet + "\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"" + dateFormat(CellStyle::DateTime).sheet + "\"/></numFmts>"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

QByteArray sheetStartXml(const QByteArray &dimension, const std::map<int, double> &widths, bool shown)
{
    QByteArray xml = declaration + "<worksheet xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + relationshipsNamespace
                     + "\"><dimension ref=\"" + dimension + "\"/><sheetViews><sheetView "
                     + (shown ? "tabSelected=\"1\" " : "") + "workbookViewId=\"0\"/></sheetViews>"
                     + "<sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!widths.empty()) {
        xml += "<cols>";
        // The map gives its columns in rising order, whatever order the widths were set in.
        for (const auto &[column, width] : widths) {
            const QByteArray number = QByteArray::number(column + 1);
            const double recorded = fileWidth(width);
            // Seventeen significant digits let the double be read back exactly. A width that
            // rounds to 0 pixels, such as 0.04 characters, hides the column.
            xml += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"" + QByteArray::number(recorded, 'g', 17) + "\""
                   + (recorded == 0 ? " hidden=\"1\"" : "") + " customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    return xml + "<sheetData>";
}

QByteArray sheetEndXml()
{
    return QByteArrayLiteral("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>");
}

QByteArray sheetPartName(int sheet)
{
    return "xl/worksheets/sheet" + QByteArray::number(sheet + 1) + ".xml";
}

} // namespace korva::spreadsheet
