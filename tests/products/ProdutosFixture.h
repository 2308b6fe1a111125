/*
 * Inserts product and brand rows into the origin database and supplies the query that reads
 * converted products back from the destination as one text line each. A test fills LinhaProduto
 * values and passes them to the fixture, which binds them by name and commits before returning.
 * Nothing is deleted first, so repeated calls add rows.
 */
#pragma once
// What the product tests start from: the catalogue fixture's two databases, plus origin products and
// brands with their codes.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/CatalogoFixture.h"

namespace produtos {

using Valor = std::optional<QString>;

// One origin row of EQPRODUTO; nullopt writes NULL. Prices go as text for the server to convert.
struct LinhaProduto {
    Valor codprod;
    Valor descprod;
    Valor codgrup;
    Valor codmarca;
    Valor precoBase = std::nullopt;
    Valor precoAtacado = std::nullopt;
    // Unlike the other fields, leaving this one out does not give NULL: a row that needs a NULL
    // unit must pass nullopt explicitly.
    Valor codunid = QStringLiteral("UN");
    Valor codfisc = std::nullopt;
    Valor refprod = std::nullopt;
    Valor codbarprod = std::nullopt;
};

// The product columns the migration fills, one row per product.
const QString kProdutos = QStringLiteral(
    "SELECT CODPROD || '|' || DESCRICAO || '|' || REFERENCIA || '|' || REFFABRICANTE || '|' || "
    "CODGRUPO || '|' || CODSUBGRUPO || '|' || CODFABRIC || '|' || CODTRIBUT00 || '|' || UNIDADEENT || "
    "'|' || UNIDADESAIDA || '|' || CODCLASFIS || '|' || TIPOPROD || '|' || ATIVO || '|' || "
    "CODTIPOPRODUTO || '|' || PRODBLOQUEADO AS L FROM PRODUTO ORDER BY CODPROD");

class ProdutosFixture : public catalogo::Catalogo {
public:
    void Produtos(const std::vector<LinhaProduto>& linhas) {
        db::Query q(origem);
        q.SetSQL(QStringLiteral(
            "INSERT INTO EQPRODUTO (CODPROD, REFPROD, CODBARPROD, DESCPROD, CODGRUP, CODUNID, PRECOBASEPROD, "
            "PRECOATACADO, CODMARCA, CODFISC) VALUES (:P, :R, :B, :D, :G, :U, :PB, :PA, :M, :F)"));
        // One statement serves every row, so all ten parameters are set on each pass and no value
        // carries over from the row before. A row given only codprod "1" and descprod "Martelo"
        // binds those two and "UN" as text, and the other seven as NULL.
        for (const LinhaProduto& l : linhas) {
            Define(q, "P", l.codprod);
            Define(q, "R", l.refprod);
            Define(q, "B", l.codbarprod);
            Define(q, "D", l.descprod);
            Define(q, "G", l.codgrup);
            Define(q, "U", l.codunid);
            Define(q, "PB", l.precoBase);
            Define(q, "PA", l.precoAtacado);
            Define(q, "M", l.codmarca);
            Define(q, "F", l.codfisc);
            q.Execute();
        }
        // Ends the transaction on the same connection, since other connections cannot see
        // uncommitted rows.
        db::Query c(origem);
        c.SetSQL(QStringLiteral("COMMIT"));
        c.Execute();
    }
    void MarcasComCodigo(const std::vector<std::pair<QString, QString>>& marcas) {
        db::Query q(origem);
        q.SetSQL(QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)"));
        for (const auto& [codigo, descricao] : marcas) {
            q.SetParamText(QStringLiteral("C"), codigo);
            q.SetParamText(QStringLiteral("D"), descricao);
            q.Execute();
        }
        db::Query c(origem);
        c.SetSQL(QStringLiteral("COMMIT"));
        c.Execute();
    }

private:
    // Only nullopt becomes NULL; an empty QString is still bound as text.
    static void Define(db::Query& q, const char* nome, const Valor& v) {
        if (v)
            q.SetParamText(QLatin1String(nome), *v);
        else
            q.SetParamNull(QLatin1String(nome));
    }
};

}  // namespace produtos
