// Conversions through a real Firebird server: the test's own server process on a free local port,
// as a technician's destination on the site's server is reached ("host/port:/path").

#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "db/DbError.h"
#include "db/ServiceManager.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"

namespace {

const QString kErroDaExecucao = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
// The server's own words for a refused login.
const QString kLoginRecusado = QStringLiteral("Your user name and password are not defined");

class Servidor : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::ServidorFirebird::Programa().isEmpty())
            GTEST_SKIP() << "the Firebird server (Debian package firebird3.0-server) is not installed";
        servidor = std::make_unique<support::ServidorFirebird>();
        // The test's own connections log in as the Firebird tools do; a password given to a
        // connection still wins.
        qputenv("ISC_PASSWORD", servidor->Senha().toUtf8());
    }
    void TearDown() override { qunsetenv("ISC_PASSWORD"); }

    support::TempDatabases bancos;
    std::unique_ptr<support::ServidorFirebird> servidor;
};

// The arguments a process was started with, as any user of the machine can read them.
QByteArray LinhaDeComando(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files under a folder (links not followed) whose bytes hold the text, in UTF-8 or UTF-16.
QStringList ArquivosQueContem(const QString& pasta, const QString& texto) {
    QStringList achados;
    const QByteArray utf8 = texto.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16)) achados << f.fileName();
    }
    return achados;
}

// Every family this build converts, through the server on both sides and through the embedded
// engine on a copy of the same files: the destinations end identical, row for row.
TEST_F(Servidor, UmaExecucaoCompletaPeloServidorDeixaOMesmoDestinoQueOsArquivosLocais) {
    const QDir pasta(bancos.Folder());
    pasta.mkpath(QStringLiteral("servidor"));
    pasta.mkpath(QStringLiteral("local"));
    // The demo data: every family's origin table with a few thousand rows of accents, quotes and masks.
    QProcess gera;
    gera.start(QStringLiteral(KELVORA_GERA_DEMO), {pasta.filePath(QStringLiteral("servidor"))});
    ASSERT_TRUE(gera.waitForFinished(300000));
    ASSERT_EQ(gera.exitCode(), 0) << gera.readAllStandardError().toStdString();
    const QString familias = QString::fromUtf8(gera.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(familias.contains(QLatin1String("fabricantes"))) << familias.toStdString();
    for (const char* arquivo : {"origem.fdb", "destino.fb"})
        ASSERT_TRUE(QFile::copy(pasta.filePath(QStringLiteral("servidor/") + QLatin1String(arquivo)),
                                pasta.filePath(QStringLiteral("local/") + QLatin1String(arquivo))));
    const auto caminho = [&](const char* lado, const char* arquivo) {
        return pasta.filePath(QLatin1String(lado) + QLatin1Char('/') + QLatin1String(arquivo));
    };
    const QString origemRemota =
        servidor->Caminho(caminho("servidor", "origem.fdb"), QStringLiteral("localhost"));
    const QString destinoRemoto =
        servidor->Caminho(caminho("servidor", "destino.fb"), QStringLiteral("localhost"));
    ASSERT_TRUE(destinoRemoto.startsWith(QStringLiteral("localhost/%1:/").arg(servidor->Porta())));

    servidor::Programa remoto({QStringLiteral("--origem"), origemRemota, QStringLiteral("--destino"),
                               destinoRemoto, QStringLiteral("--familias"), familias},
                              servidor->Senha().toUtf8());
    ASSERT_TRUE(remoto.Termina());
    EXPECT_EQ(remoto.codigo, 0) << remoto.erros.toStdString();
    EXPECT_TRUE(remoto.erros.contains(QStringLiteral("Conversão concluída com sucesso!")));
    // A server's destination is converted in place, as it always was, and the run says so before it
    // starts; a local one through a working copy, the replaced file kept beside it.
    EXPECT_TRUE(remoto.erros.contains(QStringLiteral(
        "O destino está em um servidor: a conversão grava diretamente nele, e uma falha ou uma parada o "
        "deixa convertido em parte até que seja restaurado.")))
        << remoto.erros.toStdString();
    EXPECT_TRUE(QDir(pasta.filePath(QStringLiteral("servidor")))
                    .entryList({QStringLiteral("*.trabalho"), QStringLiteral("*.antes-*")}, QDir::Files)
                    .isEmpty());

    servidor::Programa local({QStringLiteral("--origem"), caminho("local", "origem.fdb"),
                              QStringLiteral("--destino"), caminho("local", "destino.fb"),
                              QStringLiteral("--familias"), familias});
    ASSERT_TRUE(local.Termina());
    EXPECT_EQ(local.codigo, 0) << local.erros.toStdString();
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("local")))
                  .entryList({QStringLiteral("destino.fb.antes-*")}, QDir::Files)
                  .size(),
              1);

    db::Connection pelaRede;
    pelaRede.SetDatabaseName(destinoRemoto);
    db::Connection noArquivo;
    noArquivo.SetDatabaseName(caminho("local", "destino.fb"));
    const QMap<QString, QStringList> remotas = servidor::Conteudo(pelaRede);
    const QMap<QString, QStringList> locais = servidor::Conteudo(noArquivo);
    ASSERT_EQ(remotas.keys(), locais.keys());
    for (const QString& tabela : remotas.keys())
        EXPECT_EQ(remotas[tabela], locais[tabela]) << tabela.toStdString();
    for (const char* tabela : {"CADFABR", "GRUPROD", "SUBGRUP"})
        EXPECT_GT(remotas[QLatin1String(tabela)].size(), 10) << tabela;
}

