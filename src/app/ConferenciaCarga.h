#pragma once
// TConferenciaCarga: the conference of the load. For each ticked family it derives every destination
// row again from its origin row and compares it, column by column, with what the destination holds.
//
// The rows are derived by the family's own step (the run's writers, declarations, value rules and
// lookups) with every write held back (toolkit/CapturaConferencia): nothing is emptied, nothing is
// written, a lookup only searches. Both databases are read in read-only snapshots.
//
// Memory stays bounded whatever the number of rows: each derived row and each destination row is a
// record of a few 64-bit words (its key's hash, its place, a hash of its compared values) in a sorted
// file that holds one chunk in memory and writes the rest to an unnamed temporary file
// (OrdenacaoExterna); the two sides of a table are merged by the key's hash, and what the merge finds
// (each origin row's outcome, the rows to name) is again such a file. Each destination table is read
// in one pass, in its own order (an ORDER BY would sort the whole table in the engine's memory), on a
// thread with an attachment of its own, in a read-only snapshot of its own, while the family's step
// derives the rows: it starts on a table as soon as the step has given that table's first row. Only
// when a row's hash differs, or a row is missing, is the family's step run once more, and the rows that
// differ read again by key, to name each column and both values. The engine cannot share a snapshot
// between attachments: the reader's starts a moment after the caller's, so on a server destination
// that another program writes meanwhile, a reference row changed in that moment can show as a difference.
//
// References are compared by meaning: a city, group, manufacturer, fiscal class, unit ... code is
// followed to its reference row, and its description (a city's name and state) is what is shown; the
// lookup that derives a reference searches by that meaning, so an equal code is an equal meaning, and
// a meaning the destination lacks (the lookup would have created the row) is a difference. A reference
// to a row that is not there is "referência ausente".
//
// A date column whose derived value is today's date takes the clock's value: when the conference
// follows a run it is compared with the run's (the same day), otherwise it is listed as not compared.
//
// Qt Core only. Called from one thread, the caller's; the connections are borrowed and must be
// connected or connectable, and the destination's path, user and password must open a second
// attachment (the reader's).

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "platform/Progress.h"

enum class TipoDiferenca { Diferente, FaltandoNoDestino, AMaisNoDestino, ReferenciaAusente };

// "diferente", "faltando no destino", "a mais no destino", "referência ausente".
QString NomeTipoDiferenca(TipoDiferenca Tipo);

struct DiferencaConferencia {
    QString Familia;
    int Registro = 0;           // origin row, from 1; 0 for a row the origin does not give
    QString CodigoOrigem;       // the value of the origin column that names the row
    QString Tabela;             // destination table
    QString Chave;              // destination key, its columns' values joined by " / "
    QString Coluna;             // "TABELA.COLUNA"; empty for a whole row
    QString ValorOrigem;        // what the origin gives
    QString ValorDestino;       // what the destination holds
    TipoDiferenca Tipo = TipoDiferenca::Diferente;
};

struct FamiliaConferida {
    QString Nome;
    qint64 NaOrigem = 0;
    qint64 Iguais = 0;            // every row the origin row gives is in the destination, equal
    qint64 Diferentes = 0;        // origin rows with at least one column that differs
    qint64 Faltando = 0;          // origin rows with no destination row and no reason
    qint64 AMais = 0;             // destination rows no origin row gives
    qint64 Recusados = 0;         // rows the run refused or left out (when following a run)
    qint64 ChaveTomada = 0;       // rows whose destination key an earlier origin row took
    qint64 SemRegistro = 0;       // rows the family's rules write nothing for (a customer without name)
    QMap<QString, qint64> PorColuna;  // "TABELA.COLUNA" -> rows that differ there
    QStringList NaoComparadas;        // columns left out of the comparison, with why
    std::vector<DiferencaConferencia> Primeiras;  // the first kPrimeiras differences
    bool Confere() const { return Diferentes == 0 && Faltando == 0 && AMais == 0; }
};

