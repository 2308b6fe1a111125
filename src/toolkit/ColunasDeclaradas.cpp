/*
 * Reads a table's column declarations from the destination's system tables and answers questions
 * about widths and number ranges from them. Le runs the query and fills two maps keyed by
 * upper-case column name; Da keeps the result in the connection's slot under the trimmed,
 * upper-case table name. Largura and Numero both go through Da, so whichever asks first pays for
 * the read.
 */
#include "toolkit/ColunasDeclaradas.h"

#include <cmath>

#include "db/Query.h"
#include "valores/TextoValor.h"

namespace {

// The engine's codes of the text types: CHAR, VARCHAR, CSTRING.
bool TipoTexto(int tipo) { return tipo == 14 || tipo == 37 || tipo == 40; }

// The greatest magnitude of the engine's exact number types (SMALLINT, INTEGER, BIGINT) as stored,
// 0 for any other type.
double MaiorArmazenado(int tipo) {
    switch (tipo) {
        case 7:
            return 32767;
        case 8:
            return 2147483647;
        case 16:
            return 9223372036854775807.0;
        default:
            return 0;
    }
}

// Expects the table name already trimmed and in upper case, as Da passes it: the query compares it
// exactly.
std::optional<TColunasDeclaradas::Declaradas> Le(db::Connection& banco, const QString& tabela) {
    db::Query q(banco);
    q.SetSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME AS NOME, F.RDB$FIELD_TYPE AS TIPO, F.RDB$CHARACTER_LENGTH AS CARACTERES, "
        "F.RDB$FIELD_LENGTH AS BYTES, F.RDB$FIELD_PRECISION AS PRECISAO, F.RDB$FIELD_SCALE AS ESCALA "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :TABELA"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    TColunasDeclaradas::Declaradas colunas;
    for (q.Open(); !q.Eof(); q.Next()) {
        const QString nome = valor::FMaiusculo(valor::FTrim(q.FieldText(QStringLiteral("NOME"))));
        const int tipo = static_cast<int>(q.FieldFloat(QStringLiteral("TIPO")));
        int largura = 0;
        if (TipoTexto(tipo))
            largura = static_cast<int>(q.FieldFloat(q.FieldIsNull(QStringLiteral("CARACTERES"))
                                                         ? QStringLiteral("BYTES")
                                                         : QStringLiteral("CARACTERES")));
        // Non-text columns are entered too, with 0, because an empty map is what tells below that
        // the table is not there.
        colunas.larguras.insert(nome, largura);
        if (const double armazenado = MaiorArmazenado(tipo); armazenado > 0) {
            TNumeroDeclarado n;
            n.Precisao = static_cast<int>(q.FieldFloat(QStringLiteral("PRECISAO")));
            // The engine keeps the scale negative: NUMERIC(4,2) has -2, which gives Escala 2,
            // fator 100 and Maximo 9999 / 100 = 99.99.
            n.Escala = -static_cast<int>(q.FieldFloat(QStringLiteral("ESCALA")));
            const double fator = std::pow(10.0, n.Escala);
            // A declared precision bounds the digits (NUMERIC(9,2): 9,999,999.99); without one (a plain
            // INTEGER) the type's storage does.
            n.Maximo = n.Precisao > 0 ? (std::pow(10.0, n.Precisao) - 1) / fator : armazenado / fator;
            colunas.numeros.insert(nome, n);
        }
    }
    q.Close();
    if (colunas.larguras.isEmpty()) return std::nullopt;
    return colunas;
}

}  // namespace

const QHash<QString, int>* TColunasDeclaradas::Da(db::Connection& Banco, const QString& Tabela) {
    TColunasDeclaradas& cache = Banco.Slot<TColunasDeclaradas>();
    const QString nome = valor::FMaiusculo(valor::FTrim(Tabela));
    auto it = cache.tabelas_.find(nome);
    // A missing table is remembered as nullopt, so it is not queried again; if Le throws, nothing
    // is inserted and the next call retries.
    if (it == cache.tabelas_.end()) it = cache.tabelas_.insert(nome, Le(Banco, nome));
    // The pointer leads into the cache: use it before anything adds another table or clears the
    // slot.
    return it->has_value() ? &(*it)->larguras : nullptr;
}

std::optional<TNumeroDeclarado> TColunasDeclaradas::Numero(db::Connection& Banco, const QString& Tabela,
                                                           const QString& Coluna) {
    if (!Da(Banco, Tabela)) return std::nullopt;
    // Da has just ensured that the entry exists and holds a value, which both dereferences rely
    // on; the key must be normalised exactly as there.
    const Declaradas& t = **Banco.Slot<TColunasDeclaradas>().tabelas_.find(valor::FMaiusculo(valor::FTrim(Tabela)));
    const auto it = t.numeros.find(valor::FMaiusculo(Coluna));
    if (it == t.numeros.end()) return std::nullopt;
    return *it;
}

int TColunasDeclaradas::Largura(db::Connection& Banco, const QString& Tabela, const QString& Coluna) {
    const QHash<QString, int>* colunas = Da(Banco, Tabela);
    // An unknown table also gives 0, which Cabe takes as no declared limit.
    return colunas ? colunas->value(valor::FMaiusculo(Coluna), 0) : 0;
}
