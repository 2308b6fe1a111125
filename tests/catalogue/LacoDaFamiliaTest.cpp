// What the three catalogue families share: the status label and the gauge follow each row, the window
// gets its messages processed once per row, an empty origin empties the destination table, and an
// origin that cannot be read ends the family after the table was cleared.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "CatalogoFixture.h"
#include "catalogue/FabricantesController.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutosController.h"

namespace catalogo {
namespace {

struct Familia {
    const char* nome;
    const char* rotulo;                           // the label's text before the row number
    const char* tabela;                           // the destination table the family empties and fills
    const char* linhaAntiga;                      // a row the destination holds before the run
    std::function<void(Catalogo&)> tresLinhas;    // an origin with three rows for the family
    std::function<void(Catalogo&)> nenhumaLinha;  // an origin with none for the family (maybe other rows)
    std::function<void(db::Connection&, db::Connection&, platform::IProgressGauge&, platform::IStatusLabel&)>
        roda;
};

void PrintTo(const Familia& f, std::ostream* os) { *os << f.nome; }

const Familia kFamilias[] = {
    {"Fabricantes", "Convertendo Fabricantes - Registro ", "CADFABR",
     "INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'VELHO')",
     [](Catalogo& c) {
         c.Marcas({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
     },
     [](Catalogo&) {},
     [](db::Connection& o, db::Connection& d, platform::IProgressGauge& b, platform::IStatusLabel& l) {
         TFabricantesController().PreencheDadosFabricantes(o, d, b, l);
     }},
    {"GruposProdutos", "Convertendo Grupos de produtos - Registro ", "GRUPROD",
     "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('009', 'VELHO')",
     [](Catalogo& c) {
         c.Grupos({{QStringLiteral("0001"), 1, QStringLiteral("a")},
                   {QStringLiteral("000101"), 2, QStringLiteral("sub")},
                   {QStringLiteral("0002"), 1, QStringLiteral("b")},
                   {QStringLiteral("0003"), 1, QStringLiteral("c")}});
     },
     [](Catalogo& c) {
         c.Grupos({{QStringLiteral("000101"), 2, QStringLiteral("sub")}});
     },
     [](db::Connection& o, db::Connection& d, platform::IProgressGauge& b, platform::IStatusLabel& l) {
         TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(o, d, b, l);
     }},
    {"SubGruposProdutos", "Convertendo Subgrupos de produtos - Registro ", "SUBGRUP",
     "INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) VALUES ('009', '009', 'VELHO')",
     [](Catalogo& c) {
         c.Grupos({{QStringLiteral("0001"), 1, QStringLiteral("a")},
                   {QStringLiteral("000101"), 2, QStringLiteral("x")},
                   {QStringLiteral("000102"), 2, QStringLiteral("y")},
                   {QStringLiteral("000103"), 2, QStringLiteral("z")}});
     },
     [](Catalogo& c) {
         c.Grupos({{QStringLiteral("0001"), 1, QStringLiteral("a")}});
     },
     [](db::Connection& o, db::Connection& d, platform::IProgressGauge& b, platform::IStatusLabel& l) {
         TSubGruposProdutosController().PreencheDadosSubGruposProdutos(o, d, b, l);
     }},
};

class LacoDaFamilia : public Catalogo, public ::testing::WithParamInterface<Familia> {
protected:
    LacoDaFamilia() { PreparaDestino({QLatin1String(GetParam().linhaAntiga)}); }
    QString Todas() const {
        return QStringLiteral("SELECT COUNT(*) AS L FROM %1").arg(QLatin1String(GetParam().tabela));
    }
    void Roda(db::Connection& daOrigem) { GetParam().roda(daOrigem, destino, barra, progresso); }
};

TEST_P(LacoDaFamilia, RotuloEBarraAcompanhamCadaRegistroETerminamZerados) {
    const Familia& f = GetParam();
    f.tresLinhas(*this);
    barra.max = 77;  // what an earlier family might have left
    barra.position = 5;

    Roda(origem);

    const QString r = QLatin1String(f.rotulo);
    const QStringList porLinha{r + QStringLiteral("1 de 3"), r + QStringLiteral("2 de 3"),
                               r + QStringLiteral("3 de 3")};
    // The clearing is shown while its DELETE may wait for another user, then the label is put back.
    const QString esvaziando = QStringLiteral("Esvaziando %1...").arg(QLatin1String(f.tabela));
    EXPECT_EQ(progresso.textos, QStringList({esvaziando, QString()}) + porLinha + QStringList{QString()});
    // The gauge starts from where it was left and moves one step per row.
    EXPECT_EQ(progresso.posicoes, (std::vector<int>{5, 5, 5, 6, 7, 8}));
    // Messages are processed once before the clearing and once per row, after its label is shown.
    EXPECT_EQ(progresso.bombeados, QStringList{esvaziando} + porLinha);
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
    EXPECT_EQ(Linhas(Todas()), QStringList{QStringLiteral("3")});
    // Everything ran in the destination's default transaction: durable once it commits.
    EXPECT_EQ(Duraveis(Todas()), QStringList{QStringLiteral("0")});
    destino.DefaultTransaction().Commit();
    EXPECT_EQ(Duraveis(Todas()), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(caixas.shown.empty());
}

TEST_P(LacoDaFamilia, OrigemVaziaEsvaziaODestinoENaoGravaNada) {
    GetParam().nenhumaLinha(*this);
    barra.max = 10;

    Roda(origem);

    EXPECT_EQ(Linhas(Todas()), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Duraveis(Todas()), QStringList{QStringLiteral("0")});
    const QString esvaziando = QStringLiteral("Esvaziando %1...").arg(QLatin1String(GetParam().tabela));
    EXPECT_EQ(progresso.textos, (QStringList{esvaziando, QString(), QString()}));
    EXPECT_EQ(progresso.bombeados, QStringList{esvaziando});
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

TEST_P(LacoDaFamilia, OrigemIlegivelTerminaAFamiliaDepoisDeLimparATabela) {
    db::Connection semTabelas;
    semTabelas.SetDatabaseName(bancos_.Create(support::Schema::Empty3, QStringLiteral("vazia.fdb")));

    EXPECT_THROW(Roda(semTabelas), db::DbError);

    EXPECT_EQ(Duraveis(Todas()), QStringList{QStringLiteral("0")});
    // The rows were never reached: only the clearing's text, put back afterwards.
    EXPECT_EQ(
        progresso.textos,
        (QStringList{QStringLiteral("Esvaziando %1...").arg(QLatin1String(GetParam().tabela)), QString()}));
}

INSTANTIATE_TEST_SUITE_P(Catalogo, LacoDaFamilia, ::testing::ValuesIn(kFamilias),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace catalogo
