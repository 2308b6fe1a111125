#include "PlatformFixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace {

// A moment of Qt's local time as a day count.
double DayCountOf(const QDateTime& moment) {
    const QDate date = moment.date();
    return platform::EncodeDate(date.year(), date.month(), date.day()) +
           moment.time().msecsSinceStartOfDay() / 86400000.0;
}

const double oneMillisecond = 1.0 / 86400000.0;

class Clock : public ::testing::Test {
protected:
    void TearDown() override { platform::PinClock(std::nullopt); }
};

TEST_F(Clock, APinnedClockGivesThePinnedDayCount) {
    platform::PinClock(41998.75);
    EXPECT_EQ(platform::Now(), 41998.75);
    EXPECT_EQ(platform::Today(), 41998);
    platform::PinClock(-1.25);
    EXPECT_EQ(platform::Today(), -1);  // the date part, toward zero
    platform::PinClock(0.0);
    EXPECT_EQ(platform::Now(), 0.0);
}

TEST_F(Clock, AReleasedClockReadsTheLocalTime) {
    platform::PinClock(41998.75);
    platform::PinClock(std::nullopt);
    const QDateTime before = QDateTime::currentDateTime();
    const double now = platform::Now();
    const double today = platform::Today();
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_GE(now, DayCountOf(before) - oneMillisecond);
    EXPECT_LE(now, DayCountOf(after) + oneMillisecond);
    EXPECT_GE(today, std::floor(DayCountOf(before)));
    EXPECT_LE(today, std::floor(DayCountOf(after)));
    EXPECT_EQ(today, std::floor(today));
}

// The free clock keeps the zone's distance from UTC for a second at most: under a zone fourteen hours
// ahead of UTC (a POSIX rule, no zone file needed) it gives that zone's date and time, as Qt's local
// time does, once the second has passed.
TEST_F(Clock, TheFreeClockFollowsTheZoneAfterASecond) {
    const QByteArray earlier = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    platform::Now();
    for (const char* zone : {"KIR-14", "HST10", "UTC0"}) {
        qputenv("TZ", zone);
        tzset();
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const QDateTime before = QDateTime::currentDateTime();
        const double now = platform::Now();
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_GE(now, DayCountOf(before) - oneMillisecond) << zone;
        EXPECT_LE(now, DayCountOf(after) + oneMillisecond) << zone;
    }
    if (hadZone)
        qputenv("TZ", earlier);
    else
        qunsetenv("TZ");
    tzset();
}

TEST_F(Clock, ScopedPinsRestoreTheEarlierPinThenTheFreeClock) {
    {
        const platform::ScopedClockPin outer(41998.5);
        {
            const platform::ScopedClockPin inner(42068.25);
            EXPECT_EQ(platform::Now(), 42068.25);
        }
        EXPECT_EQ(platform::Now(), 41998.5);
    }
    // Free again: today, not a pinned day of 2014 or 2015.
    EXPECT_GE(platform::Now(), platform::EncodeDate(QDate::currentDate().year(), 1, 1));
}

}  // namespace
