#pragma once
// What the run without a window asks of the terminal it runs in. Every function works on the process's
// standard streams and never throws; where the answer cannot be had (no terminal, a call refused) it
// says so through its result.

#include <QByteArray>
#include <optional>

namespace platform {

// True when standard input / standard error is a terminal (not a file, a pipe or nothing).
bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

// The width in columns of the terminal that standard error writes to; `otherwise` when it is no
// terminal or does not say.
int StandardErrorColumns(int otherwise = 80);

// Writes `prompt` to standard error and reads one line from standard input with the terminal's echo
// off, restoring the echo afterwards; the line comes without its line break, and a line break is
// written after it. Nothing (std::nullopt) when standard input is not a terminal, its settings cannot
// be read or the prompt cannot be written: nothing is then read.
std::optional<QByteArray> ReadLineWithoutEcho(const QByteArray& prompt);

}  // namespace platform
