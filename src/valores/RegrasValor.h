#pragma once
// The small rules every record writer's setters are made of. A setter is a short composition of these
// (and of the normalisation functions of TextoValor.h), so a rule is written once for every family.
//
// A "character" is one UTF-16 code unit; trimming removes codes up to 32 at both ends; upper-casing
// changes only a-z.

#include <QString>

#include "valores/TextoValor.h"

namespace regra {

// The first n characters (the whole value when shorter).
inline QString Corta(const QString& v, int n) { return v.left(n); }

// Trimmed, then its first n characters.
inline QString AparaCorta(const QString& v, int n) { return valor::FTrim(v).left(n); }

// Its first n characters, then trimmed.
inline QString CortaApara(const QString& v, int n) { return valor::FTrim(v.left(n)); }

// Its first n characters, left-filled with zeros to n (StrZero never cuts, so the cut comes first).
inline QString Codigo(const QString& v, int n) { return valor::StrZero(v.left(n), n); }

// A code that ignores a blank value: the field keeps `atual` when `v` trimmed is empty; otherwise
// the first n characters of the untrimmed value, left-filled with zeros to n.
inline QString CodigoOpcional(const QString& atual, const QString& v, int n) {
    return valor::FTrim(v).isEmpty() ? atual : Codigo(v, n);
}

// A name: trimmed, its first n characters, upper-cased (a-z only), accents removed.
inline QString Nome(const QString& v, int n) {
    return valor::FRetiraAcento(valor::FMaiusculo(AparaCorta(v, n)));
}

// A phone: the digits among its first n characters, in their order.
inline QString Telefone(const QString& v, int n = 16) { return valor::FSoNumero(v.left(n)); }

// Whether a name rule (`nome`: the value without `removido`, trimmed, cut, upper-cased, accents off)
// leaves the value empty. A value of plain ASCII without that character keeps every non-blank
// character through such a rule, so its trimmed text decides, without the rule's cost.
inline bool NomeVazio(const QString& v, QChar removido, QString (*nome)(const QString&)) {
    for (const QChar c : v)
        if (c.unicode() > 126 || c == removido) return valor::FTrim(nome(v)).isEmpty();
    return valor::FTrim(v).isEmpty();
}

// The value without any apostrophe (the single-quote character).
inline QString SemApostrofo(const QString& v) {
    if (!v.contains(QLatin1Char('\''))) return v;
    QString r = v;
    r.remove(QLatin1Char('\''));
    return r;
}

// Removes double-quote characters one at a time: the text before the first one and the text after it
// are joined and `aposCadaRemocao` is applied to the joined text, until none is left. A value without
// a double quote is returned unchanged, and the step never runs.
template <class Passo>
QString SemAspasDuplas(const QString& v, Passo aposCadaRemocao) {
    QString r = v;
    for (qsizetype i = r.indexOf(QLatin1Char('"')); i >= 0; i = r.indexOf(QLatin1Char('"')))
        r = aposCadaRemocao(r.left(i) + r.mid(i + 1));
    return r;
}

// A code trimmed and left-filled with zeros to n, never cut; a blank value gives the empty text.
inline QString CodigoAparado(const QString& v, int n) {
    const QString t = valor::FTrim(v);
    return t.isEmpty() ? t : valor::StrZero(t, n);
}

// The rules without their widths, as the run's report takes an origin value before comparing it with
// what was written: a value came out shorter than this only if a width cut it.
namespace inteiro {

// Customers drop double quotes, suppliers apostrophes; upper-casing and accents keep the length.
inline QString SemAspasDuplas(const QString& v) {
    if (!v.contains(QLatin1Char('"'))) return valor::FTrim(v);
    QString r = v;
    r.remove(QLatin1Char('"'));
    return valor::FTrim(r);
}
inline QString SemApostrofo(const QString& v) { return valor::FTrim(regra::SemApostrofo(v)); }
// Phones keep their digits.
inline QString Digitos(const QString& v) { return valor::FSoNumero(v); }
// Postal codes and tax numbers: the mask off (digits, or ISENTO), dots, dashes and slashes out. What
// the mask leaves has none of those left, so nothing more is removed.
inline QString SemMascara(const QString& v) { return valor::TiraMascara(valor::FTrim(v)); }

// At least as many characters as a normaliser leaves, counted on the origin's bytes as the connection
// gives them, so that a value whose digits fit needs no decoding. The connection's character sets keep
// ASCII in single bytes and never use a byte of '0' to '9' inside another character: a digit is one
// such byte, and no other byte becomes one.
inline int DigitosNosBytes(const char* b, int n) {
    int d = 0;
    for (int i = 0; i < n; ++i) d += (b[i] >= '0' && b[i] <= '9');
    return d;
}
// The digits, or ISENTO (6) when anything else than digits, blanks and the mask's signs is there.
inline int SemMascaraNosBytes(const char* b, int n) {
    int d = 0;
    bool outro = false;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c >= '0' && c <= '9')
            ++d;
        else if (c > ' ' && c != '.' && c != '-' && c != '/')
            outro = true;
    }
    return outro && d < 6 ? 6 : d;
}
using LimiteNosBytes = int (*)(const char* bytes, int n);
// The bound of a normaliser above, nullptr for the others (their text is decoded and normalised).
inline LimiteNosBytes LimiteDe(QString (*normaliza)(const QString&)) {
    if (normaliza == &Digitos) return &DigitosNosBytes;
    if (normaliza == &SemMascara) return &SemMascaraNosBytes;
    return nullptr;
}

}  // namespace inteiro

}  // namespace regra
