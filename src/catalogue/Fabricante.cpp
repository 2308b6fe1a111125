#include "catalogue/Fabricante.h"

#include <exception>

#include "platform/MessageBoxes.h"

TFabricante::TFabricante(db::Connection& cnBanco) : TConversao(cnBanco) { limpaVariavel(); }

TFabricante::~TFabricante() = default;

void TFabricante::setCodFabric(const QString& Value) { FCodFabric = StrZero(Value.left(5), 5); }

void TFabricante::setDescricao(const QString& Value) { FDescricao = Value.left(30); }

QString TFabricante::montaSQL() const {
    // Values written into the text: no parameters are bound for this table.
    return QStringLiteral("Insert into cadfabr ( cadfabr.codFabric, cadfabr.Descricao) Values (") +
           FLiteral(FCodFabric) + QStringLiteral(",        ") + FLiteral(FDescricao) + QLatin1Char(')');
}

bool TFabricante::GravaFabr() {
    try {
        QDestino->SetSQL(montaSQL());
        QDestino->Execute();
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
