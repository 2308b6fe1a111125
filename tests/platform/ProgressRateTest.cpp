// The line beside the gauge, measured with a clock the test moves: the rate over the last seconds, the
// time left from the row count, the start of a new measure, and what the run waits for.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ProgressRate.h"
#include "support/Gravadores.h"

namespace {

struct Fixture {
    qint64 now = 0;
    support::GaugeRecorder gauge;
    support::LabelRecorder line;
    platform::RateGauge rate{gauge, line, [this] { return now; }};

    Fixture() { line.keepHistory = true; }

    // Steps times: the clock moves stepMs, then rows are added in one go.
    void Run(int steps, qint64 stepMs, int rows) {
        for (int i = 0; i < steps; ++i) {
            now += stepMs;
            rate.AddProgress(rows);
        }
    }
};

TEST(RateGauge, TheRateIsTakenOverTheLastSecondsAndTheTimeLeftFromTheRowCount) {
    const struct {
        const char* name;
        int max;
        // Phases of (steps, ms per step, rows per step), run one after the other.
        std::vector<std::tuple<int, qint64, int>> phases;
        std::optional<double> rate;
        std::optional<qint64> secondsLeft;
        QString text;
    } cases[] = {
        {"steady, less than the window",
         1000,
         {{100, 10, 1}},
         100.0,
         9,
         QStringLiteral("100 registros/s — faltam 9 s")},
        {"thousands and minutes",
         6170 + 154250,
         {{10, 500, 617}},
         1234.0,
         125,
         QStringLiteral("1.234 registros/s — faltam 2 min 05 s")},
        // A family that slows down shows its recent rate, not its average since the start.
        {"slows down",
         100000,
         {{24, 250, 50}, {24, 250, 5}},
         20.0,
         (100000 - 1200 - 120 + 19) / 20,
         QStringLiteral("20 registros/s — faltam 1 h 22 min")},
        {"a row every two seconds and a half",
         10,
         {{4, 2500, 1}},
         0.4,
         15,
         QStringLiteral("0,4 registros/s — faltam 15 s")},
        {"the last row", 40, {{4, 250, 10}}, 40.0, 0, QStringLiteral("40 registros/s")},
        {"one a second", 3, {{2, 1000, 1}}, 1.0, 1, QStringLiteral("1 registro/s — falta 1 s")},
        // Without a row count (a maximum of 0) there is a rate but no time left.
        {"no row count", 0, {{8, 250, 10}}, 40.0, std::nullopt, QStringLiteral("40 registros/s")},
        // Rows that stop coming give a rate of zero and no time: never a division by zero.
        {"stalled", 100, {{4, 250, 5}, {21, 250, 0}}, 0.0, std::nullopt, QStringLiteral("0 registros/s")},
        {"shorter than a second", 100, {{3, 250, 10}}, std::nullopt, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.rate.SetMax(c.max);
        for (const auto& [steps, ms, rows] : c.phases) f.Run(steps, ms, rows);
        const std::optional<double> rate = f.rate.Rate();
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_DOUBLE_EQ(*rate, *c.rate);
        }
        EXPECT_EQ(f.rate.SecondsLeft(), c.secondsLeft);
        EXPECT_EQ(f.line.text, c.text);
    }
}

TEST(RateGauge, EveryCallReachesTheGaugeAndANewFamilyStartsTheMeasureAgain) {
    Fixture f;
    f.rate.SetMax(400);
    EXPECT_EQ(f.gauge.max, 400);
    f.Run(8, 250, 25);
    EXPECT_EQ(f.gauge.position, 200);
    EXPECT_EQ(f.rate.Position(), 200);
    EXPECT_EQ(f.line.text, QStringLiteral("100 registros/s — faltam 2 s"));

    // The family ends as the loop leaves it: position and maximum back to 0, the line empty.
    f.rate.SetPosition(0);
    f.rate.SetMax(0);
    EXPECT_EQ(f.line.text, QString());
    EXPECT_EQ(f.rate.Rate(), std::nullopt);

    // The next family is measured from its own start: its first second tells nothing, then its own
    // rate only.
    f.now += 60000;
    f.rate.SetMax(1000);
    f.Run(3, 250, 100);
    EXPECT_EQ(f.rate.Rate(), std::nullopt);
    EXPECT_EQ(f.line.text, QString());
    f.Run(1, 250, 100);
    EXPECT_EQ(f.line.text, QStringLiteral("400 registros/s — faltam 2 s"));

    // A new maximum alone starts it again too.
    f.rate.SetMax(5000);
    EXPECT_EQ(f.line.text, QString());
    EXPECT_EQ(f.gauge.position, 400);
}

TEST(RateGauge, TheLineIsRewrittenAFewTimesASecondHoweverManyRowsPass) {
    Fixture f;
    f.rate.SetMax(300000);
    // 300000 rows in 30 seconds, one millisecond per ten rows.
    for (int i = 0; i < 30000; ++i) {
        ++f.now;
        for (int r = 0; r < 10; ++r) f.rate.AddProgress(1);
    }
    EXPECT_EQ(f.gauge.position, 300000);
    EXPECT_LE(f.line.changes, 30000 / platform::RateGauge::kRefreshMs + 1);
    EXPECT_GE(f.line.changes, 1);
}

TEST(RateGauge, AWaitTakesTheLineAndTheRateComesBackAfterIt) {
    Fixture f;
    f.rate.SetMax(1000);
    f.Run(8, 250, 25);
    ASSERT_EQ(f.line.text, QStringLiteral("100 registros/s — faltam 8 s"));
    f.line.history.clear();
    f.rate.Waiting(QStringLiteral("esvaziando CADFABR"), 2000);
    f.rate.Waiting(QStringLiteral("esvaziando CADFABR"), 2100);  // the same second: not written again
    f.rate.Waiting(QStringLiteral("esvaziando CADFABR"), 5400);
    // Rows meanwhile (none should come, but the line stays on the wait).
    f.Run(1, 500, 0);
    f.rate.Waiting(QStringLiteral("esvaziando CADFABR"), 125000);
    f.rate.WaitEnded();
    EXPECT_EQ(f.line.history, (QStringList{QStringLiteral("Aguardando: esvaziando CADFABR — 2 s"),
                                           QStringLiteral("Aguardando: esvaziando CADFABR — 5 s"),
                                           QStringLiteral("Aguardando: esvaziando CADFABR — 2 min 05 s"),
                                           QStringLiteral("80 registros/s — faltam 10 s")}));
    // Outside a family the end of a wait leaves the line empty.
    f.rate.SetMax(0);
    f.rate.Waiting(QStringLiteral("confirmando a gravação no destino"), 3000);
    f.rate.WaitEnded();
    EXPECT_EQ(f.line.text, QString());
}

TEST(RateGauge, TextsForRatesAndDurations) {
    using platform::RateGauge;
    const struct {
        double rate;
        std::optional<qint64> left;
        QString text;
    } rates[] = {
        {0, std::nullopt, QStringLiteral("0 registros/s")},
        {0.04, 10, QStringLiteral("0 registros/s — faltam 10 s")},
        {2.5, 0, QStringLiteral("2,5 registros/s")},
        {9.94, 59, QStringLiteral("9,9 registros/s — faltam 59 s")},
        {9.96, 60, QStringLiteral("10 registros/s — faltam 1 min 00 s")},
        {999.5, 3599, QStringLiteral("1.000 registros/s — faltam 59 min 59 s")},
        {1234567.4, 3600, QStringLiteral("1.234.567 registros/s — faltam 1 h 00 min")},
        {12.0, 90061, QStringLiteral("12 registros/s — faltam 25 h 01 min")},
    };
    for (const auto& c : rates) EXPECT_EQ(RateGauge::RateText(c.rate, c.left), c.text);
    EXPECT_EQ(RateGauge::WaitText(QStringLiteral("esvaziando CADFABR"), 5999),
              QStringLiteral("Aguardando: esvaziando CADFABR — 5 s"));
    EXPECT_EQ(RateGauge::DurationText(0), QStringLiteral("0 s"));
    EXPECT_EQ(RateGauge::DurationText(3725), QStringLiteral("1 h 02 min"));
}

}  // namespace
