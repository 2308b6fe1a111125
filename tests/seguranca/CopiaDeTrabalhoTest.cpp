// The working copy: a run converts a copy of a local destination and puts it in the destination's place
// only when every family finished. Judged by the destination file's bytes: a failure, a stop or a kill
// leaves every byte as it was; a finished run leaves the replaced file beside the new one, with its
// permissions, and that file puts the destination back. The converted copy passes the engine's own
// validation.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "Bancos.h"
#include "CopiaDeTrabalho.h"
#include "db/ClientCalls.h"
#include "db/DbError.h"
#include "platform/Files.h"
#include "servidor/Apoio.h"
#include "support/ClienteFalho.h"
#include "support/Gravadores.h"

namespace {

using seguranca::Bancos;
using seguranca::Conteudo;

const QString kIntacto = QStringLiteral("O destino não foi alterado.");

QByteArray Bytes(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The engine's own validation of a database file, every page and record: nothing to say.
void ValidaComOMotor(const QString& arquivo) {
    QProcess gfix;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    gfix.setProcessEnvironment(ambiente);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), arquivo});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    EXPECT_EQ(gfix.exitCode(), 0);
    EXPECT_EQ(gfix.readAll() + gfix.readAllStandardError(), QByteArray());
}

class CopiaDeTrabalho : public Bancos {
protected:
    // Manufacturers and groups, run as the window and the terminal run them (on a working copy), with
    // the replaced file kept or not; Prepara may change the controller first. Neither side is attached
    // before (an attachment alone rewrites a database's header page), so the destination's bytes before
    // the run are the bytes it copies.
    bool Executa(bool guardaAnterior, const std::function<void(TClassesConversaoController&)>& Prepara = {}) {
        db::Connection o;
        db::Connection d;
        o.SetDatabaseName(origem);
        d.SetDatabaseName(destino);
        TClassesConversaoController controlador(ambienteExecucao);
        controlador.TrabalhaNumaCopia();
        controlador.PedeCopiaSeguranca(OpcoesCopiaSeguranca{guardaAnterior, QString()});
        if (Prepara) Prepara(controlador);
        FamiliasMarcadas marcadas;
        marcadas[Familia::Fabricantes] = marcadas[Familia::GruposProdutos] = true;
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        const bool ok = controlador.FEfetuaConversao(lista, o, o.DefaultTransaction(), d,
                                                     d.DefaultTransaction(), barra, rotulo);
        notas = controlador.Notas().Linhas();
        gravados.clear();
        if (const TRelatorioExecucao* r = controlador.Relatorio())
            for (const FamiliaRelatorio& f : r->Familias) {
                qint64 n = f.Gravados;
                for (qint64 t : f.GravadosPorTabela) n += t;
                gravados << f.Nome + QLatin1Char(' ') + QString::number(n);
            }
        anteriorGuardado = controlador.ArquivoCopiaSeguranca();
        EXPECT_EQ(d.DatabaseName(), destino) << "the connection names the destination again";
        EXPECT_FALSE(d.Connected());
        return ok;
    }
    // The built program's arguments converting the manufacturers from the origin into the destination.
    QStringList ConverteFabricantes() const {
        return {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino, QStringLiteral("--familias"),
                QStringLiteral("fabricantes")};
    }
    QStringList Sobras(const QString& padrao) const {
        return QDir(Pasta()).entryList({padrao}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    apoio::Caixas caixas;
    platform::RunContext ambienteExecucao{&caixas};
    support::GaugeRecorder barra;
    support::LabelRecorder rotulo;
    QStringList notas;
    QString anteriorGuardado;
    // Per family of the run's report: its name and the rows it counts as written, all tables summed.
    QStringList gravados;
};

// A finished run: the destination is the converted copy (which the engine's validation passes), the
// file it replaced stays beside it with the destination's permissions and the bytes it had, and
// --restaurar of that file puts those bytes back.
TEST_F(CopiaDeTrabalho, UmaExecucaoCompletaTomaOLugarDoDestinoEGuardaOAnterior) {
    const QFileDevice::Permissions permissoes =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(destino, permissoes));
    const QByteArray original = Bytes(destino);

    ASSERT_TRUE(Executa(true));
    EXPECT_EQ(caixas.Textos(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("GRUPROD")), 2);
    EXPECT_EQ(QFile::permissions(destino) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissoes);

    const QStringList anteriores = Sobras(QStringLiteral("destino.fb.antes-*"));
    ASSERT_EQ(anteriores.size(), 1);
    const QString anterior = Arquivo(anteriores[0]);
    EXPECT_EQ(anterior, anteriorGuardado);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^destino\\.fb\\.antes-\\d{8}-\\d{6}$"))
                    .match(anteriores[0])
                    .hasMatch())
        << anteriores[0].toStdString();
    EXPECT_EQ(Bytes(anterior), original);
    EXPECT_EQ(QFile::permissions(anterior) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissoes);
    EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
    EXPECT_TRUE(seguranca::Copias(Pasta()).isEmpty()) << "no service-manager backup of a local file";
    EXPECT_TRUE(notas.contains(
        QStringLiteral("O destino %1 foi substituído pela cópia convertida; o arquivo anterior ficou em %2.")
            .arg(destino, anterior)))
        << notas.join(u'\n').toStdString();

