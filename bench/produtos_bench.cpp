// Throughput and peak memory of the product family, converted without a window.
//
// Generates an origin with 1,000 groups, 2,000 brands and N products spread over them, 500 fiscal codes
// and 50 units, and converts the products family alone into a fresh destination in a process of its own
// (so its peak resident size is the family's): the lookups create the groups, manufacturers (each with
// its commit) and fiscal classes as the run meets them. Every product writes its PRODUTO, COMPPROD and
// PRODUTODETALHE rows.
//
// Beside it, in the same run, the raw client's prepared insert of the PRODUTO row alone: the same 103
// columns bound as text in one prepared statement, re-executed per row, with the same text work (QString
// building and encoding) the layer does.
//
// Memory: the family at the product count asked for and five times as many (100,000 and 500,000 by
// default), with the page cache of every database set to 100 pages, so that what differs is the
// program's own and not the engine's cache of a larger file.
//
// Stores write fiscal codes dotted ("7318.10.00") or with blanks around them: the same products with
// such codes (500 distinct codes as stored, half dotted and half padded) are converted in the same
// turns, and their rate is given against the plain codes' rate.
//
// In the same turns, the whole program converting the products and the raw client writing every row it
// wrote (MesmasLinhas.h), five rounds, with min, median and max.
//
// Usage: produtos_bench [products]   (the whole measurement; default 100000)
//        produtos_bench --produtos ORIGIN DESTINATION   (the family once; used by the measurement)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "ApoioBench.h"
#include "ClienteBruto.h"
#include "MesmasLinhas.h"
#include "TempoDaVerificacao.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "products/ProdutosController.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

QString Zeros(int n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }

// How the origin writes its fiscal codes.
enum class CodigosFiscais { Simples, ComoAsLojas };

// One of 500 fiscal codes; as stores write them, dotted (cut to eight on the destination, still 500
// distinct) or with blanks around it.
QString CodigoFiscal(int i, CodigosFiscais forma) {
    const int n = i % 500;
    if (forma == CodigosFiscais::Simples) return QString::number(73180000 + n);
    if (i % 2 == 0) return QStringLiteral("73%1.%2.00").arg(n / 25, 2, 10, QLatin1Char('0')).arg(n % 25, 2, 10, QLatin1Char('0'));
    return QStringLiteral("  %1 ").arg(73180000 + n);
}

// The origin: groups 0001..1000 and brands 1..2000 with descriptions (some with blanks around them or
// an apostrophe), then the products; every insert is prepared once.
void GeraOrigem(const QString& caminho, int produtos, CodigosFiscais fiscais = CodigosFiscais::Simples) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    q.SetSQL(QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (:C, 1, :D)"));
    for (int g = 1; g <= 1000; ++g) {
        q.SetParamText(QStringLiteral("C"), Zeros(g, 4));
        // The destination's group code has three digits: the 1,000th group repeats the first one's
        // description, as legacy data does.
        const int d = g == 1000 ? 1 : g;
        q.SetParamText(QStringLiteral("D"), d % 5 == 0 ? QStringLiteral(" grupo de produtos %1 ").arg(d)
                                                       : QStringLiteral("grupo de produtos %1").arg(d));
        q.Execute();
    }
    q.SetSQL(QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)"));
    for (int m = 1; m <= 2000; ++m) {
        q.SetParamText(QStringLiteral("C"), QString::number(m));
        q.SetParamText(QStringLiteral("D"), m % 7 == 0 ? QStringLiteral("Casa d'Agua %1").arg(m)
                                                       : QStringLiteral("fabricante de pecas %1").arg(m));
        q.Execute();
    }
    q.SetSQL(QStringLiteral(
        "INSERT INTO EQPRODUTO (CODPROD, REFPROD, CODBARPROD, DESCPROD, CODGRUP, CODUNID, PRECOBASEPROD, "
        "PRECOATACADO, CODMARCA, CODFISC) VALUES (:P, :R, :B, :D, :G, :U, :PB, :PA, :M, :F)"));
    for (int i = 1; i <= produtos; ++i) {
        const int g = (i * 7919) % 1000 + 1;
        q.SetParamText(QStringLiteral("P"), QString::number(i));
        q.SetParamText(QStringLiteral("R"), QStringLiteral("REF-%1").arg(i % 99991));
        q.SetParamText(QStringLiteral("B"), QStringLiteral("789") + Zeros(i, 10));
        q.SetParamText(QStringLiteral("D"), QStringLiteral("Produto de teste numero %1 caixa com 12").arg(i));
        q.SetParamText(QStringLiteral("G"), i % 3 == 0 ? Zeros(g, 4) : Zeros(g, 4) + Zeros(i % 20 + 1, 2));
        q.SetParamText(QStringLiteral("U"), QStringLiteral("U%1").arg(i % 50));
        q.SetParamText(QStringLiteral("PB"), QStringLiteral("%1.%2").arg(i % 1000).arg(i % 100));
        if (i % 4 == 0)
            q.SetParamNull(QStringLiteral("PA"));
        else
            q.SetParamFloat(QStringLiteral("PA"), (i % 1000) * 0.9);
        if (i % 20 == 0)
            q.SetParamNull(QStringLiteral("M"));
        else
            q.SetParamText(QStringLiteral("M"), QString::number((i * 31) % 2000 + 1));
        q.SetParamText(QStringLiteral("F"), CodigoFiscal(i, fiscais));
        q.Execute();
    }
    c.DefaultTransaction().Commit();
}

