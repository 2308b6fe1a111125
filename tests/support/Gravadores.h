#pragma once
// Recorders that stand where the window's progress display and message boxes would: they keep what a
// run gave them, for the tests (and the benches) to read afterwards.

#include <QString>
#include <QStringList>
#include <type_traits>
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

// Stand where a window's context names its boxes and its pump, and pass on to what the test chose
// last: a window built once for a fixture may show through recorders in one test and through real Qt
// boxes, or pump with the real application, in another. Trocada puts one in for a scope.
class BoxesSwitch : public platform::IMessageBoxes {
public:
    explicit BoxesSwitch(platform::IMessageBoxes& to) : to(&to) {}
    void Show(platform::MessageKind kind, const QString& text) override { to->Show(kind, text); }
    bool ShowRepeatable(platform::MessageKind kind, const QString& text) override {
        return to->ShowRepeatable(kind, text);
    }
    int Ask(platform::MessageKind kind, const QString& text, const QStringList& buttons,
            int defaultButton) override {
        return to->Ask(kind, text, buttons, defaultButton);
    }
    platform::IMessageBoxes* to;
};

class PumpSwitch : public platform::IMessagePump {
public:
    explicit PumpSwitch(platform::IMessagePump& to) : to(&to) {}
    void ProcessMessages() override { to->ProcessMessages(); }
    platform::IMessagePump* to;
};

template <class Switch>
class Trocada {
public:
    using Target = std::remove_pointer_t<decltype(Switch::to)>;
    Trocada(Switch& s, Target& to) : switch_(s), previous_(s.to) { s.to = &to; }
    ~Trocada() { switch_.to = previous_; }
    Trocada(const Trocada&) = delete;
    Trocada& operator=(const Trocada&) = delete;

private:
    Switch& switch_;
    Target* previous_;
};

}  // namespace support
