// The XML of a workbook's parts other than its rows: the package's content
// types and relationships, the list of sheets, the cell styles (cellxml.h
// names them), and the start and end that wrap each sheet's rows.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <map>

namespace korva::spreadsheet {

QByteArray contentTypesXml(int sheets);
QByteArray packageRelationshipsXml();
QByteArray workbookXml(const QStringList &sheetNames);
QByteArray workbookRelationshipsXml(int sheets);
QByteArray stylesXml();

// Up to the opening of the rows. `widths` maps columns (from 0) to widths in
// characters of the standard font; the first sheet is the one shown.
QByteArray sheetStartXml(const QByteArray &dimension, const std::map<int, double> &widths, bool shown);
QByteArray sheetEndXml();

// "xl/worksheets/sheet1.xml" for the first sheet (0).
QByteArray sheetPartName(int sheet);

} // namespace korva::spreadsheet
