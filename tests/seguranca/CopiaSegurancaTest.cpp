// The backup made before a run empties its first table: its name, a file that really restores the
// destination as it was (with the very command the run's notes give), a backup that cannot be made
// stopping the run with the destination untouched, and no backup unless asked (the run core), or
// when the technician turned it off (the run without a window's --sem-backup, the settings).

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSettings>
#include <functional>

#include "AdaptadoresQt.h"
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
        TClassesConversaoController controlador(ambienteExecucao);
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
    platform::RunContext ambienteExecucao{&caixas};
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
    EXPECT_EQ(
        TCopiaSeguranca::ComandoRestauracao(QStringLiteral("/a/d'x.fbk"), QStringLiteral("/a/d'x.fb"),
                                            QStringLiteral("SYSDBA")),
        QStringLiteral(
            "conversor-kelvora --restaurar '/a/d'\\''x.fbk' --destino '/a/d'\\''x.fb' --usuario 'SYSDBA'"));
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
        "Para restaurar o destino como estava antes da conversão (com o sistema de gestão fechado): ");
    ASSERT_TRUE(notas[1].startsWith(prefixo));
    // Complete, under its own name, with the destination's permissions; nothing left half-written.
    EXPECT_EQ(QFile::permissions(copia), QFile::permissions(destino));
    EXPECT_TRUE(QDir(Pasta()).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());

    // The command as the technician would paste it in a shell, with the program on the PATH as the
    // install puts it: this program restores, and tells the tables it left.
    QProcess shell;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(KELVORA_PROGRAMA)).absolutePath() +
                                                QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(ambiente);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), notas[1].mid(prefixo.size())});
    ASSERT_TRUE(shell.waitForFinished(60000));
    const QStringList linhas =
        QString::fromUtf8(shell.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(shell.exitCode(), 0) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), QStringLiteral("Destino restaurado como estava antes da conversão: ") + destino);
    EXPECT_TRUE(
        linhas.contains(QStringLiteral("Tabelas do destino: CADFABR 1 registro, CLIENTE 0 registros, "
                                       "COMPCLIE 0 registros, COMPPROD 0 registros, "
                                       "FORNECE 0 registros, GRUPROD 1 registro, NCLIENTE 0 registros, "
                                       "PRODUTO 0 registros, PRODUTODETALHE 0 "
                                       "registros, SUBGRUP 0 registros.")))
        << linhas.join(u'\n').toStdString();
}

