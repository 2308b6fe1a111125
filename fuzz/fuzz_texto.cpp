// The toolkit's text functions on any text: no crash, no undefined behaviour, and the properties every
// writer relies on (a cut never exceeds its width, a code is at least its width, only digits stay
// where only digits may).
#include <QString>

#include "Entrada.h"
#include "valores/RegrasValor.h"
#include "toolkit/classConversao.h"

using fuzz::Exige;

namespace {

// Accepts ASCII digits only, so digits of other scripts fail; an empty string passes.
bool SoDigitos(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Emptiness is tested first because front() and back() need at least one character.
bool SemBrancoNasPontas(const QString& s) {
    return s.isEmpty() || (s.front().unicode() > 32 && s.back().unicode() > 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho < 1) return 0;
    // Widths run from 0 to 69: a first byte of 75 gives 5. The same byte's lowest bit later sets
    // the flag of the similarity call, so 75 passes true there.
    const int largura = dados[0] % 70;
    const QString v = fuzz::Texto(dados + 1, tamanho - 1);

    const QString maiusculo = TConversao::FMaiusculo(v);
    // The equal length must be proved first, since the loop below indexes both strings with the
    // same position.
    Exige(maiusculo.size() == v.size(), "FMaiusculo keeps the length");
    Exige(TConversao::FMaiusculo(maiusculo) == maiusculo, "FMaiusculo is idempotent");
    for (qsizetype i = 0; i < v.size(); ++i)
        Exige(v[i] == maiusculo[i] || (v[i] >= QLatin1Char('a') && v[i] <= QLatin1Char('z')),
              "FMaiusculo changes only a-z");

    const QString aparado = TConversao::FTrim(v);
    Exige(SemBrancoNasPontas(aparado), "FTrim leaves no code up to 32 at either end");
    // An empty result passes too, because every string contains the empty one.
    Exige(v.contains(aparado), "FTrim keeps the middle");

    Exige(TConversao::StrZero(v, largura).size() >= largura, "StrZero reaches its width");
    Exige(regra::Codigo(v, largura).size() == largura, "a code is exactly its width");
    Exige(regra::Corta(v, largura).size() <= largura, "a cut never exceeds its width");
    Exige(regra::AparaCorta(v, largura).size() <= largura, "trim-cut never exceeds its width");
    // Here the trim comes after the cut, so a blank that the cut leaves at the end must also go.
    Exige(SemBrancoNasPontas(regra::CortaApara(v, largura)), "cut-trim ends trimmed");
    Exige(regra::Nome(v, largura).size() <= largura, "a name never exceeds its width");

    Exige(SoDigitos(TConversao::FSoNumero(v)), "FSoNumero keeps only digits");
    Exige(SoDigitos(regra::Telefone(v)), "a phone keeps only digits");
    Exige(regra::Telefone(v).size() <= 16, "a phone keeps at most 16 digits");
    Exige(!regra::SemApostrofo(v).contains(QLatin1Char('\'')), "no apostrophe is left");
    Exige(!regra::SemAspasDuplas(v, [](const QString& s) { return s; }).contains(QLatin1Char('"')),
          "no double quote is left");

    // The 2 counts the enclosing quotes: d'água has 6 characters and one apostrophe, so its
    // literal has 6 + 1 + 2 = 9.
    const QString literal = TConversao::FLiteral(v);
    Exige(literal.size() == v.size() + v.count(QLatin1Char('\'')) + 2, "a literal doubles every quote");

    // The rest must only survive any input.
    (void)TConversao::TiraMascara(v);
    (void)TConversao::FRemoveCaracter(v);
    (void)TConversao::FRetiraTraco(v);
    const QString semAcento = TConversao::FRetiraAcento(v);
    Exige(semAcento.size() <= v.size(), "FRetiraAcento never lengthens");
    (void)TConversao::RemoveDuploEspaco(v);
    (void)TConversao::FBarraPonto(v);
    (void)TConversao::FVirgulaPonto(v);
    (void)TConversao::FPontoVirgula(v);
    // v is const and is read again below, so this call gets a copy of its own.
    QString data = v;
    (void)TConversao::FValidaData(data);
    (void)TConversao::TrataOrdemData(v);
    (void)TConversao::FValidaTelefone(v);
    (void)TConversao::FRetornaFJ(v);
    // An odd length gives the extra unit to the second half: 5 splits into 2 and 3. The cut may
    // also part a surrogate pair.
    const qsizetype metade = v.size() / 2;
    const double similaridade =
        TConversao::RetornaSimilaridadeStrings(v.left(metade), v.mid(metade), (dados[0] & 1) != 0);
    // The small excess over 1 allows for floating-point rounding; a NaN fails both comparisons and
    // so stops the run.
    Exige(similaridade >= 0 && similaridade <= 1.0000001, "similarity lies between 0 and 1");
    return 0;
}