    ValidaComOMotor(destino);

    const QStringList restaura{QStringLiteral("--restaurar"), anterior, QStringLiteral("--destino"), destino};
    {
        // Refused while another program holds the destination, which stays as it is.
        db::Connection aberto;
        aberto.SetDatabaseName(destino);
        aberto.Connect();
        const apoio::Saida recusada = apoio::RodaPrograma(restaura);
        EXPECT_EQ(recusada.codigo, 1);
        EXPECT_FALSE(recusada.linhasDeErro.filter(QStringLiteral("está aberto em outro programa")).isEmpty())
            << recusada.linhasDeErro.join(u'\n').toStdString();
        aberto.Disconnect();
        EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);
    }
    const apoio::Saida s = apoio::RodaPrograma(restaura);
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join(u'\n').toStdString();
    // The program counts the tables after the restore, which rewrites the header: rows compared.
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_EQ(QFile::permissions(destino) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissoes);
    EXPECT_EQ(Bytes(anterior), original) << "the backup stays as it was, for another time";
}

// Without a window, as scripts run it: the replaced file is kept by default, named with the command
// that restores it; --sem-backup removes it once the copy is in place.
TEST_F(CopiaDeTrabalho, SemJanelaOAnteriorFicaPorPadraoESaiComSemBackup) {
    const QStringList argumentos = ConverteFabricantes();
    apoio::Saida s = apoio::RodaPrograma(argumentos + QStringList{QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(Sobras(QStringLiteral("destino.fb.antes-*")).isEmpty());
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);

    s = apoio::RodaPrograma(argumentos);
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    const QStringList anteriores = Sobras(QStringLiteral("destino.fb.antes-*"));
    ASSERT_EQ(anteriores.size(), 1);
    EXPECT_FALSE(
        s.linhasDeErro.filter(QStringLiteral("--restaurar '%1'").arg(Arquivo(anteriores[0]))).isEmpty())
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_FALSE(
        s.linhasDeErro.filter(QStringLiteral("A conversão trabalha numa cópia do destino")).isEmpty())
        << "said before anything starts";
    EXPECT_EQ(s.linhasDeErro.last(), QStringLiteral("Conversão concluída com sucesso!"));
    EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
}

// Whatever ends a run before its end, after a family emptied its tables and wrote rows in the copy: the
// destination keeps every byte, the closing text says so, nothing offers a restore, and no working
// file or backup is left.
TEST_F(CopiaDeTrabalho, UmaExecucaoQueNaoChegaAoFimDeixaODestinoByteAByte) {
    struct Caso {
        const char* nome;
        std::function<void(TClassesConversaoController&)> prepara;
        QStringList destinoAntes;  // statements run on the destination before the run
        QString veredito;          // how the closing box starts
    };
    // The groups' step, with the Nth statement of the client refused as the engine refuses a repeated key.
    const auto grupoRecusado = [](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::GruposProdutos, [](db::Connection& o, db::Connection& d,
                                                     platform::IProgressGauge& g, platform::IStatusLabel& l) {
            support::ClienteFalho falho({{db::ClientCall::Execute, 4, isc_unique_key_violation}});
            TClassesConversaoController::PConverteGruposProdutos(o, d, g, l);
        });
    };
    int linhas = 0;
    const auto paraNoSegundoGrupo = [&linhas](TClassesConversaoController& c) {
        c.ObservaParada([&linhas] { return ++linhas > 3; });
    };
    const Caso casos[] = {
        {"a statement refused in the middle of a family",
         grupoRecusado,
         {},
         QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")},
        {"a stop asked for in the middle of a family (Parar, SIGINT, SIGTERM)",
         paraNoSegundoGrupo,
         {},
         QStringLiteral("Conversão interrompida a pedido.")},
        // Last: the trigger stays in the destination.
        {"a destination trigger that refuses a row",
         {},
         {QStringLiteral("CREATE EXCEPTION GRUPO_RECUSADO 'grupo recusado pelo destino'"),
          QStringLiteral("CREATE TRIGGER RECUSA_GRUPO FOR GRUPROD BEFORE INSERT AS BEGIN "
                         "IF (NEW.CODGRUPO = '002') THEN EXCEPTION GRUPO_RECUSADO; END")},
         QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.mostradas.clear();
        linhas = 0;
        if (!c.destinoAntes.isEmpty()) apoio::Executa(destino, c.destinoAntes);
        const auto conteudo = Conteudo(destino);
        const QByteArray original = Bytes(destino);

        EXPECT_FALSE(Executa(true, c.prepara));

        EXPECT_EQ(Bytes(destino), original);
        ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join(u'\n').toStdString();
        const QString texto = caixas.mostradas[0].texto;
        EXPECT_TRUE(texto.startsWith(c.veredito)) << texto.toStdString();
        EXPECT_TRUE(texto.split(u'\r').contains(kIntacto)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("esvaziadas"))) << texto.toStdString();
        EXPECT_TRUE(anteriorGuardado.isEmpty());
        EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
        EXPECT_TRUE(Sobras(QStringLiteral("destino.fb.antes-*")).isEmpty());
        EXPECT_EQ(Conteudo(destino), conteudo);
        // The report counts no row as written: the manufacturers, finished in the copy, are not in the
        // destination either.
        EXPECT_EQ(gravados, (QStringList{QStringLiteral("Fabricantes 0"), QStringLiteral("Grupos de produtos 0")}));
    }
}

// A destination another program holds (here an attachment of this process's, the same lock the
// business system's engine takes) is refused before anything is copied or run.
TEST_F(CopiaDeTrabalho, UmDestinoAbertoEmOutroProgramaERecusadoAntesDaCopia) {
    db::Connection aberto;
    aberto.SetDatabaseName(destino);
    aberto.Connect();
    bool familias = false;
    EXPECT_FALSE(Executa(true, [&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes,
                         [&](db::Connection&, db::Connection&, platform::IProgressGauge&,
                             platform::IStatusLabel&) { familias = true; });
    }));
    aberto.Disconnect();
    EXPECT_FALSE(familias);
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(
        QStringLiteral("O banco de dados de destino %1 está aberto em outro programa").arg(destino)))
        << caixas.mostradas[0].texto.toStdString();
    EXPECT_TRUE(caixas.mostradas[0].texto.endsWith(QStringLiteral("\rNada foi alterado.")));
    EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
    EXPECT_EQ(Conteudo(destino), antes);
}

