#pragma once
// The progress display a run reports to: a gauge, a status label and "process pending window messages
// once". The window adapts its QProgressBar and QLabel; the run without a window and the tests pass
// their own implementations.

#include <QString>
#include <QStringList>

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

// Recorders for tests.
class GaugeRecorder : public IProgressGauge {
public:
    int Max() const override { return max; }
    void SetMax(int value) override { max = value; }
    int Position() const override { return position; }
    void SetPosition(int value) override { position = value; }
    int max = 0;
    int position = 0;
};

class LabelRecorder : public IStatusLabel {
public:
    QString Text() const override { return text; }
    void SetText(const QString& value) override {
        text = value;
        ++changes;
        if (keepHistory) history << value;
    }
    QString text;
    long changes = 0;
    // Every text given, in order, when asked for.
    bool keepHistory = false;
    QStringList history;
};

class PumpRecorder : public IMessagePump {
public:
    void ProcessMessages() override { ++calls; }
    long calls = 0;
};

}  // namespace platform
