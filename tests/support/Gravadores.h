#pragma once
// Recorders that stand where the window's progress display and message boxes would: they keep what a
// run gave them, for the tests (and the benches) to read afterwards.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/Progress.h"

namespace support {

class GaugeRecorder : public platform::IProgressGauge {
public:
    int Max() const override { return max; }
    void SetMax(int value) override { max = value; }
    int Position() const override { return position; }
    void SetPosition(int value) override { position = value; }
    int max = 0;
    int position = 0;
};

class LabelRecorder : public platform::IStatusLabel {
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

class PumpRecorder : public platform::IMessagePump {
public:
    void ProcessMessages() override { ++calls; }
    long calls = 0;
};

// Keeps every message shown.
class MessageRecorder : public platform::IMessageBoxes {
public:
    struct Entry {
        platform::MessageKind kind;
        QString text;
    };
    void Show(platform::MessageKind kind, const QString& text) override { shown.push_back({kind, text}); }
    std::vector<Entry> shown;
};

}  // namespace support
