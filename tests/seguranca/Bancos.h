#pragma once
// What the tests of the run's safety nets share: an origin with a few brands and groups, a destination
// that already holds rows the run will empty, and every row of a database as it stands, to tell
// "untouched" and "converted the same way" by rows (an attachment alone changes a file's header).

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <map>

#include "../app/Apoio.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace seguranca {

// Every row of every user table, each row as "column=value|..." (NULL as <nulo>), sorted per table.
inline std::map<QString, QStringList> Conteudo(const QString& banco) {
    db::Connection c;
    c.SetDatabaseName(banco);
    std::map<QString, QStringList> tabelas;
    const QStringList nomes = support::ColumnValues(
        c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS L FROM RDB$RELATIONS "
                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    for (const QString& tabela : nomes) {
        const QStringList colunas = support::ColumnValues(
            c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS L FROM RDB$RELATION_FIELDS "
                              "WHERE RDB$RELATION_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                   .arg(tabela));
        db::Query q(c);
        q.SetSQL(QStringLiteral("SELECT * FROM %1").arg(tabela));
        QStringList linhas;
        for (q.Open(); !q.Eof(); q.Next()) {
            QStringList valores;
            for (const QString& coluna : colunas)
                valores << coluna + QLatin1Char('=') +
                               (q.FieldIsNull(coluna) ? QStringLiteral("<nulo>") : q.FieldText(coluna));
            linhas << valores.join(QLatin1Char('|'));
        }
        q.Close();
        linhas.sort();
        tabelas[tabela] = linhas;
    }
    c.DefaultTransaction().Commit();
    return tabelas;
}

// The backup files in a folder.
inline QStringList Copias(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

class Bancos : public ::testing::Test {
protected:
    Bancos() {
        origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        apoio::Executa(
            origem, {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Tramontina')"),
                     QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'Vonder')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) "
                                    "VALUES ('0001', 1, 'Ferragens')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) "
                                    "VALUES ('0002', 1, 'Tintas')")});
        // Rows a run empties away.
        apoio::Executa(
            destino, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'VELHA')"),
                      QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('009', 'ANTIGO')")});
        antes = Conteudo(destino);
    }

    QString Pasta() const { return bancos.Folder(); }
    QString Arquivo(const QString& nome) const { return QDir(bancos.Folder()).filePath(nome); }

    support::TempDatabases bancos;
    QString origem;
    QString destino;
    std::map<QString, QStringList> antes;  // the destination before any run
};

// The same, with the main window open on the offscreen platform and the boxes recorded.
class JanelaComBancos : public Bancos {
protected:
    JanelaComBancos() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    template <class W>
    W* Controle(const char* nome) {
        return apoio::Controle<W>(janela, nome);
    }
    void Escolhe(const char* botao, const QString& arquivo) { apoio::EscolheArquivo(janela, botao, arquivo); }

    apoio::Caixas caixas;
    // The window's boxes: the recorder, unless a test puts the real ones in (support::Trocada).
    support::BoxesSwitch caixasDaJanela{caixas};
    support::PumpRecorder bomba;
    platform::RunContext ambienteJanela{&caixasDaJanela, &bomba};
    TFPrincipal janela{ambienteJanela};
};

}  // namespace seguranca
