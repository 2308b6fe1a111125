// The connection's codec on values the fuzzer found hard.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "db/Charset.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"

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

// A row one of whose values cannot be given in the connection's set fails as a whole; the error names
// the first column (by the name the statement gives it) whose value is the cause, in the row where
// the cursor stood, with the statement's parameters and order kept.
TEST(Charset, AValueTheConnectionsSetCannotHoldNamesItsColumn) {
    support::TempDatabases bancos;
    const QString caminho = bancos.Create(support::Schema::Empty3, QStringLiteral("utf8.fdb"));
    {
        db::Connection utf8;
        utf8.SetDatabaseName(caminho);
        utf8.SetCharacterSet(QStringLiteral("UTF8"));
        db::Query q(utf8);
        q.SetSQL(
            QStringLiteral("CREATE TABLE T (ID INTEGER, A VARCHAR(10) CHARACTER SET UTF8, "
                           "B VARCHAR(10) CHARACTER SET UTF8, C VARCHAR(10) CHARACTER SET UTF8)"));
        q.Execute();
        utf8.DefaultTransaction().Commit();
        for (const QString& linha :
             {QStringLiteral("1, 'Ação', 'Ômega', 'fim'"), QStringLiteral("2, 'Ação', 'Ω', 'fim'"),
              QStringLiteral("3, 'ω', 'b', 'Ω'"), QStringLiteral("4, 'a', 'b', 'c'")}) {
            q.SetSQL(QStringLiteral("INSERT INTO T VALUES (") + linha + QLatin1Char(')'));
            q.Execute();
        }
        utf8.DefaultTransaction().Commit();
    }
    const struct {
        const char* ordem;
        int minimo;
        int lidas;  // rows read before the failing one
        const char* coluna;
    } casos[] = {
        {"ID", 0, 1, "NOME_B"},  // the second row, on Next
        {"ID DESC", 2, 1, "A"},  // row 3 read after row 4: of A and C, the first named
        {"ID", 1, 0, "NOME_B"},  // the first row, on opening
    };
    db::Connection win1252;
    win1252.SetDatabaseName(caminho);
    win1252.SetCharacterSet(QStringLiteral("WIN1252"));
    // Rows read ahead on a thread of their own fail at the same row, in the same words.
    for (const bool adiante : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.ordem) + (adiante ? ", read ahead" : ""));
            db::Query q(win1252);
            q.SetSQL(QStringLiteral("SELECT ID, A, B AS NOME_B, C FROM T WHERE ID > :MINIMO ORDER BY %1")
                         .arg(QLatin1String(c.ordem)));
            q.SetParamInteger(QStringLiteral("MINIMO"), c.minimo);
            int lidas = 0;
            try {
                q.Open();
                if (adiante) q.StartReadingAhead();
                for (; !q.Eof(); q.Next()) ++lidas;
                ADD_FAILURE() << "every row was read";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.Column(), QLatin1String(c.coluna));
                EXPECT_EQ(e.Operation(), QStringLiteral("fetch"));
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Cannot transliterate")))
                    << e.Message().toStdString();
                EXPECT_TRUE(e.Statement().contains(QStringLiteral("ORDER BY")))
                    << e.Statement().toStdString();
            }
            EXPECT_EQ(lidas, c.lidas);
        }
        // A fetch that fails for any other reason names no column.
        db::Query q(win1252);
        q.SetSQL(QStringLiteral("SELECT 1 / (ID - 2) AS X, A FROM T ORDER BY ID"));
        int lidas = 0;
        try {
            q.Open();
            if (adiante) q.StartReadingAhead();
            for (; !q.Eof(); q.Next()) ++lidas;
            ADD_FAILURE() << "no division by zero";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Column(), QString());
            EXPECT_TRUE(e.Message().contains(QStringLiteral("divide by zero"))) << e.Message().toStdString();
        }
        EXPECT_EQ(lidas, 1);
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

