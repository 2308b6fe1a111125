#include "toolkit/ColunasDeclaradas.h"

#include "db/Query.h"
#include "valores/TextoValor.h"

namespace {

// The engine's codes of the text types: CHAR, VARCHAR, CSTRING.
bool TipoTexto(int tipo) { return tipo == 14 || tipo == 37 || tipo == 40; }

std::optional<QHash<QString, int>> Le(db::Connection& banco, const QString& tabela) {
    db::Query q(banco);
    q.SetSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME AS NOME, F.RDB$FIELD_TYPE AS TIPO, F.RDB$CHARACTER_LENGTH AS CARACTERES, "
        "F.RDB$FIELD_LENGTH AS BYTES FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :TABELA"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    QHash<QString, int> colunas;
    for (q.Open(); !q.Eof(); q.Next()) {
        const QString nome = valor::FMaiusculo(valor::FTrim(q.FieldText(QStringLiteral("NOME"))));
        int largura = 0;
        if (TipoTexto(static_cast<int>(q.FieldFloat(QStringLiteral("TIPO")))))
            largura = static_cast<int>(q.FieldFloat(q.FieldIsNull(QStringLiteral("CARACTERES"))
                                                         ? QStringLiteral("BYTES")
                                                         : QStringLiteral("CARACTERES")));
        colunas.insert(nome, largura);
    }
    q.Close();
    if (colunas.isEmpty()) return std::nullopt;
    return colunas;
}

}  // namespace

const QHash<QString, int>* TColunasDeclaradas::Da(db::Connection& Banco, const QString& Tabela) {
    TColunasDeclaradas& cache = Banco.Slot<TColunasDeclaradas>();
    const QString nome = valor::FMaiusculo(valor::FTrim(Tabela));
    auto it = cache.tabelas_.find(nome);
    if (it == cache.tabelas_.end()) it = cache.tabelas_.insert(nome, Le(Banco, nome));
    return it->has_value() ? &**it : nullptr;
}

int TColunasDeclaradas::Largura(db::Connection& Banco, const QString& Tabela, const QString& Coluna) {
    const QHash<QString, int>* colunas = Da(Banco, Tabela);
    return colunas ? colunas->value(valor::FMaiusculo(Coluna), 0) : 0;
}
