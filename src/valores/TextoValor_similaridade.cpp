// Edit distance with adjacent transpositions, and the similarity made of it.

#include <QVarLengthArray>
#include <algorithm>

#include "valores/TextoValor.h"

namespace valor {

// Strips what the two texts share at both ends, then fills the distance table row by row in one
// array sized by the shorter text. The similarity divides that count by the longer length, so it
// runs from 0 to 1. Both count UTF-16 units.
int CalculaDiferencaStrings(const QString& Str1, const QString& Str2) {
    const auto Min = [](int A, int B, int C) { return std::min(A, std::min(B, C)); };

    // pStr1 is the longer text; the cost row follows the shorter one.
    const bool Troca = Str2.size() > Str1.size();
    const QChar* pStr1 = Troca ? Str2.constData() : Str1.constData();
    const QChar* pStr2 = Troca ? Str1.constData() : Str2.constData();
    int LenStr1 = static_cast<int>(Troca ? Str2.size() : Str1.size());
    int LenStr2 = static_cast<int>(Troca ? Str1.size() : Str2.size());

    // Testing LenStr2 alone is enough: both lengths fall together, so the longer text cannot run
    // out first.
    while (LenStr2 > 0 && *pStr1 == *pStr2) {
        ++pStr1;
        ++pStr2;
        --LenStr1;
        --LenStr2;
    }
    while (LenStr2 > 0 && pStr1[LenStr1 - 1] == pStr2[LenStr2 - 1]) {
        --LenStr1;
        --LenStr2;
    }
    if (LenStr2 == 0) return LenStr1;

    QVarLengthArray<int, 64> Cost(LenStr2 + 1);
    for (int j = 0; j <= LenStr2; ++j) Cost[j] = j;

    for (int i = 1; i <= LenStr1; ++i) {
        const QChar a = pStr1[i - 1];
        // At column j, PrevCost is the diagonal cell, Current the left one and Cost[j] still the
        // one above.
        int PrevCost = i - 1;
        int Current = i;
        for (int j = 1; j <= LenStr2; ++j) {
            const QChar b = pStr2[j - 1];
            const int c = Cost[j];
            // A swap of two neighbours is charged as the diagonal cell before it.
            if (a == b || (i > 1 && j > 1 && a == pStr2[j - 2] && pStr1[i - 2] == b)) {
                // For "ab" and "ba" the last cell takes the diagonal 1, so the swap costs 1, not
                // 2.
                Current = PrevCost;
            } else {
                Current = 1 + Min(Current, PrevCost, c);
            }
            PrevCost = c;
            Cost[j] = Current;
        }
    }
    return Cost[LenStr2];
}

double RetornaSimilaridadeStrings(const QString& Str1, const QString& Str2, bool IgnoreCase) {
    const qsizetype MaxLen = std::max(Str1.size(), Str2.size());
    if (MaxLen == 0) return 1.0;
    // Folding covers A-Z only, so "Ã" and "ã" still differ. "casa" against "caso" gives 1 - 1/4 =
    // 0.75.
    const int Distancia = IgnoreCase ? CalculaDiferencaStrings(FMinusculo(Str1), FMinusculo(Str2))
                                     : CalculaDiferencaStrings(Str1, Str2);
    return 1.0 - static_cast<double>(Distancia) / static_cast<double>(MaxLen);
}

}  // namespace valor
