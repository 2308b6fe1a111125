// What the working copy of a local destination costs: the copy a run makes (the destination held,
// copied in the kernel, written through to the disk) against `cp` of the same file (with and without
// its data written through by `sync -d`), on a file of 1 GB; and, on a real destination database, the
// same copy against the service manager's backup that a run made before it converted in place.
//
//   copia_bench [MB of the file, 1024] [MB of the database, 200]
//
// Each pair is measured in turns, five rounds, the order alternated; min, median and max in seconds.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "ApoioBench.h"
#include "CopiaDeTrabalho.h"
#include "db/ServiceManager.h"
#include "support/TempDatabase.h"

namespace {

double Segundos(const std::function<void()>& trabalho) {
    QElapsedTimer relogio;
    relogio.start();
    trabalho();
    return static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

void Programa(const QString& nome, const QStringList& argumentos) {
    QProcess p;
    p.start(nome, argumentos);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((nome + QLatin1Char(' ') + argumentos.join(u' ') + " failed").toStdString());
}

void Imprime(const char* nome, std::vector<double> tempos, double mb) {
    std::sort(tempos.begin(), tempos.end());
    const double mediana = tempos[tempos.size() / 2];
    std::printf("  %-52s %7.3f / %7.3f / %7.3f s  (%.0f MB/s at the median)\n", nome, tempos.front(), mediana,
                tempos.back(), mb / mediana);
}

// The run's copy of a file: held, copied, and the copy removed after the measurement.
double CopiaDaExecucao(const QString& arquivo) {
    TCopiaDeTrabalho copia;
    QString erro;
    bool feita = false;
    const double s = Segundos([&] { feita = copia.Faz(arquivo, QString(), erro); });
    if (!feita) throw std::runtime_error(erro.toStdString());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 mbArquivo = args.size() > 1 ? args[1].toLongLong() : 1024;
    const qint64 mbBanco = args.size() > 2 ? args[2].toLongLong() : 200;

    // Beside the build, on the disk a destination would live on (the temporary folder may be memory).
    QTemporaryDir pasta(QDir::current().filePath(QStringLiteral("copia-bench-XXXXXX")));
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("destino.fb"));
    {
        // Bytes that no file system stores as holes or compresses.
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        std::vector<quint32> bloco((1 << 20) / sizeof(quint32));
        for (qint64 i = 0; i < mbArquivo; ++i) {
            QRandomGenerator::global()->fillRange(bloco.data(), bloco.size());
            f.write(reinterpret_cast<const char*>(bloco.data()),
                    static_cast<qint64>(bloco.size() * sizeof(quint32)));
        }
    }
    Programa(QStringLiteral("sync"), {});
    const QString alvo = QDir(pasta.path()).filePath(QStringLiteral("cp.fb"));
    std::vector<double> execucao, cp, cpSync;
    for (int r = 0; r < bench::kRodadas; ++r) {
        const auto comCp = [&] {
            cp.push_back(Segundos([&] { Programa(QStringLiteral("cp"), {arquivo, alvo}); }));
            QFile::remove(alvo);
            cpSync.push_back(Segundos([&] {
                Programa(QStringLiteral("cp"), {arquivo, alvo});
                Programa(QStringLiteral("sync"), {QStringLiteral("-d"), alvo});
            }));
            QFile::remove(alvo);
        };
        if (r % 2 == 0) comCp();
        execucao.push_back(CopiaDaExecucao(arquivo));
        if (r % 2 == 1) comCp();
    }
    std::printf("A file of %lld MB (min / median / max of %d rounds):\n", mbArquivo, bench::kRodadas);
    Imprime("the run's working copy (held, copied, written through)", execucao, double(mbArquivo));
    Imprime("cp", cp, double(mbArquivo));
    Imprime("cp, then sync -d of the copy", cpSync, double(mbArquivo));
    QFile::remove(arquivo);

    // A destination database grown with rows the engine cannot pack.
    support::TempDatabases bancos;
    const QString banco = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    support::ExecuteCommitted(banco, {QStringLiteral("CREATE TABLE DIGITOS (D INTEGER)"),
                                      QStringLiteral("CREATE TABLE LASTRO (T VARCHAR(4000))")});
    QStringList digitos;
    for (int d = 0; d < 10; ++d) digitos << QStringLiteral("INSERT INTO DIGITOS (D) VALUES (%1)").arg(d);
    support::ExecuteCommitted(banco, digitos);
    while (QFileInfo(banco).size() < mbBanco * 1024 * 1024)
        support::ExecuteCommitted(banco, {QStringLiteral("INSERT INTO LASTRO (T) SELECT LPAD('', 4000, "
                                                         "UUID_TO_CHAR(GEN_UUID())) FROM DIGITOS A, DIGITOS "
                                                         "B, DIGITOS C")});
    const double mbReal = double(QFileInfo(banco).size()) / (1024 * 1024);
    const QString fbk = banco + QStringLiteral(".fbk");
    std::vector<double> copiaBanco, servico;
    for (int r = 0; r < bench::kRodadas; ++r) {
        const auto doServico = [&] {
            servico.push_back(Segundos([&] {
                db::ServiceManager s(QString(), QStringLiteral("SYSDBA"), QString());
                s.Backup(banco, fbk);
            }));
            QFile::remove(fbk);
        };
        if (r % 2 == 0) doServico();
        copiaBanco.push_back(CopiaDaExecucao(banco));
        if (r % 2 == 1) doServico();
    }
    // The whole program on that destination: the manufacturers of a small origin, the file it replaces
    // removed after (--sem-backup), so that every round starts from one file.
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    support::ExecuteCommitted(origem, {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', "
                                                      "'Tramontina')")});
    QTemporaryDir configuracoes;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracoes.path()));
    std::vector<double> inteiro;
    for (int r = 0; r < bench::kRodadas; ++r)
        inteiro.push_back(Segundos([&] {
            Programa(QStringLiteral(KELVORA_PROGRAMA),
                     {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), banco,
                      QStringLiteral("--familias"), QStringLiteral("fabricantes"), QStringLiteral("--sem-backup")});
        }));
    std::printf("A destination database of %.0f MB:\n", mbReal);
    Imprime("the run's working copy", copiaBanco, mbReal);
    Imprime("the service manager's backup (.fbk)", servico, mbReal);
    Imprime("the whole program, one family, on its working copy", inteiro, mbReal);
    return 0;
}
