// The connection's codec on values the fuzzer found hard.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "db/Charset.h"
#include "support/ImpressaoQt.h"

namespace {

// A UTF8 value that starts with U+FEFF (a byte order mark read as text) keeps it both ways: dropping it
// would change the value without a word.
TEST(Charset, Utf8KeepsALeadingFeffBothWays) {
    const db::Charset utf8(QStringLiteral("UTF8"));
    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QString(QChar(0xFEFF)), QByteArray("\xEF\xBB\xBF")},
        {QString(QChar(0xFEFF)) + QStringLiteral("abc"), QByteArray("\xEF\xBB\xBF"
                                                                    "abc")},
        {QStringLiteral("a") + QChar(0xFEFF), QByteArray("a\xEF\xBB\xBF")},
        {QStringLiteral("São"), QByteArray("S\xC3\xA3o")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(utf8.Encode(c.texto), c.bytes);
        EXPECT_EQ(utf8.Decode(c.bytes.constData(), static_cast<int>(c.bytes.size())), c.texto);
    }
}

// Which stored bytes a set cannot read, and which look like UTF-8 where a single-byte set reads them.
TEST(Charset, BytesInvalidosEUtf8LidoComoUmByte) {
    const struct {
        const char* conjunto;
        QByteArray bytes;
        int invalido;
        bool pareceUtf8;
    } casos[] = {
        {"WIN1252", QByteArray("Jos\xE9"), -1, false},
        {"WIN1252", QByteArray("Jos\xC3\xA9"), -1, true},
        {"WIN1252", QByteArray("ab\x81z"), 2, false},
        {"WIN1252", QByteArray("\x80\x9D"), 1, false},  // the euro sign is a character; 0x9D is not
        {"ISO8859_1", QByteArray("ab\x81z"), -1, false},
        {"NONE", QByteArray("\x90"), -1, false},
        {"UTF8", QByteArray("S\xC3\xA3o"), -1, true},
        {"UTF8", QByteArray("Jos\xE9"), 3, false},        // a WIN1252 byte read as UTF-8
        {"UTF8", QByteArray("a\xC3"), 1, false},          // cut in the middle of a character
        {"UTF8", QByteArray("\xC0\xAF"), 0, false},       // overlong form
        {"UTF8", QByteArray("\xED\xA0\x80"), 0, false},   // a surrogate
        {"UTF8", QByteArray("\xE2\x82\xAC!"), -1, true},  // the euro sign
        {"WIN1252", QByteArray("plain ascii"), -1, false},
    };
    for (const auto& c : casos) {
        const db::Charset conjunto(QString::fromLatin1(c.conjunto));
        const int n = static_cast<int>(c.bytes.size());
        EXPECT_EQ(conjunto.FirstInvalidByte(c.bytes.constData(), n), c.invalido)
            << c.conjunto << " " << c.bytes.toHex().constData();
        EXPECT_EQ(db::Charset::LooksLikeUtf8(c.bytes.constData(), n), c.pareceUtf8)
            << c.bytes.toHex().constData();
    }
    // A value that ends inside a character keeps a sign of it, not just fewer characters.
    const db::Charset utf8(QStringLiteral("UTF8"));
    EXPECT_EQ(utf8.Decode("Caf\xE9", 4), QStringLiteral("Caf") + QChar(0xFFFD));
    EXPECT_EQ(utf8.Decode("a\xC3", 2), QStringLiteral("a") + QChar(0xFFFD));
    EXPECT_TRUE(db::Charset(QStringLiteral("WIN1252")).SingleByte());
    EXPECT_FALSE(db::Charset(QStringLiteral("UTF8")).SingleByte());
}

}  // namespace
