#pragma once
// TRelatorioExecucao: what one conversion run did, family by family, for the technician to tell the
// customer what arrived: origin rows read, rows written per destination table, rows skipped and
// rejected (with their origin keys and why), reference rows found and created per reference table,
// values cut short, time; for a failed run the row that ended it and what was left in the destination.
//
// The run installs one report (Instala) for its duration; the toolkit's origin loop, record writer and
// lookups record into the installed one, so no family needs a parameter for it. With none installed
// (a family driven by a test, a tool) nothing is recorded and nothing costs more than a null test.
// Recording is meant for hundreds of thousands of rows: per row a few integer updates and, per
// declared column, a length test on the origin's buffer; text is built only for a row that is listed.
//
// Header notes (Notas) are free lines shown at the top of the report, in the order added: a
// simulation or a backup puts its lines there (AdicionaNota).
//
// One thread; the installed report must outlive its installation.

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "db/ConnectionPointer.h"

namespace db {
class Query;
}  // namespace db
class ILinhaGravada;
struct RecusaRegistro;

// A destination text column whose value comes from origin columns, checked for a cut: the origin
// value (the columns joined, or the first of them that is not blank) taken through Normaliza (the
// family's rule for that column without its width: trimmed, digits only, ...) is compared with what
// was written; a written value shorter than that (blanks at its ends aside) lost characters.
struct ColunaVerificada {
    QString Tabela;                 // destination table, any letter case
    QString Coluna;                 // destination column as the writer names it ("NOME", "cadfabr.Descricao")
    QStringList Origem;             // origin columns
    QString Separador;              // between joined origin columns
    bool PrimeiroNaoVazio = false;  // the first origin column that is not blank, instead of joining
    QString (*Normaliza)(const QString&) = nullptr;  // nullptr: trimmed
    // Set where the origin column depends on the row: from the row as written, the origin columns to
    // compare instead of Origem (the customer's tax number is its CPF or its CNPJ by person type).
    QStringList (*OrigemDoRegistro)(const ILinhaGravada&) = nullptr;
    // At least as many characters as Normaliza leaves, from an origin column's bytes (nullptr: the
    // column's bytes bound its characters, and past that the value is decoded and normalised).
    int (*LimiteNosBytes)(const char* bytes, int n) = nullptr;
};

// What the report needs to know of a family before it runs.
struct DeclaracaoFamiliaRelatorio {
    QString TabelaPrincipal;  // one row per written origin row
    QString ChaveOrigem;      // the origin column that names a row to the technician
    QString MotivoPulo;       // why a row that writes nothing and raises nothing is skipped
    std::vector<ColunaVerificada> Colunas;
};

struct OcorrenciaRelatorio {
    enum class Tipo { Pulado, Rejeitado, Cortado, Alterado };
    Tipo tipo = Tipo::Pulado;
    int Registro = 0;  // origin row number, from 1
    QString Chave;     // the origin key's value
    QString Coluna;    // "TABELA.COLUNA" for a cut, or the column a refusal names
    QString Lido;      // the value as read
    QString Gravado;   // what was written
    QString Motivo;
};

struct ReferenciaRelatorio {
    qint64 Encontrados = 0;  // rows a lookup found in the destination (each once per run)
    qint64 Criados = 0;      // rows a lookup created
};

struct FamiliaRelatorio {
    QString Nome;
    QString TabelaPrincipal;
    QString MotivoPulo;
    qint64 TotalOrigem = 0;  // rows the origin had
    qint64 Lidos = 0;        // rows the loop reached
    qint64 Gravados = 0;     // rows written into the main table
    qint64 Pulados = 0;
    qint64 Rejeitados = 0;
    QMap<QString, qint64> GravadosPorTabela;
    QMap<QString, ReferenciaRelatorio> Referencias;  // by reference table
    QMap<QString, qint64> Cortes;                    // by "TABELA.COLUNA"
    QMap<QString, qint64> Alterados;                 // values changed by a rule, by "TABELA.COLUNA"
    std::vector<OcorrenciaRelatorio> Ocorrencias;    // the first few of each kind (and column)
    qint64 Milissegundos = 0;
    bool Concluida = false;  // the family reached its end

