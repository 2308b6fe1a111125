// TConversao: the opening stock movement, one MVGERAL row dated today.

#include <memory>

#include "db/Connection.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/RegistroDestino.h"
#include "toolkit/classConversao.h"

namespace {

// The MVGERAL row of one movement. Its statement is kept with the connection it is written on (any
// connection a caller passes, not only the writer's), so it is prepared once for all the movements.
struct TMovimentoEstoque final : db::ConnectionSlot {
    QString CodEmpresa, Documento, CodProd, DT_Movimento;
    double Quantidade = 0, PrecoCusto = 0, PrecoMedio = 0;
    std::unique_ptr<TRegistroDestino<TMovimentoEstoque>> Registro;

    void WorkUndone() override {}
    void Grava(db::Connection& Banco) {
        if (!Registro) {
            using C = Colunas<TMovimentoEstoque>;
            Registro = std::make_unique<TRegistroDestino<TMovimentoEstoque>>(
                Banco, QStringLiteral("MVGERAL"),
                std::vector<CampoDestino<TMovimentoEstoque>>{
                    C::Texto("CODEMPRESA", &TMovimentoEstoque::CodEmpresa),
                    C::Fixo("TIPOAGENTE", "'F'"),
                    C::Fixo("CODIGOAGENTE", "'000000'"),
                    C::Texto("DOCUMENTO", &TMovimentoEstoque::Documento),
                    C::Texto("CODPROD", &TMovimentoEstoque::CodProd),
                    C::Fixo("CODGRADE", "'0000'"),
                    C::DataSempre("DT_MOVIMENTO", &TMovimentoEstoque::DT_Movimento),
                    C::Fixo("TIPOMOV", "'04'"),
                    C::Numero("QUANTIDADE", &TMovimentoEstoque::Quantidade),
                    C::Numero("PRECOCUSTO", &TMovimentoEstoque::PrecoCusto),
                    C::Numero("PRECOMEDIO", &TMovimentoEstoque::PrecoMedio),
                });
        }
        Registro->Executa(*this);
    }
};

}  // namespace

void TConversao::PGravaEstoqueProduto(db::Connection& Banco, const QString& CodEmpresa,
                                      const QString& CodProduto, double Estoque, double PrecoCusto,
                                      double PrecoMedio) {
    TMovimentoEstoque& movimento = Banco.Slot<TMovimentoEstoque>();
    // The document number is today's date as eight digits, day first.
    movimento.Documento =
        FRemoveCaracter(platform::FormatDate(QStringLiteral("DD/MM/YYYY"), platform::Today()));
    movimento.DT_Movimento = platform::FormatDate(QStringLiteral("DD/MM/YYYY"), platform::Today());
    movimento.DT_Movimento.replace(QLatin1Char('/'), QLatin1Char('.'));
    movimento.CodEmpresa = FTrim(CodEmpresa).isEmpty() ? QStringLiteral("00") : CodEmpresa;
    movimento.CodProd = CodProduto;
    movimento.Quantidade = Estoque;
    movimento.PrecoCusto = PrecoCusto;
    movimento.PrecoMedio = PrecoMedio;
    // Runs in Banco's default transaction; committing is the caller's business.
    movimento.Grava(Banco);
}
