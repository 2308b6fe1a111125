/*
 * Puts the running family's place before its text on a borrowed label, keeping the two apart so
 * that Text() returns only the latter.
 */
#include "RotuloComLugar.h"

void TRotuloComLugar::DefineLugar(const QString& Familia, int Lugar, int Total) {
    FTexto.clear();
    if (Familia.isEmpty()) {
        FLugar.clear();
        return;
    }
    FLugar = QStringLiteral("%1 (%2 de %3)").arg(Familia).arg(Lugar).arg(Total);
    FRotulo.SetText(FLugar);
}

void TRotuloComLugar::SetText(const QString& text) {
    FTexto = text;
    FRotulo.SetText(text.isEmpty() || FLugar.isEmpty() ? text : FLugar + QStringLiteral(" — ") + text);
}
