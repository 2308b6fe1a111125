#include "db/Charset.h"

#include <QStringDecoder>

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace db {

namespace {

// Code points of the bytes 0x80..0x9F in WIN1252; 0 marks the five bytes the set leaves undefined.
constexpr char16_t kWin1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int Win1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kWin1252High[i] == c && c != 0) return 0x80 + i;
    return -1;
}

// Names the character by its code point: a whole one for a surrogate pair (never its half), and the
// character itself beside it only when it is printable (never a raw control character).
[[noreturn]] void Unrepresentable(const QChar* s, qsizetype i, qsizetype n, const QString& set) {
    char32_t codigo = s[i].unicode();
    if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate())
        codigo = QChar::surrogateToUcs4(s[i], s[i + 1]);
    const QString ponto = platform::CodePoint(codigo);
    const bool visivel = QChar::isPrint(codigo) && !QChar::isSurrogate(codigo);
    const QString nome =
        visivel ? QStringLiteral("'%1' (%2)").arg(QString::fromUcs4(&codigo, 1), ponto) : ponto;
    throw DbError(
        QStringLiteral("O caractere %1 não pode ser gravado no conjunto de caracteres %2.").arg(nome, set));
}

// Length of the well-formed UTF-8 sequence at data[i] (1 for ASCII), 0 when it is not one: no
// overlong form, no surrogate, nothing beyond U+10FFFF.
int Utf8Sequence(const unsigned char* d, int i, int n) {
    const unsigned char b = d[i];
    if (b < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > n) return 0;
    if (d[i + 1] < low || d[i + 1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (d[i + k] < 0x80 || d[i + k] > 0xBF) return 0;
    return length;
}

}  // namespace

Charset::Charset(const QString& name) : name_(name.trimmed().toUpper()) {
    if (name_ == QLatin1String("WIN1252"))
        kind_ = Kind::Win1252;
    else if (name_ == QLatin1String("ISO8859_1") || name_ == QLatin1String("NONE"))
        kind_ = Kind::Latin1;
    else if (name_ == QLatin1String("UTF8") || name_ == QLatin1String("UNICODE_FSS"))
        kind_ = Kind::Utf8;
    else
        throw DbError(QStringLiteral("Conjunto de caracteres de conexão não suportado: %1").arg(name));
}

QByteArray Charset::Encode(const QString& text) const {
    QByteArray out;
    EncodeInto(text, out);
    return out;
}

void Charset::EncodeInto(const QString& text, QByteArray& out) const {
    if (kind_ == Kind::Utf8) {
        out = text.toUtf8();
        return;
    }
    out.resize(text.size());
    char* p = out.data();
    const QChar* s = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            p[i] = static_cast<char>(c);
            continue;
        }
        const int b = kind_ == Kind::Latin1 ? (c <= 0xFF ? c : -1) : Win1252Byte(c);
        if (b < 0) Unrepresentable(s, i, n, name_);
        p[i] = static_cast<char>(b);
    }
}

QString Charset::Fit(const QString& text) const {
    const auto cabe = [this](char16_t c) {
        if (c < 0x80 || kind_ == Kind::Utf8) return true;
        return (kind_ == Kind::Latin1 ? (c <= 0xFF ? c : -1) : Win1252Byte(c)) >= 0;
    };
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Most values fit: they are given back without a copy.
    for (; i < n; ++i) {
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            if (kind_ != Kind::Utf8) break;
            ++i;
            continue;
        }
        if (s[i].isSurrogate() || !cabe(s[i].unicode())) break;
    }
    if (i == n) return text;
    QString out = text.left(i);
    for (; i < n; ++i) {
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            if (kind_ == Kind::Utf8) out += text.mid(i, 2);
            ++i;
            continue;
        }
        if (s[i].isSurrogate()) continue;
        if (cabe(s[i].unicode())) {
            out += s[i];
            continue;
        }
        // The letter under the accent, when the decomposition starts with one this set holds.
        const QString partes = QString(s[i]).normalized(QString::NormalizationForm_D);
        if (partes.size() > 1 && partes[0].isLetter() && cabe(partes[0].unicode())) out += partes[0];
    }
    return out;
}

QString Charset::Decode(const char* data, int length) const {
    if (kind_ == Kind::Utf8) {
        // A value that starts with U+FEFF keeps it: the plain decoder would drop it as a byte order mark.
        // Stateless: a value that ends inside a character shows a replacement character there; a
        // decoder that kept state would drop those last bytes without a sign.
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return utf8.decode(QByteArrayView(data, length));
    }
    QString out(length, Qt::Uninitialized);
    QChar* d = out.data();
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        char16_t c = b;
        if (kind_ == Kind::Win1252 && b >= 0x80 && b < 0xA0 && kWin1252High[b - 0x80] != 0)
            c = kWin1252High[b - 0x80];
        d[i] = QChar(c);
    }
    return out;
}

int Charset::FirstInvalidByte(const char* data, int length) const {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    for (int i = 0; i < length;) {
        if (kind_ == Kind::Utf8) {
            const int sequence = Utf8Sequence(d, i, length);
            if (sequence == 0) return i;
            i += sequence;
            continue;
        }
        if (kind_ == Kind::Win1252 && d[i] >= 0x80 && d[i] < 0xA0 && kWin1252High[d[i] - 0x80] == 0) return i;
        ++i;
    }
    return -1;
}

bool Charset::LooksLikeUtf8(const char* data, int length) {
    const auto* d = reinterpret_cast<const unsigned char*>(data);
    bool beyondAscii = false;
    for (int i = 0; i < length;) {
        const int sequence = Utf8Sequence(d, i, length);
        if (sequence == 0) return false;
        beyondAscii = beyondAscii || sequence > 1;
        i += sequence;
    }
    return beyondAscii;
}

}  // namespace db