// The family in this process, committed at its end as the run does. Prints "rows seconds peak-KiB".
int ConverteProdutos(const QString& caminhoOrigem, const QString& caminhoDestino) {
    db::Connection origem;
    origem.SetDatabaseName(caminhoOrigem);
    origem.Connect();
    db::Connection destino;
    destino.SetDatabaseName(caminhoDestino);
    destino.Connect();
    destino.DefaultTransaction().Start();
    support::GaugeRecorder barra;
    bench::RotuloQueContaLinhas rotulo;
    QElapsedTimer t;
    t.start();
    TProdutosController().PreencheDadosProdutos(origem, destino, barra, rotulo);
    destino.DefaultTransaction().Commit();
    const double segundos = t.nsecsElapsed() / 1e9;
    std::printf("%ld %.3f %ld\n", rotulo.linhas, segundos, bench::PicoKiB());
    return 0;
}

struct Medida {
    long linhas = 0;
    double segundos = 0;
    long picoKiB = 0;
};

Medida MedeEmOutroProcesso(const QString& origem, const QString& destino) {
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--produtos"), origem, destino});
    if (!filho.waitForFinished(-1) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0)
        throw std::runtime_error("the product conversion failed");
    const QStringList campos = QString::fromLatin1(filho.readAllStandardOutput()).trimmed().split(u' ');
    if (campos.size() != 3) throw std::runtime_error("unexpected output of the family process");
    return {campos[0].toLong(), campos[1].toDouble(), campos[2].toLong()};
}

