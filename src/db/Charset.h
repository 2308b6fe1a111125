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
    QString Name() const { return name_; }
    QByteArray Encode(const QString& text) const;
    // The same into an existing buffer, reusing its capacity (the per-row path of parameters).
    void EncodeInto(const QString& text, QByteArray& out) const;
    QString Decode(const char* data, int length) const;

private:
    enum class Kind { Win1252, Latin1, Utf8 };
    QString name_;
    Kind kind_;
};

}  // namespace db
