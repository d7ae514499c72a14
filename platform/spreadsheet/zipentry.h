// Reads back one entry of a zip archive, the way a workbook is checked once
// written: the library zips its sheet files without looking at whether they
// were copied whole, so the archive is the only place to see it.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korva::spreadsheet {

// The last `count` bytes of the entry `name`, inflated, streaming so a large
// sheet is never held whole; nullopt when the archive cannot be read, has no
// such entry, or the entry does not inflate to the size its directory gives.
std::optional<QByteArray> zipEntryTail(const QString &archive, const QString &name, int count);

} // namespace korva::spreadsheet
