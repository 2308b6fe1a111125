// The simulation: the ticked families run on a copy of the destination that goes away afterwards; the
// real destination keeps every row, and the copy ends as a real run leaves the destination. A
// destination on a server is refused, in the window and without one.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "Bancos.h"
#include "DialogoRelatorio.h"
#include "FormatosRelatorio.h"
#include "Simulacao.h"
#include "TelaPrincipal.h"

namespace {

using seguranca::Conteudo;
using seguranca::Copias;

const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");
const QString kSimulada = QStringLiteral("Simulação concluída: nada foi gravado no destino.");

// What a report says of each family, as lines to compare (every figure but the times).
QStringList Figuras(const TRelatorioExecucao& r) {
    QStringList linhas;
    for (const FamiliaRelatorio& f : r.Familias) {
        linhas << QStringLiteral(
                      "%1: origem %2, lidos %3, gravados %4, pulados %5, rejeitados %6, concluída %7")
                      .arg(f.Nome)
                      .arg(f.TotalOrigem)
                      .arg(f.Lidos)
                      .arg(f.Gravados)
                      .arg(f.Pulados)
                      .arg(f.Rejeitados)
                      .arg(f.Concluida);
        for (auto t = f.GravadosPorTabela.cbegin(); t != f.GravadosPorTabela.cend(); ++t)
            linhas << QStringLiteral("  %1 gravados em %2").arg(t.value()).arg(t.key());
        for (auto t = f.Referencias.cbegin(); t != f.Referencias.cend(); ++t)
            linhas << QStringLiteral("  %1: %2 encontrados, %3 criados")
                          .arg(t.key())
                          .arg(t.value().Encontrados)
                          .arg(t.value().Criados);
        for (auto t = f.Cortes.cbegin(); t != f.Cortes.cend(); ++t)
            linhas << QStringLiteral("  %1 cortes em %2").arg(t.value()).arg(t.key());
    }
    return linhas;
}

// What the report the window offered after its last run says: its notes and its figures (the
// dialog is closed here).
struct Oferecido {
    QStringList Notas;
    QStringList Figuras;
    QString Titulo;
};
std::optional<Oferecido> RelatorioOferecido(QWidget& janela) {
    std::optional<Oferecido> oferecido;
    for (TDialogoRelatorio* d : janela.findChildren<TDialogoRelatorio*>())
        if (d->isVisible()) {
            oferecido =
                Oferecido{d->Relatorio().Notas, Figuras(d->Relatorio()), relatorio::Titulo(d->Relatorio())};
            d->close();
        }
    return oferecido;
}

class Simulacao : public seguranca::JanelaComBancos {};

TEST_F(Simulacao, NaJanelaODestinoFicaIntactoEACopiaTerminaComoUmaConversaoReal) {
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QCheckBox>("chkGruposProdutos")->setChecked(true);
    std::map<QString, QStringList> naCopia;
    QString copia;
    janela.SetAntesDeApagarCopia([&](const QString& caminho) {
        copia = caminho;
        naCopia = Conteudo(caminho);
    });

    // While the simulation runs the window says it is one.
    bool marcada = false;
    caixas.AoMostrar = [&](platform::MessageKind, const QString&) {
        marcada = Controle<QLabel>("lblSimulacao")->isVisible() &&
                  janela.windowTitle().contains(QStringLiteral("SIMULAÇÃO"));
    };

    Controle<QPushButton>("btnSimular")->click();
    caixas.AoMostrar = nullptr;

    // It never ends as a conversion does: the box says nothing was written, with the copy's figures.
    EXPECT_TRUE(marcada);
    // Then the conference of the copy against the origin.
    ASSERT_EQ(caixas.Textos().size(), 1);
    EXPECT_TRUE(caixas.Textos()[0].startsWith(
        kSimulada + QStringLiteral("\rFabricantes: 2 lidos, 2 gravados na cópia, 0 pulados, 0 "
                                   "não gravados\rGrupos de produtos: 2 lidos, 2 gravados na "
                                   "cópia, 0 pulados, 0 não gravados\rConferência do destino: tudo confere.\r")))
        << caixas.Textos()[0].toStdString();
    EXPECT_FALSE(Controle<QLabel>("lblSimulacao")->isVisible());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Conversor Kelvora"));
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_NE(copia, destino);
    EXPECT_FALSE(QFileInfo::exists(copia)) << "the copy is gone";
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_TRUE(Copias(Pasta()).isEmpty()) << "a simulation needs no backup";
    ASSERT_FALSE(janela.NotasDaUltimaExecucao().Linhas().isEmpty());
    EXPECT_EQ(janela.NotasDaUltimaExecucao().Linhas().first(), TSimulacao::NotaDoTopo(destino));
    EXPECT_EQ(Controle<QLabel>("lblInfo")->text(),
              QStringLiteral("Simulação: o destino real não foi alterado."));
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    // The simulation's report says at its top that the real destination was not touched.
    const std::optional<Oferecido> simulado = RelatorioOferecido(janela);
    ASSERT_TRUE(simulado.has_value()) << "the window offers the simulation's report";
    ASSERT_FALSE(simulado->Notas.isEmpty());
    EXPECT_EQ(simulado->Notas.first(), TSimulacao::NotaDoTopo(destino));
    EXPECT_TRUE(simulado->Titulo.startsWith(QStringLiteral("Simulação (nada gravado no destino) de ")))
        << simulado->Titulo.toStdString();

    // The real run, on the real destination, ends where the copy did, and its report has the same
    // figures without the simulation's note.
    caixas.mostradas.clear();
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Vereditos(), QStringList{kSucesso});
    ASSERT_NE(naCopia, antes);
    EXPECT_EQ(Conteudo(destino), naCopia);
    const std::optional<Oferecido> real = RelatorioOferecido(janela);
    ASSERT_TRUE(real.has_value());
    EXPECT_FALSE(real->Notas.contains(TSimulacao::NotaDoTopo(destino)));
    EXPECT_FALSE(real->Figuras.isEmpty());
    EXPECT_EQ(simulado->Figuras, real->Figuras);
    EXPECT_TRUE(real->Titulo.startsWith(QStringLiteral("Conversão de "))) << real->Titulo.toStdString();
    // The list of earlier reports tells the two apart, newest first.
    const QStringList guardados = relatorio::Guardados();
    ASSERT_GE(guardados.size(), 2);
    EXPECT_TRUE(relatorio::Titulo(*relatorio::Le(guardados[0])).startsWith(QStringLiteral("Conversão de ")));
    EXPECT_TRUE(relatorio::Titulo(*relatorio::Le(guardados[1])).startsWith(QStringLiteral("Simulação ")));
    // The simulation's report names the destination it stands for, never its temporary copy.
    EXPECT_EQ(relatorio::Le(guardados[1])->Destino, destino);
    EXPECT_NE(relatorio::Le(guardados[1])->Destino, copia);
}

