// Throughput and peak memory of the supplier family, converted without a window.
//
// Generates origins with 100,000 and 500,000 suppliers shaped like a legacy database's: accents and
// apostrophes in the names, a blank trade name in one row of five, masked postal codes, tax numbers
// and phones, 300 cities over the 27 states (so most rows find their city and a few hundred create
// it), one supplier in a hundred without a name.
//
// Speed: the family converts the 100,000 suppliers in a process of its own (city lookups included;
// then once more with every city blank, which leaves the family's own cost), beside the raw client's
// prepared insert of the same FORNECE row (29 texts bound, values built as QStrings and encoded per
// row, as the layer does) into a fresh destination in this process; and the whole program converting
// them beside the raw client writing every row it wrote (MesmasLinhas.h). Five rounds, interleaved;
// the best of each counts (the machine is shared and noisy), with min, median and max of the latter.
//
// Memory: each conversion runs in a process of its own, so each peak resident size belongs to that
// conversion alone; the engine's page cache of every database is pinned to 100 pages, so what differs
// between 100,000 and 500,000 suppliers is the program's own.
//
// Usage: fornecedores_bench                      (the whole measurement)
//        fornecedores_bench --velocidade         (speed only)
//        fornecedores_bench --familia ORIGIN DESTINATION   (one conversion; used by the measurement)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "ApoioBench.h"
#include "ClienteBruto.h"
#include "MesmasLinhas.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "suppliers/FornecedoresController.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

const std::array<const char*, 27> kEstados = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                              "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                              "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// The origin columns of supplier i, in the order of the insert below.
QStringList Fornecedor(int i) {
    const QString n = QString::number(i);
    const bool semNome = i % 100 == 0;
    const QString razao = semNome      ? QStringLiteral("  ")
                          : i % 7 == 0 ? QStringLiteral("Comércio d'Ávila Ferragens %1 Ltda").arg(i)
                                       : QStringLiteral("Ferragens São José %1 Ltda").arg(i);
    const int cidade = i % 300;
    return {n,
            razao,
            i % 5 == 0 ? QString() : QStringLiteral("Casa da Construção %1").arg(i),
            QStringLiteral("Maria d'Ajuda %1").arg(i % 1000),
            QStringLiteral("Rua dos Caetés, quadra %1").arg(i % 500),
            QString::number(i % 9999),
            QStringLiteral("Bairro São Bento %1").arg(i % 50),
            QStringLiteral("Cidade %1 de São João").arg(cidade),
            QString::fromLatin1(kEstados[static_cast<size_t>(cidade) % kEstados.size()]),
            QStringLiteral("30.%1-071").arg(i % 1000, 3, 10, QLatin1Char('0')),
            QStringLiteral("12.345.%1/0001-95").arg(i % 1000, 3, 10, QLatin1Char('0')),
            i % 3 == 0 ? QStringLiteral("Isento") : QStringLiteral("062.307.904/%1").arg(i % 10000),
            i % 8 == 0 ? QStringLiteral("F") : QStringLiteral("J"),
            QStringLiteral("31"),
            QStringLiteral("3333-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            i % 2 ? QStringLiteral("031") : QString(),
            i % 2 ? QStringLiteral("3333-5555 ramal %1").arg(i % 100) : QString(),
            i % 3 ? QString() : QStringLiteral("Prazo de entrega: %1 dias. Frete CIF.").arg(i % 30),
            QStringLiteral("www.fornecedor%1.com.br").arg(i),
            QStringLiteral(" vendas%1@fornecedor.com.br ").arg(i),
            i % 10 ? QStringLiteral("s") : QStringLiteral("N")};
}

void GeraFornecedores(const QString& caminho, int quantos) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    q.SetSQL(QStringLiteral(
        "INSERT INTO CPFORNECED (CODFOR, RAZFOR, NOMEFOR, CONTFOR, ENDFOR, NUMFOR, BAIRFOR, CIDFOR, UFFOR, "
        "CEPFOR, CNPJFOR, INSCFOR, PESSOAFOR, DDDFONEFOR, FONEFOR, DDDFAXFOR, FAXFOR, OBSFOR, SITEFOR, "
        "EMAILFOR, ATIVOFOR) VALUES (:CODFOR, :RAZFOR, :NOMEFOR, :CONTFOR, :ENDFOR, :NUMFOR, :BAIRFOR, "
        ":CIDFOR, "
        ":UFFOR, :CEPFOR, :CNPJFOR, :INSCFOR, :PESSOAFOR, :DDDFONEFOR, :FONEFOR, :DDDFAXFOR, :FAXFOR, "
        ":OBSFOR, "
        ":SITEFOR, :EMAILFOR, :ATIVOFOR)"));
    // Bound by position: slot k is the k-th name above, the k-th value of Fornecedor().
    for (int i = 1; i <= quantos; ++i) {
        const QStringList valores = Fornecedor(i);
        for (int k = 0; k < valores.size(); ++k) {
            if (valores[k].isNull())
                q.SetParamNullAt(k);
            else
                q.SetParamTextAt(k, valores[k]);
        }
        q.Execute();
    }
    c.DefaultTransaction().Commit();
}

