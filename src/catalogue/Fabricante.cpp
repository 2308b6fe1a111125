/*
 * Writes manufacturers into CADFABR one row at a time. A single declared column list drives the
 * insert, the reset and the lists of origin, checked and written columns, so a column is added or
 * changed in one place. A caller assigns both fields through the setters and then calls GravaFabr;
 * since nothing resets them after an insert, both must be assigned again for each row.
 */
#include "catalogue/Fabricante.h"

#include <exception>

#include "toolkit/ColunaDeclarada.h"
#include "toolkit/RecusasDaExecucao.h"

TFabricante::TFabricante(db::Connection& cnBanco)
    : TConversao(cnBanco),
      Registro(std::make_unique<TRegistroDestino<TFabricante>>(cnBanco, QStringLiteral("cadfabr"),
                                                               ColunasDoComando(Declaracao(), NaInsercao))) {
    limpaVariavel();
}

// The code is the row's number in the origin; the description is the brand's, in capitals.
const std::vector<ColunaDeclarada<TFabricante>>& TFabricante::Declaracao() {
    using W = TFabricante;
    using D = Declara<W>;
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid for each later user.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("cadfabr.codFabric", &W::FCodFabric, &W::setCodFabric).Esvaziada(),
        D::Texto("cadfabr.Descricao", &W::FDescricao, &W::setDescricao).Esvaziada().FeitaDe({"DESCMARCA"}).Verificada().UmaLinha(),
    };
    return colunas;
}

QStringList TFabricante::ColunasDeOrigem() { return ::ColunasDeOrigem(Declaracao()); }

std::vector<ColunaVerificada> TFabricante::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("CADFABR"), Declaracao());
}

TFabricante::~TFabricante() = default;

// Row 42 is stored as 00042. The cut comes from the left, so 123456 would be stored as 12345.
void TFabricante::setCodFabric(const QString& Value) { FCodFabric = StrZero(Value.left(5), 5); }

void TFabricante::setDescricao(const QString& Value) { FDescricao = Value.left(30); }

bool TFabricante::GravaFabr() {
    try {
        Registro->Executa(*this);
    } catch (const std::exception& e) {
        // A rejected manufacturer does not stop the family: the operator is told and the next row goes on.
        IRecusasDaExecucao::Registra(
            *cnBanco,
            RecusaRegistro::DoErro(QStringLiteral("Ocorreu um erro durante a conversão de Fabricantes."), e));
    }
    return true;
}

void TFabricante::limpaVariavel() { Reinicia(*this, Declaracao()); }

QStringList TFabricante::ColunasGravadas() { return NomesDasColunas(ColunasDoComando(Declaracao(), NaInsercao)); }
