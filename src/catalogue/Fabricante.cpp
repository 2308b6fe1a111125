#include "catalogue/Fabricante.h"

#include <exception>

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace {

// The error's own message: the client's text for database errors, what() for the rest.
QString MotivoDoErro(const std::exception& e) {
    if (const auto* erroBanco = dynamic_cast<const db::DbError*>(&e)) return erroBanco->Message();
    return QString::fromUtf8(e.what());
}

}  // namespace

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
        platform::ShowMessage(
            platform::MessageKind::Error,
            QStringLiteral("Ocorreu um erro durante a conversão de Fabricantes. Motivo: ") + MotivoDoErro(e));
    }
    return true;
}

void TFabricante::limpaVariavel() {
    FCodFabric.clear();
    FDescricao.clear();
}
