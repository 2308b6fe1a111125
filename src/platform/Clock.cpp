#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace platform {

namespace {

std::optional<double>& Pinned() {
    static std::optional<double> pinned;
    return pinned;
}

}  // namespace

double Now() {
    if (Pinned()) return *Pinned();
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(now.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    return days + now.time().msecsSinceStartOfDay() / 86400000.0;
}

double Today() { return std::trunc(Now()); }

void PinClock(std::optional<double> dayCount) { Pinned() = dayCount; }

ScopedClockPin::ScopedClockPin(double dayCount) : previous_(Pinned()) { Pinned() = dayCount; }

ScopedClockPin::~ScopedClockPin() { Pinned() = previous_; }

}  // namespace platform
