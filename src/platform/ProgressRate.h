#pragma once
// The line beside the gauge: how many rows a second the family writes, measured over the last few
// seconds (not since its start, so a family that slows down shows it), and the time it still needs,
// from the exact row count the gauge's maximum holds when the family starts. While a long call keeps
// the run waiting (ProgressWait.h), the same line says what it waits for and for how long.
//
// RateGauge decorates the run's gauge: every call goes on to the wrapped gauge unchanged, and the
// measure is written to the line (an IStatusLabel) at most every kRefreshMs, so it costs one clock
// reading per row. A new maximum (a family starting or ending) or a position moved back starts the
// measure again and empties the line. The gauge, the line and the clock must outlive it.

#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <optional>

#include "platform/Progress.h"
#include "platform/ProgressWait.h"

namespace platform {

class RateGauge : public IProgressGauge, public IWaitDisplay {
public:
    // Milliseconds from any fixed start, never going back; tests pass their own.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kWindowMs = 5000;  // the rate is taken over this much of the recent past
    static constexpr qint64 kSampleMs = 250;   // one position kept per this much time
    static constexpr qint64 kFirstMs = 1000;   // no rate is told before the family has run this long
    static constexpr qint64 kRefreshMs = 250;  // the line is rewritten at most this often

    // Without a clock, a monotonic one of its own.
    RateGauge(IProgressGauge& gauge, IStatusLabel& line, Clock clock = {});

    int Max() const override { return gauge_.Max(); }
    void SetMax(int value) override;
    int Position() const override { return gauge_.Position(); }
    void SetPosition(int value) override;

    // Rows a second over the window, as of the last position; nothing before kFirstMs of measure.
    std::optional<double> Rate() const;
    // Whole seconds (rounded up) the rows left need at that rate; nothing without a rate above zero or
    // without a maximum.
    std::optional<qint64> SecondsLeft() const;

    void Waiting(const QString& what, qint64 elapsedMs) override;
    void WaitEnded() override;

    // "1.234 registros/s — faltam 2 min 05 s": the rate (a decimal below ten, "." between thousands),
    // then the time left when known and above zero.
    static QString RateText(double rowsPerSecond, std::optional<qint64> secondsLeft);
    // "Aguardando: esvaziando CADFABR — 5 s" (whole seconds elapsed).
    static QString WaitText(const QString& what, qint64 elapsedMs);
    // "45 s", "2 min 05 s", "1 h 02 min".
    static QString DurationText(qint64 seconds);

private:
    struct Sample {
        qint64 ms;
        int position;
    };
    void Restart(qint64 now, int position);
    void Show(const QString& text);
    QString CurrentText() const;

    IProgressGauge& gauge_;
    IStatusLabel& line_;
    Clock clock_;
    // Kept positions, oldest first: the first is the newest one at or before the window's start.
    std::deque<Sample> samples_;
    Sample last_{0, 0};
    qint64 lastShown_ = -1;
    bool waiting_ = false;
    QString shown_;
};

}  // namespace platform
