// Throughput and peak memory of the three catalogue families, converted without a window.
//
// Generates origins with 10,000 and 100,000 brands, 1,000 groups and 20,000 subgroups (20 under each
// group), then converts each family in a process of its own, so that each peak resident size
// (VmHWM) belongs to that family alone: manufacturers from both brand origins, then
// groups and subgroups into one destination, in the run's order, so the subgroups find their parents.
//
// Each family's rate is printed beside the raw client's for the same row shape (one statement prepared
// once and re-executed), measured right after it in this run.
//
// The subgroups look each parent up in the origin once; the origin schema has no index on the group
// code, so they are measured again after such an index is created (legacy databases usually have
// one).
//
// Then the whole program converting each family, five rounds in turns, beside the raw client writing
// every row it wrote (MesmasLinhas.h), with min, median and max.
//
// Streaming: the embedded engine keeps up to its page cache (2048 pages of 8 KiB by default) of each
// database in memory, so a larger destination alone raises the peak by up to 16 MiB. The manufacturer
// pair is therefore measured again with the page cache of every database set to 100 pages: what is
// left of the difference is the program's own.
//
// Usage: catalogo_bench            (the whole measurement)
//        catalogo_bench --familia NAME ORIGIN DESTINATION   (one family; used by the measurement)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "ClienteBruto.h"
#include "MesmasLinhas.h"
#include "catalogue/FabricantesController.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutosController.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

using bench::LimitaCache;
using bench::Medida;
using bench::PicoKiB;
using bench::ResidenteKiB;

void Executa(const QString& caminho, const QStringList& sqls) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    for (const QString& sql : sqls + QStringList{QStringLiteral("COMMIT")}) {
        q.SetSQL(sql);
        q.Execute();
    }
}

// Brands with descriptions of varied length, some with apostrophes; the insert is prepared once.
void GeraMarcas(const QString& caminho, int quantas) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    q.SetSQL(QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)"));
    for (int i = 1; i <= quantas; ++i) {
        q.SetParamText(QStringLiteral("C"), QString::number(i));
        q.SetParamText(QStringLiteral("D"), i % 7 == 0
                                                ? QStringLiteral("Casa d'Agua %1").arg(i)
                                                : QStringLiteral("fabricante de pecas numero %1").arg(i));
        q.Execute();
    }
    c.DefaultTransaction().Commit();
}

// Groups 0001..1000 (level 1), each followed by its subgroups 01..20 (level 2).
void GeraGrupos(const QString& caminho, int grupos, int subPorGrupo) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    q.SetSQL(QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (:C, :N, :D)"));
    for (int g = 1; g <= grupos; ++g) {
        const QString pai = QStringLiteral("%1").arg(g, 4, 10, QLatin1Char('0'));
        q.SetParamText(QStringLiteral("C"), pai);
        q.SetParamInteger(QStringLiteral("N"), 1);
        q.SetParamText(QStringLiteral("D"), QStringLiteral("grupo de produtos %1").arg(g));
        q.Execute();
        for (int s = 1; s <= subPorGrupo; ++s) {
            q.SetParamText(QStringLiteral("C"), pai + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')));
            q.SetParamInteger(QStringLiteral("N"), 2);
            q.SetParamText(QStringLiteral("D"), QStringLiteral("subgrupo %1 do grupo %2").arg(s).arg(g));
            q.Execute();
        }
    }
    c.DefaultTransaction().Commit();
}


// One family in this process, committed at its end as the run does. Prints
// "rows seconds peak-KiB resident-after-connecting-KiB resident-at-end-KiB".
int ConverteUmaFamilia(const QString& familia, const QString& caminhoOrigem, const QString& caminhoDestino) {
    db::Connection origem;
    origem.SetDatabaseName(caminhoOrigem);
    origem.Connect();
    db::Connection destino;
    destino.SetDatabaseName(caminhoDestino);
    destino.Connect();
    destino.DefaultTransaction().Start();
    const long residenteInicial = ResidenteKiB();

    support::GaugeRecorder barra;
    bench::RotuloQueContaLinhas rotulo;
    std::function<void()> roda;
    if (familia == QLatin1String("fabricantes"))
        roda = [&] { TFabricantesController().PreencheDadosFabricantes(origem, destino, barra, rotulo); };
    else if (familia == QLatin1String("gruposprodutos"))
        roda = [&] {
            TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, rotulo);
        };
    else if (familia == QLatin1String("subgruposprodutos"))
        roda = [&] {
            TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, rotulo);
        };
    else
        throw std::runtime_error("unknown family");

    QElapsedTimer t;
    t.start();
    roda();
    destino.DefaultTransaction().Commit();
    const double segundos = t.nsecsElapsed() / 1e9;
    const long linhas = rotulo.linhas;
    std::printf("%ld %.3f %ld %ld %ld\n", linhas, segundos, PicoKiB(), residenteInicial, ResidenteKiB());
    return 0;
}

