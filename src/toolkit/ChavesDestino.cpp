/*
 * Finds the destination keys that more than one origin row would take, then keeps the later rows
 * of each from being written. VerificaChaves groups the rows by key; the keys to leave out are
 * held per destination column in a slot of the origin connection. TChavesDaFamilia copies them
 * when built, so they must be defined before that. Livre then goes by call order: the first row to
 * ask for a key owns it.
 */
#include "toolkit/ChavesDestino.h"

#include <QHash>
#include <algorithm>

#include "toolkit/RecusasDaExecucao.h"
#include "toolkit/classConversao.h"
#include "valores/TextoValor.h"
#include "toolkit/PassoFamilia.h"

qint64 TVerificacaoChaves::DeFora() const {
    qint64 n = 0;
    // Three rows on one key add 2, since the first is still written.
    for (const TChaveRepetida& r : Repetidas) n += r.Codigos.size() - 1;
    return n;
}

TVerificacaoChaves VerificaChaves(db::Connection& Origem, const QString& Familia, const TRegraChave& Regra) {
    TVerificacaoChaves resultado;
    db::Query q(Origem);
    q.SetSQL(Regra.Select);

    // First pass: every row read, one hash per key kept. A row that cannot be read is named as the
    // family's own loop names it.
    std::vector<size_t> hashes;
    int registro = 0;
    TPassoFamilia::PLeOrigem(Familia, 1, [&q] { q.Open(); });
    // The next rows are fetched while this one's key is made.
    q.StartReadingAhead();
    while (!q.Eof()) {
        ++registro;
        TPassoFamilia::PLeOrigem(Familia, registro, [&] {
            if (!Regra.Chave) return;
            if (const std::optional<QString> chave = Regra.Chave(q)) hashes.push_back(qHash(*chave, 0));
        });
        // A failed fetch belongs to the row being fetched: after row 6 it is reported as row 7.
        TPassoFamilia::PLeOrigem(Familia, registro + 1, [&q] { q.Next(); });
    }
    q.Close();
    resultado.Linhas = registro;
    // Sorting puts equal hashes side by side: 5, 9, 5 becomes 5, 5, 9, and 5 is suspect.
    std::sort(hashes.begin(), hashes.end());
    QSet<size_t> suspeitos;
    for (size_t i = 1; i < hashes.size(); ++i)
        if (hashes[i] == hashes[i - 1]) suspeitos.insert(hashes[i]);
    // A rule without Chave also ends here, having left no hashes, so the second pass can call
    // Regra.Chave untested.
    if (suspeitos.isEmpty()) return resultado;
    hashes = {};

    // Second pass, only when a hash came twice: the rows behind those hashes, grouped by their key.
    QHash<QString, size_t> indice;
    std::vector<TChaveRepetida> grupos;
    registro = 0;
    for (q.Open(); !q.Eof(); q.Next()) {
        ++registro;
        const std::optional<QString> chave = Regra.Chave(q);
        // The seed must be the 0 of the first pass, or the hashes would not match.
        if (!chave || !suspeitos.contains(qHash(*chave, 0))) continue;
        auto it = indice.constFind(*chave);
        if (it == indice.constEnd()) {
            // Holds a position rather than a pointer, because push_back may move the groups.
            it = indice.insert(*chave, grupos.size());
            grupos.push_back({*chave, {}, {}});
        }
        TChaveRepetida& g = grupos[*it];
        g.Codigos << q.FieldText(Regra.ColunaCodigo);
        g.Registros << registro;
    }
    q.Close();
    // A group of one merely shared its hash with a different key, so it is dropped.
    for (TChaveRepetida& g : grupos)
        if (g.Codigos.size() > 1) resultado.Repetidas.push_back(std::move(g));
    return resultado;
}

void TChavesRepetidas::DefineRepetidas(db::Connection& Origem, const QString& Destino,
                                       QHash<QString, QString> Primeiros) {
    TChavesRepetidas& slot = Origem.Slot<TChavesRepetidas>();
    // An empty set removes the entry, so keys from an earlier check do not linger.
    if (Primeiros.isEmpty())
        slot.chaves_.remove(Destino);
    else
        slot.chaves_.insert(Destino, std::move(Primeiros));
}

void TChavesRepetidas::Esquece(db::Connection& Origem) {
    if (TChavesRepetidas* slot = Origem.FindSlot<TChavesRepetidas>()) slot->chaves_.clear();
}

QSet<QString> TChavesRepetidas::Repetidas(db::Connection& Origem, const QString& Destino) {
    const TChavesRepetidas* slot = Origem.FindSlot<TChavesRepetidas>();
    QSet<QString> chaves;
    if (!slot) return chaves;
    const auto d = slot->chaves_.constFind(Destino);
    if (d == slot->chaves_.constEnd()) return chaves;
    for (auto it = d->constBegin(); it != d->constEnd(); ++it) chaves.insert(it.key());
    return chaves;
}

QString TChavesRepetidas::Primeiro(db::Connection& Origem, const QString& Destino, const QString& Chave) {
    const TChavesRepetidas* slot = Origem.FindSlot<TChavesRepetidas>();
    if (!slot) return QString();
    const auto d = slot->chaves_.constFind(Destino);
    if (d == slot->chaves_.constEnd()) return QString();
    // Only the key asked for is stripped; stored keys are compared as they stand.
    return d->value(valor::FSemBrancosAoFim(Chave));
}

TChavesDaFamilia::TChavesDaFamilia(db::Connection& Origem, QString Familia, QString Destino,
                                   QString ColunaCodigo)
    : origem_(&Origem),
      familia_(std::move(Familia)),
      destino_(std::move(Destino)),
      colunaCodigo_(std::move(ColunaCodigo)),
      repetidas_(TChavesRepetidas::Repetidas(Origem, destino_)) {}

// Ask once per row: a second call for the same row would find the key taken by itself. If rows 3
// and 8 both give a repeated key 000012, row 3 is recorded as its owner and passes, and row 8 is
// registered as refused. A key outside the repeated set passes unrecorded.
bool TChavesDaFamilia::Livre(const QString& Chave, const QString& CodigoOrigem, int Registro) {
    if (repetidas_.isEmpty() || !repetidas_.contains(Chave)) return true;
    const auto dono = tomadas_.constFind(Chave);
    if (dono == tomadas_.constEnd()) {
        tomadas_.insert(Chave, {CodigoOrigem, Registro});
        return true;
    }
    // The values of each text go in one arg call, so a code containing %1 is not substituted
    // again.
    IRecusasDaExecucao::Registra(
        *origem_,
        RecusaRegistro::DaFamilia(
            QStringLiteral("%1: o registro %2 da origem (%3 %4) não foi gravado; a conversão continua.")
                .arg(familia_, QString::number(Registro), colunaCodigo_, CodigoOrigem),
            QStringLiteral("o código %1 de %2 já é do registro %3 da origem (%4 %5).")
                .arg(Chave, destino_, QString::number(dono->registro), colunaCodigo_, dono->codigo)));
    return false;
}
