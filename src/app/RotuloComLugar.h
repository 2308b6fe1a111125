#pragma once
// The status label with the running family's place in the run before what the family writes there:
// "Produtos (6 de 6) — Convertendo Produtos - Registro 5 de 100". The family's own text is kept as
// it wrote it: Text() gives it back without the place, so a family that puts back an earlier text
// never gets the place twice.

#include <QString>

#include "platform/Progress.h"

class TRotuloComLugar : public platform::IStatusLabel {
public:
    // Rotulo is borrowed and must outlive this object.
    explicit TRotuloComLugar(platform::IStatusLabel& Rotulo) : FRotulo(Rotulo) {}

    // A family starts: its name and its place among the Total families of the run (counted from 1);
    // the label shows the place at once. An empty name ends it (the label is left as it is).
    void DefineLugar(const QString& Familia, int Lugar, int Total);
    // The place as the label shows it ("Produtos (6 de 6)"); empty outside a family.
    const QString& Lugar() const { return FLugar; }

    QString Text() const override { return FTexto; }
    // An empty text empties the label (a family ended its rows).
    void SetText(const QString& text) override;

private:
    platform::IStatusLabel& FRotulo;
    QString FLugar;
    QString FTexto;
};
