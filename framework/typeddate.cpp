/*
 * Cuts a numeric display format into sections and literals, splits typed text along them, and
 * reads the text as one date and time. dateLayoutOf builds the layout that the other functions
 * index, with one literal more than there are sections. readTypedDate splits the text, puts it
 * together again and goes on only when the two texts agree. No state is kept between calls.
 */
#include "framework/typeddate.h"

namespace korva::framework {

static bool isSectionLetter(QChar c)
{
    return QStringView(u"dMyHhmsz").contains(c);
}

DateLayout dateLayoutOf(const QString &displayFormat)
{
    DateLayout layout;
    QString literal;
    for (qsizetype i = 0; i < displayFormat.size();) {
        const QChar c = displayFormat.at(i);
        if (!isSectionLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        // A run of one letter is one section, whatever its length: "dd/MM/yyyy" gives d, M and y
        // with widths 2, 2 and 4, and the literals "", "/", "/" and "".
        qsizetype end = i;
        while (end < displayFormat.size() && displayFormat.at(end) == c)
            ++end;
        // A one-letter day or month still takes two digits; a year its four.
        const int width = c == u'y' ? 4 : c == u'z' ? 3 : 2;
        layout.sections.append({c, width});
        layout.literals.append(literal);
        literal.clear();
        i = end;
    }
    // Added even when empty, so that composeDateText can take the last literal of a layout without
    // sections.
    layout.literals.append(literal);
    return layout;
}

QStringList sectionDigits(const QString &text, const DateLayout &layout)
{
    QStringList digits;
    qsizetype at = 0;
    bool following = true;
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        QString section;
        // Once a literal does not match, following stays false and the later sections come out
        // empty: for dd/MM/yyyy, "5/1" gives "5", "1" and "".
        following = following && QStringView(text).mid(at).startsWith(layout.literals.at(i));
        if (following) {
            at += layout.literals.at(i).size();
            while (at < text.size() && text.at(at).isDigit() && section.size() < layout.sections.at(i).width)
                section += text.at(at++);
        }
        digits.append(section);
    }
    return digits;
}

QString composeDateText(const DateLayout &layout, const QStringList &sections)
{
    QString text;
    for (qsizetype i = 0; i < layout.sections.size(); ++i)
        text += layout.literals.at(i) + sections.value(i);
    return text + layout.literals.constLast();
}

int sectionStart(const DateLayout &layout, const QStringList &sections, int index)
{
    qsizetype start = layout.literals.at(index).size();
    // In "05/01/2024" section 2 begins at 6: its own literal is 1, and the two before it take 0 +
    // 2 and 1 + 2.
    for (int i = 0; i < index; ++i)
        start += layout.literals.at(i).size() + sections.value(i).size();
    return int(start);
}

QString sectionText(const QDateTime &value, const DateSection &section)
{
    const int number = [&] {
        switch (section.letter.unicode()) {
        case u'd': return value.date().day();
        case u'M': return value.date().month();
        case u'y': return value.date().year();
        case u'm': return value.time().minute();
        case u's': return value.time().second();
        case u'z': return value.time().msec();
        default: return value.time().hour();
        }
    }();
    return QString::number(number).rightJustified(section.width, u'0');
}

TypedDate readTypedDate(const QString &text, const DateLayout &layout, const QDateTime &base)
{
    const QStringList digits = sectionDigits(text, layout);
    // Catches what the split left over: "05/01/20245" is put together as "05/01/2024", which
    // differs.
    if (composeDateText(layout, digits) != text)
        return {TypedDateState::Unfinished, {}};
    int day = base.date().day(), month = base.date().month(), year = base.date().year();
    int hour = base.time().hour(), minute = base.time().minute(), second = base.time().second(), msec = base.time().msec();
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        const DateSection &section = layout.sections.at(i);
        if (digits.at(i).size() < section.minimumDigits())
            return {TypedDateState::Unfinished, {}};
        const int number = digits.at(i).toInt();
        switch (section.letter.unicode()) {
        case u'd': day = number; break;
        case u'M': month = number; break;
        case u'y': year = number; break;
        case u'm': minute = number; break;
        case u's': second = number; break;
        case u'z': msec = number; break;
        default: hour = number; break;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // Reached only with enough digits in each section, so 31/02/2024 is Impossible and not
    // Unfinished.
    if (!date.isValid() || !time.isValid())
        return {TypedDateState::Impossible, {}};
    // A copy of base, so that its time zone is kept.
    QDateTime value = base;
    value.setDate(date);
    value.setTime(time);
    return {TypedDateState::Whole, value};
}

} // namespace korva::framework
