// The order a person reads a page's texts in: lines from top to bottom, and
// within a line from left to right. Texts whose middles lie within the
// height of a line's first text share that line.
#pragma once

#include "platform/report/laidoutpage.h"

#include <QList>
#include <QString>

namespace korva::report {

QList<QList<TextItem>> readingLines(QList<TextItem> texts);

// The texts as plain text: a tab between the texts of a line, a line break
// between lines.
QString plainText(const QList<TextItem> &texts);

} // namespace korva::report
