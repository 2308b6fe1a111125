#include "catalogue/Fabricante.h"

#include <exception>

#include "platform/MessageBoxes.h"

TFabricante::TFabricante(db::Connection& cnBanco)
    : TConversao(cnBanco),
      Registro(std::make_unique<TRegistroDestino<TFabricante>>(cnBanco, QStringLiteral("cadfabr"),
                                                               ColunasDestino())) {
    limpaVariavel();
}

std::vector<CampoDestino<TFabricante>> TFabricante::ColunasDestino() {
    using C = Colunas<TFabricante>;
    return {C::Texto("cadfabr.codFabric", &TFabricante::FCodFabric),
            C::Texto("cadfabr.Descricao", &TFabricante::FDescricao)};
}

TFabricante::~TFabricante() = default;

void TFabricante::setCodFabric(const QString& Value) { FCodFabric = StrZero(Value.left(5), 5); }

void TFabricante::setDescricao(const QString& Value) { FDescricao = Value.left(30); }

bool TFabricante::GravaFabr() {
    try {
        Registro->Executa(*this);
    } catch (const std::exception& e) {
        // A rejected manufacturer does not stop the family: the operator is told and the next row goes on.
        platform::ShowMessage(platform::MessageKind::Error,
                              QStringLiteral("Ocorreu um erro durante a conversão de Fabricantes. Motivo: ") +
                                  FMensagemErro(e));
    }
    return true;
}

void TFabricante::limpaVariavel() {
    FCodFabric.clear();
    FDescricao.clear();
}

QStringList TFabricante::ColunasGravadas() { return NomesDasColunas(ColunasDestino()); }
