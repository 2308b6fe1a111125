#pragma once
// Today's date and the time of day from a clock that tests can pin.

#include <optional>

namespace platform {

// Now as a day count (days since 30 December 1899 with the time as fraction), local time.
double Now();
// Today as a whole day count.
double Today();

// Pins the clock to a fixed day count (tests), or releases it with std::nullopt.
void PinClock(std::optional<double> dayCount);

// Pins the clock for the lifetime of this object, then restores the earlier pin or the free clock.
class ScopedClockPin {
public:
    explicit ScopedClockPin(double dayCount);
    ~ScopedClockPin();
    ScopedClockPin(const ScopedClockPin&) = delete;
    ScopedClockPin& operator=(const ScopedClockPin&) = delete;

private:
    std::optional<double> previous_;
};

}  // namespace platform
