// A long call made off the calling thread while that thread goes on processing messages, and what the
// wait display is told. Real threads and real time: the waits are short, except the one that must pass
// the two seconds after which the display is told.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/RunContext.h"
#include "support/Gravadores.h"

namespace {

struct DisplayRecorder : platform::IWaitDisplay {
    void Waiting(const QString& what, qint64 elapsedMs) override {
        whats << what;
        elapsed.push_back(elapsedMs);
    }
    void WaitEnded() override { ++ended; }
    QStringList whats;
    std::vector<qint64> elapsed;
    int ended = 0;
};

// A pump that runs something of the test's each time messages are processed.
struct PumpWith : platform::IMessagePump {
    std::function<void()> each;
    int calls = 0;
    void ProcessMessages() override {
        ++calls;
        if (each) each();
    }
};

TEST(RunWaiting, WithNothingToShowTheWaitTheCallIsMadeAtOnceOnTheCallingThread) {
    std::thread::id where;
    platform::RunContext().RunWaiting(QStringLiteral("nada"), [&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());
    // Boxes alone do not make a wait anyone sees.
    support::MessageRecorder boxes;
    platform::RunContext(&boxes).RunWaiting(QStringLiteral("nada"),
                                            [&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(RunWaiting, AShortCallRunsOffTheCallingThreadWhichProcessesMessagesMeanwhile) {
    PumpWith pump;
    DisplayRecorder display;
    const platform::RunContext context(nullptr, &pump, &display);
    std::thread::id where;
    context.RunWaiting(QStringLiteral("esvaziando CADFABR"), [&] {
        where = std::this_thread::get_id();
        EXPECT_TRUE(platform::WaitInProgress());
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    });
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_GE(pump.calls, 3) << "about every " << platform::kWaitPumpMs << " ms";
    EXPECT_FALSE(platform::WaitInProgress());
    // Under two seconds the display is never told.
    EXPECT_TRUE(display.whats.isEmpty());
    EXPECT_EQ(display.ended, 0);

    // A quick call comes back at once, not after a pump interval.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) context.RunWaiting(QStringLiteral("rapido"), [] {});
    EXPECT_LT(timer.elapsed(), 20 * platform::kWaitPumpMs / 2);
}

TEST(RunWaiting, AnErrorOfTheCallIsThrownOnTheCallingThread) {
    PumpWith pump;
    const platform::RunContext context(nullptr, &pump);
    try {
        context.RunWaiting(QStringLiteral("confirmando"),
                           [] { throw std::runtime_error("lock time-out on wait transaction"); });
        FAIL() << "the call's error was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lock time-out on wait transaction");
    }
    EXPECT_FALSE(platform::WaitInProgress());
}

TEST(RunWaiting, PastTwoSecondsTheDisplayIsToldWhatTheRunWaitsForWithGrowingTimes) {
    PumpWith pump;
    DisplayRecorder display;
    std::atomic<bool> release{false};
    // The call ends once the display has been told of a wait past 2.3 seconds.
    pump.each = [&] {
        if (!display.elapsed.empty() && display.elapsed.back() >= 2300) release = true;
    };
    const platform::RunContext context(nullptr, &pump, &display);
    context.RunWaiting(QStringLiteral("esvaziando GRUPROD"), [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    ASSERT_GE(display.elapsed.size(), 3u);
    EXPECT_GE(display.elapsed.front(), platform::kWaitNoticeMs);
    for (size_t i = 1; i < display.elapsed.size(); ++i) EXPECT_GT(display.elapsed[i], display.elapsed[i - 1]);
    for (const QString& what : display.whats) EXPECT_EQ(what, QStringLiteral("esvaziando GRUPROD"));
    EXPECT_EQ(display.ended, 1);
}

TEST(RunWaiting, ALongCallAskedForWhileAnotherWaitsIsRefusedAndTheFirstGoesOn) {
    PumpWith pump;
    bool refused = false;
    bool nestedRan = false;
    // Asked through another context than the first wait's: the wait belongs to the thread.
    PumpWith otherPump;
    const platform::RunContext other(nullptr, &otherPump);
    pump.each = [&] {
        if (pump.calls != 1) return;
        try {
            other.RunWaiting(QStringLiteral("outra"), [&] { nestedRan = true; });
        } catch (const std::logic_error&) {
            refused = true;
        }
    };
    const platform::RunContext context(nullptr, &pump);
    bool firstRan = false;
    context.RunWaiting(QStringLiteral("primeira"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Made within the call itself (already off the window's thread): made at once.
        context.RunWaiting(QStringLiteral("dentro"), [&] { firstRan = true; });
    });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(nestedRan);
    EXPECT_TRUE(firstRan);
}

}  // namespace
