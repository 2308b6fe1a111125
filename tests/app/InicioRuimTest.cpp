// A bad start never touches the destination: every way of giving a wrong origin, a wrong destination or
// a family this build does not convert, in the built program without a window and in the window. Each
// case asserts what the operator reads and what the destination holds afterwards.

#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "Apoio.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

// Each row becomes one text, code and description joined by a bar, so a whole table compares as a
// plain list of strings. Ordering by that text keeps the comparison independent of the order in
// which the rows are stored.
const QString kFabricantes =
    QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY 1");
const QString kGrupos = QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD ORDER BY 1");
// The sentence that must close a warning carrying the engine's reason. ConfereTexto also uses its
// length, so a change of wording here shifts that minimum too.
const QString kNadaAlterado = QStringLiteral("Nada foi alterado.");

// The path appears as the operator gave it, not resolved: the relative path and the link cases
// expect their own spelling here, not the destination's.
QString MesmoArquivo(const QString& origem) {
    return QStringLiteral(
               "O banco de dados de origem %1 é o mesmo arquivo do banco de dados de destino. "
               "Escolha o arquivo de origem; nada foi alterado.")
        .arg(origem);
}

// An origin with brands and a group, a destination that already holds converted rows (which a bad
// start must leave exactly as they are), and the bad files a technician can give.
class InicioRuim : public ::testing::Test {
protected:
    // The databases are filled here in the constructor, so each test starts from fresh ones. Both
    // %1 marks take the same number: i = 7 gives the brand '7', 'Marca 7'.
    InicioRuim() {
        origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        QStringList linhas;
        for (int i = 1; i <= 30; ++i)
            linhas << QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', 'Marca %1')")
                          .arg(i);
        linhas << QStringLiteral(
            "INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Tintas')");
        apoio::Executa(origem, linhas);
        apoio::Executa(
            destino,
            {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'ANTIGO')"),
             QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00002', 'OUTRO')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'FERRAGENS')")});
        // Taken last, once the rows above are in. Taken earlier, it would lack them and every
        // later comparison would fail. It holds 00001|ANTIGO, 00002|OUTRO and 001|FERRAGENS.
        antes = Conteudo();
    }

    // Writes the bytes under the temporary folder, replacing a file of the same name, and returns
    // its path. The file is closed, and so flushed, when f goes out of scope, before the caller
    // can use the path.
    QString Arquivo(const QString& nome, const QByteArray& bytes) {
        const QString caminho = QDir(bancos.Folder()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }
    // Copies the file byte by byte. A negative count, the default, takes all of it; otherwise just
    // that many bytes from the start are kept, which is how the truncated database is made.
    QString Copia(const QString& de, const QString& nome, qint64 bytes = -1) {
        QFile f(de);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return Arquivo(nome, bytes < 0 ? f.readAll() : f.read(bytes));
    }

    // Reads the fixture's own destination, whatever paths a case handed to the program. A test
    // that gives another file as the destination must check that file separately.
    QStringList Conteudo() const {
        return support::CommittedColumnValues(destino, kFabricantes) +
               support::CommittedColumnValues(destino, kGrupos);
    }

    // One bad start. Texto is the whole warning, or with Motivo its beginning: the engine's own
    // message follows, and the path must appear in the whole text exactly once.
    struct Caso {
        const char* nome;
        QString origem;  // empty: not given
        QString destino;
        QString familias;
        QString texto;
        // False by default, so the cases whose whole text is known can leave it out of their
        // initializer.
        bool motivo = false;
    };

    // Creates the bad files on disk and returns one case for each bad start. Call it once per
    // test: a second call would find the link already there, and creating it again fails.
    std::vector<Caso> Casos() {
        const QString pasta = QDir(bancos.Folder()).filePath(QStringLiteral("uma-pasta.fdb"));
        QDir().mkpath(pasta);
        const QString somenteLeitura = Copia(origem, QStringLiteral("somente-leitura.fdb"));
        // The permission is taken away after the copy is written, since Arquivo must open the same
        // file for writing.
        chmod(QFile::encodeName(somenteLeitura).constData(), 0444);
        const QString copiaDoDestino = Copia(destino, QStringLiteral("copia-do-destino.fdb"));
        // Just a path: no file is ever created there, which is the whole case.
        const QString faltando = QDir(bancos.Folder()).filePath(QStringLiteral("nao-existe.fdb"));
        // 20 bytes repeated 300 times, 6000 bytes of plain text, so this case has content that is
        // no database while the next one has no content at all.
        const QString texto =
            Arquivo(QStringLiteral("texto.fdb"), QByteArray("isto nao e um banco\n").repeated(300));
        const QString vazio = Arquivo(QStringLiteral("vazio.fdb"), QByteArray());
        // The first 16384 bytes are a real database's beginning and the rest is gone, so the file
        // looks right at its start and fails further in.
        const QString truncado = Copia(origem, QStringLiteral("truncado.fdb"), 16384);
        // An older origin whose tables lack a column each family reads.
        const QString semColunas = Copia(origem, QStringLiteral("sem-colunas.fdb"));
        // The tables stay and lose one column each, in a copy, so the case reaches the check of
        // columns and the fixture's origin remains whole for the others.
        apoio::Executa(semColunas, {QStringLiteral("ALTER TABLE EQMARCA DROP DESCMARCA"),
                                    QStringLiteral("ALTER TABLE EQGRUPO DROP DESCGRUP")});
        const QString fab = QStringLiteral("fabricantes");
        // The destination reached another way: a path relative to the working folder, a link.
        const QString relativo = QDir::current().relativeFilePath(destino);
        const QString link = QDir(bancos.Folder()).filePath(QStringLiteral("link-do-destino.fdb"));
        // The link has a name and an extension of its own, so comparing the two paths as text
        // would not show that they lead to one file.
        EXPECT_TRUE(QFile::link(destino, link));
        // The argument is ignored on purpose: the beginning is the same for each path, and
        // ConfereTexto looks for the path itself in the rest of the message.
        const auto naoAbre = [](const QString&) {
            return QStringLiteral("Não foi possível abrir o banco de dados de origem");
        };
        // SemOrigem must stay first. The window test uses one window for the whole list and skips
        // the choice of an origin when it is empty, so after another case the window would no
        // longer be one where nothing was chosen.
        return {
            {"SemOrigem", QString(), destino, fab,
             QStringLiteral(
                 "O banco de dados de origem não foi escolhido. Escolha o arquivo de origem antes de "
                 "converter; nada foi alterado.")},
            {"ArquivoQueNaoExiste", faltando, destino, fab, naoAbre(faltando), true},
            {"Pasta", pasta, destino, fab,
             QStringLiteral(
                 "O banco de dados de origem %1 é uma pasta, não um arquivo de banco de dados. Nada "
                 "foi alterado.")
                 .arg(pasta)},
            {"ArquivoDeTexto", texto, destino, fab, naoAbre(texto), true},
            {"ArquivoVazio", vazio, destino, fab, naoAbre(vazio), true},
            {"BancoTruncado", truncado, destino, fab, naoAbre(truncado), true},
            {"SomenteLeitura", somenteLeitura, destino, fab,
             QStringLiteral(
                 "O banco de dados de origem %1 está somente para leitura. O Firebird precisa gravar "
                 "no arquivo que abre, mesmo só para ler: dê permissão de escrita ao arquivo ou "
                 "converta a partir de uma cópia dele. Nada foi alterado.")
                 .arg(somenteLeitura)},
            {"ODestinoComoOrigem", destino, destino, fab, MesmoArquivo(destino)},
            {"ODestinoPorCaminhoRelativo", relativo, destino, fab, MesmoArquivo(relativo)},
            {"ODestinoPorLink", link, destino, fab, MesmoArquivo(link)},
            {"UmBancoDeDestinoComoOrigem", copiaDoDestino, destino,
             QStringLiteral("fabricantes,gruposprodutos"),
             QStringLiteral(
                 "O banco de dados de origem %1 tem as tabelas de um banco de destino (CLIENTE, "
                 "NCLIENTE, COMPCLIE, FORNECE, CADFABR, GRUPROD, SUBGRUP, PRODUTO, COMPPROD, "
                 "PRODUTODETALHE), não as de um banco de origem. Escolha o arquivo de origem certo; "
                 "nada foi alterado.")
                 .arg(copiaDoDestino)},
            {"ColunasFaltandoNaOrigem", semColunas, destino, QStringLiteral("fabricantes,gruposprodutos"),
             QStringLiteral(
                 "O banco de dados de origem %1 não tem colunas que as famílias marcadas leem: "
                 "EQMARCA.DESCMARCA (Fabricantes), EQGRUPO.DESCGRUP (Grupos de produtos). Nada foi "
                 "alterado.")
                 .arg(semColunas)},
        };
    }

    // Declared in the base fixture, so it outlives the window of the derived one: the window is
    // destroyed before the databases it may have used.
    support::TempDatabases bancos;
    QString origem;
    QString destino;
    QStringList antes;
};

// Without motivo the text must match exactly and caminho is not used. With it the engine's words
// vary, so just the beginning, the end, the path and a minimum length are checked.
void ConfereTexto(const QString& visto, const QString& esperado, bool motivo, const QString& caminho) {
    if (!motivo) {
        EXPECT_EQ(visto, esperado);
        return;
    }
    EXPECT_TRUE(visto.startsWith(esperado)) << visto.toStdString();
    EXPECT_TRUE(visto.endsWith(kNadaAlterado)) << visto.toStdString();
    EXPECT_EQ(visto.count(caminho), 1) << "the path once: " << visto.toStdString();
    // The 4 allows for the separators between the parts. With a beginning of 49 characters, an
    // ending of 18 and a path of 30, the sum is 101, so the warning needs at least 102: a message
    // with no reason in it fails.
    EXPECT_GT(visto.size(), esperado.size() + kNadaAlterado.size() + caminho.size() + 4)
        << "the engine's reason follows";
}

TEST_F(InicioRuim, WithoutAWindowEveryBadOriginStopsWithItsWarningAndStatusOneAndTouchesNothing) {
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        QStringList argumentos{QStringLiteral("--destino"), c.destino, QStringLiteral("--familias"),
                               c.familias};
        // With no origin the option is left out altogether, which is not the same as giving it an
        // empty value.
        if (!c.origem.isEmpty()) argumentos << QStringLiteral("--origem") << c.origem;
        const apoio::Saida s = apoio::RodaPrograma(argumentos);
        EXPECT_EQ(s.codigo, 1);
        // The replacement works in place, so it is made on a copy of the constant case. A carriage
        // return in an expected text is compared as a line break, because the error lines are
        // joined with one.
        ConfereTexto(s.linhasDeErro.join(QLatin1Char('\n')),
                     c.motivo ? c.texto : QString(c.texto).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                     c.motivo, c.origem);
        // Checked inside the loop, so a change in the destination is blamed on the case that made
        // it.
        EXPECT_EQ(Conteudo(), antes);
    }
}

// A path with no local file behind it, the same on both sides: a server's path or a file that is not
// there is the same database too, said before either side is opened.
TEST_F(InicioRuim, WithoutAWindowTheSamePathWithoutALocalFileOnBothSidesIsTheSameDatabase) {
    for (const QString& caminho : {QDir(bancos.Folder()).filePath(QStringLiteral("nao-existe.fb")),
                                   QStringLiteral("127.0.0.1/1:/dados/empresa.fb")}) {
        SCOPED_TRACE(caminho.toStdString());
        const apoio::Saida s =
            apoio::RodaPrograma({QStringLiteral("--origem"), caminho, QStringLiteral("--destino"), caminho,
                                 QStringLiteral("--familias"), QStringLiteral("fabricantes")});
        EXPECT_EQ(s.codigo, 1);
        // The whole list is compared, so a connection error printed beside the warning would fail
        // the test as well.
        EXPECT_EQ(s.linhasDeErro, QStringList{MesmoArquivo(caminho)});
    }
    EXPECT_EQ(Conteudo(), antes);
}

TEST_F(InicioRuim, WithoutAWindowTheOriginGivenAsDestinationTouchesNothing) {
    // The origin as the destination too: no row is tried, no success is reported.
    apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), origem,
                             QStringLiteral("--familias"), QStringLiteral("fabricantes")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(
        s.linhasDeErro,
        QStringList{QStringLiteral("O banco de dados de origem %1 é o mesmo arquivo do banco de dados de "
                                   "destino. Escolha o arquivo de origem; nada foi alterado.")
                        .arg(origem)});
    // Conteudo does not look at this file, so the origin's brands are counted directly: all 30
    // must still be there after it was named as the destination.
    EXPECT_EQ(support::CommittedColumnValues(origem, QStringLiteral("SELECT COUNT(*) AS L FROM EQMARCA")),
              QStringList{QStringLiteral("30")});

