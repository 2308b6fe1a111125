#include <gtest/gtest.h>

#include "platform/MessageBoxes.h"
#include "support/Gravadores.h"

using platform::MessageKind;
using platform::ScopedMessageBoxes;
using platform::ShowMessage;
using support::MessageRecorder;

namespace {

TEST(MessageBoxes, WithNothingInstalledTheTextGoesToStandardErrorOnItsOwnLine) {
    ASSERT_EQ(platform::InstalledMessageBoxes(), nullptr);
    ::testing::internal::CaptureStderr();
    ShowMessage(MessageKind::Error, QStringLiteral("Ocorreu um erro durante a conversão! Motivo: falhou"));
    ShowMessage(MessageKind::Information, QStringLiteral("Conversão concluída com sucesso!"));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written,
              "Ocorreu um erro durante a convers\xC3\xA3o! Motivo: falhou\n"
              "Convers\xC3\xA3o conclu\xC3\xAD" "da com sucesso!\n");
}

TEST(MessageBoxes, ScopedBoxesReceiveTheMessagesAndRestoreThePreviousOnes) {
    MessageRecorder outer;
    MessageRecorder inner;
    {
        ScopedMessageBoxes outerScope(outer);
        ShowMessage(MessageKind::Warning, QStringLiteral("primeira"));
        {
            ScopedMessageBoxes innerScope(inner);
            EXPECT_EQ(platform::InstalledMessageBoxes(), &inner);
            ShowMessage(MessageKind::Error, QStringLiteral("segunda"));
        }
        EXPECT_EQ(platform::InstalledMessageBoxes(), &outer);
        ShowMessage(MessageKind::Information, QStringLiteral("terceira"));
    }
    EXPECT_EQ(platform::InstalledMessageBoxes(), nullptr);

    ASSERT_EQ(outer.shown.size(), 2u);
    EXPECT_EQ(outer.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(outer.shown[0].text, QStringLiteral("primeira"));
    EXPECT_EQ(outer.shown[1].kind, MessageKind::Information);
    EXPECT_EQ(outer.shown[1].text, QStringLiteral("terceira"));
    ASSERT_EQ(inner.shown.size(), 1u);
    EXPECT_EQ(inner.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(inner.shown[0].text, QStringLiteral("segunda"));

    // Back to the default: nothing more reaches the recorders.
    ::testing::internal::CaptureStderr();
    ShowMessage(MessageKind::Warning, QStringLiteral("quarta"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quarta\n");
    EXPECT_EQ(outer.shown.size(), 2u);
    EXPECT_EQ(inner.shown.size(), 1u);
}

TEST(MessageBoxes, ScopedBoxesRestoreWhenAnErrorLeavesTheScope) {
    MessageRecorder recorder;
    try {
        ScopedMessageBoxes scope(recorder);
        ShowMessage(MessageKind::Error, QStringLiteral("antes"));
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(platform::InstalledMessageBoxes(), nullptr);
    EXPECT_EQ(recorder.shown.size(), 1u);
}

}  // namespace
