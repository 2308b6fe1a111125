// Parameters, fields, streaming and the errors a writer can meet.
#include <limits>
#include <optional>
#include <vector>

#include "DbFixture.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "platform/FormatSettings.h"

using dbtest::DbTest;
using dbtest::ReadScalar;

namespace {

// Has no SetUp of its own: each test calls Build with the dialect it needs before it touches conn
// or path.
class QueryTest : public DbTest {};

TEST_F(QueryTest, DoubleQuotedTokenIsATextLiteralInDialectOne) {
    Build(1);
    db::Query q(conn);
    // Dialect 1 takes "N" and "001" as strings, where dialect 3 would look for columns of those
    // names. The three characters of "001" fill CHAR(3), so no padding shows up in the joined
    // N001.
    q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME, CODIGO) VALUES (1, \"N\", \"001\")"));
    q.Execute();
    // ReadScalar opens a connection of its own, so the row must be committed before it can be seen
    // there.
    conn.DefaultTransaction().Commit();
    EXPECT_EQ(ReadScalar(path, QStringLiteral("SELECT NOME || CODIGO AS V FROM T")), QStringLiteral("N001"));
}

TEST_F(QueryTest, ParametersOfEachTypeLandAsBound) {
    for (int dialect : {1, 3}) {
        SCOPED_TRACE(dialect);
        Build(dialect);
        // One number serves both dialects, although a DATE column holds a time of day as well in
        // dialect 1 and the day alone in dialect 3.
        const double christmas = platform::EncodeDate(2014, 12, 25);
        db::Query q(conn);
        // A ":word" inside quotes or comments is no parameter; a repeated name binds every place.
        q.SetSQL(
            QStringLiteral("INSERT INTO T (ID, NOME, VALOR, DIA, CODIGO) /* :nao */ VALUES "
                           "(:id, :Nome || ':x', :VALOR, :dia, :cod) -- :nem"));
        // The names are given in a different case from the statement's, such as ID for :id and
        // nome for :Nome, and must still match.
        q.SetParamInteger(QStringLiteral("ID"), 42);
        // A bound value needs no doubling of its apostrophe. Its 7 characters and the literal ':x'
        // make 9, within VARCHAR(10).
        q.SetParamText(QStringLiteral("nome"), QStringLiteral("D'Ávila"));
        q.SetParamFloat(QStringLiteral("valor"), 2.5);
        q.SetParamDate(QStringLiteral("DIA"), christmas);
        q.SetParamNull(QStringLiteral("COD"));
        q.Execute();
        // NAO occurs only inside the comment of the statement, so it was never collected as a
        // parameter and binding it is an error.
        EXPECT_THROW(q.SetParamText(QStringLiteral("NAO"), QStringLiteral("x")), db::DbError);

        // The insert is not committed yet; r sees it because both queries work in the default
        // transaction of conn.
        db::Query r(conn);
        r.SetSQL(QStringLiteral("SELECT ID, NOME, VALOR, DIA, CODIGO FROM T WHERE ID = :ID"));
        // Text bound against an INTEGER column: the value has to be converted for the comparison
        // to find row 42.
        r.SetParamText(QStringLiteral("id"), QStringLiteral("42"));
        r.Open();
        ASSERT_FALSE(r.Eof());
        EXPECT_EQ(r.FieldText(QStringLiteral("id")), QStringLiteral("42"));
        EXPECT_EQ(r.FieldText(QStringLiteral("NOME")), QStringLiteral("D'Ávila:x"));
        EXPECT_DOUBLE_EQ(r.FieldFloat(QStringLiteral("VALOR")), 2.5);
        EXPECT_DOUBLE_EQ(r.FieldFloat(QStringLiteral("DIA")), christmas) << "the date lands as that day";
        EXPECT_TRUE(r.FieldIsNull(QStringLiteral("CODIGO")));
        EXPECT_EQ(r.FieldText(QStringLiteral("CODIGO")), QString()) << "NULL reads as empty text";
        EXPECT_THROW(r.FieldText(QStringLiteral("NADA")), db::DbError);
        r.Next();
        EXPECT_TRUE(r.Eof());
        r.Close();
        conn.DefaultTransaction().Rollback();
        // conn is shared by both passes, so it lets go of this database before the next Build
        // gives it another path.
        conn.Disconnect();
    }
}

