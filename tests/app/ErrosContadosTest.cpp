// A run whose families go on after errors is committed but never reported as a success:
// the closing box counts what was not written, the program without a window ends with status 3 and
// writes only the first errors of a family in full, and the window lets the operator silence a
// family's boxes. Also the subgroups of a group with blanks around its description, in the real run.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "AdaptadoresQt.h"
#include "Apoio.h"
#include "FalhasDaExecucao.h"
#include "FormatosRelatorio.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

const QString kFabricantes =
    QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY 1");
// The box of one refused brand: the family, the origin row and its key, and that the run goes on.
const QRegularExpression kErroFabricante(QStringLiteral(
    "^Fabricantes: o registro \\d+ da origem \\(DESCMARCA ruim\\) não foi gravado\\. Motivo: .*SEM_RUIM"));
const QString kDicaSemArquivo =
    QStringLiteral(". O relatório da conversão lista os primeiros de cada família.");
// The closing text names the file that lists every row.
const QString kDica = QStringLiteral(". Cada registro não gravado está em ");

// The rows of a run's list (the CSV beside its report), without its header.
QStringList LinhasDaLista(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!linhas.isEmpty()) linhas.removeFirst();
    return linhas;
}

TEST(FalhasDaExecucao, AfterTheFirstLinesOnlyACountEveryIntervalAndASummaryAtTheFamilysEnd) {
    support::MessageRecorder linhas;
    qint64 agora = 0;
    TFalhasDaExecucao falhas(&linhas);
    falhas.LimitaLinhas(2, 2000, [&agora] { return agora; });
    falhas.IniciaFamilia(QStringLiteral("Fabricantes"));
    for (qint64 t : {0, 0, 0, 500, 2100, 2200, 4200}) {
        agora = t;
        falhas.Show(platform::MessageKind::Error, QStringLiteral("erro em %1").arg(t));
    }
    falhas.EncerraFamilia();
    // A lookup's warning in the next family, and a clearing that failed.
    falhas.IniciaFamilia(QStringLiteral("Produtos"));
    falhas.Show(platform::MessageKind::Warning, QStringLiteral("Erro ao converter Fabricante. Motivo: x"));
    falhas.TabelaNaoEsvaziada(
        QStringLiteral("PRODUTO"),
        QStringLiteral("Erro na Exclusão da tabela PRODUTO.\rlock conflict\rVerifique se a tabela está "
                       "em Transação."));
    falhas.EncerraFamilia();

    QStringList vistas;
    for (const auto& e : linhas.shown) vistas << e.text;
    EXPECT_EQ(vistas, (QStringList{
                          QStringLiteral("erro em 0"),
                          QStringLiteral("erro em 0"),
                          QStringLiteral("Fabricantes: 1 mensagem de erro não mostrada até agora."),
                          QStringLiteral("Fabricantes: 3 mensagens de erro não mostradas até agora."),
                          QStringLiteral("Fabricantes: 5 mensagens de erro não mostradas até agora."),
                          QStringLiteral("Fabricantes: 7 mensagens de erro no total, 5 não mostradas."),
                          QStringLiteral("Erro ao converter Fabricante. Motivo: x"),
                          QStringLiteral("Erro na Exclusão da tabela PRODUTO.\rlock conflict\rVerifique se a "
                                         "tabela está em Transação."),
                      }));
    EXPECT_TRUE(falhas.HouveFalhas());
    EXPECT_EQ(
        falhas.TextoConclusao(),
        QStringLiteral("Conversão concluída com erros: Fabricantes: 7 registros não gravados; Produtos: 1 "
                       "aviso; tabela não esvaziada: PRODUTO") +
            kDicaSemArquivo);
}