// The family in this process, committed at its end as the run does. Prints
// "rows seconds peak-KiB resident-after-connecting-KiB resident-at-end-KiB".
int ConverteFornecedores(const QString& caminhoOrigem, const QString& caminhoDestino) {
    db::Connection origem;
    origem.SetDatabaseName(caminhoOrigem);
    origem.Connect();
    db::Connection destino;
    destino.SetDatabaseName(caminhoDestino);
    destino.Connect();
    destino.DefaultTransaction().Start();
    const long residenteInicial = bench::ResidenteKiB();

    support::GaugeRecorder barra;
    bench::RotuloQueContaLinhas rotulo;
    QElapsedTimer t;
    t.start();
    TFornecedoresController().PreencheConverteFornecedores(origem, destino, barra, rotulo);
    destino.DefaultTransaction().Commit();
    const double segundos = t.nsecsElapsed() / 1e9;
    const long linhas = rotulo.linhas;
    std::printf("%ld %.3f %ld %ld %ld\n", linhas, segundos, bench::PicoKiB(), residenteInicial,
                bench::ResidenteKiB());
    return 0;
}

// The raw client's prepared insert of the FORNECE row, 29 texts as the writer stores them for
// supplier i. Returns rows per second.
double RawPrepared(const QString& caminho, int linhas) {
    const char* sql =
        "INSERT INTO FORNECE (CODFORNEC, NOME, NOMEFANTASIA, CONTATO, ENDERECO, BAIRRO, CEP, CODCIDADE, "
        "NUMERO, COMPLEMENTO, ESTADO, INSCMUNICIPAL, PESSOA_FJ, CGCCPF, INSCEST, OBSERVACAO, FONE, FAX, "
        "CELULAR, EMAIL, HOMEPAGE, CAMPOLIVRE1, CAMPOLIVRE2, CODCLIENTE, ATIVO, TIPOFORNECE, CODTIPO, "
        "CONTACX, CTCTBRED) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    constexpr int kColunas = 29;
    return linhas / bruto::InsercaoPreparada(caminho, sql, linhas, [&](int linha, auto& valores) {
               const int i = linha + 1;
               const QString n = QString::number(i);
               const QStringList v = {
                   QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("FERRAGENS SAO JOSE %1 LTDA").arg(i),
                   QStringLiteral("CASA DA CONSTRUCAO %1").arg(i),
                   QStringLiteral("Maria dAjuda %1").arg(i % 1000),
                   QStringLiteral("Rua dos Caetés, quadra %1").arg(i % 500),
                   QStringLiteral("Bairro São Bento %1").arg(i % 50),
                   QStringLiteral("30%1071").arg(i % 1000, 3, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(i % 300 + 1, 5, 10, QLatin1Char('0')),
                   QString::number(i % 9999),
                   QString(),
                   QString::fromLatin1(kEstados[static_cast<size_t>(i % 300) % kEstados.size()]),
                   QString(),
                   QStringLiteral("J"),
                   QStringLiteral("12345%10001").arg(i % 1000, 3, 10, QLatin1Char('0')),
                   QStringLiteral("062307904") + n.right(4),
                   QStringLiteral("Prazo de entrega: %1 dias. Frete CIF.").arg(i % 30),
                   QStringLiteral("313333") + n.right(4),
                   QStringLiteral("0313333555") + n.right(2),
                   QString(),
                   QStringLiteral("vendas%1@fornecedor.com.br").arg(i),
                   QStringLiteral("www.fornecedor%1.com.br").arg(i),
                   QString(),
                   QString(),
                   QString(),
                   QStringLiteral("S"),
                   QString(),
                   QString(),
                   QString(),
                   QString()};
               valores.resize(kColunas);
               for (int k = 0; k < kColunas; ++k) valores[static_cast<size_t>(k)] = {v[k].toLatin1()};
           });
}

bench::Medida MedeFornecedores(const QString& origem, const QString& destino) {
    return bench::MedeEmOutroProcesso({QStringLiteral("--familia"), origem, destino});
}

void Imprime(const char* rotulo, const bench::Medida& m) {
    std::printf("%-38s %7ld rows %7.2f s %8.0f rows/s  peak %7ld KiB  resident %7ld -> %7ld KiB\n", rotulo,
                m.linhas, m.segundos, m.linhas / m.segundos, m.picoKiB, m.residenteInicialKiB,
                m.residenteFinalKiB);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--familia"))
        return ConverteFornecedores(args[2], args[3]);

    support::TempDatabases bancos;
    const QString origem100k = bancos.Create(support::Schema::Origem, QStringLiteral("origem100k.fdb"));
    const QString origem500k = bancos.Create(support::Schema::Origem, QStringLiteral("origem500k.fdb"));
    QElapsedTimer t;
    t.start();
    GeraFornecedores(origem100k, 100000);
    const bool soVelocidade = args.contains(QStringLiteral("--velocidade"));
    if (!soVelocidade) GeraFornecedores(origem500k, 500000);
    // The same 100,000 suppliers without a city: the family's own cost, without the city lookups.
    const QString semCidade = bancos.Folder() + QStringLiteral("/origem100k_sem_cidade.fdb");
    if (!QFile::copy(origem100k, semCidade)) throw std::runtime_error("copying the origin failed");
    {
        db::Connection c;
        c.SetDatabaseName(semCidade);
        db::Query q(c);
        q.SetSQL(QStringLiteral("UPDATE CPFORNECED SET CIDFOR = NULL"));
        q.Execute();
        c.DefaultTransaction().Commit();
    }
    std::printf("origins generated in %.1f s\n\n", t.nsecsElapsed() / 1e9);

    std::printf("speed, 100,000 suppliers, engine's default page cache (best of 5 interleaved rounds):\n");
    double melhorFamilia = 0, melhorSemCidade = 0, melhorBruto = 0;
    bench::Medida melhor, melhorSC;
    const auto MedeFamilia = [&](const QString& origem, const QString& nome, double& taxa,
                                 bench::Medida& guardada) {
        const QString d = bancos.Create(support::Schema::Destino, nome);
        const bench::Medida m = MedeFornecedores(origem, d);
        if (m.linhas / m.segundos > taxa) {
            taxa = m.linhas / m.segundos;
            guardada = m;
        }
        QFile::remove(d);
    };
    // The whole program and the raw client writing the very rows it wrote (FORNECE and the cities) come
    // in the same turns.
    bench::MesmasLinhas mesmas{Familia::Fornecedores};
    for (int rodada = 0; rodada < bench::kRodadas; ++rodada) {
        // The family's own call here keeps forced writes on (its yardstick, the FORNECE insert, too), so
        // it is not set against the raw client of the same rows, which has them off.
        MedeFamilia(origem100k, QStringLiteral("familia%1.fb").arg(rodada), melhorFamilia, melhor);
        MedeFamilia(semCidade, QStringLiteral("semcidade%1.fb").arg(rodada), melhorSemCidade, melhorSC);
        const QString d2 = bancos.Create(support::Schema::Destino, QStringLiteral("bruto%1.fb").arg(rodada));
        melhorBruto = std::max(melhorBruto, RawPrepared(d2, 100000));
        QFile::remove(d2);
        mesmas.Rodada(bancos, origem100k, 100000);
    }
    Imprime("suppliers (family, best round)", melhor);
    std::printf("%-38s  100000 rows          %8.0f rows/s\n", "raw client prepared FORNECE insert",
                melhorBruto);
    Imprime("suppliers without a city (best round)", melhorSC);
    std::printf("ratio family/raw prepared: %.3f (without the city lookups: %.3f)\n\n",
                melhorFamilia / melhorBruto, melhorSemCidade / melhorBruto);
    mesmas.Imprime();

    if (soVelocidade) return 0;
    std::printf("memory, page cache of every database pinned to 100 pages:\n");
    const QString destino100k = bancos.Create(support::Schema::Destino, QStringLiteral("destino100k.fb"));
    const QString destino500k = bancos.Create(support::Schema::Destino, QStringLiteral("destino500k.fb"));
    for (const QString& f : {origem100k, origem500k, destino100k, destino500k}) bench::LimitaCache(f, 100);
    const bench::Medida m100 = MedeFornecedores(origem100k, destino100k);
    Imprime("suppliers, 100,000", m100);
    const bench::Medida m500 = MedeFornecedores(origem500k, destino500k);
    Imprime("suppliers, 500,000", m500);
    std::printf("peak 500,000 / 100,000 suppliers: %.3f\n",
                static_cast<double>(m500.picoKiB) / static_cast<double>(m100.picoKiB));
    return 0;
}
