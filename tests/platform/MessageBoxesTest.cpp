/*
 * Checks where a RunContext sends its messages: to the recorder it was built with or, without one,
 * to standard error as UTF-8 with a line break after each text. The contexts take the addresses of
 * the recorders and the pump, so those are declared first and outlive them.
 */
#include <gtest/gtest.h>

#include "platform/RunContext.h"
#include "support/Gravadores.h"

using platform::MessageKind;
using platform::RunContext;
using support::MessageRecorder;

namespace {

TEST(MessageBoxes, TheDefaultContextWritesTheTextToStandardErrorOnItsOwnLine) {
    const RunContext nenhum;
    ::testing::internal::CaptureStderr();
    nenhum.Show(MessageKind::Error, QStringLiteral("Ocorreu um erro durante a conversão! Motivo: falhou"));
    RunContext(nullptr).Show(MessageKind::Information, QStringLiteral("Conversão concluída com sucesso!"));
    const std::string written = ::testing::internal::GetCapturedStderr();
    // The literal is split after \xAD because a hex escape takes in each hex digit that follows
    // it: the "d" of "da" would become part of the escape.
    EXPECT_EQ(written,
              "Ocorreu um erro durante a convers\xC3\xA3o! Motivo: falhou\n"
              "Convers\xC3\xA3o conclu\xC3\xAD" "da com sucesso!\n");
    // Without boxes nobody can answer, so the result is -1, which is no index into the button
    // list, although 0 was passed as the last argument.
    EXPECT_EQ(nenhum.Ask(MessageKind::Warning, QStringLiteral("?"), {QStringLiteral("OK")}, 0), -1);
}

TEST(MessageBoxes, EachContextShowsThroughItsOwnBoxesOnly) {
    // Two runs in one process (a window's and a test's, two windows' ...) never see each other's boxes.
    MessageRecorder first;
    MessageRecorder second;
    support::PumpRecorder pump;
    const RunContext one(&first, &pump);
    const RunContext other(&second);
    one.Show(MessageKind::Warning, QStringLiteral("primeira"));
    other.Show(MessageKind::Error, QStringLiteral("segunda"));
    // A tally in front of the first run's boxes: the same pump, other boxes; the first is unchanged.
    MessageRecorder tally;
    const RunContext counted = one.WithBoxes(tally);
    counted.Show(MessageKind::Information, QStringLiteral("terceira"));
    counted.ProcessMessages();
    one.Show(MessageKind::Information, QStringLiteral("quarta"));

    // Asserted, not just expected, because the next lines index into the list. "terceira" is
    // missing here as it went to the tally.
    ASSERT_EQ(first.shown.size(), 2u);
    EXPECT_EQ(first.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(first.shown[0].text, QStringLiteral("primeira"));
    EXPECT_EQ(first.shown[1].text, QStringLiteral("quarta"));
    ASSERT_EQ(second.shown.size(), 1u);
    EXPECT_EQ(second.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(second.shown[0].text, QStringLiteral("segunda"));
    ASSERT_EQ(tally.shown.size(), 1u);
    EXPECT_EQ(tally.shown[0].text, QStringLiteral("terceira"));
    EXPECT_EQ(pump.calls, 1);
    EXPECT_EQ(counted.Pump(), &pump);
}

}  // namespace
