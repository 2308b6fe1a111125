// A run's fixed cost: what the program spends when there is nothing to convert, piece by piece.
//
// Every family ticked, an empty origin and a small destination (built from the schema, a few hundred
// KiB). Each round times, in turns:
//   - the program started and ended (--help: the process, Qt Core, the client library loaded);
//   - the raw client's own start as a process of its own (cru_inteiro: attach the origin, which starts
//     the engine, attach the destination, commit, detach), the yardstick a run's fixed cost is set
//     against: what the program takes beyond it is its own;
//   - the whole program converting every family without a window, with its backup and without it;
//   - in a process of its own, as the program does them: the origin's attachment (the first one
//     also starts the engine in the process), the destination's, the checks before the clearing,
//     the character-set look at the origin, the backup of the destination, and the run of the six
//     families with nothing to convert (each empties its tables and commits) with the final commit.
// Seven rounds; min, median and max of each piece.
//
// Usage: custo_fixo_bench
//        custo_fixo_bench --pecas ORIGIN DESTINATION   (one round of the pieces; used by the measurement)

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "AmostrasCaracteres.h"
#include "ApoioBench.h"
#include "ClassesConversaoController.h"
#include "CopiaSeguranca.h"
#include "MesmasLinhas.h"
#include "NotasDaExecucao.h"
#include "db/Connection.h"
#include "platform/FormatSettings.h"
#include "platform/RunContext.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

constexpr int kRodadasCusto = 7;

const char* const kPecas[] = {"origin attached (the engine started)", "destination attached",
                              "checks before the clearing",           "character-set look at the origin",
                              "backup of the destination",            "six empty families and the final commit"};
constexpr int kQuantasPecas = 6;

// One round of the pieces in this process, as the program runs them. Prints their seconds on one line.
int Pecas(const QString& caminhoOrigem, const QString& caminhoDestino) {
    platform::InitFormatsFromLocale();
    support::MessageRecorder caixas;
    const platform::RunContext ambiente(&caixas);
    std::vector<double> s;
    QElapsedTimer t;
    const auto Marca = [&] {
        s.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
    };
    FamiliasMarcadas todas;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) todas[f] = true;
    t.start();
    db::Connection origem;
    origem.SetDatabaseName(caminhoOrigem);
    origem.Connect();
    Marca();
    db::Connection destino;
    destino.SetDatabaseName(caminhoDestino);
    destino.Connect();
    origem.SetContext(&ambiente);
    destino.SetContext(&ambiente);
    Marca();
    if (TClassesConversaoController::VerificaAntesDeConverter(todas, origem, destino))
        throw std::runtime_error("the checks refused the run");
    Marca();
    {
        db::Connection bruta;
        bruta.SetDatabaseName(caminhoOrigem);
        bruta.SetCharacterSet(QStringLiteral("NONE"));
        bruta.Connect();
        TAmostrasCaracteres::Le(bruta, TAmostrasCaracteres::TabelasDe(todas));
    }
    Marca();
    TNotasDaExecucao notas;
    support::LabelRecorder rotulo;
    QString arquivo;
    if (!TCopiaSeguranca::Faz({true, QString()}, destino, notas, rotulo, QDateTime::currentDateTime(), &arquivo))
        throw std::runtime_error("the backup failed");
    Marca();
    QFile::remove(arquivo);
    QStringList MParams;
    TClassesConversaoController::pIniciaListaParametros(MParams);
    TClassesConversaoController::pCarregaParametros(MParams, todas);
    support::GaugeRecorder barra;
    t.restart();
    if (!TClassesConversaoController(ambiente).FEfetuaConversao(MParams, origem, origem.DefaultTransaction(),
                                                                destino, destino.DefaultTransaction(), barra,
                                                                rotulo))
        throw std::runtime_error("the run of the empty families failed");
    Marca();
    for (double x : s) std::printf("%.4f ", x);
    std::printf("\n");
    return 0;
}

double Processo(const QStringList& argumentos) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(KELVORA_PROGRAMA), argumentos);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("the program " + argumentos.join(u' ') + " failed").toStdString());
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--pecas")) return Pecas(args[2], args[3]);

    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    std::vector<double> ajuda, comCopia, semCopia, cru, alemComCopia, alemSemCopia;
    std::vector<std::vector<double>> pecas(kQuantasPecas);
    const QString todas = QStringLiteral("todas");
    for (int rodada = 0; rodada < kRodadasCusto; ++rodada) {
        ajuda.push_back(Processo({QStringLiteral("--help")}));
        const QString d0 = bancos.Create(support::Schema::Destino, QStringLiteral("d0.fb"));
        cru.push_back(bench::CruInteiro(origem, QString(), d0, {}));
        QFile::remove(d0);
        const QString d1 = bancos.Create(support::Schema::Destino, QStringLiteral("d1.fb"));
        comCopia.push_back(bench::ProgramaInteiro(todas, origem, d1));
        const QString d2 = bancos.Create(support::Schema::Destino, QStringLiteral("d2.fb"));
        semCopia.push_back(bench::ProgramaInteiro(todas, origem, d2, {QStringLiteral("--sem-backup")}));
        const QString d3 = bancos.Create(support::Schema::Destino, QStringLiteral("d3.fb"));
        const QStringList campos = bench::SaidaDeOutroProcesso({QStringLiteral("--pecas"), origem, d3});
        if (campos.size() != kQuantasPecas) throw std::runtime_error("unexpected output of the pieces");
        for (int k = 0; k < kQuantasPecas; ++k) pecas[static_cast<size_t>(k)].push_back(campos[k].toDouble());
        alemComCopia.push_back(comCopia.back() - cru.back());
        alemSemCopia.push_back(semCopia.back() - cru.back());
        for (const QString& f : {d1, d2, d3}) QFile::remove(f);
        // The backups the program made beside its destinations.
        for (const QString& f : QDir(bancos.Folder()).entryList({QStringLiteral("*.fbk")}))
            QFile::remove(bancos.Folder() + u'/' + f);
    }
    std::printf("a run with nothing to convert (every family ticked, empty origin, a destination of %lld KiB), "
                "%d rounds, seconds:\n",
                static_cast<long long>(QFileInfo(bancos.Create(support::Schema::Destino, QStringLiteral("tamanho.fb"))).size() / 1024),
                kRodadasCusto);
    std::printf("  %-45s %s\n", "whole program, with its backup", qPrintable(bench::MinMedianaMax(comCopia)));
    std::printf("  %-45s %s\n", "whole program, --sem-backup", qPrintable(bench::MinMedianaMax(semCopia)));
    std::printf("  %-45s %s\n", "the raw client's own start (its own process)", qPrintable(bench::MinMedianaMax(cru)));
    std::printf("  %-45s %s\n", "beyond it, with the backup (round by round)", qPrintable(bench::MinMedianaMax(alemComCopia)));
    std::printf("  %-45s %s\n", "beyond it, --sem-backup (round by round)", qPrintable(bench::MinMedianaMax(alemSemCopia)));
    std::printf("  %-45s %s\n", "the program started and ended (--help)", qPrintable(bench::MinMedianaMax(ajuda)));
    std::printf("  in a process of the bench's, in the program's order:\n");
    for (int k = 0; k < kQuantasPecas; ++k)
        std::printf("  %-45s %s\n", kPecas[k], qPrintable(bench::MinMedianaMax(pecas[static_cast<size_t>(k)])));
    return 0;
}
