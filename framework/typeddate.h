// A date as typed into a numeric display format ("dd/MM/yyyy HH:mm:ss"):
// the format cut into its sections, a text cut into the digits of each, and
// the text read as a whole, never against the value the edit held before.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace korva::framework {

struct DateSection
{
    QChar letter; // d, M, y, H, h, m, s or z, as in the format
    int width;    // the most digits it takes
    // The fewest digits that make it whole: a year is typed in full, so that
    // "1" is not taken for the year 0001.
    int minimumDigits() const { return letter == u'y' ? width : 1; }
};

struct DateLayout
{
    QList<DateSection> sections;
    QStringList literals; // the text before each section, and after the last
};

DateLayout dateLayoutOf(const QString &displayFormat);

// The digits of each section as they stand in text, as far as it follows the
// layout; a section text does not reach is empty.
QStringList sectionDigits(const QString &text, const DateLayout &layout);
// The text of sections put between the layout's literals.
QString composeDateText(const DateLayout &layout, const QStringList &sections);
// Where section index begins in the text of sections.
int sectionStart(const DateLayout &layout, const QStringList &sections, int index);
// The section's text for value, as the edit shows it.
QString sectionText(const QDateTime &value, const DateSection &section);

enum class TypedDateState { Whole, Impossible, Unfinished };

struct TypedDate
{
    TypedDateState state;
    QDateTime value; // when whole
};

// Reads text as a whole; what the format has no section for comes from base.
TypedDate readTypedDate(const QString &text, const DateLayout &layout, const QDateTime &base);

} // namespace korva::framework