// A parameter keeps the bytes of the text it was given last, and gives them again while the same text
// comes in the same set: a new set, or a text that could not be given in the set, makes new bytes.
TEST(Charset, ATextBoundAgainIsEncodedInTheConnectionsPresentSet) {
    support::TempDatabases bancos;
    const QString caminho = bancos.Create(support::Schema::Empty3, QStringLiteral("bind.fdb"));
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.SetCharacterSet(QStringLiteral("WIN1252"));
    {
        db::Query ddl(c);
        ddl.SetSQL(QStringLiteral("CREATE TABLE T (ID INTEGER, A VARCHAR(10) CHARACTER SET UTF8)"));
        ddl.Execute();
        c.DefaultTransaction().Commit();
    }
    db::Query q(c);
    q.SetSQL(QStringLiteral("INSERT INTO T (ID, A) VALUES (:ID, :A)"));
    const auto insere = [&](int id, const QString& a) {
        q.SetParamInteger(QStringLiteral("ID"), id);
        q.SetParamText(QStringLiteral("A"), a);
        q.Execute();
    };
    insere(1, QStringLiteral("Ação"));
    insere(2, QStringLiteral("Ação"));  // the same text: the same bytes
    // Omega has no WIN1252 byte: the bind fails, and the text given before is encoded anew.
    EXPECT_THROW(q.SetParamText(QStringLiteral("A"), QStringLiteral("Ω")), db::DbError);
    insere(3, QStringLiteral("Ação"));
    c.DefaultTransaction().Commit();
    c.Disconnect();
    c.SetCharacterSet(QStringLiteral("UTF8"));
    c.Connect();
    insere(4, QStringLiteral("Ação"));  // the same text, now in UTF-8
    insere(5, QStringLiteral("Ω"));
    c.DefaultTransaction().Commit();

    db::Query leitura(c);
    leitura.SetSQL(QStringLiteral("SELECT ID, A FROM T ORDER BY ID"));
    QStringList lidos;
    for (leitura.Open(); !leitura.Eof(); leitura.Next())
        lidos << leitura.FieldText(QStringLiteral("ID")) + QLatin1Char('=') +
                     leitura.FieldText(QStringLiteral("A"));
    EXPECT_EQ(lidos,
              QStringList({QStringLiteral("1=Ação"), QStringLiteral("2=Ação"), QStringLiteral("3=Ação"),
                           QStringLiteral("4=Ação"), QStringLiteral("5=Ω")}));
}

namespace {

// What a set cannot hold is replaced by the letter under its accent, when the set has that letter, or
// left out; a text that fits comes back as it is.
TEST(Charset, FitReplacesAnAccentedLetterAndLeavesOutTheRest) {
    const struct {
        const char* conjunto;
        QString texto;
        QString esperado;
    } casos[] = {
        {"WIN1252", QStringLiteral("Ação €"), QStringLiteral("Ação €")},
        {"WIN1252", QStringLiteral("Ŝim Łódź"), QStringLiteral("Sim ódz")},
        {"WIN1252", QStringLiteral("Riso 😀 Ω ☕"), QStringLiteral("Riso   ")},
        {"ISO8859_1", QStringLiteral("Preço 5€"), QStringLiteral("Preço 5")},
        {"UTF8", QStringLiteral("Riso 😀"), QStringLiteral("Riso 😀")},
        {"UTF8", QStringLiteral("meia ") + QChar(0xD83D), QStringLiteral("meia ")},
    };
    for (const auto& c : casos) {
        const db::Charset conjunto(QString::fromLatin1(c.conjunto));
        const QString cabe = conjunto.Fit(c.texto);
        EXPECT_EQ(cabe, c.esperado) << c.conjunto << " " << c.texto.toStdString();
        EXPECT_NO_THROW(conjunto.Encode(cabe)) << c.conjunto;
    }
}

}  // namespace
