// Throughput and peak memory of the customer family, converted without a window.
//
// Generates an origin of 100,000 customers whose main cities are 5,000 distinct names (a quarter of
// them with a billing city too), converts it in a process of its own (customer and complement rows,
// two city lookups at most per row), and measures in the same run the raw client's prepared insert of
// the same CLIENTE row (the columns the family writes, bound as text) on a fresh destination: family
// and raw client in turns, best of four rounds each, forced writes off on both destinations.
//
// Beside them, in the same turns, the whole program converting the customers and the raw client
// writing every row it wrote (MesmasLinhas.h), five rounds, with min, median and max.
//
// Peak memory is read in separate processes at 10,000, 100,000 and 1,000,000 customers with the page cache of
// every database set to 100 pages, so the engine's cache does not hide what the program holds.
//
// Usage: clientes_bench [N] [--sem-milhao]   (N customers, 100,000 by default, and ten times as many
//                                             for the memory; --sem-milhao skips the larger size)
//        clientes_bench --gera-origem FILE N   (an origin of N customers kept in FILE)
//        clientes_bench --familia ORIGIN DESTINATION [--relatorio]   (the family alone, with the run's
//                                             report recording it; used by the measurement)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "AmostrasCaracteres.h"
#include "ApoioBench.h"
#include "TempoDaVerificacao.h"
#include "ClassesConversaoController.h"
#include "ClienteBruto.h"
#include "MesmasLinhas.h"
#include "customers/ClientesController.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"

