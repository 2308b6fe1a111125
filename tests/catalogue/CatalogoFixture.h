#pragma once
// An origin and a destination database, both connected as the window connects them, with the
// progress display and the message boxes recorded: what every catalogue test starts from.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/RunContext.h"
#include "support/TempDatabase.h"

// Readable failures for the texts compared below.
#include "support/Gravadores.h"
#include "support/ImpressaoQt.h"

namespace catalogo {

// The first n characters of the letters and digits over and over: a text cut at another place than
// expected compares different.
inline QString SemRepetir(int n) {
    const QString base = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return base.repeated(n / base.size() + 1).left(n);
}

inline QString Motivo(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) return d->Message();
    return QString::fromUtf8(e.what());
}

// A label that keeps every text it was given, with the gauge's position at that moment.
class RegistroDeProgresso : public platform::IStatusLabel, public platform::IMessagePump {
public:
    explicit RegistroDeProgresso(const support::GaugeRecorder& barra) : barra_(barra) {}
    QString Text() const override { return texto_; }
    void SetText(const QString& t) override {
        texto_ = t;
        textos << t;
        posicoes.push_back(barra_.position);
    }
    // The pump notes which label text the window would repaint. The pumping done while a long call (a
    // clearing, a count) waits depends on how long it takes, and is left out.
    void ProcessMessages() override {
        if (!platform::WaitInProgress()) bombeados << texto_;
    }

    QStringList textos;
    std::vector<int> posicoes;
    QStringList bombeados;

private:
    const support::GaugeRecorder& barra_;
    QString texto_;
};

// One origin row of EQGRUPO; nullopt writes NULL.
struct LinhaGrupo {
    std::optional<QString> codigo;
    int nivel;
    std::optional<QString> descricao;
};

class Catalogo : public ::testing::Test {
public:
    Catalogo() {
        caminhoOrigem_ = bancos_.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        caminhoDestino_ = bancos_.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        origem.SetDatabaseName(caminhoOrigem_);
        origem.Connect();
        destino.SetDatabaseName(caminhoDestino_);
        destino.Connect();
        origem.SetContext(&ambiente);
        destino.SetContext(&ambiente);
    }

    // Origin rows, committed as a legacy database holds them. The insert is prepared once.
    void Marcas(const std::vector<std::optional<QString>>& descricoes) {
        db::Query q(origem);
        q.SetSQL(QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)"));
        int n = 0;
        for (const auto& d : descricoes) {
            q.SetParamText(QStringLiteral("C"), QString::number(++n));
            Texto(q, QStringLiteral("D"), d);
            q.Execute();
        }
        Confirma(origem);
    }
    void Grupos(const std::vector<LinhaGrupo>& linhas) {
        db::Query q(origem);
        q.SetSQL(QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (:C, :N, :D)"));
        for (const auto& l : linhas) {
            Texto(q, QStringLiteral("C"), l.codigo);
            q.SetParamInteger(QStringLiteral("N"), l.nivel);
            Texto(q, QStringLiteral("D"), l.descricao);
            q.Execute();
        }
        Confirma(origem);
    }

    // Destination statements committed before the family runs (earlier rows, test triggers ...).
    void PreparaDestino(const QStringList& sqls) {
        db::Query q(destino);
        for (const QString& sql : sqls) {
            q.SetSQL(sql);
            q.Execute();
        }
        Confirma(destino);
    }

    // Column L of every row, as the run's destination transaction sees them.
    QStringList Linhas(const QString& sql) { return support::ColumnValues(destino, sql); }
    // The same through a second connection: only what is durable.
    QStringList Duraveis(const QString& sql) { return support::CommittedColumnValues(caminhoDestino_, sql); }

    QStringList TextosDasCaixas() const {
        QStringList t;
        for (const auto& m : caixas.shown) t << m.text;
        return t;
    }

    support::TempDatabases bancos_;
    QString caminhoOrigem_;
    QString caminhoDestino_;
    db::Connection origem;
    db::Connection destino;
    support::GaugeRecorder barra;
    RegistroDeProgresso progresso{barra};
    support::MessageRecorder caixas;
    // The boxes recorded and the label's texts noted when the window would repaint them.
    platform::RunContext ambiente{&caixas, &progresso};

private:
    static void Texto(db::Query& q, const QString& nome, const std::optional<QString>& v) {
        if (v)
            q.SetParamText(nome, *v);
        else
            q.SetParamNull(nome);
    }
    static void Confirma(db::Connection& c) {
        db::Query q(c);
        q.SetSQL(QStringLiteral("COMMIT"));
        q.Execute();
    }
};

const QString kFabricantes = QStringLiteral(
    "SELECT CODFABRIC || '|' || COALESCE(DESCRICAO, '<null>') AS L FROM CADFABR ORDER BY CODFABRIC");
const QString kGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || COALESCE(DESCRICAO, '<null>') || '|' || DIASESTMAXIMO || '|' || DIASESTMINIMO "
    "AS L "
    "FROM GRUPROD ORDER BY CODGRUPO");
const QString kSubGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || COALESCE(DESCRICAO, '<null>') AS L FROM SUBGRUP "
    "ORDER BY CODGRUPO, CODSUBGRUPO");

}  // namespace catalogo
