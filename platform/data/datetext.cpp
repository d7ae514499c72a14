/*
 * Turns a day count or a QDateTime into display text. Both paths end in fieldsText, which applies
 * the default layout or the given format.
 */
#include "platform/data/datetext.h"


#include <cmath>

namespace korva::data {

namespace {

// Day 0 of the count is 30 December 1899, held as a Julian day so that whole days can simply be
// added.
const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();

// Fills from the right and pads with zeros: 7 in two digits gives "07". Higher digits that do not
// fit are cut.
void putDigits(QChar *out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
}

QString dayText(const QDate &date)
{
    // Such years do not fit the four fixed digits below.
    if (date.year() < 0 || date.year() > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    QString text(10, u'/');
    putDigits(text.data(), date.day(), 2);
    putDigits(text.data() + 3, date.month(), 2);
    putDigits(text.data() + 6, date.year(), 4);
    return text;
}

QString fieldsText(const QDate &date, const QTime &time, const QString &displayFormat)
{
    if (displayFormat.isEmpty()) {
        if (time == QTime(0, 0))
            return dayText(date);
        return dayText(date) + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
    }
    if (displayFormat == QLatin1String("dd/MM/yyyy"))
        return dayText(date);
    // Formatted as wall-clock fields: a zone with no offset needs no time-zone lookup.
    return QDateTime(date, time, Qt::UTC).toString(displayFormat);
}

} // namespace

QString dateText(double days, const QString &displayFormat)
{
    // Rounded to whole seconds first: 2.5 is 216000 s, day 2 and 43200 s, shown as "01/01/1900
    // 12:00:00".
    const auto seconds = static_cast<qint64>(std::llround(days * 86400.0));
    qint64 day = seconds / 86400;
    qint64 rest = seconds % 86400;
    // Division truncates toward zero, so times before day 0 borrow a day: -0.25 becomes day -1 at
    // 18:00.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    return fieldsText(QDate::fromJulianDay(dayZero + day), QTime::fromMSecsSinceStartOfDay(int(rest * 1000)),
                      displayFormat);
}

QString dateText(const QDateTime &value, const QString &displayFormat)
{
    return fieldsText(value.date(), value.time(), displayFormat);
}

} // namespace korva::data
