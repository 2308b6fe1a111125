// Per-value cost of the toolkit's text functions, which run for every value of every origin row.
//
// Builds N origin-like values of each kind (names with accents and doubled blanks, masked tax numbers,
// telephones, postal codes, dates, prices), then times each function over them and prints nanoseconds
// per value. A checksum of the results keeps the work from being optimised away.
//
// Usage: texto_bench [values]   (default 200000)

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/FormatSettings.h"
#include "toolkit/classConversao.h"

namespace {

// Calls gera with 0 to n - 1 in order, so a value depends only on its index and two runs with the
// same n time the same data. Everything is built before a clock starts, which keeps the building
// out of the figures.
std::vector<QString> Valores(int n, const std::function<QString(int)>& gera) {
    std::vector<QString> v;
    v.reserve(n);
    for (int i = 0; i < n; ++i) v.push_back(gera(i));
    return v;
}

// Needs a non-empty valores, since the elapsed time is divided by its size. Each call goes through
// std::function, so every figure includes that same indirect call.
void Mede(const char* nome, const std::vector<QString>& valores,
          const std::function<QString(const QString&)>& f) {
    // Adds up result lengths, not contents: a changed sum shows that output lengths changed, but
    // an equal sum does not prove equal text.
    qsizetype soma = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (const QString& valor : valores) soma += f(valor).size();
    const double ns = static_cast<double>(relogio.nsecsElapsed()) / static_cast<double>(valores.size());
    std::printf("%-28s %9.1f ns/valor   (soma %lld)\n", nome, ns, static_cast<long long>(soma));
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    // atoi gives 0 for text that is not a number, so that ends here too, before a zero could reach
    // the division in Mede or a negative count the reserve in Valores.
    if (n <= 0) return 1;
    platform::Formats().decimalSeparator = QLatin1Char(',');

    const auto nomes = Valores(
        n, [](int i) { return QStringLiteral("  José da Conceição  Araújo; Filial %1 São Paulo ").arg(i); });
    const auto cnpjs = Valores(
        n, [](int i) { return QStringLiteral("12.%1.678/0001-95").arg(i % 1000, 3, 10, QLatin1Char('0')); });
    const auto telefones = Valores(
        n, [](int i) { return QStringLiteral("(031) 3%1-4444").arg(i % 1000, 3, 10, QLatin1Char('0')); });
    const auto ceps =
        Valores(n, [](int i) { return QStringLiteral("30.%1-071").arg(i % 1000, 3, 10, QLatin1Char('0')); });
    const auto codigos = Valores(n, [](int i) { return QString::number(i); });
    // Odd indexes give the date text, even ones a plain number: i = 2 gives "40002", and i = 5000
    // starts again at "40000".
    const auto datas = Valores(
        n, [](int i) { return i % 2 ? QStringLiteral("25/12/2014") : QString::number(40000 + i % 5000); });
    const auto precos =
        Valores(n, [](int i) { return QStringLiteral("1.%1,56").arg(i % 1000, 3, 10, QLatin1Char('0')); });
    const auto outros = Valores(n, [](int i) { return QStringLiteral("Conceicao Araujo %1").arg(i % 97); });

    std::printf("%d valores por funcao\n", n);
    Mede("FRetiraAcento", nomes, TConversao::FRetiraAcento);
    Mede("FMaiusculo", nomes, TConversao::FMaiusculo);
    Mede("FTrim", nomes, TConversao::FTrim);
    Mede("RemoveDuploEspaco", nomes, TConversao::RemoveDuploEspaco);
    Mede("FLiteral", nomes, TConversao::FLiteral);
    Mede("TiraMascara (CNPJ)", cnpjs, TConversao::TiraMascara);
    Mede("FRemoveCaracter (CNPJ)", cnpjs, TConversao::FRemoveCaracter);
    Mede("FRemoveCaracter (CEP)", ceps, TConversao::FRemoveCaracter);
    Mede("FSoNumero (telefone)", telefones, TConversao::FSoNumero);
    Mede("FValidaTelefone", telefones, TConversao::FValidaTelefone);
    Mede("StrZero 6", codigos, [](const QString& v) { return TConversao::StrZero(v, 6); });
    // Works on a modifiable copy, so datas stays as built; the copying is part of the time.
    Mede("FValidaData", datas, [](const QString& v) {
        QString d = v;
        return TConversao::FValidaData(d);
    });
    Mede("FVirgulaPonto", precos, TConversao::FVirgulaPonto);
    // The argument is a number made from the text's length: "1.007,56" has 8 characters, giving 8
    // * 1.25 = 10.
    Mede("FNumeroSql", precos, [](const QString& v) { return TConversao::FNumeroSql(v.size() * 1.25); });
    Mede("CalculaDiferencaStrings", nomes, [&outros](const QString& v) {
        // Keeps its count between calls, pairing value k with outros[k % outros.size()]. The
        // result is always one character, so the printed sum equals n.
        static std::size_t i = 0;
        return QString(
            QChar(u'0' + TConversao::CalculaDiferencaStrings(v, outros[i++ % outros.size()]) % 10));
    });
    return 0;
}