// While the copy is worked on the destination is held, so no engine writes it; a program that writes
// the file without asking (a copy over it) is seen at the end: the destination is not replaced and the
// converted copy is kept and named.
TEST_F(CopiaDeTrabalho, UmDestinoQueMudouDuranteAConversaoNaoESubstituido) {
    TCopiaDeTrabalho copia;
    QString erro;
    ASSERT_TRUE(copia.Faz(destino, QString(), erro)) << erro.toStdString();
    const QString caminho = copia.Caminho();
    EXPECT_EQ(Bytes(caminho), Bytes(destino));
    EXPECT_TRUE(caminho.startsWith(destino + QStringLiteral(".kelvora-"))) << caminho.toStdString();

    db::Connection outro;
    outro.SetDatabaseName(destino);
    EXPECT_THROW(outro.Connect(), db::DbError) << "held against every engine";

    {
        QFile escrito(destino);
        ASSERT_TRUE(escrito.open(QIODevice::Append));
        escrito.write(QByteArray(8192, '\0'));
    }
    const QByteArray mudado = Bytes(destino);
    EXPECT_FALSE(
        copia.Substitui(TCopiaDeTrabalho::NomeAnterior(destino, QDateTime::currentDateTime()), erro));
    // Kept under a name the next start does not take for a crashed run's leftover.
    const QString guardada = copia.Caminho();
    EXPECT_TRUE(guardada.startsWith(destino + QStringLiteral(".convertido-"))) << guardada.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("A cópia convertida ficou em %1.").arg(guardada)))
        << erro.toStdString();
    const QByteArray convertida = Bytes(guardada);
    copia.Encerra();
    EXPECT_EQ(Bytes(destino), mudado);
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(Bytes(guardada), convertida) << "kept for the technician";
    EXPECT_EQ(TCopiaDeTrabalho::ApagaAbandonadas(QFileInfo(destino).absolutePath()), 0);
    EXPECT_TRUE(QFileInfo::exists(guardada));
    EXPECT_TRUE(Sobras(QStringLiteral("destino.fb.antes-*")).isEmpty());
    QFile::remove(guardada);
}

