// The record writer: the same rows written through literal statement text and through the writer's
// prepared, bound statements land as the same stored values; shapes are prepared once; a column
// without a value is refused.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "db/DbError.h"
#include "db/Query.h"
#include "platform/FormatSettings.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"
#include "toolkit/RegistroDestino.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"

namespace {

// One row as a writer holds it.
struct Linha {
    QString FId;
    QString FTexto;
    double FNumero = 0;
    double FDecimal = 0;
    int FInteiro = 0;
    QString FData;
};

const char* const kTabela =
    "CREATE TABLE T (ID VARCHAR(6) NOT NULL PRIMARY KEY, TX VARCHAR(10) CHARACTER SET WIN1252, "
    "N DOUBLE PRECISION, NM NUMERIC(15,2), I INTEGER, D TIMESTAMP, F VARCHAR(1))";

std::vector<CampoDestino<Linha>> ColunasDaLinha() {
    using C = Colunas<Linha>;
    return {C::Texto("ID", &Linha::FId),
            C::Texto("TX", &Linha::FTexto),
            C::Numero("N", &Linha::FNumero),
            C::Numero("NM", &Linha::FDecimal),
            C::Inteiro("I", &Linha::FInteiro),
            C::Data("D", &Linha::FData),
            C::Fixo("F", "\"N\"")};
}

// The statement a writer that builds plain SQL text would run for the same row.
QString Literal(const Linha& l) {
    QString nomes = QStringLiteral("ID, TX, N, NM, I");
    QString valores = TConversao::FLiteral(l.FId) + ", " + TConversao::FLiteral(l.FTexto) + ", " +
                      TConversao::FNumeroSql(l.FNumero) + ", " + TConversao::FNumeroSql(l.FDecimal) + ", " +
                      TConversao::FInteiroSql(l.FInteiro);
    if (!l.FData.isEmpty()) {
        nomes += QStringLiteral(", D");
        valores += ", " + TConversao::FLiteral(l.FData);
    }
    return "INSERT INTO T (" + nomes + ", F) VALUES (" + valores + ", \"N\")";
}

class GravadorRegistroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A comma locale: the numbers still reach the statement with a point.
        platform::Formats().decimalSeparator = QLatin1Char(',');
        for (auto* p : {&pathLiteral, &pathGravador}) {
            *p = dbs.Create(support::Schema::Empty1,
                            p == &pathLiteral ? QStringLiteral("literal.fb") : QStringLiteral("gravador.fb"));
        }
        literal.SetDatabaseName(pathLiteral);
        gravador.SetDatabaseName(pathGravador);
        for (db::Connection* c : {&literal, &gravador}) {
            db::Query q(*c);
            q.SetSQL(QString::fromLatin1(kTabela));
            q.Execute();
            q.SetSQL(QStringLiteral("COMMIT"));
            q.Execute();
        }
    }

    // Every stored value of T, one text per row: exact bits for the numbers.
    static QStringList Armazenado(db::Connection& c) {
        db::Query q(c);
        q.SetSQL(QStringLiteral("SELECT ID, TX, N, NM, I, D, F FROM T ORDER BY ID"));
        q.Open();
        QStringList linhas;
        for (; !q.Eof(); q.Next()) {
            QStringList campos;
            for (const char* nome : {"ID", "TX", "I", "D", "F"}) {
                const QString n = QString::fromLatin1(nome);
                campos << (q.FieldIsNull(n) ? QStringLiteral("<NULL>") : q.FieldText(n));
            }
            for (const char* nome : {"N", "NM"})
                campos << QString::number(q.FieldFloat(QString::fromLatin1(nome)), 'g', 17);
            linhas << campos.join(u'|');
        }
        return linhas;
    }

    support::TempDatabases dbs;
    QString pathLiteral, pathGravador;
    db::Connection literal, gravador;
    platform::ScopedFormats formatos;
};

