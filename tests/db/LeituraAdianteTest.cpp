// Rows read ahead on a thread of their own: the same rows in the same order as a plain read, wherever
// the reading ahead starts, with other statements on the same connection meanwhile; and whatever ends
// the cursor ends the reading cleanly, leaving the connection usable.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <optional>

#include "DbFixture.h"

namespace {

using dbtest::DbTest;

class LeituraAdianteTest : public DbTest {
protected:
    static constexpr int kLinhas = 2500;  // several of the reader's blocks

    // Rows with texts, numbers, dates and NULLs that differ from row to row.
    void Preenche() {
        Build(3);
        db::Query ins(conn);
        ins.SetSQL(QStringLiteral(
            "INSERT INTO T (ID, NOME, VALOR, DIA, CODIGO) VALUES (:ID, :NOME, :VALOR, :DIA, :CODIGO)"));
        for (int i = 1; i <= kLinhas; ++i) {
            ins.SetParamInteger(QStringLiteral("ID"), i);
            if (i % 7 == 0)
                ins.SetParamNull(QStringLiteral("NOME"));
            else
                ins.SetParamText(QStringLiteral("NOME"), QStringLiteral("nº %1").arg(i));
            ins.SetParamFloat(QStringLiteral("VALOR"), i * 1.25);
            ins.SetParamDate(QStringLiteral("DIA"), 40000 + i);
            ins.SetParamText(QStringLiteral("CODIGO"), QString::number(i % 1000));
            ins.Execute();
        }
        conn.DefaultTransaction().Commit();
    }

    static QString Linha(const db::Query& q) {
        QStringList campos;
        for (const char* nome : {"ID", "NOME", "VALOR", "DIA", "CODIGO"})
            campos << (q.FieldIsNull(QLatin1String(nome)) ? QStringLiteral("<null>")
                                                          : q.FieldText(QLatin1String(nome)));
        return campos.join(u'|');
    }

    // Every row of the scan, reading ahead from row `aPartirDe` (from 1; never when nullopt).
    QStringList Le(const QString& sql, std::optional<int> aPartirDe,
                   const std::function<void(const db::Query&)>& porLinha = {}) {
        db::Query q(conn);
        q.SetSQL(sql);
        QStringList linhas;
        int n = 1;
        for (q.Open(); !q.Eof(); q.Next(), ++n) {
            if (aPartirDe && *aPartirDe == n) q.StartReadingAhead();
            linhas << Linha(q);
            if (porLinha) porLinha(q);
        }
        return linhas;
    }
};

const QString kTodas = QStringLiteral("SELECT ID, NOME, VALOR, DIA, CODIGO FROM T ORDER BY ID");

TEST_F(LeituraAdianteTest, TheSameRowsInTheSameOrderWhereverItStarts) {
    Preenche();
    const QStringList esperadas = Le(kTodas, std::nullopt);
    ASSERT_EQ(esperadas.size(), kLinhas);
    EXPECT_TRUE(esperadas.front().startsWith(QStringLiteral("1|nº 1|"))) << esperadas.front().toStdString();
    EXPECT_TRUE(esperadas[6].startsWith(QStringLiteral("7|<null>|"))) << esperadas[6].toStdString();
    for (const int aPartirDe : {1, 2, 1000, kLinhas - 1, kLinhas}) {
        SCOPED_TRACE(aPartirDe);
        EXPECT_EQ(Le(kTodas, aPartirDe), esperadas);
    }
    // A result without rows, and one row only.
    EXPECT_TRUE(Le(QStringLiteral("SELECT ID, NOME, VALOR, DIA, CODIGO FROM T WHERE ID < 0"), 1).isEmpty());
    EXPECT_EQ(Le(QStringLiteral("SELECT ID, NOME, VALOR, DIA, CODIGO FROM T WHERE ID = 7"), 1),
              QStringList{esperadas[6]});
}

TEST_F(LeituraAdianteTest, OtherStatementsOnTheSameConnectionMeanwhile) {
    Preenche();
    // Per row, a lookup and a write on the connection the rows are read from.
    db::Query busca(conn);
    busca.SetSQL(QStringLiteral("SELECT NOME FROM T WHERE ID = :ID"));
    db::Query grava(conn);
    grava.SetSQL(QStringLiteral("UPDATE T SET VALOR = VALOR + 1 WHERE ID = :ID"));
    int conferidas = 0;
    const QStringList lidas = Le(kTodas, 1, [&](const db::Query& q) {
        busca.SetParamText(QStringLiteral("ID"), q.FieldText(QStringLiteral("ID")));
        busca.Open();
        ASSERT_FALSE(busca.Eof());
        EXPECT_EQ(busca.FieldText(QStringLiteral("NOME")), q.FieldText(QStringLiteral("NOME")));
        busca.Close();
        grava.SetParamText(QStringLiteral("ID"), q.FieldText(QStringLiteral("ID")));
        grava.Execute();
        ++conferidas;
    });
    EXPECT_EQ(lidas.size(), kLinhas);
    EXPECT_EQ(conferidas, kLinhas);
    conn.DefaultTransaction().Commit();
    EXPECT_EQ(
        dbtest::ReadScalar(path, QStringLiteral("SELECT COUNT(*) AS V FROM T WHERE VALOR = ID * 1.25 + 1")),
        QString::number(kLinhas));
}

TEST_F(LeituraAdianteTest, LastAfterStartingGivesTheLastRow) {
    Preenche();
    db::Query q(conn);
    q.SetSQL(kTodas);
    q.Open();
    q.Next();
    q.StartReadingAhead();
    q.Next();
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("3"));
    q.Last();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QString::number(kLinhas));
    q.Next();
    EXPECT_TRUE(q.Eof());
    // Back to the first row: the cursor opens again and reads synchronously until asked again.
    q.First();
    EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("1"));
}