// The trigger replaces whatever ID the insert supplies, so a returned 501 or 502 can only be the
// stored value and not an echo of the 1 or 2 that was sent.
TEST_F(QueryTest, AnInsertReturningGivesBackTheRowAsStoredByATrigger) {
    Build(1);
    db::Query ddl(conn);
    // GEN_ID adds its step before it answers, so a generator set to 500 numbers the first row 501.
    // The closing COMMIT makes the trigger take effect for the inserts below.
    for (const char* sql :
         {"CREATE GENERATOR G_T", "SET GENERATOR G_T TO 500",
          "CREATE TRIGGER T_NUMERA FOR T BEFORE INSERT AS BEGIN NEW.ID = GEN_ID(G_T, 1); END", "COMMIT"}) {
        ddl.SetSQL(QLatin1String(sql));
        ddl.Execute();
    }
    db::Query q(conn);
    // With parameters and without: a text with no parameter must not run as one immediate call,
    // which gives nothing back.
    q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME) RETURNING ID, NOME"));
    q.SetParamInteger(QStringLiteral("ID"), 1);
    q.SetParamText(QStringLiteral("NOME"), QStringLiteral("UM"));
    q.Execute();
    // Execute alone makes the returned row current; no Open is called. The ASSERT stops the test
    // here if there is none, before the fields are read.
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("501"));
    EXPECT_EQ(q.FieldText(QStringLiteral("NOME")), QStringLiteral("UM"));
    q.SetSQL(QStringLiteral("insert into T (ID, NOME) values (2, 'DOIS') returning ID"));
    q.Execute();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("502"));
    // Closed, the row is gone; a statement without RETURNING gives none.
    q.Close();
    EXPECT_TRUE(q.Eof());
    // Without a current row a field read throws, unlike a NULL field, which reads as empty text.
    EXPECT_THROW(q.FieldText(QStringLiteral("ID")), db::DbError);
    q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'TRES')"));
    q.Execute();
    EXPECT_TRUE(q.Eof());
    conn.DefaultTransaction().Commit();
    // The third row, inserted without RETURNING, was numbered by the trigger as well, hence 503.
    EXPECT_EQ(ReadScalar(path, QStringLiteral("SELECT LIST(ID) AS V FROM (SELECT ID FROM T ORDER BY ID)")),
              QStringLiteral("501,502,503"));
}

TEST_F(QueryTest, RowCountIsKnownBeforeTheFirstRowAndRowsStream) {
    Build(3);
    db::Query ins(conn);
    ins.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)"));
    for (int i = 1; i <= 250; ++i) {
        ins.SetParamInteger(QStringLiteral("ID"), i);
        ins.SetParamText(QStringLiteral("NOME"), QStringLiteral("n%1").arg(i));
        ins.Execute();
    }
    db::Query q(conn);
    // The semicolon at the end of the text must not disturb the statement or the count of its
    // rows.
    q.SetSQL(QStringLiteral("SELECT ID, NOME FROM T WHERE ID > :MIN ORDER BY ID;"));
    q.SetParamInteger(QStringLiteral("MIN"), 50);
    q.Open();
    // IDs 51 to 250 pass the filter, which makes 200. Asking for the count must not move the
    // cursor, as the next check shows.
    EXPECT_EQ(q.RecordCount(), 200);
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("51")) << "still on the first row";
    // Last stops on the final row, not past it: Eof stays false until one more Next.
    q.Last();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText(QStringLiteral("NOME")), QStringLiteral("n250"));
    q.Next();
    EXPECT_TRUE(q.Eof());
    // Going back after the end has been reached must give the whole result again, all 200 rows and
    // not just what was left.
    q.First();
    EXPECT_FALSE(q.Eof());
    int seen = 0;
    for (; !q.Eof(); q.Next()) ++seen;
    EXPECT_EQ(seen, 200);

    db::Query empty(conn);
    empty.SetSQL(QStringLiteral("SELECT ID FROM T WHERE ID < 0"));
    empty.Open();
    // With no rows, Eof is already true right after Open, so the usual loop over Next would not
    // run its body.
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

