#pragma once
// ILinhaGravada: a destination row as a record writer has just written it, for whoever is told of the
// write (the run's report): its table, its columns as the statement names them, and the text each
// column was given. TGravadorRegistro is one; the report knows no more of the writer than this.

#include <QString>

#include "valores/TextoValor.h"

enum class FormaValor {
    Texto,    // a text literal
    Numero,   // a number in the general form (at most 15 significant digits, point as separator)
    Inteiro,  // an integer
    Data,     // a date in the text form the statement carries ("01.01.1900")
    Fixo,     // a literal written into the statement as it stands
};

enum class Presenca {
    Sempre,
    // Insert: the column is left out of the statement while its value is empty.
    // Update: the column is assigned NULL while its value is empty.
    SeNaoVazio,
};

struct ColunaDestino {
    QString nome;  // as the statement spells it ("cliente.codCliente")
    FormaValor forma = FormaValor::Texto;
    Presenca presenca = Presenca::Sempre;
    QString fixo;        // FormaValor::Fixo: the literal ("\"N\"", "0")
    bool chave = false;  // update: compared with "=" in the WHERE condition instead of assigned
    // A name: a control character inside it (a tab, a line break) is written as a blank, and the
    // report told of the change.
    bool umaLinha = false;
};

// A column as the destination names it: upper case, without the table the statement may spell before
// it ("cadfabr.Descricao" is DESCRICAO).
inline QString NomeNaTabela(const QString& nome) {
    return valor::FMaiusculo(nome.mid(nome.lastIndexOf(QLatin1Char('.')) + 1));
}

class ILinhaGravada {
public:
    virtual const QString& Tabela() const = 0;
    virtual int Colunas() const = 0;
    virtual const ColunaDestino& Coluna(int i) const = 0;
    // The text a column holds (Texto and Data forms).
    virtual const QString& TextoDe(int coluna) const = 0;

protected:
    ~ILinhaGravada() = default;
};