// The program killed (SIGKILL: nothing of its own runs) while it converts: the destination keeps every
// byte, and the working file it left is removed by the next start.
TEST_F(CopiaDeTrabalho, UmProgramaMortoNoMeioDeixaODestinoEOProximoInicioApagaASobra) {
    // Enough brands for the family to take a while (90,000: the codes have five digits).
    apoio::Executa(origem, {QStringLiteral("CREATE TABLE DIGITOS (D INTEGER)")});
    QStringList carga;
    for (int d = 0; d < 10; ++d) carga << QStringLiteral("INSERT INTO DIGITOS (D) VALUES (%1)").arg(d);
    carga << QStringLiteral(
        "INSERT INTO EQMARCA (CODMARCA, DESCMARCA) SELECT 10 + A.D * 10000 + B.D * 1000 + C.D * 100 + "
        "E.D * 10 + F.D, 'MARCA ' || (A.D * 10000 + B.D * 1000 + C.D * 100 + E.D * 10 + F.D) "
        "FROM DIGITOS A, DIGITOS B, DIGITOS C, DIGITOS E, DIGITOS F WHERE A.D < 9");
    apoio::Executa(origem, carga);
    const auto conteudo = Conteudo(destino);
    const QByteArray original = Bytes(destino);

    const QStringList argumentos = ConverteFabricantes();
    std::optional<servidor::Programa> programa(std::in_place, argumentos);
    const auto pid = static_cast<pid_t>(programa->Pid());
    ASSERT_GT(pid, 0);
    // Killed once the family writes rows in the copy, which then grows past the destination's size.
    const QString sobra = Arquivo(QStringLiteral("destino.fb.kelvora-%1.trabalho").arg(pid));
    QElapsedTimer relogio;
    relogio.start();
    while (QFileInfo(sobra).size() <= original.size() && ::kill(pid, 0) == 0 && relogio.elapsed() < 120000)
        QThread::msleep(2);
    ASSERT_GT(QFileInfo(sobra).size(), original.size())
        << "the program ended before it wrote in its copy: " << programa->erros.toStdString();
    // Held by the program since before its copy: the bytes it copied.
    const QByteArray copiado = Bytes(destino);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(programa->Termina());
    EXPECT_EQ(programa->codigo, -1) << "killed, not ended: " << programa->erros.toStdString();
    programa.reset();

    EXPECT_EQ(Bytes(destino), copiado);
    EXPECT_EQ(Conteudo(destino), conteudo);
    EXPECT_TRUE(QFileInfo::exists(sobra));
    EXPECT_TRUE(Sobras(QStringLiteral("destino.fb.antes-*")).isEmpty());

    // The next start removes what the killed one left, and converts.
    const apoio::Saida s = apoio::RodaPrograma(argumentos + QStringList{QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(sobra));
    EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 90002);
}