// A wrong password: the server refuses it with its own message, and the password shows up in no
// message, no argument list (ours or the server's), no output and no file.
TEST_F(Servidor, UmaSenhaErradaERecusadaComAMensagemDoServidorENaoApareceEmLugarNenhum) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    const QString errada =
        QStringLiteral("Errada%1").arg(QRandomGenerator::global()->bounded(100000, 999999));

    // The database layer: the server's message, as the window's error box shows it.
    db::Connection banco;
    banco.SetDatabaseName(servidor->Caminho(destino));
    banco.SetPassword(errada);
    try {
        banco.Connect();
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(kLoginRecusado)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(errada));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(errada));
    }
    EXPECT_FALSE(banco.Connected());

    // The program without a window, its password from the environment. The server is frozen while
    // the program tries to log in, so both processes are surely alive when their arguments are read.
    servidor->Suspende();
    servidor::Programa programa(
        {QStringLiteral("--origem"), servidor->Caminho(origem), QStringLiteral("--destino"),
         servidor->Caminho(destino), QStringLiteral("--familias"), QStringLiteral("fabricantes")},
        errada.toUtf8());
    // Right after the start the child may still be replacing its image (its argument list is then
    // empty or the test's own): read it again until the program's own shows.
    QByteArray doPrograma = LinhaDeComando(programa.Pid());
    for (QElapsedTimer espera;
         !doPrograma.contains("--destino") && (!espera.isValid() || espera.elapsed() < 10000);
         doPrograma = LinhaDeComando(programa.Pid())) {
        if (!espera.isValid()) espera.start();
        QThread::msleep(10);
    }
    const QByteArray doServidor = LinhaDeComando(servidor->Pid());
    servidor->Retoma();
    ASSERT_TRUE(doPrograma.contains("--destino")) << "the program's arguments were read while it ran";
    ASSERT_FALSE(doServidor.isEmpty());
    for (const QString& senha : {errada, servidor->Senha()}) {
        EXPECT_FALSE(doPrograma.contains(senha.toUtf8())) << doPrograma.toStdString();
        EXPECT_FALSE(doServidor.contains(senha.toUtf8())) << doServidor.toStdString();
    }
    ASSERT_TRUE(programa.Termina());
    EXPECT_EQ(programa.codigo, 1);
    EXPECT_TRUE(programa.erros.contains(kLoginRecusado)) << programa.erros.toStdString();
    EXPECT_FALSE(programa.erros.contains(errada));
    EXPECT_FALSE(programa.saida.contains(errada));

    // Neither password in any file of the server (configuration, security database, log, lock and
    // temporary files), of the program's settings or beside the databases.
    for (const QString& pasta : {servidor->Pasta(), programa.PastaConfiguracoes(), bancos.Folder()}) {
        EXPECT_EQ(ArquivosQueContem(pasta, errada), QStringList()) << pasta.toStdString();
        EXPECT_EQ(ArquivosQueContem(pasta, servidor->Senha()), QStringList()) << pasta.toStdString();
    }
}

