#include <gtest/gtest.h>

#include "platform/Progress.h"
#include "support/Gravadores.h"

namespace {

TEST(Progress, ProcessMessagesCallsTheInstalledPumpOnly) {
    support::PumpRecorder first;
    support::PumpRecorder second;
    platform::ProcessMessages();  // nothing installed: nothing happens
    platform::InstallMessagePump(&first);
    EXPECT_EQ(platform::InstalledMessagePump(), &first);
    platform::ProcessMessages();
    platform::ProcessMessages();
    platform::InstallMessagePump(&second);
    platform::ProcessMessages();
    platform::InstallMessagePump(nullptr);
    platform::ProcessMessages();
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(platform::InstalledMessagePump(), nullptr);
}

TEST(Progress, AddProgressMovesTheGaugeFromItsPosition) {
    support::GaugeRecorder gauge;
    platform::IProgressGauge& asGauge = gauge;
    asGauge.SetMax(10);
    asGauge.SetPosition(3);
    asGauge.AddProgress(1);
    asGauge.AddProgress(2);
    EXPECT_EQ(asGauge.Position(), 6);
    EXPECT_EQ(asGauge.Max(), 10);
}

}  // namespace
