#pragma once
// TColunasDeclaradas: a destination table's columns as the destination itself declares them, read from
// its system tables once per run and kept beside the connection. A customer's destination may be wider
// (or narrower) than the schema the program ships with, so a value is cut to the width the column
// really has, never to an assumed one.
//
// The widths are forgotten at a run's start (TConversao::PEsqueceReferencias with no table) and when
// the connection's work is undone; the next question reads them again. One thread.

#include <QHash>
#include <QString>
#include <optional>

#include "db/Connection.h"

// An exact number column (SMALLINT, INTEGER, BIGINT, and NUMERIC or DECIMAL stored in them): the
// greatest magnitude it takes, from its declared precision, else from its storage.
struct TNumeroDeclarado {
    int Precisao = 0;  // 0: none declared
    int Escala = 0;    // digits after the point
    double Maximo = 0;
};

class TColunasDeclaradas final : public db::ConnectionSlot {
public:
    struct Declaradas {
        QHash<QString, int> larguras;
        QHash<QString, TNumeroDeclarado> numeros;
    };

    // The declared columns of Tabela (any letter case): upper-case name -> width in characters for a
    // text column, 0 for any other. Nothing when the table does not exist. Errors of the read propagate.
    static const QHash<QString, int>* Da(db::Connection& Banco, const QString& Tabela);
    // The declared width of a text column; 0 when the column is not text, or is not there.
    static int Largura(db::Connection& Banco, const QString& Tabela, const QString& Coluna);
    // The bounds of an exact number column; nothing for any other (a DOUBLE PRECISION has none to check).
    static std::optional<TNumeroDeclarado> Numero(db::Connection& Banco, const QString& Tabela,
                                                  const QString& Coluna);

    void Esquece() { tabelas_.clear(); }
    void WorkUndone() override { Esquece(); }

private:
    QHash<QString, std::optional<Declaradas>> tabelas_;
};