// The way back through the server: --restaurar with a destination on the server restores the backup
// there, through the server's own service manager. While anyone is attached to the destination (the
// business system on another machine) the server refuses to replace it: the program names the
// destination, the reason and what to close, and the destination stays as it is; once let go, the
// restore puts back what the backup holds.
TEST_F(Servidor, RestaurarPeloServidorRecusaUmDestinoEmUsoEDepoisVoltaOQueEra) {
    const QString arquivo = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    const QString destino = servidor->Caminho(arquivo);
    support::ExecuteCommitted(
        destino, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'VELHA')")});
    const QString copia = QDir(bancos.Folder()).filePath(QStringLiteral("destino.fbk"));
    {
        db::ServiceManager servico(destino.left(destino.indexOf(u':')), support::ServidorFirebird::Usuario(),
                                   servidor->Senha());
        servico.Backup(arquivo, copia);
    }
    support::ExecuteCommitted(
        destino, {QStringLiteral("DELETE FROM CADFABR"),
                  QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'NOVA')")});
    const auto marcas = [&] {
        return support::CommittedColumnValues(destino, QStringLiteral("SELECT DESCRICAO AS L FROM CADFABR"));
    };
    const QStringList argumentos{QStringLiteral("--restaurar"), copia, QStringLiteral("--destino"), destino};

    db::Connection outro;
    outro.SetDatabaseName(destino);
    outro.Connect();
    {
        servidor::Programa recusado(argumentos, servidor->Senha().toUtf8());
        ASSERT_TRUE(recusado.Termina());
        EXPECT_EQ(recusado.codigo, 1) << recusado.erros.toStdString();
        EXPECT_TRUE(recusado.erros.contains(
            QStringLiteral("O banco de dados de destino %1 está aberto em outro programa").arg(destino)))
            << recusado.erros.toStdString();
        EXPECT_TRUE(recusado.erros.contains(
            QStringLiteral("Feche o sistema de gestão ou qualquer outro programa que o use")));
    }
    outro.Disconnect();
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("NOVA")});

    servidor::Programa restaurado(argumentos, servidor->Senha().toUtf8());
    ASSERT_TRUE(restaurado.Termina());
    EXPECT_EQ(restaurado.codigo, 0) << restaurado.erros.toStdString();
    const QStringList linhas = restaurado.erros.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), QStringLiteral("Destino restaurado como estava antes da conversão: ") + destino);
    EXPECT_TRUE(restaurado.erros.contains(QStringLiteral("CADFABR 1 registro,")))
        << restaurado.erros.toStdString();
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("VELHA")});
}

// A label and pump that act once, at a chosen row of a chosen family (the family loop pumps once
// per origin row, after setting the row's text).
class AcaoNaLinha : public platform::IStatusLabel, public platform::IMessagePump {
public:
    AcaoNaLinha(QString prefixo, std::function<void()> acao)
        : prefixo_(std::move(prefixo)), acao_(std::move(acao)) {}
    QString Text() const override { return texto_; }
    void SetText(const QString& t) override { texto_ = t; }
    void ProcessMessages() override {
        if (acao_ && texto_.startsWith(prefixo_)) {
            auto acao = std::move(acao_);
            acao_ = nullptr;
            acao();
        }
    }

private:
    QString prefixo_;
    std::function<void()> acao_;
    QString texto_;
};

