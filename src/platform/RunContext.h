#pragma once
// What a run shows and waits with: its message boxes, the pump of its pending window messages and the
// display of its long waits. The window makes one of its Qt adapters, the run without a window one of
// its terminal's, a test one of its recorders; nothing of it is process-wide. The run hands it to
// whatever it starts: the window's run to its controller, the controller to the run's two
// connections (db::Connection::Context), which carry it to the families' writers, lookups and lock
// waits for as long as the run lasts.
//
// A context borrows what it names, which must outlive it. The default one shows on standard error,
// has no messages to process and no wait display.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "platform/ProgressWait.h"

namespace platform {

class RunContext {
public:
    RunContext() = default;
    // nullptr boxes: standard error's; nullptr pump or display: none.
    explicit RunContext(IMessageBoxes* boxes, IMessagePump* pump = nullptr, IWaitDisplay* waits = nullptr)
        : boxes_(boxes), pump_(pump), waits_(waits) {}

    IMessageBoxes& Boxes() const { return boxes_ != nullptr ? *boxes_ : StandardErrorBoxes(); }
    IMessagePump* Pump() const { return pump_; }
    IWaitDisplay* WaitDisplay() const { return waits_; }

    // The same context showing its boxes through Boxes (a tally in front of the run's own boxes).
    RunContext WithBoxes(IMessageBoxes& boxes) const { return RunContext(&boxes, pump_, waits_); }
    // The same context telling its long waits to Display (nullptr: to nobody).
    RunContext WithWaitDisplay(IWaitDisplay* display) const { return RunContext(boxes_, pump_, display); }

    void Show(MessageKind kind, const QString& text) const { Boxes().Show(kind, text); }
    // See IMessageBoxes::Ask: -1 when these boxes do not ask.
    int Ask(MessageKind kind, const QString& text, const QStringList& buttons, int defaultButton) const {
        return Boxes().Ask(kind, text, buttons, defaultButton);
    }
    // Lets the application process its pending window messages once (nothing without a pump).
    void ProcessMessages() const {
        if (pump_ != nullptr) pump_->ProcessMessages();
    }
    // Makes Call, a call that may keep the run waiting on the database for long, as ProgressWait.h
    // describes, with this context's pump and wait display. What says what the run waits for while it
    // lasts; AlreadyWaitedMs is how long it waited for the same thing before the call.
    void RunWaiting(const QString& what, const std::function<void()>& call, qint64 alreadyWaitedMs = 0) const;

private:
    IMessageBoxes* boxes_ = nullptr;
    IMessagePump* pump_ = nullptr;
    IWaitDisplay* waits_ = nullptr;
};

// True while a RunWaiting call is in progress (its messages are being processed). It belongs to the
// thread that waits, whatever context it waits with: a second wait asked meanwhile is refused.
bool WaitInProgress();

}  // namespace platform
