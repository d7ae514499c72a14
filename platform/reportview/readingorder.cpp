/*
 * Sorts texts by their top edge, cuts the sorted list into lines, then orders each line by left
 * edge; the plain-text form joins the result with tabs and line breaks.
 */
#include "platform/reportview/readingorder.h"

#include <algorithm>

namespace korva::report {

static bool sameLine(const QRectF &lineStart, const QRectF &text)
{
    const double middle = text.center().y();
    return middle >= lineStart.top() && middle <= lineStart.bottom();
}

QList<QList<TextItem>> readingLines(QList<TextItem> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextItem &a, const TextItem &b) { return a.rect.top() < b.rect.top(); });
    QList<QList<TextItem>> lines;
    for (qsizetype start = 0; start < texts.size();) {
        qsizetype end = start + 1;
        // Every candidate is measured against the line's first text, not its neighbour, so
        // overlapping texts cannot chain into one tall line. With a first text from 10 to 14, a
        // middle at 13 joins and one at 15 starts the next line.
        while (end < texts.size() && sameLine(texts[start].rect, texts[end].rect))
            ++end;
        QList<TextItem> line = texts.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(),
                         [](const TextItem &a, const TextItem &b) { return a.rect.left() < b.rect.left(); });
        lines.append(line);
        start = end;
    }
    return lines;
}

QString plainText(const QList<TextItem> &texts)
{
    QStringList lines;
    for (const QList<TextItem> &line : readingLines(texts)) {
        QStringList cells;
        for (const TextItem &text : line)
            cells.append(text.text);
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace korva::report