// A backup of a destination only its owner may read is as private; a restore is refused, saying why,
// while another program holds the destination open, and leaves it as it is.
TEST_F(CopiaSeguranca, ACopiaTemAsPermissoesDoDestinoEARestauracaoRecusaUmDestinoAberto) {
    ASSERT_TRUE(QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(Executa(OpcoesCopiaSeguranca{true, QString()}));
    const QStringList copias = Copias(Pasta());
    ASSERT_EQ(copias.size(), 1);
    const QString copia = Arquivo(copias[0]);
    EXPECT_EQ(QFile::permissions(copia) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto depois = Conteudo(destino);
    ASSERT_NE(depois, antes);

    // This process holds the destination (the embedded engine keeps a local file to one process).
    db::Connection aberto;
    aberto.SetDatabaseName(destino);
    aberto.Connect();
    apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--restaurar"), copia, QStringLiteral("--destino"), destino});
    EXPECT_EQ(s.codigo, 1);
    const QString texto = s.linhasDeErro.join(u'\n');
    EXPECT_TRUE(
        texto.contains(
            QStringLiteral("O banco de dados de destino %1 está aberto em outro programa").arg(destino)) &&
        texto.contains(QStringLiteral("Feche o sistema de gestão ou qualquer outro programa que o use")))
        << texto.toStdString();
    aberto.Disconnect();
    EXPECT_EQ(Conteudo(destino), depois);

    // Let go, it is restored, and keeps its permissions.
    s = apoio::RodaPrograma({QStringLiteral("--restaurar"), copia, QStringLiteral("--destino"), destino});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join(u'\n').toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_EQ(QFile::permissions(destino) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // --restaurar converts nothing: it takes no families, and needs the destination.
    for (const QStringList& errado :
         {QStringList{QStringLiteral("--restaurar"), copia},
          QStringList{QStringLiteral("--restaurar"), copia, QStringLiteral("--destino"), destino,
                      QStringLiteral("--familias"), QStringLiteral("fabricantes")}})
        EXPECT_EQ(apoio::RodaPrograma(errado).codigo, 2) << errado.join(u' ').toStdString();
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

}  // namespace

namespace {

// The window with its real boxes: both files chosen, the families ticked, "Converter" pressed and
// answered at the question before anything is emptied; Fecha answers the closing box.
class RestauracaoNaJanela : public seguranca::JanelaComBancos {
protected:
    void Converte(std::initializer_list<const char*> caixasMarcadas,
                  const std::function<void(QMessageBox&)>& Fecha) {
        TCaixasMensagemQt caixasQt;
        const support::Trocada reais(caixasDaJanela, caixasQt);
        Escolhe("btnAbrirOrigem", origem);
        Escolhe("btnAbrirQuintor", destino);
        for (const char* caixa : caixasMarcadas) Controle<QCheckBox>(caixa)->setChecked(true);
        std::function<void(QMessageBox&)> responde = [&](QMessageBox& caixa) {
            if (caixa.text().startsWith(QStringLiteral("A conversão vai esvaziar"))) {
                apoio::Responde<QMessageBox>(responde);
                caixa.findChild<QPushButton*>(QStringLiteral("btnResposta0"))->click();
                return;
            }
            Fecha(caixa);
        };
        apoio::Responde<QMessageBox>(responde);
        Controle<QPushButton>("btnConverter")->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &janela) w->close();
    }
};

// A run that fails after a family emptied its tables in the working copy: the closing box says the
// destination was not changed, offers no restore (there is nothing to put back), and the destination
// holds its rows.
TEST_F(RestauracaoNaJanela, ACaixaDeUmaFalhaDizQueODestinoNaoFoiAlteradoENadaHaARestaurar) {
    // The manufacturers empty their table (a commit, in the copy) and write; the groups fail.
    janela.SetPreparaControlador([](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::GruposProdutos, [](db::Connection&, db::Connection&,
                                                     platform::IProgressGauge&, platform::IStatusLabel&) {
            throw db::DbError(QStringLiteral("falha de teste"));
        });
    });
    QString fechamento;
    QStringList botoes;
    Converte({"chkFabricantes", "chkGruposProdutos"}, [&](QMessageBox& caixa) {
        fechamento = caixa.text();
        for (QAbstractButton* b : caixa.buttons()) botoes << b->text();
        caixa.accept();
    });

    EXPECT_TRUE(
        fechamento.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: falha de teste")))
        << fechamento.toStdString();
    EXPECT_TRUE(fechamento.contains(QStringLiteral("O destino não foi alterado.")))
        << fechamento.toStdString();
    EXPECT_FALSE(botoes.contains(QStringLiteral("Restaurar o destino como estava")))
        << botoes.join(u',').toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_TRUE(QDir(Pasta())
                    .entryList({QStringLiteral("*.trabalho"), QStringLiteral("*.antes-*")}, QDir::Files)
                    .isEmpty());
}

// A finished run keeps the file it replaced: its closing box offers the way back, and one press puts
// the destination back as it was and shows its tables.
TEST_F(RestauracaoNaJanela, ACaixaDeUmaExecucaoCompletaOfereceRestaurarOArquivoSubstituido) {
    QString fechamento;
    QString resultado;
    std::map<QString, QStringList> convertido;
    Converte({"chkFabricantes"}, [&](QMessageBox& caixa) {
        fechamento = caixa.text();
        convertido = Conteudo(destino);
        apoio::Responde<QMessageBox>([&](QMessageBox& seguinte) {
            resultado = seguinte.text();
            seguinte.accept();
        });
        auto* restaurar = caixa.findChild<QPushButton*>(QStringLiteral("btnResposta1"));
        ASSERT_NE(restaurar, nullptr);
        EXPECT_EQ(restaurar->text(), QStringLiteral("Restaurar o destino como estava"));
        restaurar->click();
    });

    // The verdict first, then the conference of the load.
    EXPECT_EQ(fechamento.section(u'\n', 0, 0), QStringLiteral("Conversão concluída com sucesso!"));
    EXPECT_TRUE(fechamento.contains(QStringLiteral("\nConferência do destino: tudo confere.\n"))) << fechamento.toStdString();
    EXPECT_NE(convertido, antes) << "the copy took the destination's place";
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_TRUE(
        resultado.startsWith(QStringLiteral("Destino restaurado como estava antes da conversão: ") + destino))
        << resultado.toStdString();
    EXPECT_TRUE(resultado.contains(QStringLiteral("CADFABR 1 registro"))) << resultado.toStdString();
}

}  // namespace