// The server stops while a family is half written: the run ends with the error box naming the lost
// connection; after a restart the destination holds the families committed before and nothing of
// the half-written one, whose clearing had been committed.
TEST_F(Servidor, OServidorParadoNoMeioDeUmaFamiliaDeixaAsFamiliasConfirmadasESóElas) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    QStringList carga;
    for (int i = 1; i <= 40; ++i)
        carga << QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (%1, 'Marca %1')").arg(i);
    for (int i = 1; i <= 600; ++i)
        carga << QStringLiteral(
                     "INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('%1', 1, 'Grupo %1')")
                     .arg(i, 4, 10, QLatin1Char('0'));
    support::ExecuteCommitted(origem, carga);
    const QString remoto = servidor->Caminho(destino);
    support::ExecuteCommitted(
        remoto, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
                 QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ANTIGO')"),
                 QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) "
                                "VALUES ('999', '999', 'ANTIGO')")});

    // As the window opens both sides: connected, transactions started.
    db::Connection ibdOrigem;
    ibdOrigem.SetDatabaseName(origem);
    ibdOrigem.DefaultTransaction().Start();
    db::Connection ibdQuintor;
    ibdQuintor.SetDatabaseName(remoto);
    ibdQuintor.DefaultTransaction().Start();

    AcaoNaLinha progresso(QStringLiteral("Convertendo Grupos de produtos - Registro 300 "),
                          [&] { servidor->Para(); });
    support::GaugeRecorder barra;
    support::MessageRecorder caixas;
    const platform::RunContext ambiente(&caixas, &progresso);
    QStringList lista;
    TClassesConversaoController::pIniciaListaParametros(lista);
    FamiliasMarcadas marcadas;
    marcadas[Familia::Fabricantes] = marcadas[Familia::GruposProdutos] =
        marcadas[Familia::SubGruposProdutos] = true;
    TClassesConversaoController::pCarregaParametros(lista, marcadas);
    const bool concluida = TClassesConversaoController(ambiente).FEfetuaConversao(
        lista, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor, ibdQuintor.DefaultTransaction(), barra,
        progresso);

    EXPECT_FALSE(concluida);
    ASSERT_EQ(caixas.shown.size(), 1u);
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(texto.startsWith(kErroDaExecucao)) << texto.toStdString();
    // The client's words for a link that broke under a request (which half failed first depends on
    // how far the request had gone).
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("Error (reading|writing) data (from|to) the connection"))))
        << texto.toStdString();
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Grupos de produtos - Registro 300 de 600"));
    EXPECT_EQ(barra.Max(), 0);
    // What the window does before the next run: the dead link is found and closed.
    EXPECT_FALSE(ibdQuintor.TestConnected());
    EXPECT_FALSE(ibdQuintor.Connected());

    servidor->Inicia();
    EXPECT_EQ(servidor::Linhas(remoto, QStringLiteral("CADFABR")), 40)
        << "the manufacturers were committed by the groups' clearing";
    EXPECT_EQ(servidor::Linhas(remoto, QStringLiteral("GRUPROD")), 0)
        << "the groups' clearing was committed, none of the 299 groups written after it";
    EXPECT_EQ(servidor::Linhas(remoto, QStringLiteral("SUBGRUP")), 1) << "the subgroups never ran";
    // The destination is sound: the next run through the restarted server converts everything.
    ibdQuintor.DefaultTransaction().Start();
    caixas.shown.clear();
    EXPECT_TRUE(TClassesConversaoController(ambiente).FEfetuaConversao(
        lista, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor, ibdQuintor.DefaultTransaction(), barra,
        progresso));
    EXPECT_EQ(servidor::Linhas(remoto, QStringLiteral("GRUPROD")), 600);
    ibdQuintor.Disconnect();
}

