#pragma once
// Modal message boxes with one OK button. The window has a real implementation, the run without a
// window one that prints to standard error, tests a recorder; a run shows its messages through the
// boxes of its context (RunContext.h).

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

enum class MessageKind { Warning, Error, Information };

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows the text and returns when the operator has closed the box.
    virtual void Show(MessageKind kind, const QString& text) = 0;
    // A box for an error after which the run goes on, one of a kind that may repeat many times.
    // Returns true when the operator asked to see no more of them in this run. By default a plain box
    // that does not ask.
    virtual bool ShowRepeatable(MessageKind kind, const QString& text) {
        Show(kind, text);
        return false;
    }
    // A question with one button per answer (buttons; defaultButton is the one Enter and Escape
    // press). Returns the index of the button pressed, or -1 when this implementation does not ask (a
    // run without a window, a recorder): the caller then goes on as it would without the question and
    // shows with Show what it has to tell. By default it does not ask.
    virtual int Ask(MessageKind kind, const QString& text, const QStringList& buttons, int defaultButton) {
        (void)kind;
        (void)text;
        (void)buttons;
        (void)defaultButton;
        return -1;
    }
};

// A character named by its code point: "U+0081", "U+1F600".
QString CodePoint(char32_t code);
// A message text in the form every box shows it, in a window or on a terminal: its line breaks ("\r\n"
// or "\r" between sentences) become "\n"; any other control character (a tab or a bell quoted from a
// stored value, an escape that would drive a terminal, C1 codes such as U+0081) and a surrogate half
// without its pair are written as their code point, never raw; a character outside the basic plane
// stays whole.
QString ShownText(const QString& text);

// The default implementation: each text on its own line on standard error.
IMessageBoxes& StandardErrorBoxes();

}  // namespace platform
