#include "toolkit/RecusaRegistro.h"

#include "db/DbError.h"
#include "toolkit/MensagemErro.h"

RecusaRegistro RecusaRegistro::DaFamilia(const QString& Onde, const QString& Motivo) {
    RecusaRegistro r;
    r.Motivo = Motivo;
    r.Caixa = Onde + QStringLiteral(" Motivo: ") + Motivo;
    return r;
}

RecusaRegistro RecusaRegistro::DoErro(const QString& Onde, const std::exception& Erro) {
    RecusaRegistro r = DaFamilia(Onde, MensagemDoErro(Erro));
    const auto* erroBanco = dynamic_cast<const db::DbError*>(&Erro);
    if (!erroBanco) return r;
    const db::Refusal& recusa = erroBanco->GetRefusal();
    if (recusa.kind == db::RefusalKind::None) {
        r.Coluna = erroBanco->Column();
    } else if (!recusa.column.isEmpty()) {
        // A key of several columns is named by its first: the box and the list have room for one.
        const QString coluna = recusa.column.section(QStringLiteral(", "), 0, 0);
        r.Coluna = recusa.table.isEmpty() ? coluna : recusa.table + QLatin1Char('.') + coluna;
    }
    return r;
}