// An origin with 25 brands of which 23 the destination refuses (a check the test adds to CADFABR).
class ErrosContados : public ::testing::Test {
protected:
    ErrosContados() {
        origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        QStringList marcas;
        for (int i = 1; i <= 25; ++i)
            marcas << QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', '%2')")
                          .arg(i)
                          .arg(i == 1 || i == 25 ? QStringLiteral("boa %1").arg(i) : QStringLiteral("ruim"));
        apoio::Executa(origem, marcas);
        apoio::Executa(
            destino,
            {QStringLiteral("ALTER TABLE CADFABR ADD CONSTRAINT SEM_RUIM CHECK (DESCRICAO <> 'RUIM')")});
    }

    support::TempDatabases bancos;
    QString origem;
    QString destino;
};

TEST_F(ErrosContados, WithoutAWindowTwentyErrorsThenCountsTheWarningAndStatusThree) {
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                             QStringLiteral("--familias"), QStringLiteral("fabricantes")});
    EXPECT_EQ(s.codigo, 3);
    int completas = 0;
    for (const QString& l : s.linhasDeErro) completas += kErroFabricante.match(l).hasMatch() ? 1 : 0;
    EXPECT_EQ(completas, 20) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_EQ(s.linhasDeErro.count(QStringLiteral("A conversão continua com o próximo registro.")), 20);
    EXPECT_TRUE(
        s.linhasDeErro.contains(QStringLiteral("Fabricantes: 1 mensagem de erro não mostrada até agora.")));
    EXPECT_TRUE(s.linhasDeErro.contains(
        QStringLiteral("Fabricantes: 23 mensagens de erro no total, 3 não mostradas.")));
    ASSERT_GE(s.linhasDeErro.size(), 2);
    // The closing line is the last, and it points to the list of every refused row, which the line
    // before it names too.
    const QString inicio =
        QStringLiteral("Conversão concluída com erros: Fabricantes: 23 registros não gravados") + kDica;
    ASSERT_TRUE(s.linhasDeErro.last().startsWith(inicio)) << s.linhasDeErro.last().toStdString();
    const QString lista = s.linhasDeErro.last().mid(inicio.size()).chopped(1);
    EXPECT_EQ(s.linhasDeErro[s.linhasDeErro.size() - 2],
              QStringLiteral("Todos os registros não gravados, pulados e valores cortados ou alterados, um por linha: ") +
                  lista);
    // Every one of the 23, not only the 20 written in full, with its row, key and reason.
    const QStringList linhas = LinhasDaLista(lista);
    ASSERT_EQ(linhas.size(), 23) << linhas.join('\n').toStdString();
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE(linhas[i].startsWith(
                        QStringLiteral("Fabricantes;%1;DESCMARCA;ruim;rejeitado;;ruim;;").arg(i + 2)) &&
                    linhas[i].contains(QStringLiteral("SEM_RUIM")))
            << linhas[i].toStdString();
    EXPECT_EQ(QFile::permissions(lista) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    EXPECT_FALSE(s.linhasDeErro.contains(QStringLiteral("Conversão concluída com sucesso!")));
    // Committed: the rows that could be written are there.
    EXPECT_EQ(support::CommittedColumnValues(destino, kFabricantes),
              (QStringList{QStringLiteral("00001|BOA 1"), QStringLiteral("00025|BOA 25")}));
}

