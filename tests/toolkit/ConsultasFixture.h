#pragma once
// A destination database with a connection and a plain TConversao on it, as a family controller has
// them, for the lookup tests.

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/RunContext.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"
#include "toolkit/classConversao.h"

namespace consultas {

// An error's message as the run shows it (the database layer's errors carry it as UTF-8 too).
inline QString Msg(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A destination database, a connection to it and a plain TConversao on it, as a family controller
// has them; message boxes go to a recorder.
class Destino {
public:
    Destino() {
        caminho_ = bancos_.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        banco_.SetDatabaseName(caminho_);
        banco_.Connect();
        banco_.SetContext(&ambiente_);
        conv_ = std::make_unique<TConversao>(banco_);
    }

    TConversao& Conv() { return *conv_; }
    db::Connection& Banco() { return banco_; }
    const std::vector<support::MessageRecorder::Entry>& Mensagens() const { return caixas_.shown; }

    // Statements in the run's transaction, as other writers of the run would leave them.
    void Executa(const QStringList& sqls) {
        db::Query q(banco_);
        for (const QString& sql : sqls) {
            q.SetSQL(sql);
            q.Execute();
        }
    }
    // Schema changes for one test, made durable before the lookups run.
    void Altera(const QString& ddl) { Executa({ddl, QStringLiteral("COMMIT")}); }

    // The column L of every row, as the run's transaction sees them.
    QStringList Linhas(const QString& sql) { return support::ColumnValues(banco_, sql); }
    // The same through a second connection: only what has been committed.
    QStringList Duraveis(const QString& sql) { return support::CommittedColumnValues(caminho_, sql); }
    // The run fails: undo everything since the last commit point.
    void Desfaz() {
        if (banco_.DefaultTransaction().Active()) banco_.DefaultTransaction().Rollback();
    }

private:
    support::TempDatabases bancos_;
    QString caminho_;
    db::Connection banco_;
    std::unique_ptr<TConversao> conv_;
    support::MessageRecorder caixas_;
    platform::RunContext ambiente_{&caixas_};
};

}  // namespace consultas
