/*
 * Checks that processing messages reaches the pump of the context it is called on, and that a
 * gauge adds progress to the position it already has.
 */
#include <gtest/gtest.h>

#include "platform/RunContext.h"
#include "support/Gravadores.h"

namespace {

TEST(Progress, ProcessMessagesCallsTheContextsOwnPumpOnly) {
    support::PumpRecorder first;
    support::PumpRecorder second;
    platform::RunContext().ProcessMessages();  // no pump: nothing happens
    const platform::RunContext one(nullptr, &first);
    const platform::RunContext other(nullptr, &second);
    one.ProcessMessages();
    one.ProcessMessages();
    other.ProcessMessages();
    // Another wait display keeps the pump.
    one.WithWaitDisplay(nullptr).ProcessMessages();
    // Two direct calls and one through the context with another wait display make 3.
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 1);
}

TEST(Progress, AddProgressMovesTheGaugeFromItsPosition) {
    support::GaugeRecorder gauge;
    platform::IProgressGauge& asGauge = gauge;
    asGauge.SetMax(10);
    asGauge.SetPosition(3);
    asGauge.AddProgress(1);
    asGauge.AddProgress(2);
    // Starting from 3, the steps of 1 and 2 give 6; adding leaves the maximum at 10.
    EXPECT_EQ(asGauge.Position(), 6);
    EXPECT_EQ(asGauge.Max(), 10);
}

}  // namespace