    double RegistrosPorSegundo() const;
};

struct FalhaRelatorio {
    bool Houve = false;
    QString Familia;
    int Registro = 0;  // origin row being written or read; 0 when it happened outside the rows
    QString Chave;
    QString Mensagem;
    // Rows of the failing family's destination tables after the rollback; -1 where they could not be
    // counted.
    QMap<QString, qint64> RestouNoDestino;
};

class TRelatorioExecucao {
public:
    TRelatorioExecucao() = default;
    TRelatorioExecucao(const TRelatorioExecucao&) = delete;
    TRelatorioExecucao& operator=(const TRelatorioExecucao&) = delete;
    TRelatorioExecucao(TRelatorioExecucao&&) = default;
    TRelatorioExecucao& operator=(TRelatorioExecucao&&) = default;

    // How many rows of each kind are listed per family (and, for cuts, per column); the counts go on.
    static constexpr int kListadosPorTipo = 50;
    static constexpr int kCortesListadosPorColuna = 5;

    // ---- the model ----
    QDateTime Inicio;
    QDateTime Fim;
    QString Origem;
    QString Destino;
    bool Confirmada = false;    // committed
    bool ComErros = false;      // committed, but a family went on after errors
    bool Simulacao = false;     // run on a copy of the destination: nothing was written to it
    bool Interrompida = false;  // stopped by the operator (or a signal) before its end
    // After a failure or a stop the backup made before the run was put back in the destination's
    // place: nothing of the run stayed (when it was, from which file).
    QDateTime Restaurado;
    QString CopiaRestaurada;
    // Converted in a working copy that did not take the destination's place (the conference found
    // differences and the technician kept the destination): the kept copy; the destination is as it was.
    QString CopiaRetida;
    // The file that lists every skipped, rejected and cut row of the run; empty when none was written.
    QString ArquivoOcorrencias;
    QStringList Notas;
    // The conference of the load that followed the run, as its lines: the two files, the verdict, each
    // family's counts and the columns that differ; empty when none was made.
    QStringList Conferencia;
    std::vector<FamiliaRelatorio> Familias;
    FalhaRelatorio Falha;

    void AdicionaNota(const QString& Nota) { Notas << Nota; }
    // Totals over the families.
    qint64 TotalGravados() const;

    QJsonObject ParaJson() const;
    static TRelatorioExecucao DeJson(const QJsonObject& json);

    // ---- installation ----
    // The report a run keeps on a connection it uses, or null: the writers, the lookups and the origin
    // loop reach the run's report through the connection they work on, never through a global, so
    // two runs in one process (or a test beside a run) each keep their own.
    static TRelatorioExecucao* Da(db::Connection& Banco) { return db::FindPointer<TRelatorioExecucao>(Banco); }
    // Keeps the report on each connection for the object's life, then puts back what was there.
    using Instalacao = db::ScopedPointer<TRelatorioExecucao>;

    // ---- recording, by the run ----
    void IniciaFamilia(const QString& Nome, DeclaracaoFamiliaRelatorio Declaracao);
    void EncerraFamilia(bool Concluida);
    // The run ended on Motivo; the row that ended it, when the origin loop saw one, is taken from it.
    void Falhou(const QString& Motivo);
    // A row the family could not write and went on after, listed with its reason and column; returns
    // it as listed (its row and key).
    OcorrenciaRelatorio Rejeitado(const RecusaRegistro& Recusa);
    // Called with every skipped, rejected and cut row as it happens, past the listing's limits (the
    // run writes them to a file); nothing when not set.
    using AoOcorrer = std::function<void(const FamiliaRelatorio&, const OcorrenciaRelatorio&)>;
    void AoRegistrarOcorrencia(AoOcorrer Registra) { aoOcorrer_ = std::move(Registra); }

