#pragma once
// The progress display a run reports to: a gauge, a status label and "process pending window messages
// once". The window adapts its QProgressBar and QLabel; the run without a window and the tests pass
// their own implementations (the tests' recorders are in tests/support/Gravadores.h).

#include <QString>

namespace platform {

class IProgressGauge {
public:
    virtual ~IProgressGauge() = default;
    virtual int Max() const = 0;
    virtual void SetMax(int value) = 0;
    virtual int Position() const = 0;
    virtual void SetPosition(int value) = 0;
    virtual void AddProgress(int delta) { SetPosition(Position() + delta); }
};

class IStatusLabel {
public:
    virtual ~IStatusLabel() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    virtual void ProcessMessages() = 0;
};

// The process-wide pump (not owned; nullptr means nothing to process).
void InstallMessagePump(IMessagePump* pump);
// The installed pump, nullptr when none.
IMessagePump* InstalledMessagePump();
// Lets the application process its pending window messages once.
void ProcessMessages();

}  // namespace platform