// Without a window (standard error not a terminal) a clearing that waits for rows another user holds
// gets lines of its own saying what the run waits for, with growing seconds, then the error.
TEST_F(Servidor, SemJanelaUmaEsperaLongaTemLinhasQueDizemOQueAExecucaoAguarda) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    support::ExecuteCommitted(origem, {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) "
                                                      "VALUES ('0001', 1, 'Grupo')")});
    support::ExecuteCommitted(
        destino, {QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'VELHO')")});
    db::Connection outro;
    outro.SetDatabaseName(servidor->Caminho(destino));
    db::Query mudanca(outro);
    mudanca.SetSQL(QStringLiteral("UPDATE GRUPROD SET DESCRICAO = 'DO OUTRO' WHERE CODGRUPO = '001'"));
    mudanca.Execute();

    servidor::Programa programa(
        {QStringLiteral("--origem"), servidor->Caminho(origem), QStringLiteral("--destino"),
         servidor->Caminho(destino), QStringLiteral("--familias"), QStringLiteral("gruposprodutos"),
         QStringLiteral("--espera-bloqueio"), QStringLiteral("6")},
        servidor->Senha().toUtf8());
    ASSERT_TRUE(programa.Termina());
    outro.DefaultTransaction().Commit();
    outro.Disconnect();
    EXPECT_EQ(programa.codigo, 1);
    const QStringList linhas = programa.erros.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A line every two seconds or so of the wait, from the second second on.
    const QStringList esperas = linhas.filter(QStringLiteral("Aguardando: "));
    ASSERT_GE(esperas.size(), 2) << programa.erros.toStdString();
    EXPECT_EQ(esperas.first(), QStringLiteral("Aguardando: esvaziando GRUPROD — 2 s"));
    int antes = 0;
    for (const QString& espera : esperas) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Aguardando: esvaziando GRUPROD — (\\d+) s$")).match(espera);
        ASSERT_TRUE(m.hasMatch()) << espera.toStdString();
        EXPECT_GE(m.captured(1).toInt(), antes + 2);
        antes = m.captured(1).toInt();
    }
    // The label of the clearing comes before its waits (only the run's note on the server's backup
    // precedes it).
    const qsizetype esvaziando = linhas.indexOf(QStringLiteral("Esvaziando GRUPROD..."));
    ASSERT_GE(esvaziando, 0) << programa.erros.toStdString();
    EXPECT_LT(esvaziando, linhas.indexOf(esperas.first())) << programa.erros.toStdString();
    EXPECT_TRUE(programa.erros.contains(kErroDaExecucao + QStringLiteral("Ao esvaziar a tabela GRUPROD: ")))
        << programa.erros.toStdString();
    // That the program makes no backup of a server's destination is said once before the run, in the
    // list of what will be emptied (the report's notes, printed at the end, keep it too).
    const qsizetype relatorio = linhas.indexOf(QStringLiteral("Relatório da conversão"));
    ASSERT_GT(relatorio, 0) << programa.erros.toStdString();
    EXPECT_EQ(linhas.mid(0, relatorio).filter(QStringLiteral("cópia de segurança dele")).size(), 1)
        << programa.erros.toStdString();
}

}  // namespace