TEST_F(ErrosContados, InTheWindowTheFirstBoxSilencesTheFamilyAndTheClosingBoxCountsEverything) {
    // A clearing that fails too: the old row stays, so its code is refused again.
    apoio::Executa(
        destino, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'VELHO')"),
                  QStringLiteral("CREATE EXCEPTION E_TRAVADA 'tabela travada pelo teste'"),
                  QStringLiteral("CREATE TRIGGER CADFABR_TRAVA FOR CADFABR BEFORE DELETE AS BEGIN EXCEPTION "
                                 "E_TRAVADA; END")});
    support::PumpRecorder bomba;
    TCaixasMensagemQt caixasQt;
    const platform::RunContext ambienteJanela(&caixasQt, &bomba);
    TFPrincipal janela(ambienteJanela);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    for (const auto& [botao, arquivo] :
         {std::pair{"btnAbrirOrigem", origem}, std::pair{"btnAbrirQuintor", destino}}) {
        const QString escolhido = arquivo;
        apoio::Responde<QFileDialog>([escolhido](QFileDialog& d) {
            emit d.fileSelected(escolhido);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        janela.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
    }
    janela.findChild<QCheckBox*>(QStringLiteral("chkFabricantes"))->setChecked(true);

    QStringList vistas;
    bool ofereceu = false;
    bool perguntouSubstituir = false;
    std::function<void(QMessageBox&)> responde = [&](QMessageBox& caixa) {
        // The question before anything is emptied: "Converter"; the one the conference's differences
        // ask before the copy replaces the destination: "Substituir o destino".
        const bool substituir = caixa.text().startsWith(QStringLiteral("A conferência encontrou diferenças"));
        perguntouSubstituir = perguntouSubstituir || substituir;
        if (substituir || caixa.text().startsWith(QStringLiteral("A conversão vai esvaziar"))) {
            apoio::Responde<QMessageBox>(responde);
            caixa.findChild<QPushButton*>(QStringLiteral("btnResposta0"))->click();
            return;
        }
        vistas << caixa.text();
        if (vistas.size() == 1) {
            // The first error box of the family: show no more of them.
            ofereceu = caixa.checkBox() != nullptr &&
                       caixa.checkBox()->objectName() == QStringLiteral("chkNaoMostrarMais");
            if (ofereceu) caixa.checkBox()->setChecked(true);
        }
        // Every box is answered until the closing one, so a box too many fails the count below
        // instead of waiting for ever.
        if (!caixa.text().startsWith(QStringLiteral("Conversão concluída")))
            apoio::Responde<QMessageBox>(responde);
        caixa.accept();
    };
    apoio::Responde<QMessageBox>(responde);
    janela.findChild<QPushButton*>(QStringLiteral("btnConverter"))->click();

    EXPECT_TRUE(ofereceu);
    EXPECT_TRUE(perguntouSubstituir);
    ASSERT_EQ(vistas.size(), 2) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("Erro na Exclusão da tabela CADFABR.")))
        << vistas[0].toStdString();
    // The conference after the run finds what the clearing left: the old row that kept the first
    // brand's code differs from it. The closing box says so first, then the run's errors.
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("Conversão concluída, mas o destino difere da origem.")))
        << vistas[1].toStdString();
    EXPECT_TRUE(vistas[1].contains(QStringLiteral("\n  CADFABR.DESCRICAO: 1\n"))) << vistas[1].toStdString();
    // 23 refused by the check, and the first brand's code held by the row that could not be deleted.
    const QString erros = QStringLiteral("Conversão concluída com erros: Fabricantes: 24 registros não "
                                         "gravados; tabela não esvaziada: CADFABR") +
                          kDica;
    ASSERT_TRUE(vistas[1].contains(erros)) << vistas[1].toStdString();
    // The boxes were silenced after the first refused row; the list the closing box names has all 24.
    const QString lista = vistas[1].mid(vistas[1].indexOf(erros) + erros.size()).section(u'\n', 0, 0).chopped(1);
    EXPECT_EQ(LinhasDaLista(lista).size(), 24);
    EXPECT_EQ(support::CommittedColumnValues(destino, kFabricantes),
              (QStringList{QStringLiteral("00001|VELHO"), QStringLiteral("00025|BOA 25")}));
}

