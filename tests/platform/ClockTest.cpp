#include "PlatformFixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {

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

    const auto dayCountOf = [](const QDateTime& moment) {
        const QDate date = moment.date();
        return platform::EncodeDate(date.year(), date.month(), date.day()) +
               moment.time().msecsSinceStartOfDay() / 86400000.0;
    };
    const double oneMillisecond = 1.0 / 86400000.0;
    EXPECT_GE(now, dayCountOf(before) - oneMillisecond);
    EXPECT_LE(now, dayCountOf(after) + oneMillisecond);
    EXPECT_GE(today, std::floor(dayCountOf(before)));
    EXPECT_LE(today, std::floor(dayCountOf(after)));
    EXPECT_EQ(today, std::floor(today));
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