namespace {

// The program stopped by a signal in the middle of a family, on local files and through the server:
// it ends at the next row with its own status (130 for SIGINT, 143 for SIGTERM), never a crash, after
// rolling back to the last commit point, and says what the destination holds and how to restore it.
TEST_F(Servidor, UmSinalParaAExecucaoNoProximoRegistroSemQuebrar) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    QStringList digitos{QStringLiteral("CREATE TABLE DIGITOS (D INTEGER)")};
    support::ExecuteCommitted(origem, digitos);
    digitos.clear();
    for (int d = 0; d < 10; ++d) digitos << QStringLiteral("INSERT INTO DIGITOS (D) VALUES (%1)").arg(d);
    digitos << QStringLiteral(
        "INSERT INTO EQMARCA (CODMARCA, DESCMARCA) SELECT N, IIF(N <= 3, 'ruim', 'Marca ' || N) FROM (SELECT "
        "A.D * 10000 + "
        "B.D * 1000 + C.D * 100 + E.D * 10 + F.D + 1 AS N FROM DIGITOS A, DIGITOS B, DIGITOS C, DIGITOS E, "
        "DIGITOS F) WHERE N <= 5000");
    support::ExecuteCommitted(origem, digitos);
    const struct {
        const char* nome;
        bool pelServidor;
        int sinal;
        int codigo;
    } casos[] = {{"local, SIGINT", false, SIGINT, 130},
                 {"local, SIGTERM", false, SIGTERM, 143},
                 {"server, SIGINT", true, SIGINT, 130},
                 {"server, SIGTERM", true, SIGTERM, 143}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo =
            bancos.Create(support::Schema::Destino, QStringLiteral("destino%1.fb").arg(++n));
        const QString destino = c.pelServidor ? servidor->Caminho(arquivo) : arquivo;
        support::ExecuteCommitted(
            destino,
            {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ANTIGO')"),
             // The first brands are refused: each says so on a line of its own at once.
             QStringLiteral("ALTER TABLE CADFABR ADD CONSTRAINT SEM_RUIM CHECK (DESCRICAO <> 'RUIM')")});

        QTemporaryDir configuracoes;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracoes.path());
        ambiente.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.setReadChannel(QProcess::StandardError);
        programa.start(QStringLiteral(KELVORA_PROGRAMA),
                       {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                        QStringLiteral("--familias"), QStringLiteral("fabricantes,gruposprodutos")});
        ASSERT_TRUE(programa.waitForStarted());
        // The signal at the first refused brand, in the middle of the family (its clearing committed).
        const QByteArray recusada = "Fabricantes: o registro 1 da origem";
        QByteArray lido;
        while (!lido.contains(recusada) && programa.waitForReadyRead(60000))
            lido += programa.readAllStandardError();
        ASSERT_TRUE(lido.contains(recusada)) << lido.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(programa.processId()), c.sinal), 0);
        ASSERT_TRUE(programa.waitForFinished(120000));
        lido += programa.readAllStandardError();
        const QStringList linhas = QString::fromUtf8(lido).split(u'\n', Qt::SkipEmptyParts);

        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << "never a crash";
        EXPECT_EQ(programa.exitCode(), c.codigo) << lido.toStdString();
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_FALSE(lido.contains("connection shutdown")) << lido.toStdString();
        if (c.pelServidor) {
            // Converted in place: the brands' clearing was committed and none of the rows after it.
            EXPECT_EQ(linhas.last(),
                      QStringLiteral("Conversão interrompida a pedido: o que veio depois do último ponto "
                                     "de confirmação foi desfeito."));
            EXPECT_TRUE(linhas.contains(QStringLiteral("Nenhuma família ficou convertida no destino.")));
            EXPECT_TRUE(linhas.contains(
                QStringLiteral("Fabricantes não chegou ao fim; as suas tabelas foram esvaziadas "
                               "e não foram preenchidas de novo: CADFABR (0 registros).")))
                << lido.toStdString();
            // The converter made no backup of a server's database: the way back is the server's.
            EXPECT_TRUE(linhas.contains(
                QStringLiteral("O conversor não faz cópia de segurança de um destino em um servidor: para voltar "
                               "o destino ao que era antes da conversão, restaure no servidor a cópia de "
                               "segurança feita antes dela.")))
                << lido.toStdString();
            EXPECT_EQ(servidor::Linhas(destino, QStringLiteral("CADFABR")), 0);
        } else {
            // Converted in a working copy, thrown away: the destination keeps its brand.
            EXPECT_EQ(linhas.last(), QStringLiteral("Conversão interrompida a pedido."));
            EXPECT_TRUE(linhas.contains(QStringLiteral("O destino não foi alterado."))) << lido.toStdString();
            EXPECT_EQ(servidor::Linhas(destino, QStringLiteral("CADFABR")), 1);
            EXPECT_TRUE(
                QFileInfo(arquivo).dir().entryList({QStringLiteral("*.trabalho")}, QDir::Files).isEmpty());
        }
        // The groups never ran.
        EXPECT_EQ(servidor::Linhas(destino, QStringLiteral("GRUPROD")), 1);
    }
}

}  // namespace
