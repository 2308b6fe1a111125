/*
 * Puts message texts into a displayable form, and supplies a box that writes that form to standard
 * error as UTF-8, flushed after each message.
 */
#include "platform/MessageBoxes.h"

#include <QByteArray>
#include <cstdio>

namespace platform {

namespace {

// Without a window: the text on its own line on standard error.
class StandardErrorLines : public IMessageBoxes {
public:
    void Show(MessageKind, const QString& text) override {
        const QByteArray line = ShownText(text).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
};

}  // namespace

QString CodePoint(char32_t code) {
    // Pads to at least four digits, so 0x1B gives U+001B while 0x1F600 keeps all five.
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
}

QString ShownText(const QString& text) {
    QString linhas = text;
    // Pairs go first: if single "\r" were replaced before them, each "\r\n" would become two line
    // breaks.
    linhas.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString shown;
    shown.reserve(linhas.size());
    const qsizetype n = linhas.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = linhas[i];
        const char16_t u = c.unicode();
        // Copies both halves and steps over the second; otherwise the surrogate test below would
        // write each as a code point.
        if (c.isHighSurrogate() && i + 1 < n && linhas[i + 1].isLowSurrogate()) {
            shown += c;
            shown += linhas[++i];
            continue;
        }
        const bool control = (u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F);
        if (control || c.isSurrogate())
            shown += CodePoint(u);
        else
            shown += c;
    }
    return shown;
}

IMessageBoxes& StandardErrorBoxes() {
    static StandardErrorLines standardError;
    return standardError;
}

}  // namespace platform