// One family converted in a process of its own, so that its peak resident size is its own.
Medida MedeEmOutroProcesso(const QString& familia, const QString& origem, const QString& destino) {
    return bench::MedeEmOutroProcesso({QStringLiteral("--familia"), familia, origem, destino});
}

Medida Imprime(const char* rotulo, const Medida& m) {
    std::printf("%-34s %7ld rows %7.2f s %8.0f rows/s  peak %6ld KiB  resident %6ld -> %6ld KiB\n", rotulo,
                m.linhas, m.segundos, m.linhas / m.segundos, m.picoKiB, m.residenteInicialKiB,
                m.residenteFinalKiB);
    std::fflush(stdout);
    return m;
}

QByteArray Zeros(int valor, int largura) {
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0')).toLatin1();
}

// The raw client's rate for the row shape of a family: `linhas` rows of that shape, with values of
// the same lengths, through one statement prepared once, into a fresh destination.
double TaxaBruta(support::TempDatabases& bancos, const QString& familia, long linhas) {
    const QString caminho =
        bancos.Create(support::Schema::Destino, QStringLiteral("bruto_%1.fb").arg(familia));
    double segundos = 0;
    const int n = static_cast<int>(linhas);
    if (familia == QLatin1String("fabricantes"))
        segundos = bruto::InsercaoPreparada(
            caminho, "INSERT INTO cadfabr (cadfabr.codFabric, cadfabr.Descricao) VALUES (?, ?)", n,
            [](int i, std::vector<bruto::Valor>& v) {
                v.resize(2);
                v[0].texto = Zeros(i, 5);
                v[1].texto = ("FABRICANTE DE PECAS NUMERO " + QByteArray::number(i)).left(30);
            });
    else if (familia == QLatin1String("gruposprodutos"))
        segundos = bruto::InsercaoPreparada(
            caminho,
            "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO, DIASESTMAXIMO, DIASESTMINIMO) VALUES (?, ?, ?, ?)", n,
            [](int i, std::vector<bruto::Valor>& v) {
                v.resize(4);
                v[0].texto = Zeros(i % 1000, 3);
                v[1].texto = "GRUPO DE PRODUTOS " + QByteArray::number(i);
                v[2].ehInteiro = v[3].ehInteiro = true;
            });
    else
        segundos = bruto::InsercaoPreparada(
            caminho,
            "INSERT INTO subgrup (subgrup.codgrupo, subgrup.codsubgrupo, subgrup.descricao) VALUES (?, ?, ?)",
            n, [](int i, std::vector<bruto::Valor>& v) {
                v.resize(3);
                v[0].texto = Zeros((i / 20) % 1000, 3);
                v[1].texto = Zeros(i % 20 + 1, 3);
                v[2].texto =
                    "SUBGRUPO " + QByteArray::number(i % 20 + 1) + " DO GRUPO " + QByteArray::number(i / 20);
            });
    QFile::remove(caminho);
    return linhas / segundos;
}

