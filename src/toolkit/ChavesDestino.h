#pragma once
// The keys a family gives its destination rows, seen from the origin before anything is emptied, and
// kept while the family writes.
//
// A family turns each origin code into a destination key by its own rule (cut, zero-filled, digits
// only): two origin rows can end on one key, and the destination refuses the second after the family's
// tables were emptied. VerificaChaves reads the family's origin rows to their end (so a file cut short
// is found there too) and names every key that more than one row would take. When the technician
// chooses to convert without them, the run remembers those keys beside the origin connection
// (DefineRepetidas), and the family's TChavesDaFamilia leaves out every row whose key an earlier row
// took: each a refused row (IRecusasDaExecucao), counted as not written, naming both origin codes.
//
// One thread: the caller's.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"

struct TRegraChave {
    QString Select;        // the family's origin rows, with every column Chave reads
    QString TabelaOrigem;  // where they come from, for the messages
    QString ColunaCodigo;  // the origin column that names a row to the technician
    QString Destino;       // "TABELA.COLUNA" of the key
    // The key the family gives the current row, or nothing when the family does not write the row.
    // Empty for a family whose keys cannot repeat: its rows are only read to their end (Select then
    // names no text column, so a value the connection's set cannot give is met by the family's own
    // loop, which names its row and column).
    std::function<std::optional<QString>(const db::Query&)> Chave;
    // For a key that only matters to other families' lookups (a description): the rows read to their
    // end, with no text column, when none of those families runs. Empty for a key the family's own
    // rows must not repeat.
    QString SelectSemChave;
};

// One destination key that more than one origin row takes.
struct TChaveRepetida {
    QString Chave;
    QStringList Codigos;  // the origin codes, in the family's order
    QList<int> Registros; // their row numbers, from 1
};

struct TVerificacaoChaves {
    qint64 Linhas = 0;                     // origin rows read, to the end
    std::vector<TChaveRepetida> Repetidas; // in the order their first row comes
    // Rows a conversion without the repeated keys leaves out: all but the first of each key.
    qint64 DeFora() const;
};

// Reads the rule's rows to their end and finds the keys taken twice. Only a 64-bit hash per row is
// kept; the rows of a repeated hash are read again to name them. Errors of the origin propagate.
// Familia names the family in the error of a row that cannot be read ("Produtos: registro 7 da origem,
// coluna CODPROD: ...").
TVerificacaoChaves VerificaChaves(db::Connection& Origem, const QString& Familia, const TRegraChave& Regra);

// The repeated keys a run converts without, per destination key column, kept beside the origin
// connection from the check to the run's end, each with the origin code of its first row (the one
// written).
class TChavesRepetidas final : public db::ConnectionSlot {
public:
    static void DefineRepetidas(db::Connection& Origem, const QString& Destino, QHash<QString, QString> Primeiros);
    static void Esquece(db::Connection& Origem);
    // The keys to leave out for Destino; empty when none (the usual case).
    static QSet<QString> Repetidas(db::Connection& Origem, const QString& Destino);
    // The origin code of the first row of Chave (trailing blanks do not count), the row a conversion
    // without the repeated keys writes; empty when Chave is not a repeated key of Destino. A family
    // that files its rows under a looked-up key (a product under its group's description) lists those
    // that another origin row's key takes.
    static QString Primeiro(db::Connection& Origem, const QString& Destino, const QString& Chave);

    void WorkUndone() override {}

private:
    QHash<QString, QHash<QString, QString>> chaves_;
};

// The keys one family run has taken, among those the check found repeated.
class TChavesDaFamilia {
public:
    TChavesDaFamilia(db::Connection& Origem, QString Familia, QString Destino, QString ColunaCodigo);

    // True when the row may be written. False when an earlier row of this run took Chave, after the row
    // is told refused through the origin connection (IRecusasDaExecucao::Registra), naming the row,
    // both origin codes and the key.
    // Costs one empty-set test when the check found no repeated key.
    bool Livre(const QString& Chave, const QString& CodigoOrigem, int Registro);
    // Whether the check found repeated keys for this family: only then is Livre worth asking.
    bool Ativa() const { return !repetidas_.isEmpty(); }

private:
    struct Dono {
        QString codigo;
        int registro;
    };
    db::Connection* origem_;
    QString familia_;
    QString destino_;
    QString colunaCodigo_;
    QSet<QString> repetidas_;
    QHash<QString, Dono> tomadas_;
};
