// Insert throughput of the database layer against the raw client calls.
//
// Inserts N narrow rows (a 5-character code and a 30-character description) into the manufacturer
// table of a fresh destination database, four ways: a literal statement text per row and one prepared
// statement re-executed with new parameters, each through the layer's query object and through the
// client's own calls. Prints rows per second for each and the layer/raw ratios.
//
// Then what more than one row per execution would buy: the raw client executing one prepared
// EXECUTE BLOCK that inserts 10, 50 or 200 rows given as its parameters, against its prepared insert
// of one row.
//
// Usage: insercao_bench [rows]   (default 100000, at most 100000: the code has five digits)

#include <ibase.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClienteBruto.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

namespace {

QString Code(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }
QString Description(int i) { return QStringLiteral("FABRICANTE DE TESTE %1").arg(i); }

// The manufacturer writer's statement shape, values written into the text.
QString LiteralInsert(int i) {
    return QStringLiteral("Insert into cadfabr ( cadfabr.codFabric, cadfabr.Descricao) Values ('") + Code(i) +
           QStringLiteral("',        '") + Description(i) + QStringLiteral("')");
}

std::unique_ptr<db::Connection> Open(const QString& path) {
    auto c = std::make_unique<db::Connection>();
    c->SetDatabaseName(path);
    c->Connect();
    return c;
}

double LayerLiteral(const QString& path, int rows) {
    const auto c = Open(path);
    db::Query q(*c);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows; ++i) {
        q.SetSQL(LiteralInsert(i));
        q.Execute();
    }
    c->DefaultTransaction().Commit();
    return t.nsecsElapsed() / 1e9;
}

double LayerPrepared(const QString& path, int rows) {
    const auto c = Open(path);
    db::Query q(*c);
    QElapsedTimer t;
    t.start();
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES (:PCOD, :PDESC)"));
    for (int i = 0; i < rows; ++i) {
        q.SetParamText(QStringLiteral("PCOD"), Code(i));
        q.SetParamText(QStringLiteral("PDESC"), Description(i));
        q.Execute();
    }
    c->DefaultTransaction().Commit();
    return t.nsecsElapsed() / 1e9;
}

// The raw client gets the same text work as the layer (QString building and encoding), so the ratio
// measures the layer's own cost.
double RawLiteral(const QString& path, int rows) {
    bruto::Raw raw(path);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows; ++i) {
        const QByteArray sql = LiteralInsert(i).toLatin1();
        isc_dsql_execute_immediate(raw.status, &raw.db, &raw.tr, static_cast<unsigned short>(sql.size()),
                                   sql.constData(), 1, nullptr);
        bruto::Check(raw.status);
    }
    raw.Commit();
    return t.nsecsElapsed() / 1e9;
}

// One EXECUTE BLOCK of `porBloco` inserts, its rows' values as its parameters, prepared once and
// executed rows / porBloco times.
double RawBlock(const QString& path, int rows, int porBloco) {
    std::string sql = "EXECUTE BLOCK (";
    for (int k = 0; k < porBloco; ++k)
        sql += (k ? ", " : "") + ("C" + std::to_string(k) + " VARCHAR(5) = ?, D" + std::to_string(k)) +
               " VARCHAR(30) = ?";
    sql += ") AS BEGIN ";
    for (int k = 0; k < porBloco; ++k)
        sql += "INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES (:C" + std::to_string(k) + ", :D" +
               std::to_string(k) + "); ";
    sql += "END";
    return bruto::InsercaoPreparada(path, sql.c_str(), rows / porBloco,
                                    [porBloco](int i, std::vector<bruto::Valor>& v) {
                                        v.resize(2 * static_cast<size_t>(porBloco));
                                        for (int k = 0; k < porBloco; ++k) {
                                            const int linha = i * porBloco + k;
                                            v[2 * k].texto = Code(linha).toLatin1();
                                            v[2 * k + 1].texto = Description(linha).toLatin1();
                                        }
                                    });
}

double RawPrepared(const QString& path, int rows) {
    return bruto::InsercaoPreparada(path, "INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES (?, ?)", rows,
                                    [](int i, std::vector<bruto::Valor>& v) {
                                        v.resize(2);
                                        v[0].texto = Code(i).toLatin1();
                                        v[1].texto = Description(i).toLatin1();
                                    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::min(std::atoi(argv[1]), 100000) : 100000;
    support::TempDatabases dbs;
    struct Method {
        const char* name;
        std::function<double(const QString&, int)> run;
    } methods[] = {
        {"layer literal", LayerLiteral},
        {"raw literal", RawLiteral},
        {"layer prepared", LayerPrepared},
        {"raw prepared", RawPrepared},
    };
    // Each method runs in three rounds, interleaved with the others, on a fresh database each time; the
    // best round counts (the machine is shared and noisy).
    double best[4] = {};
    constexpr int kBlocos[] = {10, 50, 200};
    double bestBlock[3] = {};
    double bestRawAgain = 0;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 3; ++b) {
            const QString path =
                dbs.Create(support::Schema::Destino, QStringLiteral("bloco%1_%2.fb").arg(b).arg(round));
            bestBlock[b] =
                std::max(bestBlock[b], (rows / kBlocos[b] * kBlocos[b]) / RawBlock(path, rows, kBlocos[b]));
            QFile::remove(path);
        }
        {
            const QString path =
                dbs.Create(support::Schema::Destino, QStringLiteral("umporvez_%1.fb").arg(round));
            bestRawAgain = std::max(bestRawAgain, rows / RawPrepared(path, rows));
            QFile::remove(path);
        }
        for (int k = 0; k < 4; ++k) {
            const QString path =
                dbs.Create(support::Schema::Destino, QStringLiteral("bench%1_%2.fb").arg(k).arg(round));
            best[k] = std::max(best[k], rows / methods[k].run(path, rows));
            QFile::remove(path);
        }
    }
    double rate[4];
    for (int k = 0; k < 4; ++k) {
        rate[k] = best[k];
        std::printf("%-16s %8d rows  %9.0f rows/s\n", methods[k].name, rows, rate[k]);
    }
    std::printf("ratio literal  layer/raw: %.3f\n", rate[0] / rate[1]);
    std::printf("ratio prepared layer/raw: %.3f\n", rate[2] / rate[3]);
    std::printf("raw prepared, one row per execution, in the block rounds: %9.0f rows/s\n", bestRawAgain);
    for (int b = 0; b < 3; ++b)
        std::printf("raw EXECUTE BLOCK of %3d rows: %9.0f rows/s, %.2f times one row per execution\n",
                    kBlocos[b], bestBlock[b], bestBlock[b] / bestRawAgain);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