// Two kinds of refusal: a text too long for the column, and a character that the connection's
// WIN1252 cannot represent. Each must end in a DbError and not in a shortened or altered value.
TEST_F(QueryTest, ValuesTheColumnCannotHoldFailClearly) {
    Build(1);
    struct Case {
        QString nome;
        const char* fragment;
    } cases[] = {
        {QStringLiteral("12345678901"), "truncat"},  // longer than VARCHAR(10)
        {QStringLiteral("Łódź"), "WIN1252"},         // not in the connection's character set
    };
    db::Query q(conn);
    q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, :NOME)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        // Binding and running share one try because the refusal may come from either step; 'Łódź'
        // already fails at SetParamText, as the characters further down do.
        try {
            q.SetParamText(QStringLiteral("NOME"), c.nome);
            q.Execute();
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.fragment))) << e.Message().toStdString();
        }
    }
    // The character is named by its code point: a control character never raw, a character outside
    // the basic plane whole, not by its first half.
    const struct {
        // U+0081 is a control character, so its message gives the code alone. U+1F600 takes two
        // UTF-16 units in a QString, and the message must join them into one code point.
        QString valor;
        QString mensagem;
    } caracteres[] = {
        {QStringLiteral("a\u0081b"),
         QStringLiteral("O caractere U+0081 não pode ser gravado no conjunto de caracteres WIN1252.")},
        {QStringLiteral("x") + QString::fromUcs4(U"\U0001F600"),
         QStringLiteral("O caractere '") + QString::fromUcs4(U"\U0001F600") +
             QStringLiteral("' (U+1F600) não pode ser gravado no conjunto de caracteres WIN1252.")},
        {QStringLiteral("Ł"),
         QStringLiteral("O caractere 'Ł' (U+0141) não pode ser gravado no conjunto de caracteres WIN1252.")},
    };
    for (const auto& c : caracteres) {
        try {
            // No Execute follows: a character outside the set is refused at the moment of binding.
            q.SetParamText(QStringLiteral("NOME"), c.valor);
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
    // The same through a literal statement text.
    db::Query lit(conn);
    lit.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'Ωmega')"));
    // SetSQL accepts the text, and the error comes only when the statement runs.
    EXPECT_THROW(lit.Execute(), db::DbError);
    EXPECT_EQ(Count(), QStringLiteral("0"));
}

TEST_F(QueryTest, AServerErrorCarriesTheClientMessageAndCodes) {
    Build(3);
    db::Query q(conn);
    q.SetSQL(QStringLiteral("INSERT INTO NAO_EXISTE (A) VALUES (1)"));
    try {
        q.Execute();
        FAIL() << "accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("NAO_EXISTE"))) << e.Message().toStdString();
        // -204 is the SQL code for an unknown table. The engine's own code is only required to be
        // set, not to have a given value.
        EXPECT_EQ(e.SqlCode(), -204);
        EXPECT_NE(e.GdsCode(), 0);
    }
}

// ParseParameters swaps each :name for a question mark and collects the names in upper case, in
// order of appearance. Quoted texts and comments pass through unchanged.
TEST(SqlText, ParametersAreFoundOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* text;
        // One entry per question mark, not per distinct name: ':p or y = :P' gives P twice, so a
        // value bound to P has to fill both places.
        std::vector<QString> names;
    } cases[] = {
        {"a = :x and b = :Y_2", "a = ? and b = ?", {"X", "Y_2"}},
        {"'it'':s :no' || \":nor\" ||:yes", "'it'':s :no' || \":nor\" ||?", {"YES"}},
        {"-- :c\n/* :d */ :e", "-- :c\n/* :d */ ?", {"E"}},
        {"x = :p or y = :P", "x = ? or y = ?", {"P", "P"}},
        {"time '10:30'", "time '10:30'", {}},
    };
    // In the second case the doubled quote keeps the literal open, so :s and :no stay text; :nor
    // is shielded by double quotes, and only :yes becomes a parameter.
    for (const Case& c : cases) {
        const db::ParsedSql parsed = db::ParseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(parsed.paramNames, c.names) << c.sql;
    }
}