// Every row written and only the clearing refused (the old row keeps a code no brand takes): still a
// run with errors, never a success.
TEST(TabelaNaoEsvaziada, AloneItEndsWithErrorsAndStatusThree) {
    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    apoio::Executa(origem,
                   {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'um')"),
                    QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'dois')")});
    apoio::Executa(
        destino, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'VELHO')"),
                  QStringLiteral("CREATE EXCEPTION E_TRAVADA 'tabela travada pelo teste'"),
                  QStringLiteral("CREATE TRIGGER CADFABR_TRAVA FOR CADFABR BEFORE DELETE AS BEGIN EXCEPTION "
                                 "E_TRAVADA; END")});
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                             QStringLiteral("--familias"), QStringLiteral("fabricantes")});
    // The row the clearing could not delete is still there: the conference after the run finds it
    // extra, and the run ends as one whose destination differs from the origin (5).
    EXPECT_EQ(s.codigo, 5) << s.linhasDeErro.join('\n').toStdString();
    ASSERT_FALSE(s.linhasDeErro.isEmpty());
    EXPECT_TRUE(s.linhasDeErro.join('\n').contains(QStringLiteral("Erro na Exclusão da tabela CADFABR.")))
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(s.linhasDeErro.contains(QStringLiteral(
        "Fabricantes: 2 na origem = 2 no destino iguais; 0 diferentes, 0 faltando, 1 a mais")))
        << s.linhasDeErro.join('\n').toStdString();
    // The copy differs from the origin: it is kept, and the destination stays as it was.
    EXPECT_TRUE(s.linhasDeErro.last().startsWith(QStringLiteral(
        "Conversão feita na cópia, mas ela difere da origem: o destino não foi alterado. A cópia convertida "
        "ficou em ")))
        << s.linhasDeErro.last().toStdString();
    // Before it, the run's own errors, with the file that lists every row.
    EXPECT_TRUE(s.linhasDeErro.join('\n').contains(
        QStringLiteral("Conversão concluída com erros: tabela não esvaziada: CADFABR") + kDica))
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_FALSE(s.linhasDeErro.contains(QStringLiteral("Conversão concluída com sucesso!")));
    EXPECT_EQ(support::CommittedColumnValues(destino, kFabricantes), QStringList{QStringLiteral("99999|VELHO")});
    const QFileInfoList guardadas =
        QFileInfo(destino).dir().entryInfoList({QStringLiteral("destino.fb.convertido-*")});
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(support::CommittedColumnValues(guardadas[0].absoluteFilePath(), kFabricantes),
              (QStringList{QStringLiteral("00001|UM"), QStringLiteral("00002|DOIS"),
                           QStringLiteral("99999|VELHO")}));
    // The kept report does not read as a finished conversion: its rows are in the kept copy.
    bool achado = false;
    for (const QString& arquivo : relatorio::Guardados()) {
        const std::optional<TRelatorioExecucao> r = relatorio::Le(arquivo);
        if (!r || QFileInfo(r->Destino).absoluteFilePath() != QFileInfo(destino).absoluteFilePath()) continue;
        achado = true;
        EXPECT_EQ(r->CopiaRetida, guardadas[0].absoluteFilePath());
        EXPECT_TRUE(relatorio::Titulo(*r).endsWith(QStringLiteral(": feita na cópia, destino não substituído")))
            << relatorio::Titulo(*r).toStdString();
    }
    EXPECT_TRUE(achado);
}

TEST(GruposComBrancos, TheSubgroupsOfAGroupWithBlanksAroundItsDescriptionStayUnderIt) {
    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    apoio::Executa(
        origem,
        {QStringLiteral(
             "INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, '   Ferragens ')"),
         QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000101', 2, 'Pregos')"),
         QStringLiteral(
             "INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000102', 2, 'Buchas')")});
    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
         QStringLiteral("--familias"), QStringLiteral("gruposprodutos,subgruposprodutos")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_EQ(
        support::CommittedColumnValues(
            destino, QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD ORDER BY 1")),
        QStringList{QStringLiteral("001|FERRAGENS")});
    EXPECT_EQ(
        support::CommittedColumnValues(
            destino,
            QStringLiteral(
                "SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || DESCRICAO AS L FROM SUBGRUP ORDER BY 1")),
        (QStringList{QStringLiteral("001|001|PREGOS"), QStringLiteral("001|002|BUCHAS")}));
}

}  // namespace