    // ---- recording, by the toolkit ----
    void IniciaOrigem(db::Query& Origem, qint64 Total);
    void EncerraOrigem();
    void InicioRegistro(int Registro);
    void FimRegistro();
    // An exception leaves the current row (Lendo: while reading the next one).
    void RegistroInterrompido(bool Lendo);
    void Gravado(const ILinhaGravada& Gravador);
    void Referencia(const QString& Tabela, bool Criada);
    // A lookup cut a value to the declared width of its reference column (Coluna: "TABELA.COLUNA"),
    // or changed it by its own rule (Motivo says how; empty: cut to fit the column). Listed and
    // counted with the cuts.
    void CorteDeReferencia(const QString& Coluna, const QString& Lido, const QString& Gravado,
                           const QString& Motivo = QString());
    // A lookup changed a value without cutting it: characters the destination's character set cannot
    // hold replaced or left out, or its own rule (Motivo says how) (Coluna: "TABELA.COLUNA"). Listed and
    // counted with the writers' changed values.
    void AlteradoDeReferencia(const QString& Coluna, const QString& Lido, const QString& Gravado,
                              const QString& Motivo = QString());
    // A writer cut the value of its column Coluna to the width the destination declares. A column the
    // report checks against the origin finds the cut itself; any other is counted here.
    void CorteNaGravacao(const ILinhaGravada& Gravador, int Coluna, const QString& Lido, const QString& Gravado);
    // A writer replaced or left out characters of its column Coluna: by default those the destination's
    // character set cannot hold; Motivo says how otherwise.
    void AlteradoNaGravacao(const ILinhaGravada& Gravador, int Coluna, const QString& Lido, const QString& Gravado,
                            const QString& Motivo = QString());
    // The reason listed for a name whose control characters were written as blanks.
    static inline const QString kMotivoControle =
        QStringLiteral("caracteres de controle (tabulação, quebra de linha) trocados por brancos");

private:
    FamiliaRelatorio* Atual();
    QString ChaveAtual() const;
    struct ColunaNoGravador {
        int declarada;
        int coluna;
        std::vector<int> origem;  // the declared origin columns' places in the origin row (-1: by name)
        // The places of the origin columns the rows chose, as each was first chosen (-1: by name).
        std::vector<std::pair<QString, int>> escolhidas;
    };
    // What the report keeps of one writer while a family reads one origin: its table in capitals, and
    // once a row of it is checked for cuts, its checked columns.
    struct NoGravador {
        QString tabela;
        bool colunasProntas = false;
        std::vector<ColunaNoGravador> colunas;
    };
    NoGravador& DoGravador(const ILinhaGravada& Gravador);
    std::vector<ColunaNoGravador>& ColunasDe(const ILinhaGravada& Gravador, NoGravador& g);
    void VerificaCortes(const ILinhaGravada& Gravador, NoGravador& g);
    // The place of an origin column in the open origin's row; -1 when it has none.
    int LugarNaOrigem(const QString& Coluna) const;
    void RegistraCorte(const QString& Coluna, const QString& Lido, const QString& Gravado,
                       OcorrenciaRelatorio::Tipo Tipo = OcorrenciaRelatorio::Tipo::Cortado,
                       const QString& Motivo = QString());
    void Lista(OcorrenciaRelatorio o);
    void Ocorreu(const OcorrenciaRelatorio& o);

    DeclaracaoFamiliaRelatorio declaracao_;
    bool emFamilia_ = false;
    QElapsedTimer cronometro_;
    db::Query* origem_ = nullptr;
    int registro_ = 0;
    bool registroAberto_ = false;
    qint64 gravadosNoInicio_ = 0;
    qint64 rejeitadosNoInicio_ = 0;
    int registroInterrompido_ = 0;
    QString chaveInterrompida_;
    QString familiaInterrompida_;
    QHash<const ILinhaGravada*, NoGravador> porGravador_;
    QHash<QString, int> listadosPorColuna_;
    AoOcorrer aoOcorrer_;
};