// A family's rate beside the raw client's for its row shape, measured now.
void ComparaComBruto(support::TempDatabases& bancos, const QString& familia, const Medida& m) {
    const double familiaPorSegundo = m.linhas / m.segundos;
    const double brutoPorSegundo = TaxaBruta(bancos, familia, m.linhas);
    std::printf("%-34s %7ld rows %18.0f rows/s  family/raw %.2f\n", "  raw client, prepared insert", m.linhas,
                brutoPorSegundo, familiaPorSegundo / brutoPorSegundo);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--familia"))
        return ConverteUmaFamilia(args[2], args[3], args[4]);

    support::TempDatabases bancos;
    const QString origem10k = bancos.Create(support::Schema::Origem, QStringLiteral("origem10k.fdb"));
    const QString origem100k = bancos.Create(support::Schema::Origem, QStringLiteral("origem100k.fdb"));
    QElapsedTimer t;
    t.start();
    GeraMarcas(origem10k, 10000);
    GeraMarcas(origem100k, 100000);
    GeraGrupos(origem100k, 1000, 20);
    std::printf("origins generated in %.1f s (10,000 and 100,000 brands; 1,000 groups, 20,000 subgroups)\n",
                t.nsecsElapsed() / 1e9);
    std::printf("(the 100,000th brand takes the code 10000 again: its error box goes to standard error)\n\n");

    std::printf("engine's default page cache:\n");
    const QString destino10k = bancos.Create(support::Schema::Destino, QStringLiteral("destino10k.fb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    const Medida f10 = Imprime("manufacturers, 10,000 brands",
                               MedeEmOutroProcesso(QStringLiteral("fabricantes"), origem10k, destino10k));
    const Medida f100 = Imprime("manufacturers, 100,000 brands",
                                MedeEmOutroProcesso(QStringLiteral("fabricantes"), origem100k, destino));
    ComparaComBruto(bancos, QStringLiteral("fabricantes"), f100);
    ComparaComBruto(bancos, QStringLiteral("gruposprodutos"),
                    Imprime("product groups",
                            MedeEmOutroProcesso(QStringLiteral("gruposprodutos"), origem100k, destino)));
    ComparaComBruto(bancos, QStringLiteral("subgruposprodutos"),
                    Imprime("product subgroups",
                            MedeEmOutroProcesso(QStringLiteral("subgruposprodutos"), origem100k, destino)));
    Executa(origem100k, {QStringLiteral("CREATE INDEX EQGRUPO_CODGRUP ON EQGRUPO (CODGRUP)")});
    ComparaComBruto(bancos, QStringLiteral("subgruposprodutos"),
                    Imprime("product subgroups, origin indexed",
                            MedeEmOutroProcesso(QStringLiteral("subgruposprodutos"), origem100k, destino)));
    std::printf("manufacturers peak, 100,000 / 10,000 brands: %.3f\n\n",
                static_cast<double>(f100.picoKiB) / static_cast<double>(f10.picoKiB));

    // The whole program converting each family against the raw client writing every row it wrote, in
    // turns, forced writes off on both. The subgroups go into a destination that holds the groups
    // already, as in a run; the groups there are not theirs to count.
    std::printf("the whole program and the raw client writing the same rows, %d rounds in turns:\n",
                bench::kRodadas);
    // The program refuses an origin with more groups than GRUPROD's three digits number (the 1,000
    // above), and subgroups alone into a GRUPROD with no free code left (999 groups: a subgroup whose
    // group is missing could not get one): its groups and subgroups come from an origin of 998 groups
    // with 20 subgroups each.
    const QString origemGrupos = bancos.Create(support::Schema::Origem, QStringLiteral("origemGrupos.fdb"));
    GeraGrupos(origemGrupos, 998, 20);
    const QString comGrupos = bancos.Create(support::Schema::Destino, QStringLiteral("comGrupos.fb"));
    bench::ProgramaInteiro(Familia::GruposProdutos, origemGrupos, comGrupos);
    bench::MesmasLinhas fabricantes{Familia::Fabricantes}, grupos{Familia::GruposProdutos},
        subgrupos{Familia::SubGruposProdutos};
    for (int rodada = 0; rodada < bench::kRodadas; ++rodada) {
        fabricantes.Rodada(bancos, origem100k, 100000);
        grupos.Rodada(bancos, origemGrupos, 998);
        subgrupos.Rodada(bancos, origemGrupos, 998 * 20, comGrupos, {QStringLiteral("GRUPROD")});
    }
    fabricantes.Imprime();
    grupos.Imprime();
    subgrupos.Imprime();

    std::printf("page cache of every database set to 100 pages:\n");
    const QString destinoB10k = bancos.Create(support::Schema::Destino, QStringLiteral("destinoB10k.fb"));
    const QString destinoB100k = bancos.Create(support::Schema::Destino, QStringLiteral("destinoB100k.fb"));
    for (const QString& f : {origem10k, origem100k, destinoB10k, destinoB100k}) LimitaCache(f, 100);
    const Medida b10 = Imprime("manufacturers, 10,000 brands",
                               MedeEmOutroProcesso(QStringLiteral("fabricantes"), origem10k, destinoB10k));
    const Medida b100 = Imprime("manufacturers, 100,000 brands",
                                MedeEmOutroProcesso(QStringLiteral("fabricantes"), origem100k, destinoB100k));
    std::printf("manufacturers peak, 100,000 / 10,000 brands: %.3f\n",
                static_cast<double>(b100.picoKiB) / static_cast<double>(b10.picoKiB));
    return 0;
}