namespace {

const int kCidades = 5000;

const char* const kColunasOrigem[] = {"CODCLI",  "RAZCLI",    "NOMECLI", "ENDENT",  "NUMENT",    "BAIRENT",
                                      "UFENT",   "CEPENT",    "CPFCLI",  "INSCCLI", "PESSOACLI", "DDDFONECOB",
                                      "FONECOB", "DDDFAXCOB", "FAXCOB",  "ENDCOB",  "BAIRCOB",   "UFCOB",
                                      "CEPCOB",  "EMAILCLI",  "OBSCLI",  "CIDENT",  "CNPJCLI",   "CIDCOB"};

QString Cidade(int n) { return QStringLiteral("Cidade de Teste %1").arg(n % kCidades); }

void GeraClientes(const QString& caminho, int quantos) {
    db::Connection c;
    c.SetDatabaseName(caminho);
    c.Connect();
    db::Query q(c);
    QStringList nomes, marcas;
    for (const char* n : kColunasOrigem) {
        nomes << QString::fromLatin1(n);
        marcas << QLatin1Char(':') + QString::fromLatin1(n);
    }
    q.SetSQL(QStringLiteral("INSERT INTO VDCLIENTE (") + nomes.join(", ") + QStringLiteral(") VALUES (") +
             marcas.join(", ") + QLatin1Char(')'));
    for (int i = 1; i <= quantos; ++i) {
        const bool fisica = i % 3 == 0;
        const bool cobranca = i % 4 == 0;
        const QString valores[] = {QString::number(i),
                                   fisica ? QStringLiteral("josé da silva %1").arg(i)
                                          : QStringLiteral("Comércio d'Água %1 Ltda").arg(i),
                                   i % 5 == 0 ? QString() : QStringLiteral("loja %1").arg(i),
                                   QStringLiteral("Rua das Flores"),
                                   QString::number(i % 999),
                                   QStringLiteral("Centro"),
                                   QStringLiteral("mg"),
                                   QStringLiteral("30.140-071"),
                                   QStringLiteral("123.456.789-09"),
                                   QStringLiteral("062.307.904/0081"),
                                   fisica ? QStringLiteral("F") : QStringLiteral("J"),
                                   QStringLiteral("(31)"),
                                   QStringLiteral("3333-4444"),
                                   QStringLiteral("31"),
                                   QStringLiteral("3333-5555"),
                                   cobranca ? QStringLiteral("Av Brasil, 20") : QString(),
                                   cobranca ? QStringLiteral("Savassi") : QString(),
                                   cobranca ? QStringLiteral("sp") : QString(),
                                   cobranca ? QStringLiteral("01001-000") : QString(),
                                   QStringLiteral("contato%1@loja.com.br").arg(i),
                                   QStringLiteral("cliente desde 1998"),
                                   Cidade(i),
                                   QStringLiteral("11.222.333/0001-81"),
                                   cobranca ? Cidade(i * 7) : QString()};
        for (int k = 0; k < 24; ++k) q.SetParamText(nomes[k], valores[k]);
        q.Execute();
    }
    c.DefaultTransaction().Commit();
}

// The family in this process, committed at its end as the run does, with the run's report recording
// it when asked (as every run of the window and the terminal does). Prints "rows seconds peak-KiB".
int ConverteClientes(const QString& caminhoOrigem, const QString& caminhoDestino, bool comRelatorio) {
    db::Connection origem;
    origem.SetDatabaseName(caminhoOrigem);
    origem.Connect();
    db::Connection destino;
    destino.SetDatabaseName(caminhoDestino);
    destino.Connect();
    support::GaugeRecorder barra;
    bench::RotuloQueContaLinhas rotulo;
    TRelatorioExecucao relatorio;
    std::optional<TRelatorioExecucao::Instalacao> instalado;
    if (comRelatorio) {
        instalado.emplace(relatorio, std::initializer_list<db::Connection*>{&origem, &destino});
        relatorio.IniciaFamilia(QStringLiteral("Clientes"),
                                TClassesConversaoController::DeclaracaoRelatorio(Familia::Clientes));
    }
    QElapsedTimer t;
    t.start();
    TClientesController().PreencheDadosClientes(origem, destino, barra, rotulo);
    if (comRelatorio) relatorio.EncerraFamilia(true);
    destino.DefaultTransaction().Commit();
    const double segundos = t.nsecsElapsed() / 1e9;
    std::printf("%ld %.3f %ld\n", rotulo.linhas, segundos, bench::PicoKiB());
    return 0;
}

// The CLIENTE row the family writes (49 columns, two dates, the two flags, the two fixed N), as one
// prepared statement of the raw client with every value bound as text.
double InsercaoCrua(const QString& caminho, int linhas) {
    const QStringList colunas{
        "codCliente",    "nome",        "nomefantasia", "endereco",      "bairro",
        "codcidade",     "estado",      "cep",          "cgccpf",        "inscest",
        "pessoa_fj",     "fone",        "fax",          "prefixcelular", "celular",
        "campolivre1",   "campolivre2", "campolivre3",  "campolivre4",   "campolivre5",
        "campolivre6",   "campolivre7", "campolivre8",  "campolivre9",   "campolivre10",
        "observacao",    "RetemISS",    "email",        "homepage",      "enderecocob",
        "bairrocob",     "cepcob",      "codcidadecob", "estadocob",     "enderecoent",
        "bairroent",     "cepent",      "codcidadeent", "estadoent",     "codfornec",
        "contato",       "CodSegmento", "CodClasCli",   "CodVendend1",   "CodPrazo",
        "LimiteCredito", "CodPais",     "CodMunicipio", "nomesocio",     "Data_Ult_Alteracao",
        "dt_cadastro",   "Ativo",       "CliBloqueado"};
    const int n = static_cast<int>(colunas.size());
    QStringList marcas;
    for (int k = 0; k < n; ++k) marcas << QStringLiteral("?");
    const QByteArray sql = (QStringLiteral("INSERT INTO CLIENTE (") + colunas.join(", ") +
                            QStringLiteral(", maladiretaeletr, protestarcliente) VALUES (") +
                            marcas.join(", ") + QStringLiteral(", \"N\", \"N\")"))
                               .toLatin1();
    return linhas / bruto::InsercaoPreparada(caminho, sql.constData(), linhas, [&](int linha, auto& valores) {
               const int i = linha + 1;
               // The same text work as the writer's values: built as QString, encoded per row.
               const QString v[] = {TConversao::StrZero(QString::number(i), 8),
                                    QStringLiteral("COMERCIO D'AGUA %1 LTDA").arg(i),
                                    QStringLiteral("LOJA %1").arg(i),
                                    QStringLiteral("Rua das Flores %1").arg(i % 999),
                                    QStringLiteral("Centro"),
                                    TConversao::StrZero(QString::number(i % kCidades + 1), 5),
                                    QStringLiteral("MG"),
                                    QStringLiteral("30140071"),
                                    QStringLiteral("11222333000181"),
                                    QStringLiteral("0623079040081"),
                                    QStringLiteral("J"),
                                    QStringLiteral("3133334444"),
                                    QStringLiteral("3133335555")};
               valores.resize(static_cast<size_t>(n));
               for (int k = 0; k < n; ++k) {
                   QString texto;
                   if (k < 13)
                       texto = v[k];
                   else if (colunas[k] == QLatin1String("LimiteCredito"))
                       texto = QStringLiteral("0");
                   else if (colunas[k] == QLatin1String("email"))
                       texto = QStringLiteral("contato%1@loja.com.br").arg(i);
                   else if (colunas[k] == QLatin1String("observacao"))
                       texto = QStringLiteral("cliente desde 1998");
                   else if (colunas[k] == QLatin1String("Data_Ult_Alteracao") ||
                            colunas[k] == QLatin1String("dt_cadastro"))
                       texto = QStringLiteral("05.12.2026");
                   else if (colunas[k] == QLatin1String("Ativo"))
                       texto = QStringLiteral("S");
                   else if (colunas[k] == QLatin1String("CliBloqueado"))
                       texto = QStringLiteral("N");
                   valores[static_cast<size_t>(k)] = {texto.toLatin1()};
               }
           });
}

struct Medida {
    long linhas = 0;
    double segundos = 0;
    long picoKiB = 0;
};

Medida Mede(const QString& origem, const QString& destino, bool comRelatorio = false) {
    QStringList argumentos{QStringLiteral("--familia"), origem, destino};
    if (comRelatorio) argumentos << QStringLiteral("--relatorio");
    const QStringList c = bench::SaidaDeOutroProcesso(argumentos);
    if (c.size() != 3) throw std::runtime_error("unexpected output of the family process");
    return {c[0].toLong(), c[1].toDouble(), c[2].toLong()};
}

Medida Imprime(const char* rotulo, const Medida& m) {
    std::printf("%-40s %8ld rows %8.2f s %8.0f customers/s  peak %7ld KiB\n", rotulo, m.linhas, m.segundos,
                m.linhas / m.segundos, m.picoKiB);
    std::fflush(stdout);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--familia"))
        return ConverteClientes(args[2], args[3], args.contains(QStringLiteral("--relatorio")));
    if (args.size() == 4 && args[1] == QLatin1String("--gera-origem")) {
        // An origin kept for a profile or for timing two builds of the program against each other.
        support::BuildDatabase(args[2], 3, support::SchemaFile(QStringLiteral("origem.sql")));
        GeraClientes(args[2], args[3].toInt());
        return 0;
    }
    const bool milhao = !args.contains(QStringLiteral("--sem-milhao"));
    int clientes = 100000;
    for (const QString& a : args.mid(1))
        if (a.toInt() > 0) clientes = std::min(a.toInt(), 1000000);

    support::TempDatabases bancos;
    QElapsedTimer t;
    t.start();
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    GeraClientes(origem, clientes);
    std::printf("origin of %d customers (%d distinct cities) generated in %.1f s\n\n", clientes, kCidades,
                t.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    // Rates: the family and the raw row in turns, best of four rounds each (the machine is shared), with
    // forced writes off on both destinations, so that page writes measure the program rather than the
    // disk.
    // The family with the run's report recording it is measured in the same turns.
    // The whole program and the raw client writing the very rows it wrote (CLIENTE, COMPCLIE and the
    // cities) come in the same turns.
    double familia = 0, comRelatorio = 0, cru = 0;
    std::vector<double> semRelatorioS, comRelatorioS;
    bench::MesmasLinhas mesmas{Familia::Clientes};
    for (int rodada = 0; rodada < bench::kRodadas; ++rodada) {
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("d%1.fb").arg(rodada));
        const QString destinoRelatorio =
            bancos.Create(support::Schema::Destino, QStringLiteral("r%1.fb").arg(rodada));
        const QString destinoCru =
            bancos.Create(support::Schema::Destino, QStringLiteral("cru%1.fb").arg(rodada));
        for (const QString& f : {destino, destinoRelatorio, destinoCru}) bench::EscritaAssincrona(f);
        // Without and with the report in turns, the first of the two changing every round: the second
        // run of a pair meets the first one's pages still being written out.
        const auto semRelatorio = [&] { return Imprime("customer family", Mede(origem, destino)); };
        const auto relatorio = [&] {
            return Imprime("customer family, report recording", Mede(origem, destinoRelatorio, true));
        };
        Medida m{};
        Medida r{};
        if (rodada % 2 == 0) {
            m = semRelatorio();
            r = relatorio();
        } else {
            r = relatorio();
            m = semRelatorio();
        }
        familia = std::max(familia, m.linhas / m.segundos);
        semRelatorioS.push_back(m.segundos);
        comRelatorio = std::max(comRelatorio, r.linhas / r.segundos);
        comRelatorioS.push_back(r.segundos);
        mesmas.AnotaFamilia(r.segundos);
        const double c = InsercaoCrua(destinoCru, clientes);
        cru = std::max(cru, c);
        std::printf("%-40s %8d rows %17.0f rows/s\n", "raw client, prepared CLIENTE insert", clientes, c);
        std::fflush(stdout);
        mesmas.Rodada(bancos, origem, clientes);
        for (const QString& f : {destino, destinoRelatorio, destinoCru})
            QFile::remove(f);
    }
    mesmas.Imprime();
    std::printf("customers/s %.0f, raw prepared CLIENTE rows/s %.0f, family / raw prepared: %.3f\n", familia,
                cru, familia / cru);
    std::printf(
        "with the run's report recording: customers/s %.0f (%.1f%% of the time added), / raw: %.3f\n\n",
        comRelatorio, (familia / comRelatorio - 1) * 100, comRelatorio / cru);
    {
        std::vector<double> custo;
        for (size_t i = 0; i < semRelatorioS.size(); ++i)
            custo.push_back(100 * (comRelatorioS[i] / semRelatorioS[i] - 1));
        std::printf("the report's recording, %% of the time added round by round: %s\n\n",
                    qPrintable(bench::MinMedianaMax(custo, 1)));
    }
    std::fflush(stdout);

    {
        // What the checks before the first clearing add to a run of the family.
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("verificacao.fb"));
        bench::ImprimeTempoDaVerificacao(Familia::Clientes, origem, destino, clientes / familia);
        QFile::remove(destino);
    }

