/*
 * Wraps the POSIX terminal calls on the standard streams, turning a refused call into false, a
 * fallback width or an empty optional.
 */
#include "platform/Terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

int StandardErrorColumns(int otherwise) {
    winsize w{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return otherwise;
}

std::optional<QByteArray> ReadLineWithoutEcho(const QByteArray& prompt) {
    if (!StandardInputIsTerminal()) return std::nullopt;
    termios before{};
    if (tcgetattr(STDIN_FILENO, &before) != 0) return std::nullopt;
    termios noEcho = before;
    noEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (write(STDERR_FILENO, prompt.constData(), static_cast<size_t>(prompt.size())) < 0) return std::nullopt;
    // TCSAFLUSH also discards input not yet read, so keys typed before this point do not enter the
    // line.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &noEcho);
    QByteArray line;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line.append(c);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    // The user's Enter was not echoed, so the cursor is moved off the prompt's line here.
    if (write(STDERR_FILENO, "\n", 1) < 0) return std::nullopt;
    return line;
}

}  // namespace platform
