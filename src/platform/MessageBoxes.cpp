#include "platform/MessageBoxes.h"

#include <QByteArray>
#include <cstdio>

namespace platform {

namespace {

// Without a window: the text on its own line on standard error.
class StandardErrorLines : public IMessageBoxes {
public:
    void Show(MessageKind, const QString& text) override {
        const QByteArray line = text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
};

IMessageBoxes*& Installed() {
    static IMessageBoxes* boxes = nullptr;
    return boxes;
}

}  // namespace

void InstallMessageBoxes(IMessageBoxes* boxes) { Installed() = boxes; }

IMessageBoxes* InstalledMessageBoxes() { return Installed(); }

IMessageBoxes& StandardErrorBoxes() {
    static StandardErrorLines standardError;
    return standardError;
}

void ShowMessage(MessageKind kind, const QString& text) {
    IMessageBoxes* boxes = Installed();
    (boxes != nullptr ? *boxes : StandardErrorBoxes()).Show(kind, text);
}

ScopedMessageBoxes::ScopedMessageBoxes(IMessageBoxes& boxes) : previous_(InstalledMessageBoxes()) {
    InstallMessageBoxes(&boxes);
}

ScopedMessageBoxes::~ScopedMessageBoxes() { InstallMessageBoxes(previous_); }

}  // namespace platform
