// Date-times as services write them: with or without fraction and offset.
#include "platform/soap/soaperror.h"
#include "platform/soap/xsdatetime.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace korva::soap;

namespace {

// Parses XML date-time text into a QDateTime and formats one back, with read() owning the parsed
// object just long enough to take its value.
QDateTime read(const char *text)
{
    return std::unique_ptr<XsDateTime>(XsDateTime::fromXmlText(text))->asDateTime();
}

TEST(XsDateTime, ReadsTheFormsServicesWrite)
{
    // 06:15 at three hours behind UTC is 09:15Z, and QDateTime compares instants, so both
    // spellings equal this value.
    const QDateTime morning(QDate(2026, 4, 1), QTime(6, 15), QTimeZone(-3 * 3600));
    EXPECT_EQ(read("2026-04-01T06:15:00-03:00"), morning);
    EXPECT_EQ(read("2026-04-01T09:15:00Z"), morning);
    EXPECT_EQ(read(" 2026-04-01T06:15:00.250-03:00 "), morning.addMSecs(250));
    // Digits past the milliseconds are dropped: .1234567 gives 123 ms.
    EXPECT_EQ(read("2026-04-01T06:15:00.1234567-03:00"), morning.addMSecs(123));
    // Without an offset the text is taken as local time.
    EXPECT_EQ(read("2026-04-01T06:15:00"), QDateTime(QDate(2026, 4, 1), QTime(6, 15)));
}

TEST(XsDateTime, WritesMillisecondsAndTheOffset)
{
    EXPECT_EQ(XsDateTime(QDateTime(QDate(2026, 4, 1), QTime(6, 15, 0, 5), QTimeZone(-3 * 3600))).xmlText().toStdString(),
              "2026-04-01T06:15:00.005-03:00");
}

TEST(XsDateTime, RefusesTextThatIsNoDateTime)
{
    // The third text has the right shape but names month 13.
    for (const char *text : {"", "amanhã", "2026-13-01T00:00:00", "01/04/2026"})
        EXPECT_THROW(XsDateTime::fromXmlText(text), SoapError) << text;
}

} // namespace
