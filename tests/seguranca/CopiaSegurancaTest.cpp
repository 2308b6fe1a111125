// The backup made before a run empties its first table: its name, a file that really restores the
// destination as it was (with the very command the run's notes give), a backup that cannot be made
// stopping the run with the destination untouched, and no backup unless asked (the run core), or
// when the technician turned it off (the run without a window's --sem-backup, the settings).

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "Bancos.h"
#include "ConfiguracaoConexao.h"
#include "CopiaSeguranca.h"
#include "db/ClientCalls.h"
#include "support/ClienteFalho.h"
#include "support/Gravadores.h"

namespace {

using seguranca::Bancos;
using seguranca::Conteudo;
using seguranca::Copias;

class CopiaSeguranca : public Bancos {
protected:
    // The catalogue families, run as the window runs them, with the backup asked for or not.
    bool Executa(std::optional<OpcoesCopiaSeguranca> opcoes) {
        db::Connection o;
        db::Connection d;
        o.SetDatabaseName(origem);
        d.SetDatabaseName(destino);
        TClassesConversaoController controlador;
        if (opcoes) controlador.PedeCopiaSeguranca(*opcoes);
        controlador.SubstituiPasso(Familia::Fabricantes,
                                   [&](db::Connection& a, db::Connection& b, platform::IProgressGauge& g,
                                       platform::IStatusLabel& l) {
                                       familiasChamadas = true;
                                       TClassesConversaoController::PConverteFabricantes(a, b, g, l);
                                   });
        const bool ok = apoio::ExecutaComoAJanela({Familia::Fabricantes, Familia::GruposProdutos}, o, d,
                                                  barra, rotulo, &controlador);
        notas = controlador.Notas().Linhas();
        return ok;
    }

    apoio::Caixas caixas;
    platform::ScopedMessageBoxes instaladas{caixas};
    support::GaugeRecorder barra;
    support::LabelRecorder rotulo;
    QStringList notas;
    bool familiasChamadas = false;
};

TEST_F(CopiaSeguranca, ONomeTemODestinoADataEAHoraENuncaRepeteUmArquivo) {
    const QDateTime quando(QDate(2026, 12, 15), QTime(20, 15, 30));
    EXPECT_EQ(TCopiaSeguranca::NomeArquivo(destino, QString(), quando),
              Arquivo(QStringLiteral("destino-2026-12-15_201530.fbk")));
    EXPECT_EQ(TCopiaSeguranca::NomeArquivo(destino, QStringLiteral("/outra/pasta"), quando),
              QStringLiteral("/outra/pasta/destino-2026-12-15_201530.fbk"));
    for (const char* existente : {"destino-2026-12-15_201530.fbk", "destino-2026-12-15_201530-2.fbk"}) {
        QFile f(Arquivo(QString::fromLatin1(existente)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TCopiaSeguranca::NomeArquivo(destino, QString(), quando),
              Arquivo(QStringLiteral("destino-2026-12-15_201530-3.fbk")));
    // A path with a quote stays one word for the shell.
    EXPECT_EQ(TCopiaSeguranca::ComandoRestauracao(QStringLiteral("/a/d'x.fbk"), QStringLiteral("/a/d'x.fb"),
                                                  QStringLiteral("SYSDBA")),
              QStringLiteral("gbak -rep -user 'SYSDBA' '/a/d'\\''x.fbk' '/a/d'\\''x.fb'"));
}

TEST_F(CopiaSeguranca, ACopiaFeitaAntesDeEsvaziarRestauraODestinoComOComandoDasNotas) {
    ASSERT_TRUE(Executa(OpcoesCopiaSeguranca{true, QString()}));
    EXPECT_EQ(caixas.Textos(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    ASSERT_NE(Conteudo(destino), antes) << "the run emptied and wrote the destination";

    const QStringList copias = Copias(Pasta());
    ASSERT_EQ(copias.size(), 1);
    EXPECT_TRUE(copias[0].startsWith(QStringLiteral("destino-"))) << copias[0].toStdString();
    const QString copia = Arquivo(copias[0]);
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas[0], QStringLiteral("Cópia de segurança do destino feita antes da conversão: ") + copia);
    const QString prefixo = QStringLiteral(
        "Para restaurar o destino como estava antes da conversão (com o banco de dados fechado): ");
    ASSERT_TRUE(notas[1].startsWith(prefixo));

    // The command as the technician would paste it in a shell.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), notas[1].mid(prefixo.size())});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
}

// Tests may run as the superuser, whom permissions do not stop: the folders that cannot be written are
// one under a regular file and one that does not exist; the third case is the service failing.
TEST_F(CopiaSeguranca, UmaCopiaQueFalhaParaAExecucaoAntesDeTocarNoDestino) {
    QFile arquivo(Arquivo(QStringLiteral("sou-um-arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const struct {
        QString pasta;
        std::optional<db::ClientCall> falha;
    } casos[] = {
        {Arquivo(QStringLiteral("sou-um-arquivo")), std::nullopt},
        {Arquivo(QStringLiteral("nao-existe")), std::nullopt},
        {Pasta(), db::ClientCall::ServiceStart},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        caixas.mostradas.clear();
        familiasChamadas = false;
        std::optional<support::ClienteFalho> falho;
        if (c.falha) falho.emplace(std::vector<support::FalhaDoCliente>{{c.falha}});
        EXPECT_FALSE(Executa(OpcoesCopiaSeguranca{true, c.pasta}));
        falho.reset();
        ASSERT_EQ(caixas.mostradas.size(), 1u);
        EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
        const QString texto = caixas.mostradas[0].texto;
        EXPECT_TRUE(texto.startsWith(
            QStringLiteral(
                "Não foi possível fazer a cópia de segurança do banco de dados de destino na pasta %1:\r")
                .arg(c.pasta)))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\rA conversão não foi iniciada; nada foi alterado.")));
        EXPECT_FALSE(familiasChamadas);
        EXPECT_TRUE(notas.isEmpty());
        EXPECT_EQ(Conteudo(destino), antes);
        EXPECT_TRUE(Copias(Pasta()).isEmpty()) << "no partial file is left";
    }
}

TEST_F(CopiaSeguranca, SemPedidoARunNaoFazCopia) {
    ASSERT_TRUE(Executa(std::nullopt));
    ASSERT_TRUE(Executa(OpcoesCopiaSeguranca{false, QString()}));
    EXPECT_TRUE(Copias(Pasta()).isEmpty());
    EXPECT_TRUE(notas.isEmpty());
}

// The run without a window follows the settings (on unless turned off), and --sem-backup wins.
TEST_F(CopiaSeguranca, SemJanelaACopiaSaiPorPadraoENaoComSemBackup) {
    const QStringList argumentos{QStringLiteral("--origem"),   origem,
                                 QStringLiteral("--destino"),  destino,
                                 QStringLiteral("--familias"), QStringLiteral("fabricantes")};
    apoio::Saida s = apoio::RodaPrograma(argumentos + QStringList{QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(Copias(Pasta()).isEmpty());

    s = apoio::RodaPrograma(argumentos);
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    const QStringList copias = Copias(Pasta());
    ASSERT_EQ(copias.size(), 1);
    EXPECT_TRUE(s.linhasDeErro.contains(
        QStringLiteral("Cópia de segurança do destino feita antes da conversão: ") + Arquivo(copias[0])))
        << s.linhasDeErro.join('\n').toStdString();
}

}  // namespace