TEST_F(Simulacao, UmDestinoEmServidorERecusadoAntesDeQualquerCoisa) {
    const QString servidor = QStringLiteral("servidor:/dados/destino.fb");
    // As the window holds a server path once chosen.
    Controle<QLineEdit>("edtCaminhoBDDestino")->setText(servidor);
    janela.ibdQuintor().SetDatabaseName(servidor);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    bool executou = false;
    janela.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });

    Controle<QPushButton>("btnSimular")->click();

    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.mostradas[0].texto, TSimulacao::MotivoRecusa(servidor));
    EXPECT_TRUE(caixas.mostradas[0].texto.contains(QStringLiteral("está em um servidor")));
    EXPECT_FALSE(executou);

    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), servidor,
         QStringLiteral("--familias"), QStringLiteral("fabricantes"), QStringLiteral("--simular")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.linhasDeErro, QStringList{TSimulacao::MotivoRecusa(servidor)});
}

TEST_F(Simulacao, SemJanelaOSimularDeixaODestinoComoEstavaEDizIssoNoTopo) {
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                             QStringLiteral("--familias"), QStringLiteral("fabricantes,gruposprodutos"),
                             QStringLiteral("--simular")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    // The closing line is the simulation's, and the last; no line reads as a conversion's end.
    ASSERT_FALSE(s.linhasDeErro.isEmpty());
    EXPECT_EQ(s.linhasDeErro.last(), kSimulada);
    EXPECT_TRUE(s.linhasDeErro.contains(
        QStringLiteral("Fabricantes: 2 lidos, 2 gravados na cópia, 0 pulados, 0 não gravados")));
    EXPECT_TRUE(s.linhasDeErro.filter(QStringLiteral("Conversão concluída")).isEmpty());
    EXPECT_TRUE(s.linhasDeErro.filter(QStringLiteral("Conversão de ")).isEmpty())
        << "the report's table is titled as a simulation";
    EXPECT_TRUE(s.linhasDeErro.contains(TSimulacao::NotaDoTopo(destino)))
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_TRUE(Copias(Pasta()).isEmpty());
}

}  // namespace
