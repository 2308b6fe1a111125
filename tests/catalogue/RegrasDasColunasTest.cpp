// The column rules the three catalogue writers apply when a value is assigned: one table of values per
// property, each value with what the writer keeps.

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CatalogoFixture.h"
#include "catalogue/Fabricante.h"
#include "catalogue/GrupoProduto.h"
#include "catalogue/SubGruposProdutos.h"

namespace catalogo {
namespace {

const QString kTrinta = QStringLiteral("abcdefghi ").repeated(3);

struct Regra {
    const char* nome;
    // Assigns the value to a fresh writer on the connection and reads the property back.
    std::function<QString(db::Connection&, const QString&)> guarda;
    std::vector<std::pair<QString, QString>> casos;  // value, what is kept
};

void PrintTo(const Regra& r, std::ostream* os) { *os << r.nome; }

template <typename Writer, typename Set, typename Get>
std::function<QString(db::Connection&, const QString&)> Propriedade(Set set, Get get) {
    return [set, get](db::Connection& c, const QString& v) {
        Writer w(c);
        (w.*set)(v);
        return (w.*get)();
    };
}

QString S(const char* s) { return QString::fromUtf8(s); }

const Regra kRegras[] = {
    {"CodFabric",
     Propriedade<TFabricante>(&TFabricante::setCodFabric, &TFabricante::CodFabric),
     {{S("1"), S("00001")},
      {S("7"), S("00007")},
      {S("99999"), S("99999")},
      {S("100000"), S("10000")},  // the 100000th row takes row 10000's code again
      {S("123456"), S("12345")},
      {S(""), S("00000")}}},
    {"DescricaoDoFabricante",
     Propriedade<TFabricante>(&TFabricante::setDescricao, &TFabricante::Descricao),
     {{kTrinta, kTrinta}, {kTrinta + S("X"), kTrinta}, {S("  casa de água  "), S("  casa de água  ")}}},
    {"CodigoDoGrupo",
     Propriedade<TConverteGruposProd>(&TConverteGruposProd::SetCodigo, &TConverteGruposProd::Codigo),
     {{S("1"), S("001")},
      {S("42"), S("042")},
      {S("999"), S("999")},
      {S("1000"), S("000")},  // the last three digits: the 1000th row takes 000
      {S("1001"), S("001")},
      {S("12345"), S("345")},
      {S(""), S("000")}}},
    {"DescricaoDoGrupo",
     Propriedade<TConverteGruposProd>(&TConverteGruposProd::SetDescricao, &TConverteGruposProd::Descricao),
     {{S("  FERRAGENS  "), S("FERRAGENS")},
      {S("\t\r\nTINTAS\x1f "), S("TINTAS")},       // every code up to 32
      {S("   ") + kTrinta + S("XYZ  "), kTrinta},  // trimmed first, then cut: the cut may end in a blank
      {S("   "), S("")}}},
    {"CodSubGrupo",
     Propriedade<TConverteSubGrupo>(&TConverteSubGrupo::SetCodSubGrupo, &TConverteSubGrupo::CodSubGrupo),
     {{S("7"), S("007")},
      {S("AB"), S("0AB")},
      {S("07"), S("007")},
      {S("1234"), S("123")},
      {S(""), S("000")}}},
    {"CodGrupoDoSubGrupo",
     Propriedade<TConverteSubGrupo>(&TConverteSubGrupo::SetCodGrupo, &TConverteSubGrupo::CodGrupo),
     {{S("7"), S("007")}, {S("1"), S("001")}, {S("1234"), S("123")}, {S(""), S("000")}}},
    {"DescricaoDoSubGrupo",
     Propriedade<TConverteSubGrupo>(&TConverteSubGrupo::SetDescricao, &TConverteSubGrupo::Descricao),
     {{S(" ") + kTrinta, S(" ") + kTrinta.left(29)}, {S("  PARAFUSOS "), S("  PARAFUSOS ")}}},  // blanks kept
};

class RegrasDasColunas : public Catalogo, public ::testing::WithParamInterface<Regra> {};

TEST_P(RegrasDasColunas, GuardaOValorConformeARegra) {
    for (const auto& [valor, guardado] : GetParam().casos)
        EXPECT_EQ(GetParam().guarda(destino, valor), guardado) << '"' << valor.toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(Escritores, RegrasDasColunas, ::testing::ValuesIn(kRegras),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace catalogo
