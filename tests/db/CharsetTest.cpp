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

}  // namespace
