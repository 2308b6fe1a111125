#pragma once
// What the server tests share: the built program started as a technician starts it, and readers of
// what a database holds. The tests' own connections log in to the server with ISC_PASSWORD.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ImpressaoQt.h"
#include "support/ServidorFirebird.h"
#include "support/TempDatabase.h"

namespace servidor {

// Every row of every table of a database, each row as its columns' texts joined by '|' (NULL as
// "<null>"), the rows of a table sorted: two databases with the same content give the same map.
inline QMap<QString, QStringList> Conteudo(db::Connection& banco) {
    QMap<QString, QStringList> conteudo;
    db::Query tabelas(banco);
    tabelas.SetSQL(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS "
                       "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList nomes;
    for (tabelas.Open(); !tabelas.Eof(); tabelas.Next()) nomes << tabelas.FieldText(QStringLiteral("T"));
    tabelas.Close();
    db::Query colunas(banco);
    colunas.SetSQL(
        QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS C FROM RDB$RELATION_FIELDS "
                       "WHERE RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"));
    db::Query linhas(banco);
    for (const QString& tabela : nomes) {
        QStringList campos;
        colunas.SetParamText(QStringLiteral("T"), tabela);
        for (colunas.Open(); !colunas.Eof(); colunas.Next()) campos << colunas.FieldText(QStringLiteral("C"));
        colunas.Close();
        QStringList& texto = conteudo[tabela];
        linhas.SetSQL(QStringLiteral("SELECT * FROM ") + tabela);
        for (linhas.Open(); !linhas.Eof(); linhas.Next()) {
            QStringList valores;
            for (const QString& campo : campos)
                valores << (linhas.FieldIsNull(campo) ? QStringLiteral("<null>") : linhas.FieldText(campo));
            texto << valores.join(QLatin1Char('|'));
        }
        linhas.Close();
        texto.sort();
    }
    banco.DefaultTransaction().Commit();
    return conteudo;
}

// Number of rows of a table, as a fresh connection sees them (only what is committed).
inline int Linhas(const QString& caminho, const QString& tabela) {
    return support::CommittedColumnValues(caminho, QStringLiteral("SELECT COUNT(*) AS L FROM ") + tabela)
        .value(0)
        .toInt();
}

// The built program, with a settings folder of its own and, as the only password, ISC_PASSWORD
// when one is given (no keyring: no session bus).
class Programa {
public:
    explicit Programa(const QStringList& argumentos, const QByteArray& senha = QByteArray()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracoes_.path());
        for (const char* nome : {"ISC_USER", "ISC_PASSWORD", "DBUS_SESSION_BUS_ADDRESS"})
            ambiente.remove(QLatin1String(nome));
        if (!senha.isEmpty()) ambiente.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(senha));
        processo_.setProcessEnvironment(ambiente);
        processo_.start(QStringLiteral(KELVORA_PROGRAMA), argumentos);
        processo_.waitForStarted();
    }
    ~Programa() {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished();
        }
    }
    qint64 Pid() const { return processo_.processId(); }
    QString PastaConfiguracoes() const { return configuracoes_.path(); }
    // Waits for the end; false (and a test failure) when it did not end in time.
    bool Termina() {
        if (processo_.waitForFinished(300000)) {
            saida = QString::fromUtf8(processo_.readAllStandardOutput());
            erros = QString::fromUtf8(processo_.readAllStandardError());
            codigo = processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1;
            return true;
        }
        ADD_FAILURE() << "the program did not end";
        return false;
    }
    int codigo = -1;
    QString saida;
    QString erros;

private:
    QTemporaryDir configuracoes_;
    QProcess processo_;
};

}  // namespace servidor
