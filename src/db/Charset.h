#pragma once
// Text crossing the client in the connection's character set. Supported: WIN1252, ISO8859_1, UTF8 and
// NONE (bytes taken as ISO8859_1, as the legacy tools did). Encoding a character the set cannot hold
// raises DbError naming the character and the set; nothing is silently replaced.

#include <QByteArray>
#include <QString>

namespace db {

class Charset {
public:
    // Throws DbError for a name this layer cannot transliterate.
    explicit Charset(const QString& name);
    const QString& Name() const { return name_; }
    QByteArray Encode(const QString& text) const;
    // The same into an existing buffer, reusing its capacity (the per-row path of parameters).
    void EncodeInto(const QString& text, QByteArray& out) const;
    QString Decode(const char* data, int length) const;

    // The text with every character this set cannot hold replaced: an accented letter by its letter
    // ("Ŝ" -> "S", when the letter fits), anything else (an emoji, a symbol) left out; the text itself
    // when every character fits. Lone halves of a surrogate pair are left out too, also in UTF8.
    QString Fit(const QString& text) const;

    // Position of the first byte that is no character of this set (WIN1252 leaves five bytes
    // undefined; UTF8 wants well-formed sequences); -1 when every byte is one. ISO8859_1 and NONE
    // take every byte. Decode turns such a byte into a stand-in character instead of failing.
    int FirstInvalidByte(const char* data, int length) const;
    // True for the sets that hold one character per byte.
    bool SingleByte() const { return kind_ != Kind::Utf8; }
    // True when the bytes are well-formed UTF-8 holding at least one character beyond ASCII: read in a
    // single-byte set they show as "Ã©" where "é" was meant.
    static bool LooksLikeUtf8(const char* data, int length);

private:
    enum class Kind { Win1252, Latin1, Utf8 };
    QString name_;
    Kind kind_;
};

}  // namespace db