    {
        // The character-set check a window run makes first: it looks at up to 20,000 rows of the table
        // for unusual bytes (these customers have accents, none unusual, so it reads them all).
        db::Connection bruta;
        bruta.SetDatabaseName(origem);
        bruta.SetCharacterSet(QStringLiteral("NONE"));
        bruta.Connect();
        QElapsedTimer relogio;
        relogio.start();
        const auto amostras = TAmostrasCaracteres::Le(bruta, {QStringLiteral("VDCLIENTE")});
        std::printf("character-set check before a run: %lld ms over VDCLIENTE (%zu values shown)\n\n",
                    static_cast<long long>(relogio.elapsed()), amostras.size());
        std::fflush(stdout);
    }

    std::printf("page cache of every database set to 100 pages, forced writes off:\n");
    // A tenth of the customers too, so the peak is seen at 10,000 and 1,000,000 by default.
    const int pequena = std::max(1, clientes / 10);
    const QString origemPequena = bancos.Create(support::Schema::Origem, QStringLiteral("origemPequena.fdb"));
    GeraClientes(origemPequena, pequena);
    const QString destinoPequena = bancos.Create(support::Schema::Destino, QStringLiteral("dPequena.fb"));
    const QString destinoB = bancos.Create(support::Schema::Destino, QStringLiteral("dB.fb"));
    for (const QString& f : {origemPequena, destinoPequena, origem, destinoB}) {
        bench::LimitaCache(f, 100);
        bench::EscritaAssincrona(f);
    }
    const Medida mPequena = Imprime("customer family", Mede(origemPequena, destinoPequena));
    const Medida mMenor = Imprime("customer family", Mede(origem, destinoB));
    if (milhao) {
        const int maior = 10 * clientes;
        const QString origemMaior = bancos.Create(support::Schema::Origem, QStringLiteral("origemMaior.fdb"));
        GeraClientes(origemMaior, maior);
        const QString destinoMaior = bancos.Create(support::Schema::Destino, QStringLiteral("dMaior.fb"));
        for (const QString& f : {origemMaior, destinoMaior}) {
            bench::LimitaCache(f, 100);
            bench::EscritaAssincrona(f);
        }
        const Medida mMaior = Imprime("customer family", Mede(origemMaior, destinoMaior));
        std::printf("peak, %d / %d customers: %.3f; %d / %d customers: %.3f\n", maior, clientes,
                    static_cast<double>(mMaior.picoKiB) / static_cast<double>(mMenor.picoKiB), maior, pequena,
                    static_cast<double>(mMaior.picoKiB) / static_cast<double>(mPequena.picoKiB));
    }
    return 0;
}
