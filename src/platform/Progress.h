#pragma once
// The progress display a run reports to: a gauge, a status label and "process pending window messages
// once". The window adapts its QProgressBar and QLabel; the run without a window and the tests pass
// their own implementations (the tests' recorders are in tests/support/Gravadores.h). The pump reaches
// the run in its context (RunContext.h).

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

}  // namespace platform