// The program killed at the replacement itself: as soon as the replaced file's name appears (it is
// linked just before the rename), the process gets SIGKILL. Whichever side of the rename it died on,
// the destination's name holds a whole database, the one it was (the very file the replaced name
// links to) or the converted file (which the engine's validation passes), and the replaced file holds
// what the destination held; the next start clears any working file left and converts.
TEST_F(CopiaDeTrabalho, UmProgramaMortoNaSubstituicaoDeixaUmDestinoInteiro) {
    const auto conteudo = Conteudo(destino);
    const QStringList argumentos = ConverteFabricantes();
    std::optional<servidor::Programa> programa(std::in_place, argumentos);
    const auto pid = static_cast<pid_t>(programa->Pid());
    ASSERT_GT(pid, 0);
    QElapsedTimer relogio;
    relogio.start();
    while (Sobras(QStringLiteral("destino.fb.antes-*")).isEmpty() && ::kill(pid, 0) == 0 &&
           relogio.elapsed() < 120000) {
    }
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(programa->Termina());
    ASSERT_EQ(programa->codigo, -1) << "the program ended before the kill: " << programa->erros.toStdString();
    programa.reset();

    const QStringList anteriores = Sobras(QStringLiteral("destino.fb.antes-*"));
    ASSERT_EQ(anteriores.size(), 1);
    const QString anterior = Arquivo(anteriores[0]);
    if (platform::IdentityOf(destino) != platform::IdentityOf(anterior)) {
        // Past the rename: the converted file, whole.
        EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);
        ValidaComOMotor(destino);
    }
    EXPECT_EQ(Conteudo(anterior), conteudo);

    const apoio::Saida s = apoio::RodaPrograma(argumentos + QStringList{QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join(u'\n').toStdString();
    EXPECT_TRUE(Sobras(QStringLiteral("*.trabalho")).isEmpty());
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);
}

// What a start removes: this user's working files whose process is gone, or that are older than the
// machine's start (a power cut; the pid may belong to another process since). A running process's file
// and files of other names stay.
TEST(CopiasAbandonadas, SaemAsDeUmProcessoQueJaNaoExisteOuDeAntesDoInicioDaMaquina) {
    QTemporaryDir pasta;
    QProcess acabado;
    qint64 morto = 0;
    QObject::connect(&acabado, &QProcess::started, [&] { morto = acabado.processId(); });
    acabado.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(acabado.waitForFinished());
    QProcess vivo;
    vivo.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(vivo.waitForStarted());
    const qint64 ativo = vivo.processId();
    const QDateTime antesDoInicio = QDateTime::fromSecsSinceEpoch(platform::BootTime() - 3600);
    const struct {
        QString nome;
        std::optional<QDateTime> gravado;
        bool sai;
    } casos[] = {
        {QStringLiteral("destino.fb.kelvora-%1.trabalho").arg(morto), {}, true},
        {QStringLiteral("destino.fb.kelvora-%1-2.trabalho").arg(morto), {}, true},
        {QStringLiteral("destino.fb.kelvora-%1.trabalho").arg(ativo), {}, false},
        {QStringLiteral("outro.fb.kelvora-%1.trabalho").arg(ativo), antesDoInicio, true},
        {QStringLiteral("destino.fb.kelvora-%1.trabalho").arg(QCoreApplication::applicationPid()), {}, false},
        {QStringLiteral("destino.fb.kelvora-x%1.trabalho").arg(morto), {}, false},
        {QStringLiteral("destino.fb"), antesDoInicio, false},
    };
    for (const auto& c : casos) {
        QFile f(QDir(pasta.path()).filePath(c.nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (c.gravado) {
            ASSERT_TRUE(f.setFileTime(*c.gravado, QFileDevice::FileModificationTime));
        }
    }
    EXPECT_EQ(TCopiaDeTrabalho::ApagaAbandonadas(pasta.path()), 3);
    for (const auto& c : casos)
        EXPECT_EQ(QFileInfo::exists(QDir(pasta.path()).filePath(c.nome)), !c.sai) << c.nome.toStdString();
    vivo.kill();
    vivo.waitForFinished();
}

}  // namespace