// Whatever ends the cursor while rows are being read ahead stops the reading first: nothing is left
// running on the statement, and the connection goes on working.
TEST_F(LeituraAdianteTest, WhateverEndsTheCursorEndsTheReading) {
    Preenche();
    const struct {
        const char* como;
        std::function<void(db::Query&)> encerra;
    } casos[] = {
        {"close", [](db::Query& q) { q.Close(); }},
        {"another text", [](db::Query& q) { q.SetSQL(QStringLiteral("SELECT COUNT(*) AS V FROM T")); }},
        {"commit", [this](db::Query&) { conn.DefaultTransaction().Commit(); }},
        {"rollback", [this](db::Query&) { conn.DefaultTransaction().Rollback(); }},
        {"open again", [](db::Query& q) { q.Open(); }},
        {"disconnect", [this](db::Query&) { conn.Disconnect(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        {
            db::Query q(conn);
            q.SetSQL(kTodas);
            q.Open();
            q.StartReadingAhead();
            for (int i = 0; i < 300; ++i) q.Next();
            EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("301"));
            c.encerra(q);
            if (q.Active()) {
                // Opened again: from the first row, and reading ahead again to the end.
                EXPECT_EQ(q.FieldText(QStringLiteral("ID")), QStringLiteral("1"));
                q.StartReadingAhead();
                int n = 0;
                for (; !q.Eof(); q.Next()) ++n;
                EXPECT_EQ(n, kLinhas);
            } else {
                EXPECT_THROW(q.Next(), db::DbError);
            }
        }
        db::Query conta(conn);
        conta.SetSQL(QStringLiteral("SELECT COUNT(*) AS V FROM T"));
        conta.Open();
        EXPECT_EQ(conta.FieldText(QStringLiteral("V")), QString::number(kLinhas));
        conta.Close();
        conn.DefaultTransaction().Commit();
    }
    // A query destroyed while it reads ahead.
    {
        db::Query q(conn);
        q.SetSQL(kTodas);
        q.Open();
        q.StartReadingAhead();
        q.Next();
    }
    EXPECT_EQ(dbtest::ReadScalar(path, QStringLiteral("SELECT COUNT(*) AS V FROM T")),
              QString::number(kLinhas));
}

}  // namespace