    // A copy of the origin as the destination: its tables are the origin's.
    const QString copia = Copia(origem, QStringLiteral("copia-da-origem.fb"));
    // The copy is a different file, so the same-file check lets it through and the tables it holds
    // must give it away. This mirrors the case of a destination's copy given as the origin.
    s = apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), copia,
                             QStringLiteral("--familias"), QStringLiteral("fabricantes")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(
        s.linhasDeErro,
        QStringList{QStringLiteral("O banco de dados de destino %1 tem as tabelas de um banco de origem "
                                   "(VDCLIENTE, CPFORNECED, EQMARCA, EQGRUPO, EQPRODUTO), não as de um "
                                   "banco de destino. Escolha o arquivo de destino certo; nada foi "
                                   "alterado.")
                        .arg(copia)});

    EXPECT_EQ(Conteudo(), antes);
}

// The same starts in the window: the operator chooses the files with "Abrir", ticks and presses
// "Converter"; the warning is the last box, and the destination is untouched.
class InicioRuimNaJanela : public InicioRuim {
protected:
    // The window must be on screen before any button is clicked. The check is an EXPECT because a
    // fatal assertion cannot be used in a constructor.
    InicioRuimNaJanela() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    void Escolhe(const char* botao, const QString& arquivo) {
        // The answer is prepared before the click, since the dialog opens during it. The call to
        // done goes through QDialog because QFileDialog declares its own as protected; being
        // virtual, it still runs that one.
        apoio::Responde<QFileDialog>([arquivo](QFileDialog& d) {
            emit d.fileSelected(arquivo);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        janela.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
    }
    void Marca(const char* caixa, bool marcada) {
        janela.findChild<QCheckBox*>(QString::fromLatin1(caixa))->setChecked(marcada);
    }

    apoio::Caixas caixas;
    support::PumpRecorder bomba;
    // The order of these members matters: the context keeps the addresses of the two recorders and
    // the window is built from the context. They are destroyed in reverse, so the window goes
    // first.
    platform::RunContext ambienteJanela{&caixas, &bomba};
    TFPrincipal janela{ambienteJanela};
};

TEST_F(InicioRuimNaJanela, EveryBadOriginStopsWithItsWarningAndTouchesNothing) {
    Escolhe("btnAbrirQuintor", destino);
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        if (!c.origem.isEmpty()) Escolhe("btnAbrirOrigem", c.origem);
        Marca("chkFabricantes", true);
        // Set in each round, not just when needed, so the tick left by a case with both families
        // does not carry over to the next.
        Marca("chkGruposProdutos", c.familias.contains(QLatin1String("gruposprodutos")));
        // Choosing a bad file can already show a box, so the list is emptied after the choice and
        // what remains comes from the conversion button.
        caixas.mostradas.clear();
        janela.findChild<QPushButton*>(QStringLiteral("btnConverter"))->click();
        // Fatal, because taking the last element of an empty list is undefined.
        ASSERT_FALSE(caixas.mostradas.empty());
        EXPECT_EQ(caixas.mostradas.back().tipo, platform::MessageKind::Warning);
        ConfereTexto(caixas.mostradas.back().texto, c.texto, c.motivo, c.origem);
        EXPECT_EQ(Conteudo(), antes);
        // The next round depends on it too: a click on a disabled button does nothing.
        EXPECT_TRUE(janela.findChild<QPushButton*>(QStringLiteral("btnConverter"))->isEnabled());
    }
}

TEST_F(InicioRuimNaJanela, AConnectionErrorNamesItsSideAndPathOnce) {
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);

    // Choosing a missing destination: the error names the side, and the path once.
    caixas.mostradas.clear();
    const QString faltando = QDir(bancos.Folder()).filePath(QStringLiteral("sumiu.fb"));
    // Converter is never pressed in this test, so the single box comes from choosing the file,
    // after a valid destination had been chosen.
    Escolhe("btnAbrirQuintor", faltando);
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados de destino")))
        << caixas.mostradas[0].texto.toStdString();
    EXPECT_EQ(caixas.mostradas[0].texto.count(faltando), 1) << caixas.mostradas[0].texto.toStdString();
}

}  // namespace
