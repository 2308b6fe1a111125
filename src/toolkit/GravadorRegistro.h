#pragma once
// TGravadorRegistro: writes the rows of one destination table from the table of its columns.
//
// A record writer declares each destination column once: its name as the statement spells it, the form
// its value takes in the statement, and whether it is there only when it holds a value. From that table
// this class builds the INSERT (or the UPDATE), prepares it on first use and re-executes it for every
// later row with the values bound by position. The optional columns present make a statement's shape;
// each shape is prepared once, on a statement object of its own kept for the writer's life, never per
// row.
//
// Every value is bound as the very text the literal statement would carry: a text as it stands (the
// empty text, never NULL), a number in the 15-digit general form with a point, a date as its text. The
// destination converts a bound text to the column's type exactly as it converts that literal, so it
// stores what the literal statement stored. Fixed literals (the dialect-1 "N") are written into the
// statement text as they stand.
//
// A text character that the connection's character set cannot hold is replaced by its letter without
// the accent, or left out, and the report told of the change. The destination is asked once per
// writer what each column declares: a text longer than its column
// is cut to the declared width (and the report told of the cut), never left for the engine to refuse;
// a number past an exact column's precision is refused before the statement, with a DbError naming
// the value and the column.
//
// Statements run on the borrowed connection (which must outlive the writer), in its default
// transaction, under the database layer's rules. Nothing here handles an error: a refusal of the
// destination goes on with this writer's table named in it when the engine named none.

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "toolkit/ColunasDeclaradas.h"
#include "toolkit/LinhaGravada.h"

enum class ComandoDestino { Insercao, Atualizacao };

class TGravadorRegistro final : public ILinhaGravada {
public:
    TGravadorRegistro(db::Connection& banco, QString tabela, std::vector<ColunaDestino> colunas,
                      ComandoDestino comando = ComandoDestino::Insercao);
    ~TGravadorRegistro();
    TGravadorRegistro(const TGravadorRegistro&) = delete;
    TGravadorRegistro& operator=(const TGravadorRegistro&) = delete;

    const QString& Tabela() const override { return tabela_; }
    int Colunas() const override { return static_cast<int>(colunas_.size()); }
    const ColunaDestino& Coluna(int i) const override { return colunas_[static_cast<size_t>(i)]; }

    // The values of the row being written, by column position. After LimpaValores every column but the
    // fixed ones is without a value.
    void LimpaValores();
    void DefineTexto(int coluna, const QString& valor);  // Texto and Data forms
    void DefineNumero(int coluna, double valor);         // Numero form
    void DefineInteiro(int coluna, qint64 valor);        // Inteiro form
    // The text a column holds (Texto and Data forms).
    const QString& TextoDe(int coluna) const override { return valores_[static_cast<size_t>(coluna)].texto; }

    // Executes the statement of the current values' shape. A column without a value is refused with
    // an error naming the table and the column, before anything reaches the destination. The values
    // stay as they are.
    void Executa();

    // The statement text of the current values' shape, with its parameters (":V1", ":V2", ...).
    QString TextoDoComando() const;

private:
    struct Forma;
    std::uint64_t ChaveDaForma() const;
    Forma& FormaAtual();
    QString Monta(std::uint64_t chave, std::vector<int>* posicaoDoParametro) const;
    // Reads, on the first row, what the destination declares of each column.
    void LeDeclaradas();
    // Cuts a text past its column's width; refuses a number past its column's precision.
    void AjustaAoDeclarado(size_t coluna);

    db::Connection* banco_;
    QString tabela_;
    std::vector<ColunaDestino> colunas_;
    ComandoDestino comando_;
    std::vector<int> opcionais_;  // position in the shape key of every optional column, else -1

    struct Valor {
        bool definido = false;
        bool inteiro = false;
        qint64 numeroInteiro = 0;
        QString texto;
    };
    std::vector<Valor> valores_;
    bool declaradas_ = false;
    std::vector<int> larguras_;  // declared width of each text column, 0: none to keep
    std::vector<std::optional<TNumeroDeclarado>> numeros_;
    std::map<std::uint64_t, std::unique_ptr<Forma>> formas_;
};
