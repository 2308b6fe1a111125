// TConversao: the opening stock movement, one MVGERAL row dated today.

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/classConversao.h"

void TConversao::PGravaEstoqueProduto(db::Connection& Banco, const QString& CodEmpresa,
                                      const QString& CodProduto, double Estoque, double PrecoCusto,
                                      double PrecoMedio) {
    const QString TipoAgente = QStringLiteral("F");
    const QString CodigoAgente = QStringLiteral("000000");
    // The document number is today's date as eight digits, day first.
    const QString Documento =
        FRemoveCaracter(platform::FormatDate(QStringLiteral("DD/MM/YYYY"), platform::Today()));
    const QString CodGrade = QStringLiteral("0000");
    QString DT_Movimento = platform::FormatDate(QStringLiteral("DD/MM/YYYY"), platform::Today());
    DT_Movimento.replace(QLatin1Char('/'), QLatin1Char('.'));
    const QString TipoMov = QStringLiteral("04");
    const QString Empresa = FTrim(CodEmpresa).isEmpty() ? QStringLiteral("00") : CodEmpresa;

    const QString Separador = QStringLiteral(", ");
    QString Sql;
    Sql.reserve(400);
    Sql += QLatin1String(
        "INSERT INTO MVGERAL (CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, CODGRADE, "
        "DT_MOVIMENTO, TIPOMOV, QUANTIDADE, PRECOCUSTO, PRECOMEDIO) VALUES (");
    Sql += FLiteral(Empresa) + Separador;
    Sql += FLiteral(TipoAgente) + Separador;
    Sql += FLiteral(CodigoAgente) + Separador;
    Sql += FLiteral(Documento) + Separador;
    Sql += FLiteral(CodProduto) + Separador;
    Sql += FLiteral(CodGrade) + Separador;
    Sql += FLiteral(DT_Movimento) + Separador;
    Sql += FLiteral(TipoMov) + Separador;
    Sql += FNumeroSql(Estoque) + Separador;
    Sql += FNumeroSql(PrecoCusto) + Separador;
    Sql += FNumeroSql(PrecoMedio);
    Sql += QLatin1String(") ");

    // Runs in Banco's default transaction; committing is the caller's business.
    const auto qryGravaDados = std::make_unique<db::Query>(Banco);
    qryGravaDados->SetSQL(Sql);
    qryGravaDados->Execute();
}
