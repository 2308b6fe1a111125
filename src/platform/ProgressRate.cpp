/*
 * Times each position on its way to the wrapped gauge and turns the recent ones into a rate and a
 * time left. The deque's front sample marks the start of the measured stretch and last_ its end;
 * Rate divides the rows between them by the time between them. Text reaches the line through Show,
 * which skips a text already there. During a wait positions are still measured, but the line keeps
 * the waiting text until WaitEnded puts the rate back.
 */
#include "platform/ProgressRate.h"

#include "platform/Contagens.h"

#include <QElapsedTimer>
#include <cmath>
#include <memory>
#include <utility>

namespace platform {

RateGauge::RateGauge(IProgressGauge& gauge, IStatusLabel& line, Clock clock)
    : gauge_(gauge), line_(line), clock_(std::move(clock)) {
    // The lambda shares ownership of the timer, so the timer lives as long as any copy of the
    // clock.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
}

void RateGauge::SetMax(int value) {
    gauge_.SetMax(value);
    Restart(clock_(), gauge_.Position());
}

void RateGauge::SetPosition(int value) {
    gauge_.SetPosition(value);
    const qint64 now = clock_();
    // An equal position is no restart: time passes without rows, so the rate falls.
    if (samples_.empty() || value < last_.position) {
        Restart(now, value);
        return;
    }
    last_ = {now, value};
    // With a row every 100 ms from 0, samples are kept at 0, 300 and 600. The front goes only once
    // the second sample is 5000 ms old: at 5300 the sample at 300 takes over, so the span still
    // covers the whole window.
    if (now - samples_.back().ms >= kSampleMs) samples_.push_back(last_);
    while (samples_.size() >= 2 && samples_[1].ms <= now - kWindowMs) samples_.pop_front();
    if (!waiting_ && now - lastShown_ >= kRefreshMs) {
        lastShown_ = now;
        Show(CurrentText());
    }
}

void RateGauge::Restart(qint64 now, int position) {
    last_ = {now, position};
    samples_.assign(1, last_);
    lastShown_ = now;
    if (!waiting_) Show(QString());
}

std::optional<double> RateGauge::Rate() const {
    if (samples_.empty()) return std::nullopt;
    const Sample& first = samples_.front();
    const qint64 span = last_.ms - first.ms;
    if (span < kFirstMs || span <= 0) return std::nullopt;
    return (last_.position - first.position) * 1000.0 / static_cast<double>(span);
}

std::optional<qint64> RateGauge::SecondsLeft() const {
    const std::optional<double> rate = Rate();
    const int max = gauge_.Max();
    // With a maximum of 1000, position 850 and 100 rows a second, 1.5 s is left and 2 is returned.
    if (!rate || *rate <= 0 || max <= 0 || last_.position > max) return std::nullopt;
    return static_cast<qint64>(std::ceil((max - last_.position) / *rate));
}

void RateGauge::Waiting(const QString& what, qint64 elapsedMs) {
    waiting_ = true;
    Show(WaitText(what, elapsedMs));
}

void RateGauge::WaitEnded() {
    waiting_ = false;
    Show(CurrentText());
}

QString RateGauge::CurrentText() const {
    const std::optional<double> rate = Rate();
    return rate ? RateText(*rate, SecondsLeft()) : QString();
}

void RateGauge::Show(const QString& text) {
    if (text == shown_) return;
    shown_ = text;
    line_.SetText(text);
}

QString RateGauge::RateText(double rowsPerSecond, std::optional<qint64> secondsLeft) {
    QString rate;
    // From 9.95 on one decimal would round to "10,0", so the whole-number form takes over there.
    if (rowsPerSecond < 9.95) {
        rate = QString::number(rowsPerSecond, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
        if (rate.endsWith(QLatin1String(",0"))) rate.chop(2);
    } else {
        rate = Milhares(std::llround(rowsPerSecond));
    }
    // The singular follows the rounded text: 1.04 becomes "1,0", then "1", and takes "registro/s".
    QString text =
        rate + (rate == QLatin1String("1") ? QStringLiteral(" registro/s") : QStringLiteral(" registros/s"));
    if (secondsLeft && *secondsLeft > 0)
        text += (*secondsLeft == 1 ? QStringLiteral(" — falta ") : QStringLiteral(" — faltam ")) +
                DurationText(*secondsLeft);
    return text;
}

QString RateGauge::WaitText(const QString& what, qint64 elapsedMs) {
    return QStringLiteral("Aguardando: ") + what + QStringLiteral(" — ") + DurationText(elapsedMs / 1000);
}

QString RateGauge::DurationText(qint64 seconds) {
    if (seconds < 60) return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace platform
