#pragma once
// TConsultasReferencia: the reference lookups. Each turns an origin name into a destination code,
// creating the reference row with the next free code when the name is missing, always searching the
// form the row is stored in (cut to the column's declared width). The object owns its statement on the
// borrowed destination connection (which must outlive it); everything runs in the connection's
// default transaction, the run's one destination transaction.

#include <QString>
#include <QStringList>
#include <memory>

#include "db/Connection.h"
#include "db/ConnectionPointer.h"
#include "db/Query.h"
#include "toolkit/EscritaDestino.h"

// The reference tables a run empties and fills itself (GRUPROD when it converts the groups, CADFABR
// with the manufacturers). Their rows are searched as the run stores them; every other reference table
// holds the business system's own rows, found whatever the case of their accented letters. With no
// run's tables set on the connection (a lookup used alone), GRUPROD and CADFABR count as emptied.
struct TTabelasEsvaziadas {
    QStringList Tabelas;
};

// Set on the destination connection while it names a file that only this run writes (its working
// copy, which no other program knows): a commit then brings no row of anyone else's, so what the
// lookups read of a whole table (its keys, its greatest code) holds across the run's commit points
// instead of being read again after each.
struct TDestinoSoDaExecucao {};

class TConsultasReferencia {
public:
    // Sets the run's emptied tables on each connection for the object's life.
    using EsvaziadasNaExecucao = db::ScopedPointer<const TTabelasEsvaziadas>;
    // Marks each connection as writing a file only this run writes, for the object's life.
    using SoEstaExecucaoGrava = db::ScopedPointer<const TDestinoSoDaExecucao>;

    explicit TConsultasReferencia(db::Connection& Banco);
    TConsultasReferencia(const TConsultasReferencia&) = delete;
    TConsultasReferencia& operator=(const TConsultasReferencia&) = delete;

    // The codes found or created are remembered per table and search key on the connection, for every
    // lookup object on it, from the run's PIniciaTransacao to its PConfirmaTransacao or any rollback. A
    // writer that empties a reference table (or writes into one by other means than these lookups)
    // calls PEsqueceReferencias with its name first; PLimpaTabela and the record writers do so.
    static void PEsqueceReferencias(db::Connection& Banco, const QString& NomeTabela);
    // The columns the lookups search and write in a reference table (CIDADES, GRUPROD, CADFABR,
    // CLASFISC, ...); no columns for a table no lookup writes.
    static TEscritaDestino EscritaDaConsulta(const QString& Tabela);
    // For a check before anything is touched: when the next code a lookup would give a new row of
    // Tabela does not fit its code column, the refusal naming the table and that code; empty when it
    // fits, when no lookup numbers Tabela, or when its lookup takes a failure row by row (CADFABR,
    // FAMILIA, APLICACOES). The next code follows the numeric codes only.
    static QString ProximoCodigoQueNaoCabe(db::Connection& Banco, const QString& Tabela);
    QString FCidade(const QString& Cidade, const QString& Estado, const QString& CodMunicipio);
    QString FGrupo(const QString& Grupo);
    QString FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao);
    QString FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                          const QString& Descricao);
    // Empty when the manufacturer could not be created (after its warning); Falhou, when given, tells
    // that case from an empty name.
    QString FFabricante(const QString& Fabricante, bool* Falhou = nullptr);
    QString FFamilia(const QString& Familia);
    QString FAplicacao(const QString& Aplicacao, const QString& CodProd);
    QString FPais(const QString& Pais);
    QString FClasCli(const QString& ClasCli);
    QString FClassificacaoFiscal(const QString& NCM, const QString& NBM);
    QString FRetornaCodClasFis(const QString& ClasFis);
    QString FLocalProd(const QString& LocalProd);
    QString FLocProd(const QString& LocProd);
    QString FSegmento(const QString& Segmento);
    QString FUnidade(const QString& VFUNID);
    QString FRetornaMaquina(const QString& pNumSerie);

private:
    db::Connection* banco_;
    db::Query consulta_;
};