TEST(SqlText, CommitStatementSpellings) {
    // What counts is the single word in any case, with blanks around it and one semicolon allowed.
    // COMMIT WORK is not recognised, nor is a text that holds a second statement.
    const std::pair<const char*, bool> cases[] = {
        {"COMMIT", true},       {"COMMIT;", true},    {"Commit;", true},          {" commit ;\n", true},
        {"COMMIT WORK", false}, {"COMMITTED", false}, {"SELECT 1 FROM X", false}, {"commit; commit", false},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(db::IsCommitStatement(QString::fromUtf8(sql)), expected) << sql;
}

// A name read from the system tables goes into a statement quoted in dialect 3, and only as a plain
// name in dialect 1, where a double-quoted text is a string literal.
TEST(SqlText, ANameFromTheSystemTablesIsQuotedOrRefusedByDialect) {
    const struct {
        const char* nome;
        int dialeto;
        // nullopt means the name is refused. In dialect 1 that befalls lower case letters, blanks,
        // a leading digit and the empty name; in dialect 3 a quote inside the name is doubled, so
        // Pe"dido x becomes "Pe""dido x".
        std::optional<QString> esperado;
    } casos[] = {
        {"PEDIDO", 1, QStringLiteral("PEDIDO")},
        {"ITEM_VENDA$2", 1, QStringLiteral("ITEM_VENDA$2")},
        {"Pedido", 1, std::nullopt},
        {"PEDIDO X", 1, std::nullopt},
        {"2PEDIDO", 1, std::nullopt},
        {"", 1, std::nullopt},
        {"PEDIDO", 3, QStringLiteral("\"PEDIDO\"")},
        {"Pe\"dido x", 3, QStringLiteral("\"Pe\"\"dido x\"")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(db::QuotedIdentifier(QString::fromUtf8(c.nome), c.dialeto), c.esperado) << c.nome << c.dialeto;
}

}  // namespace

namespace {

// Reads one row with a column of each kind, first as text under fixed format settings and then,
// where a number makes sense, as a double.
TEST_F(QueryTest, EachColumnTypeReadsAsTextAndNumber) {
    Build(3);
    db::Query ddl(conn);
    ddl.SetSQL(
        QStringLiteral("CREATE TABLE TIPOS (P SMALLINT, PRECO NUMERIC(15,4), GRANDE BIGINT, "
                       "OBS BLOB SUB_TYPE TEXT, QUANDO TIMESTAMP, DIA DATE, COD CHAR(4), F FLOAT)"));
    ddl.Execute();
    ddl.SetSQL(QStringLiteral("COMMIT"));
    ddl.Execute();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. The text must keep the last digit,
    // while the number read is expected to be 9007199254740992.
    ddl.SetSQL(
        QStringLiteral("INSERT INTO TIPOS VALUES (-7, 12.5, 9007199254740993, 'Observação longa', "
                       "'2014-12-25 13:30:15', '2014-12-25', 'ab', 0.5)"));
    ddl.Execute();

    // Formats() is shared by the whole process, so the test keeps a copy and puts it back at the
    // end; otherwise later tests would read numbers and dates in this format.
    const platform::FormatSettings saved = platform::Formats();
    platform::Formats().decimalSeparator = u',';
    platform::Formats().dateSeparator = u'/';
    platform::Formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    db::Query q(conn);
    q.SetSQL(QStringLiteral("SELECT * FROM TIPOS"));
    q.Open();
    const double christmas = platform::EncodeDate(2014, 12, 25);
    const struct {
        const char* field;
        QString text;
        // Zero marks a column with no number to compare, as COD here; the loop then skips the
        // FieldFloat check.
        double number;
    } cases[] = {
        {"P", QStringLiteral("-7"), -7},
        {"PRECO", QStringLiteral("12,5"), 12.5},  // scaled numbers follow the process-wide separator
        {"GRANDE", QStringLiteral("9007199254740993"), 9007199254740992.0},
        {"QUANDO", QStringLiteral("25/12/2014 13:30:15"), christmas + (13 * 3600 + 30 * 60 + 15) / 86400.0},
        {"DIA", QStringLiteral("25/12/2014"), christmas},
        {"COD", QStringLiteral("ab  "), 0},  // CHAR keeps its padding
        {"F", QStringLiteral("0,5"), 0.5},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.field);
        EXPECT_EQ(q.FieldText(name), c.text) << c.field;
        if (c.number != 0) {
            // The tolerance still tells seconds apart, since one second is about 0.0000116 of a
            // day. 13:30:15 is 48615 seconds, or roughly 0.5627 of a day.
            EXPECT_NEAR(q.FieldFloat(name), c.number, 1e-6) << c.field;
        }
    }
    EXPECT_EQ(q.FieldText(QStringLiteral("OBS")), QStringLiteral("Observação longa"));
    EXPECT_THROW(q.FieldFloat(QStringLiteral("COD")), db::DbError) << "text that is not a number";
    platform::Formats() = saved;
}

// The report's cut check bounds a text by its bytes, trailing blanks aside, without decoding it. In a
// one-byte character set the bound is the very length of the text as read, trailing blanks aside; a
// CHAR pads to its width, so long runs of blanks, runs cut short, and blanks inside the text all count.
TEST_F(QueryTest, TheTextBoundIsTheLengthOfTheTextWithoutItsTrailingBlanks) {
    Build(3);
    db::Query ddl(conn);
    ddl.SetSQL(
        QStringLiteral("CREATE TABLE B (ID INTEGER, C30 CHAR(30), C8 CHAR(8), V20 VARCHAR(20), N INTEGER)"));
    ddl.Execute();
    ddl.SetSQL(QStringLiteral("COMMIT"));
    ddl.Execute();
    // Nine texts and a NULL, numbered 0 to 9 by position. All are plain ASCII, so bytes and
    // characters agree in number, and the longest has 16 characters, which fits V20 and C30.
    const std::vector<std::optional<QString>> textos = {QString(),
                                                        QStringLiteral("A"),
                                                        QStringLiteral("ABCDEFGH"),
                                                        QStringLiteral("ABCDEFGHI"),
                                                        QStringLiteral("A       B"),
                                                        QStringLiteral("ABCD        E"),
                                                        QStringLiteral("        "),
                                                        QStringLiteral("1234567890123456"),
                                                        QStringLiteral("  lead"),
                                                        std::nullopt};
    db::Query ins(conn);
    // :T appears twice, so one binding fills both C30 and V20 with the same text, once padded by
    // the column and once not.
    ins.SetSQL(QStringLiteral("INSERT INTO B (ID, C30, C8, V20, N) VALUES (:ID, :T, :T8, :T, :N)"));
    for (int i = 0; i < static_cast<int>(textos.size()); ++i) {
        ins.SetParamInteger(QStringLiteral("ID"), i);
        if (textos[i]) {
            ins.SetParamText(QStringLiteral("T"), *textos[i]);
            // Cut to 8 because a longer text would not fit C8. 'ABCDEFGHI' thus has a bound of 8
            // there and 9 in C30, and 'ABCD        E' loses its E, which leaves a bound of 4.
            ins.SetParamText(QStringLiteral("T8"), textos[i]->left(8));
            ins.SetParamInteger(QStringLiteral("N"), i);
        } else {
            ins.SetParamNull(QStringLiteral("T"));
            ins.SetParamNull(QStringLiteral("T8"));
            // N is left null in this row too, so the check on a column that is not a text meets
            // both a value and a NULL.
            ins.SetParamNull(QStringLiteral("N"));
        }
        ins.Execute();
    }
    db::Query q(conn);
    q.SetSQL(QStringLiteral("SELECT ID, C30, C8, V20, N FROM B ORDER BY ID"));
    q.Open();
    int linhas = 0;
    for (; !q.Eof(); q.Next(), ++linhas) {
        const QString caso = q.FieldText(QStringLiteral("ID"));
        for (const char* coluna : {"C30", "C8", "V20"}) {
            const QString nome = QString::fromLatin1(coluna);
            // The expected length comes from the decoded text with its trailing blanks removed.
            // Leading and inner blanks stay, so '  lead' counts 6; a text of blanks alone and a
            // NULL both come to 0.
            QString lido = q.FieldText(nome);
            while (lido.endsWith(QLatin1Char(' '))) lido.chop(1);
            EXPECT_EQ(q.FieldTextSizeBoundAt(q.FieldIndex(nome)), lido.size())
                << "case " << caso.toStdString() << " " << coluna;
            // Looking the column up by name must give the same bound as using its index.
            EXPECT_EQ(q.FieldTextSizeBound(nome), lido.size());
        }
        // Not a text: no bound, unless it is null.
        EXPECT_EQ(q.FieldTextSizeBound(QStringLiteral("N")),
                  q.FieldIsNull(QStringLiteral("N")) ? 0 : std::numeric_limits<int>::max());
    }
    // Without this check a result with no rows would pass, because the comparisons above would
    // never run.
    EXPECT_EQ(linhas, static_cast<int>(textos.size()));
}

}  // namespace