TEST_F(GravadorRegistroTest, BoundRowsLandAsTheLiteralStatementStoresThem) {
    std::vector<Linha> linhas = {
        {"1", "abc", 0.1 + 0.2, 0.1 + 0.2, 1, "01.01.1900"},
        {"2", "", 1E-6, 1E-6, 0, ""},
        {"3", "d'Agua", 123456789012345.0, 1234567890123.45, -7, "31.12.2024"},
        {"4", "aspas \"x\"", -2.75, -2.755, 2147483647, "29.02.2024"},
        {"5", "Ação Ñ", 1e20, 0.005, -2147483647, "1.1.2000"},
        {"6", "0123456789", -1.5e-10, 999999999999.995, 42, "15.06.1999 13:45:10"},
        {"7", " lead ", 12345.678901234567, 0.125, 3, "01.01.1900"},
        {"8", "x", 1000.5, 1000.5, 0, "28.02.1901"},
    };
    using Tipo = TRegistroDestino<Linha>;
    Tipo registro(gravador, QStringLiteral("T"), ColunasDaLinha());
    db::Query q(literal);
    for (const Linha& l : linhas) {
        q.SetSQL(Literal(l));
        q.Execute();
        registro.Executa(l);
    }
    EXPECT_EQ(Armazenado(gravador), Armazenado(literal));
    EXPECT_EQ(Armazenado(gravador).size(), static_cast<qsizetype>(linhas.size()));
}

// A value the destination refuses for its type (a day that does not exist) is refused both ways. Where
// the literal statement fails on a text one past its column's width or on a character the connection's
// set cannot hold, the writer cuts the text to the declared width and leaves the character out.
TEST_F(GravadorRegistroTest, WhatTheDestinationRefusesAndWhatTheWriterFitsToIt) {
    const struct {
        Linha l;
        bool literalFalha;
        bool gravadorFalha;
    } casos[] = {
        {{"10", "01234567890", 1, 1, 1, ""}, true, false},             // one character past the width
        {{"11", "ok", 1, 1, 1, "31.02.2015"}, true, true},             // no such day
        {{"12", "ok", 1, 1, 1, "abc"}, true, true},                    // not a date
        {{"13", QStringLiteral("\u4e2d"), 1, 1, 1, ""}, true, false},  // outside WIN1252
        {{"1234567", "ok", 1, 1, 1, ""}, true, false},                 // key past its width
        {{"14", "0123456789", 1, 1, 1, ""}, false, false},             // exactly the width
    };
    TRegistroDestino<Linha> registro(gravador, QStringLiteral("T"), ColunasDaLinha());
    db::Query q(literal);
    for (const auto& c : casos) {
        bool literalFalhou = false, gravadorFalhou = false;
        try {
            q.SetSQL(Literal(c.l));
            q.Execute();
        } catch (const db::DbError&) {
            literalFalhou = true;
        }
        try {
            registro.Executa(c.l);
        } catch (const db::DbError&) {
            gravadorFalhou = true;
        }
        EXPECT_EQ(literalFalhou, c.literalFalha) << c.l.FId.toStdString();
        EXPECT_EQ(gravadorFalhou, c.gravadorFalha) << c.l.FId.toStdString();
    }
    EXPECT_EQ(Armazenado(literal), QStringList{QStringLiteral("14|0123456789|1|<NULL>|N|1|1")});
    EXPECT_EQ(Armazenado(gravador),
              (QStringList{QStringLiteral("10|0123456789|1|<NULL>|N|1|1"), QStringLiteral("123456|ok|1|<NULL>|N|1|1"),
                           QStringLiteral("13||1|<NULL>|N|1|1"), QStringLiteral("14|0123456789|1|<NULL>|N|1|1")}));
}

// Statements of this attachment that the server holds prepared, by text.
QStringList PreparadosDaConexao(db::Connection& c) {
    return support::ColumnValues(
        c,
        QStringLiteral("SELECT CAST(MON$SQL_TEXT AS VARCHAR(500)) AS L FROM MON$STATEMENTS "
                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$SQL_TEXT STARTING WITH 'INSERT' "
                       "ORDER BY 1"));
}

TEST_F(GravadorRegistroTest, EachShapeIsPreparedOnceAndReusedForEveryRow) {
    TRegistroDestino<Linha> registro(gravador, QStringLiteral("T"), ColunasDaLinha());
    for (int i = 0; i < 50; ++i) {
        Linha l{QString::number(i),
                QStringLiteral("t"),
                i * 0.5,
                static_cast<double>(i),
                i,
                i % 2 ? QStringLiteral("02.01.2000") : ""};
        registro.Executa(l);
    }
    const QStringList preparados = PreparadosDaConexao(gravador);
    EXPECT_EQ(preparados,
              QStringList(
                  {QStringLiteral("INSERT INTO T (ID, TX, N, NM, I, D, F) VALUES (?, ?, ?, ?, ?, ?, \"N\")"),
                   QStringLiteral("INSERT INTO T (ID, TX, N, NM, I, F) VALUES (?, ?, ?, ?, ?, \"N\")")}));
    EXPECT_EQ(support::ColumnValues(gravador, QStringLiteral("SELECT COUNT(*) AS L FROM T WHERE D IS NULL")),
              QStringList{QStringLiteral("25")});
}