// The raw client's prepared insert of the PRODUTO row alone: the 103 columns the product insert names
// when no date is set (every column but the four dates), each bound as the text the layer would bind.
double ProdutoBrutoPreparado(const QString& caminho, int linhas) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    q.SetSQL(
        QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, "
                       "F.RDB$FIELD_LENGTH AS LARGURA FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                       "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'PRODUTO' "
                       "AND F.RDB$FIELD_TYPE <> 35 ORDER BY R.RDB$FIELD_POSITION"));
    q.Open();
    struct Coluna {
        QString nome;
        bool texto;
        int largura;
    };
    std::vector<Coluna> colunas;
    for (; !q.Eof(); q.Next())
        colunas.push_back({q.FieldText(QStringLiteral("NOME")), q.FieldText(QStringLiteral("TIPO")) == u"37",
                           static_cast<int>(q.FieldFloat(QStringLiteral("LARGURA")))});
    q.Close();
    c.Disconnect();
    if (colunas.size() != 103) throw std::runtime_error("PRODUTO should have 103 columns besides its dates");
    QString nomes, marcas;
    for (const Coluna& k : colunas) {
        nomes += (nomes.isEmpty() ? QString() : QStringLiteral(", ")) + k.nome;
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    const QByteArray sql =
        (QStringLiteral("INSERT INTO PRODUTO (") + nomes + QStringLiteral(") VALUES (") + marcas + u')')
            .toLatin1();

    const int n = static_cast<int>(colunas.size());
    const QString amostra = QStringLiteral("Produto de teste numero caixa com 12 unidades de aco inox");
    return linhas / bruto::InsercaoPreparada(caminho, sql.constData(), linhas, [&](int linha, auto& valores) {
               const int i = linha + 1;
               valores.resize(static_cast<size_t>(n));
               for (int k = 0; k < n; ++k) {
                   const Coluna& col = colunas[static_cast<size_t>(k)];
                   QString v;
                   if (k == 0)
                       v = Zeros(i, 6);
                   else if (col.texto)
                       v = amostra.left(std::min(col.largura, 1 + (i + k) % 40));
                   else
                       v = (k % 2) ? QStringLiteral("0") : QString::number((i % 1000) * 0.9);
                   valores[static_cast<size_t>(k)] = {v.toLatin1()};
               }
           });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--produtos")) return ConverteProdutos(args[2], args[3]);
    const int produtos = args.size() > 1 ? std::clamp(args[1].toInt(), 1, 999999) : 100000;

    support::TempDatabases bancos;
    QElapsedTimer t;
    t.start();
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    GeraOrigem(origem, produtos);
    const QString origemLojas = bancos.Create(support::Schema::Origem, QStringLiteral("origem-lojas.fdb"));
    GeraOrigem(origemLojas, produtos, CodigosFiscais::ComoAsLojas);
    std::printf(
        "origin generated in %.1f s (%d products, 1,000 groups, 2,000 brands, 500 fiscal codes, 50 "
        "units)\n\n",
        t.nsecsElapsed() / 1e9, produtos);
    std::fflush(stdout);

    // Rates: the family and the raw row in turns, best of four rounds each (the machine is shared). Forced
    // writes are off here: the family commits once per manufacturer it creates (2,000 times), and with
    // forced writes each commit waits for the disk, which measures the disk rather than the program; that
    // cost is shown once afterwards.
    // The whole program and the raw client writing the very rows it wrote (every PRODUTO, COMPPROD and
    // PRODUTODETALHE row, every group, manufacturer, fiscal class and unit) come in the same turns.
    double familia = 0, lojas = 0, bruto = 0;
    bench::MesmasLinhas mesmas{Familia::Produtos};
    for (int rodada = 0; rodada < bench::kRodadas; ++rodada) {
        const QString destino =
            bancos.Create(support::Schema::Destino, QStringLiteral("destino%1.fb").arg(rodada));
        const QString destinoLojas =
            bancos.Create(support::Schema::Destino, QStringLiteral("lojas%1.fb").arg(rodada));
        const QString destinoBruto =
            bancos.Create(support::Schema::Destino, QStringLiteral("bruto%1.fb").arg(rodada));
        for (const QString& f : {destino, destinoLojas, destinoBruto}) bench::EscritaAssincrona(f);
        const Medida m = MedeEmOutroProcesso(origem, destino);
        familia = std::max(familia, m.linhas / m.segundos);
        mesmas.AnotaFamilia(m.segundos);
        const Medida ml = MedeEmOutroProcesso(origemLojas, destinoLojas);
        lojas = std::max(lojas, ml.linhas / ml.segundos);
        const double b = ProdutoBrutoPreparado(destinoBruto, produtos);
        bruto = std::max(bruto, b);
        std::printf(
            "round %d: family %ld products in %.2f s (%.0f/s), peak %ld KiB; dotted or padded fiscal codes "
            "%.0f/s; raw PRODUTO rows %.0f/s\n",
            rodada + 1, m.linhas, m.segundos, m.linhas / m.segundos, m.picoKiB, ml.linhas / ml.segundos, b);
        std::fflush(stdout);
        mesmas.Rodada(bancos, origem, produtos);
        for (const QString& f : {destino, destinoLojas, destinoBruto})
            QFile::remove(f);
    }
    mesmas.Imprime();
    std::printf("products/s %.0f, raw prepared PRODUTO rows/s %.0f, ratio %.3f\n", familia, bruto,
                familia / bruto);
    std::printf("products/s with dotted or padded fiscal codes %.0f, %.3f of the plain codes' rate\n", lojas,
                lojas / familia);
    {
        // What the checks before the first clearing add to a run of the family.
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("verificacao.fb"));
        bench::ImprimeTempoDaVerificacao(Familia::Produtos, origem, destino, produtos / familia);
        QFile::remove(destino);
    }
    {
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("sincrono.fb"));
        const Medida m = MedeEmOutroProcesso(origem, destino);
        std::printf("forced writes on (as the schema creates it): %.2f s, %.0f products/s\n\n", m.segundos,
                    m.linhas / m.segundos);
        QFile::remove(destino);
    }
    std::fflush(stdout);

    std::printf("peak memory, page cache of every database set to 100 pages, forced writes off:\n");
    // At the product count asked for and five times as many (100,000 and 500,000 by default).
    const int maior = std::min(produtos * 5, 999999);
    const QString oMenor = bancos.Create(support::Schema::Origem, QStringLiteral("o_menor.fdb"));
    const QString oMaior = bancos.Create(support::Schema::Origem, QStringLiteral("o_maior.fdb"));
    GeraOrigem(oMenor, produtos);
    GeraOrigem(oMaior, maior);
    const QString dMenor = bancos.Create(support::Schema::Destino, QStringLiteral("d_menor.fb"));
    const QString dMaior = bancos.Create(support::Schema::Destino, QStringLiteral("d_maior.fb"));
    for (const QString& f : {oMenor, oMaior, dMenor, dMaior}) {
        bench::LimitaCache(f, 100);
        bench::EscritaAssincrona(f);
    }
    const Medida mMenor = MedeEmOutroProcesso(oMenor, dMenor);
    const Medida mMaior = MedeEmOutroProcesso(oMaior, dMaior);
    std::printf("%d products: %ld KiB peak (%.0f/s)\n%d products: %ld KiB peak (%.0f/s)\n", produtos,
                mMenor.picoKiB, mMenor.linhas / mMenor.segundos, maior, mMaior.picoKiB,
                mMaior.linhas / mMaior.segundos);
    std::printf("peak %d / %d products: %.3f\n", maior, produtos,
                static_cast<double>(mMaior.picoKiB) / mMenor.picoKiB);
    return 0;
}
