// Day counts become local date-times with the wall-clock fields they were
// stored with, the same instant as a local QDateTime, also around a change
// of the zone's offset (Brazil's summer time began at midnight on 4 November
// 2018, so 00:30 did not exist that day).
#include "platform/sql/value.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace korva::sql;

namespace {

class LocalZone : public testing::Test
{
protected:
    void SetUp() override
    {
        m_old = qgetenv("TZ");
        m_had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had = false;
};

TEST_F(LocalZone, DayCountsBecomeTheLocalDateTimesTheyWereStoredFrom)
{
    const QDateTime cases[] = {
        QDateTime(QDate(2026, 12, 15), QTime(0, 0)),    QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)),
        QDateTime(QDate(2018, 11, 3), QTime(23, 30)),   QDateTime(QDate(2018, 11, 4), QTime(0, 30)),
        QDateTime(QDate(2018, 11, 4), QTime(1, 30)),    QDateTime(QDate(2019, 2, 16), QTime(23, 30)),
        QDateTime(QDate(1899, 12, 30), QTime(12, 0)),   QDateTime(QDate(2026, 12, 15), QTime(10, 30, 15)),
    };
    for (int pass = 0; pass < 2; ++pass) { // the second pass reads what the first kept
        for (const QDateTime &local : cases) {
            const double days = daysFromDateTime(local);
            const QDateTime read = dateTimeFromDays(days);
            EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch()) << local.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(read.date(), local.date());
            EXPECT_EQ(read.time(), local.time()) << local.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(read.offsetFromUtc(), local.offsetFromUtc());
        }
    }
}

} // namespace