struct ArquivoConferido {
    QString Caminho;
    qint64 Bytes = -1;      // -1: not a local file
    QDateTime Modificado;   // invalid: not a local file
};

struct ResultadoConferencia {
    ArquivoConferido Origem;
    ArquivoConferido Destino;
    QDateTime Inicio;
    QDateTime Fim;
    bool AposExecucao = false;
    std::vector<FamiliaConferida> Familias;
    QString Erro;                // not empty: the conference could not check, and why
    bool Interrompida = false;   // stopped at the operator's request
    QString ArquivoDiferencas;   // the CSV of every difference, when written
    bool Concluida() const { return Erro.isEmpty() && !Interrompida; }
    bool TudoConfere() const;
    qint64 TotalDiferencas() const;  // different, missing and extra rows of every family
};

class TConferenciaCarga {
public:
    static constexpr int kPrimeiras = 20;

    TConferenciaCarga(db::Connection& Origem, db::Connection& Destino);

    // When following a run: the origin rows (from 1) that run refused or left out, per family; they
    // are accounted for, not missing. The clock's columns are then compared with the run's day.
    void AposExecucao(std::array<QSet<int>, kQuantasFamilias> NaoGravados);
    // The destination as the operator named it, when the conference reads a copy of it (the report
    // names and measures this file).
    void DestinoNomeado(const QString& Caminho) { destinoNomeado_ = Caminho; }
    // Asked after every origin row: true stops the conference (Interrompida then tells).
    void ObservaParada(std::function<bool()> Pedida) { parada_ = std::move(Pedida); }
    // Called as each ticked family starts, with its place among the ticked ones and how many there are.
    void AoIniciarFamilia(std::function<void(Familia, int Lugar, int Total)> Inicia) {
        aoIniciar_ = std::move(Inicia);
    }
    // Each difference as it is found (the CSV file takes every one of them, without a limit).
    void AoEncontrar(std::function<void(const DiferencaConferencia&)> Encontrada) {
        aoEncontrar_ = std::move(Encontrada);
    }

    // Runs the conference of the ticked families. Nothing propagates: a failure is in Erro.
    ResultadoConferencia Confere(const FamiliasMarcadas& Marcadas, platform::IProgressGauge& Barra,
                                 platform::IStatusLabel& lblInfo);

private:
    class Familiar;
    db::Connection& origem_;
    db::Connection& destino_;
    bool aposExecucao_ = false;
    QString destinoNomeado_;
    std::array<QSet<int>, kQuantasFamilias> naoGravados_;
    std::function<bool()> parada_;
    std::function<void(Familia, int, int)> aoIniciar_;
    std::function<void(const DiferencaConferencia&)> aoEncontrar_;
};

namespace conferencia {

// "100.000": a count with a point between thousands.
QString Numero(qint64 n);
// "Clientes: 100.000 na origem = 99.998 no destino iguais + 2 recusados na conversão; 0 diferentes,
// 0 faltando, 0 a mais".
QString LinhaFamilia(const FamiliaConferida& f);
// The whole result for the terminal and the closing box: a title line ("Conferência do destino: tudo
// confere." or with the differences), each family's line, the columns that differ with their counts,
// the columns not compared, and the CSV file.
QStringList Linhas(const ResultadoConferencia& r);
// The CSV file's header and one difference's fields.
QStringList CabecalhoCsv();
QStringList CamposCsv(const DiferencaConferencia& d);
// The two files as the sign-off names them: path, size and last change ("Origem: /x/o.fdb (12.288 bytes,
// alterado em 18/12/2026 05:31:22)"), and the families checked.
QStringList LinhasArquivos(const ResultadoConferencia& r);
// Where a conference that started at Inicio keeps its CSV: beside the kept reports.
QString CaminhoGuardado(const QDateTime& Inicio);

}  // namespace conferencia
