#include "platform/Clock.h"

#include <QDateTime>
#include <cmath>

namespace platform {

namespace {

std::optional<double>& Pinned() {
    static std::optional<double> pinned;
    return pinned;
}

// The local clock's distance from UTC, read again at most once a second. Reading the local time
// makes the C library look at the time zone file on every call (a file-system lookup), which the
// families paid twice a row; the distance only changes when the zone changes (summer time), and a
// second later this clock follows it. Kept per thread, as the reading is.
qint64 LocalOffsetMSecs(qint64 utcMSecs) {
    thread_local qint64 readAt = 0;
    thread_local qint64 offset = 0;
    thread_local bool known = false;
    if (!known || utcMSecs < readAt || utcMSecs - readAt >= 1000) {
        offset = qint64{QDateTime::fromMSecsSinceEpoch(utcMSecs).offsetFromUtc()} * 1000;
        readAt = utcMSecs;
        known = true;
    }
    return offset;
}

}  // namespace

double Now() {
    if (Pinned()) return *Pinned();
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const qint64 local = utc + LocalOffsetMSecs(utc);
    // 30 December 1899 is 25,569 days before 1 January 1970.
    constexpr qint64 kDia = 86400000;
    const qint64 dias = (local >= 0 ? local / kDia : (local - kDia + 1) / kDia) + 25569;
    const qint64 resto = local - (dias - 25569) * kDia;
    return static_cast<double>(dias) + static_cast<double>(resto) / 86400000.0;
}

double Today() { return std::trunc(Now()); }

void PinClock(std::optional<double> dayCount) { Pinned() = dayCount; }

ScopedClockPin::ScopedClockPin(double dayCount) : previous_(Pinned()) { Pinned() = dayCount; }

ScopedClockPin::~ScopedClockPin() { Pinned() = previous_; }

}  // namespace platform