TEST_F(GravadorRegistroTest, UpdateAssignsNullToAnEmptyOptionalColumnAndMatchesTheKey) {
    TRegistroDestino<Linha> insere(gravador, QStringLiteral("T"), ColunasDaLinha());
    insere.Executa({"1", "a", 1, 1, 1, "01.02.2003"});
    insere.Executa({"2", "b", 2, 2, 2, "01.02.2003"});
    using C = Colunas<Linha>;
    TRegistroDestino<Linha> atualiza(gravador, QStringLiteral("T"),
                                     {C::Texto("TX", &Linha::FTexto), C::Data("D", &Linha::FData),
                                      C::Fixo("F", "\"S\""), C::Chave("ID", &Linha::FId)},
                                     ComandoDestino::Atualizacao);
    atualiza.Executa({"2", "novo", 0, 0, 0, ""});
    EXPECT_EQ(Armazenado(gravador), QStringList({QStringLiteral("1|a|1|01/02/2003|N|1|1"),
                                                 QStringLiteral("2|novo|2|<NULL>|S|2|2")}));
}

TEST(GravadorRegistro, AColumnWithoutAValueIsRefusedNamingTableAndColumn) {
    support::TempDatabases dbs;
    db::Connection c;
    c.SetDatabaseName(dbs.Create(support::Schema::Destino, QStringLiteral("d.fb")));
    TGravadorRegistro g(c, QStringLiteral("CADFABR"),
                        {{QStringLiteral("CODFABRIC"), FormaValor::Texto, Presenca::Sempre, {}, false},
                         {QStringLiteral("DESCRICAO"), FormaValor::Texto, Presenca::Sempre, {}, false}});
    g.DefineTexto(0, QStringLiteral("00001"));
    try {
        g.Executa();
        FAIL() << "executed with a column without a value";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Gravação em CADFABR: a coluna DESCRICAO está sem valor."));
    }
    EXPECT_FALSE(c.Connected()) << "nothing may reach the destination";
    g.DefineTexto(1, QString());
    g.Executa();  // the empty text is a value
    EXPECT_EQ(
        support::ColumnValues(
            c, QStringLiteral("SELECT CODFABRIC || '/' || COALESCE(DESCRICAO, '<NULL>') AS L FROM CADFABR")),
        QStringList{QStringLiteral("00001/")});
}

}  // namespace

// The run's report is kept on the connections the run uses: a write on one destination counts in the
// report installed there and in no other, and once the installation ends nothing counts.
TEST_F(GravadorRegistroTest, CadaConexaoContaNoRelatorioDaSuaExecucao) {
    TRelatorioExecucao daLiteral, doGravador;
    daLiteral.IniciaFamilia(QStringLiteral("A"), {});
    doGravador.IniciaFamilia(QStringLiteral("B"), {});
    TRegistroDestino<Linha> naLiteral(literal, QStringLiteral("T"), ColunasDaLinha());
    TRegistroDestino<Linha> noGravador(gravador, QStringLiteral("T"), ColunasDaLinha());
    {
        const TRelatorioExecucao::Instalacao a(daLiteral, {&literal});
        const TRelatorioExecucao::Instalacao b(doGravador, {&gravador});
        EXPECT_EQ(TRelatorioExecucao::Da(literal), &daLiteral);
        naLiteral.Executa({"1", "a", 1, 1, 1, ""});
        noGravador.Executa({"1", "a", 1, 1, 1, ""});
        noGravador.Executa({"2", "b", 1, 1, 1, ""});
    }
    EXPECT_EQ(TRelatorioExecucao::Da(gravador), nullptr);
    naLiteral.Executa({"3", "c", 1, 1, 1, ""});
    EXPECT_EQ(daLiteral.Familias.back().GravadosPorTabela.value(QStringLiteral("T")), 1);
    EXPECT_EQ(doGravador.Familias.back().GravadosPorTabela.value(QStringLiteral("T")), 2);
}
