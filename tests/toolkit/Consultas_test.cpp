// Reference lookups on a real destination database: what they find, what they create, which codes
// they choose, what they commit and how their errors come out.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "ConsultasFixture.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"

// Readable failures for the texts compared below.

namespace {

using consultas::Destino;
using consultas::Msg;

class Consultas : public ::testing::Test {
protected:
    Destino d;
};

const QString kTodasCidades = QStringLiteral(
    "SELECT CODCIDADE || '|' || CIDADE || '|' || ESTADO || '|' || COALESCE(CODMUNICIPIO, '-') AS L "
    "FROM CIDADES ORDER BY CODCIDADE");

// ------------------------------------------------------------------------------------------ FCidade

TEST_F(Consultas, CidadeEmTabelaVaziaRecebe00001SemConfirmar) {
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("Contagem"), QStringLiteral("mg"), QStringLiteral("3118601")),
              QStringLiteral("00001"));
    EXPECT_EQ(d.Linhas(kTodasCidades), QStringList{QStringLiteral("00001|CONTAGEM|MG|3118601")});
    // No commit of its own: the city goes with the run's next rollback.
    EXPECT_TRUE(d.Duraveis(kTodasCidades).isEmpty());
    d.Desfaz();
    EXPECT_TRUE(d.Linhas(kTodasCidades).isEmpty());
}

TEST_F(Consultas, CidadeNovaRecebeOMaiorCodigoMaisUm) {
    d.Executa(
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00007', 'BETIM', 'MG')"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00041', 'SABARA', 'MG')"),
         QStringLiteral(
             "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00012', 'NOVA LIMA', 'MG')")});
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("Caete"), QStringLiteral("MG"), QString()),
              QStringLiteral("00042"));
    EXPECT_EQ(d.Linhas(kTodasCidades).last(), QStringLiteral("00042|CAETE|MG|"));
}

TEST_F(Consultas, MesmaCidadeNovaDuasVezesECriadaUmaVez) {
    TConversao& c = d.Conv();
    EXPECT_EQ(c.FCidade(QStringLiteral("Olhos D'Agua"), QStringLiteral("mg"), QString()),
              QStringLiteral("00001"));
    EXPECT_EQ(c.FCidade(QStringLiteral("OLHOS D'AGUA"), QStringLiteral("MG"), QString()),
              QStringLiteral("00001"));
    // The same name in another state is another city.
    EXPECT_EQ(c.FCidade(QStringLiteral("Olhos D'Agua"), QStringLiteral("BA"), QString()),
              QStringLiteral("00002"));
    EXPECT_EQ(d.Linhas(kTodasCidades), (QStringList{QStringLiteral("00001|OLHOS D'AGUA|MG|"),
                                                    QStringLiteral("00002|OLHOS D'AGUA|BA|")}));
}

TEST_F(Consultas, BhteEscritoAssimValeBeloHorizonteDeQualquerEstado) {
    d.Executa(
        {QStringLiteral(
             "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00010', 'BELO HORIZONTE', 'MG')"),
         QStringLiteral(
             "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00011', 'CONTAGEM', 'MG')")});
    const struct {
        const char* cidade;
        const char* estado;
        const char* codigo;
        const char* criada;  // the row it adds, or nullptr
    } casos[] = {
        {"BHTE", "SP", "00010", nullptr},             // no BHTE in SP: the capital
        {"bhte", "MG", "00012", "00012|BHTE|MG|"},    // small letters: an ordinary new city
        {"BHTE ", "RJ", "00013", "00013|BHTE |RJ|"},  // trailing blank: as given
        {"BHTE", "MG", "00012", nullptr},             // a BHTE of the state itself comes first
    };
    QStringList esperadas = d.Linhas(kTodasCidades);
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("'%1' %2")
                         .arg(QLatin1String(caso.cidade), QLatin1String(caso.estado))
                         .toStdString());
        EXPECT_EQ(d.Conv().FCidade(QLatin1String(caso.cidade), QLatin1String(caso.estado), QString()),
                  QLatin1String(caso.codigo));
        if (caso.criada) esperadas << QLatin1String(caso.criada);
        EXPECT_EQ(d.Linhas(kTodasCidades), esperadas);
    }
}

TEST_F(Consultas, BhteSemBeloHorizonteCriaBhte) {
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("BHTE"), QStringLiteral("MG"), QString()),
              QStringLiteral("00001"));
    EXPECT_EQ(d.Linhas(kTodasCidades), QStringList{QStringLiteral("00001|BHTE|MG|")});
}

// ------------------------------------------------------- the lookups that search by a literal

// One lookup of a reference table with a description column and a code column.
struct Consulta {
    const char* nome;
    const char* tabela;
    const char* codigo;
    const char* descricao;
    int largura;
    int corte;          // characters kept of the argument; 0 when it is not cut
    const char* aviso;  // the warning's opening sentence, for the lookups that catch their errors
    std::function<QString(TConversao&, const QString&)> chama;
    // A table the run does not empty: stored in full upper case, found whatever the case of its
    // accented letters. The others keep the value as their family gives it.
    bool semCaixa = true;

    // What the lookup stores for a value.
    QString Guardado(const QString& v) const { return semCaixa ? valor::FMaiusculoComAcentos(v) : v; }

    QString Primeiro() const { return Codigo(1); }
    QString Codigo(int n) const { return TConversao::StrZero(QString::number(n), largura); }
    QString Todas() const {
        return QStringLiteral("SELECT %1 || '|' || %2 AS L FROM %3 ORDER BY %1")
            .arg(QLatin1String(codigo), QLatin1String(descricao), QLatin1String(tabela));
    }
    QString Insere(const QString& cod, const QString& desc) const {
        return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('%4', '%5')")
            .arg(QLatin1String(tabela), QLatin1String(codigo), QLatin1String(descricao), cod, desc);
    }
    QString Aviso(const QString& motivo) const {
        return QString::fromUtf8(aviso) + QLatin1Char('\r') + motivo;
    }
};

void PrintTo(const Consulta& c, std::ostream* os) { *os << c.nome; }

const Consulta kSimples[] = {
    {"FGrupo", "GRUPROD", "CODGRUPO", "DESCRICAO", 3, 0, nullptr,
     [](TConversao& c, const QString& v) { return c.FGrupo(v); }, false},
    {"FPais", "PAISES", "CODPAIS", "NOMEPAIS", 4, 60, nullptr,
     [](TConversao& c, const QString& v) { return c.FPais(v); }},
    {"FClasCli", "CLASCLI", "CODCLASCLI", "DESCRICAO", 3, 20, nullptr,
     [](TConversao& c, const QString& v) { return c.FClasCli(v); }},
    {"FLocalProd", "LOCALPROD", "CODLOCAL", "DESCRICAO", 8, 20, nullptr,
     [](TConversao& c, const QString& v) { return c.FLocalProd(v); }},
    {"FLocProd", "LOCPROD", "CODLOCAL", "DESCRICAO", 8, 20, nullptr,
     [](TConversao& c, const QString& v) { return c.FLocProd(v); }},
    {"FSegmento", "CADSEGM", "CODSEGMENTO", "DESCRICAO", 3, 0, nullptr,
     [](TConversao& c, const QString& v) { return c.FSegmento(v); }},
};

class ConsultasSimples : public ::testing::TestWithParam<Consulta> {
protected:
    Destino d;
};

TEST_P(ConsultasSimples, PrimeiroCodigoSeguinteEAchado) {
    const Consulta& c = GetParam();
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("Copa d'Agua")), c.Primeiro());
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("segundo")), c.Codigo(2));
    // Found again whatever the letter case: the search compares the upper-cased value.
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("COPA D'AGUA")), c.Primeiro());
    EXPECT_EQ(d.Linhas(c.Todas()), (QStringList{c.Primeiro() + QStringLiteral("|COPA D'AGUA"),
                                                c.Codigo(2) + QStringLiteral("|SEGUNDO")}));
    // No commit of their own.
    d.Desfaz();
    EXPECT_TRUE(d.Linhas(c.Todas()).isEmpty());
}

TEST_P(ConsultasSimples, CodigoNovoEOMaiorMaisUm) {
    const Consulta& c = GetParam();
    d.Executa({c.Insere(c.Codigo(7), QStringLiteral("A")), c.Insere(c.Codigo(41), QStringLiteral("B")),
               c.Insere(c.Codigo(12), QStringLiteral("C"))});
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("novo")), c.Codigo(42));
}

TEST_P(ConsultasSimples, CodigoComLetraNaoContaParaOProximo) {
    // The business system's own rows may carry codes with a letter, which sort above the numbers: the
    // next code follows the numeric codes only, by their number (a shorter one is not the greater).
    const Consulta& c = GetParam();
    d.Executa({c.Insere(c.Codigo(5), QStringLiteral("A")), c.Insere(QStringLiteral("X9"), QStringLiteral("B")),
               c.Insere(QStringLiteral("9Z"), QStringLiteral("C")), c.Insere(QStringLiteral("9"), QStringLiteral("D"))});
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("novo")), c.Codigo(10));
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("outro")), c.Codigo(11));
    EXPECT_EQ(d.Linhas(c.Todas()).size(), 6);
}

TEST_P(ConsultasSimples, AcentosMaiusculosDoDestinoSaoAchados) {
    // A destination the business system filled: its rows in full upper case, accents included.
    const Consulta& c = GetParam();
    d.Executa({c.Insere(c.Codigo(3), QStringLiteral("CONCEIÇÃO")), c.Insere(c.Codigo(4), QStringLiteral("BELÉM"))});
    const QString conceicao = c.chama(d.Conv(), QStringLiteral("Conceição"));
    const QString acao = c.chama(d.Conv(), QStringLiteral("Ação"));
    if (!c.semCaixa) {
        // GRUPROD is emptied and filled by the run itself, whose rule upper-cases a to z only: its
        // rows and searches stay in that form.
        EXPECT_EQ(conceicao, c.Codigo(5));
        EXPECT_EQ(d.Linhas(c.Todas()).mid(2), (QStringList{c.Codigo(5) + QStringLiteral("|CONCEIçãO"),
                                                           c.Codigo(6) + QStringLiteral("|AçãO")}));
        return;
    }
    EXPECT_EQ(conceicao, c.Codigo(3));
    EXPECT_EQ(acao, c.Codigo(5));
    for (const char* v : {"CONCEIÇÃO", "CONCEIçãO", "conceição "}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(c.chama(d.Conv(), QString::fromUtf8(v)), c.Codigo(3));
    }
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("belém")), c.Codigo(4));
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("AçãO")), c.Codigo(5));
    EXPECT_EQ(d.Linhas(c.Todas()), (QStringList{c.Codigo(3) + QStringLiteral("|CONCEIÇÃO"),
                                                c.Codigo(4) + QStringLiteral("|BELÉM"),
                                                c.Codigo(5) + QStringLiteral("|AÇÃO")}));
}

TEST_P(ConsultasSimples, ValorLongoEAchadoPeloQueFoiGravado) {
    const Consulta& c = GetParam();
    const QString longo =
        QStringLiteral("ponte nova do sul de minas gerais, distrito de cima, zona rural");  // 64
    // A lookup without a cut of its own keeps what the column holds (30 in these tables): the row
    // holding exactly that part is the one found, and no second row is made.
    const int corte = c.corte ? c.corte : 30;
    const QString gravado = TConversao::FMaiusculo(longo.left(corte));
    if (c.corte == 0) {
        d.Executa({c.Insere(c.Codigo(3), gravado)});
        EXPECT_EQ(c.chama(d.Conv(), longo), c.Codigo(3));
        EXPECT_EQ(d.Linhas(c.Todas()), QStringList{c.Codigo(3) + QLatin1Char('|') + gravado});
        return;
    }
    EXPECT_EQ(c.chama(d.Conv(), longo), c.Primeiro());
    EXPECT_EQ(d.Linhas(c.Todas()), QStringList{c.Primeiro() + QLatin1Char('|') + gravado});
    // Another long value with the same beginning is the same row.
    EXPECT_EQ(c.chama(d.Conv(), longo.left(c.corte) + QStringLiteral(" outro fim")), c.Primeiro());
}

INSTANTIATE_TEST_SUITE_P(Tabelas, ConsultasSimples, ::testing::ValuesIn(kSimples),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Consultas, CidadesDoDestinoComAcentosSaoAchadasECodigoComLetraNaoConta) {
    // CIDADES as the business system ships it: full upper case with accents, and a code with a letter.
    d.Executa({QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00010', 'SÃO PAULO', 'SP')"),
               QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00011', 'BELÉM', 'PA')"),
               QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('0001A', 'ABC', 'MG')")});
    const struct {
        const char* cidade;
        const char* estado;
        const char* codigo;
    } casos[] = {
        {"São Paulo", "sp", "00010"}, {"SÃO PAULO", "SP", "00010"}, {"SãO PAULO", "SP", "00010"},
        {"belém", "Pa", "00011"},     {"Belém", "SP", "00012"},     {"Maceió", "al", "00013"},
        {"MACEIó ", "AL", "00013"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cidade);
        EXPECT_EQ(d.Conv().FCidade(QString::fromUtf8(caso.cidade), QLatin1String(caso.estado), QString()),
                  QLatin1String(caso.codigo));
    }
    // New cities in the business system's own form; the shipped rows untouched.
    EXPECT_EQ(d.Linhas(kTodasCidades),
              (QStringList{QStringLiteral("00010|SÃO PAULO|SP|-"), QStringLiteral("00011|BELÉM|PA|-"),
                           QStringLiteral("00012|BELÉM|SP|"), QStringLiteral("00013|MACEIÓ|AL|"),
                           QStringLiteral("0001A|ABC|MG|-")}));
}

TEST_F(Consultas, CidadeNumeradaPorUmGeradorDoDestinoDevolveOCodigoGravado) {
    // The destination numbers its cities itself, from where its generator stands: every record must
    // point at the code the row was stored under, never at the one the lookup asked for.
    d.Altera(QStringLiteral("CREATE GENERATOR G_CIDADES"));
    d.Altera(QStringLiteral("SET GENERATOR G_CIDADES TO 500"));
    d.Altera(QStringLiteral("CREATE TRIGGER CIDADES_NUMERA FOR CIDADES BEFORE INSERT AS BEGIN "
                            "NEW.CODCIDADE = LPAD(CAST(GEN_ID(G_CIDADES, 1) AS VARCHAR(5)), 5, '0'); END"));
    TConversao& c = d.Conv();
    EXPECT_EQ(c.FCidade(QStringLiteral("Contagem"), QStringLiteral("MG"), QString()), QStringLiteral("00501"));
    EXPECT_EQ(c.FCidade(QStringLiteral("Betim"), QStringLiteral("MG"), QString()), QStringLiteral("00502"));
    EXPECT_EQ(c.FCidade(QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QString()), QStringLiteral("00501"));
    // The other lookups follow the destination's numbering the same way.
    d.Altera(QStringLiteral("CREATE TRIGGER CLASFISC_NUMERA FOR CLASFISC BEFORE INSERT AS BEGIN "
                            "NEW.CODCLASFIS = 'C' || SUBSTRING(NEW.CODCLASFIS FROM 2); END"));
    EXPECT_EQ(c.FRetornaCodClasFis(QStringLiteral("40111000")), QStringLiteral("C001"));
    EXPECT_EQ(c.FRetornaCodClasFis(QStringLiteral("4011.10.00")), QStringLiteral("C001"));
    EXPECT_EQ(c.FRetornaCodClasFis(QStringLiteral("8471.30")), QStringLiteral("C002"));
    EXPECT_EQ(d.Linhas(kTodasCidades),
              (QStringList{QStringLiteral("00501|CONTAGEM|MG|"), QStringLiteral("00502|BETIM|MG|")}));
    // A later run (nothing remembered) finds them by name.
    TConversao::PEsqueceReferencias(d.Banco(), QString());
    EXPECT_EQ(c.FCidade(QStringLiteral("Betim"), QStringLiteral("MG"), QString()), QStringLiteral("00502"));
}

// -------------------------------------------------------------------- groups with a given code

TEST_F(Consultas, GrupoComCodigoPredefinidoCriaUmaVezEDevolveOCodigoDado) {
    const QString todos =
        QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD ORDER BY CODGRUPO");
    const QString longa = QStringLiteral("bebidas quentes, frias e geladas");  // 32
    EXPECT_EQ(d.Conv().FGrupoComCodigoPredefinido(QStringLiteral("7"), longa), QStringLiteral("7"));
    EXPECT_EQ(d.Conv().FGrupoComCodigoPredefinido(QStringLiteral("007"), QStringLiteral("outra")),
              QStringLiteral("007"));
    EXPECT_EQ(d.Linhas(todos), QStringList{QStringLiteral("007|BEBIDAS QUENTES, FRIAS E GELAD")});
}

TEST_F(Consultas, SubGrupoComCodigoPredefinidoCriaUmaVezEDevolveOCodigoDado) {
    const QString todos = QStringLiteral(
        "SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || DESCRICAO AS L FROM SUBGRUP ORDER BY CODGRUPO, "
        "CODSUBGRUPO");
    TConversao& c = d.Conv();
    EXPECT_EQ(
        c.FSubGrupoComCodigoPredefinido(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("sucos")),
        QStringLiteral("2"));
    EXPECT_EQ(
        c.FSubGrupoComCodigoPredefinido(QStringLiteral("007"), QStringLiteral("02"), QStringLiteral("outra")),
        QStringLiteral("02"));
    EXPECT_EQ(d.Linhas(todos), QStringList{QStringLiteral("007|002|SUCOS")});
    // A group code wider than the column cannot even be searched for: the destination refuses the value.
    EXPECT_THROW(
        c.FSubGrupoComCodigoPredefinido(QStringLiteral("1008"), QStringLiteral("12"), QStringLiteral("chas")),
        db::DbError);
}

TEST_F(Consultas, SubGrupoComCodigoLongoGravaOsTresUltimosACadaVez) {
    // A destination whose columns take longer codes: the search pads the codes as given, the insert
    // keeps their last three characters, so the row is never found again and is inserted anew.
    d.Altera(QStringLiteral("ALTER TABLE SUBGRUP DROP CONSTRAINT PK_SUBGRUP"));
    d.Altera(QStringLiteral("ALTER TABLE SUBGRUP ALTER COLUMN CODGRUPO TYPE VARCHAR(5)"));
    d.Altera(QStringLiteral("ALTER TABLE SUBGRUP ALTER COLUMN CODSUBGRUPO TYPE VARCHAR(5)"));
    const QString todos =
        QStringLiteral("SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || DESCRICAO AS L FROM SUBGRUP");
    for (int vez = 1; vez <= 2; ++vez) {
        EXPECT_EQ(d.Conv().FSubGrupoComCodigoPredefinido(QStringLiteral("1008"), QStringLiteral("4012"),
                                                         QStringLiteral("chas")),
                  QStringLiteral("4012"));
        EXPECT_EQ(d.Linhas(todos), QStringList(vez, QStringLiteral("008|012|CHAS")));
    }
}

// ----------------------------------------------- the lookups that commit and report their errors

const Consulta kComCommit[] = {
    {"FFabricante", "CADFABR", "CODFABRIC", "DESCRICAO", 5, 30, "Erro ao converter Fabricante. Motivo: ",
     [](TConversao& c, const QString& v) { return c.FFabricante(v); }, false},
    {"FFamilia", "FAMILIA", "CODIGO", "DESCRICAO", 2, 30,
     "Erro ao converter Família. Motivo: ", [](TConversao& c, const QString& v) { return c.FFamilia(v); }},
    {"FAplicacao", "APLICACOES", "CODAPLIC", "APLICACAO", 4, 15, "Erro ao converter Aplicações. Motivo: ",
     [](TConversao& c, const QString& v) { return c.FAplicacao(v, QStringLiteral("PROD1")); }},
};

const QString kCidadePendente =
    QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'PENDENTE', 'MG')");
const QString kCidades = QStringLiteral("SELECT CIDADE AS L FROM CIDADES");

class ConsultasComCommit : public ::testing::TestWithParam<Consulta> {
protected:
    Destino d;
};

TEST_P(ConsultasComCommit, NomeVazioDevolveVazioENaoGravaNada) {
    const Consulta& c = GetParam();
    d.Executa({kCidadePendente});
    EXPECT_EQ(c.chama(d.Conv(), QString()), QString());
    EXPECT_TRUE(d.Linhas(c.Todas()).isEmpty());
    EXPECT_TRUE(d.Mensagens().empty());
    // Nothing was committed either: the pending city goes with the rollback.
    d.Desfaz();
    EXPECT_TRUE(d.Linhas(kCidades).isEmpty());
}

TEST_P(ConsultasComCommit, NomeNovoEGravadoEConfirmado) {
    const Consulta& c = GetParam();
    d.Executa({kCidadePendente});
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("Nome Novo")), c.Codigo(1));
    // The commit makes the new row durable together with everything written before it...
    EXPECT_EQ(d.Duraveis(c.Todas()), QStringList{c.Codigo(1) + QLatin1Char('|') + c.Guardado(QStringLiteral("Nome Novo"))});
    EXPECT_EQ(d.Duraveis(kCidades), QStringList{QStringLiteral("PENDENTE")});
    // ...while what comes after it is still undone by a rollback.
    d.Conv().FCidade(QStringLiteral("Depois"), QStringLiteral("MG"), QString());
    d.Desfaz();
    EXPECT_EQ(d.Linhas(kCidades), QStringList{QStringLiteral("PENDENTE")});
    EXPECT_EQ(d.Linhas(c.Todas()), QStringList{c.Codigo(1) + QLatin1Char('|') + c.Guardado(QStringLiteral("Nome Novo"))});
    EXPECT_TRUE(d.Mensagens().empty());
}

TEST_P(ConsultasComCommit, NomeExistenteEAchadoPelaRegraDaTabela) {
    const Consulta& c = GetParam();
    d.Executa({c.Insere(c.Codigo(7), QStringLiteral("AÇO ACME")), c.Insere(c.Codigo(41), QStringLiteral("OUTRO")),
               c.Insere(c.Codigo(12), QStringLiteral("MAIS UM"))});
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("AÇO ACME")), c.Codigo(7));
    if (c.semCaixa) {
        // A table the run does not empty: the name is found whatever the case of its letters.
        EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("aço Acme")), c.Codigo(7));
        EXPECT_EQ(d.Linhas(c.Todas()).size(), 3);
    } else {
        // CADFABR, filled by the run itself: the name keeps its letter case, and a name in small
        // letters is another row, with the next code.
        EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("aço Acme")), c.Codigo(42));
        EXPECT_EQ(d.Linhas(c.Todas()).size(), 4);
    }
    EXPECT_TRUE(d.Mensagens().empty());
}

TEST_P(ConsultasComCommit, NomeLongoECortadoNaBuscaENaGravacao) {
    const Consulta& c = GetParam();
    const QString longo = QStringLiteral("Distribuidora Central de Pecas e Acessorios");  // 44
    EXPECT_EQ(c.chama(d.Conv(), longo), c.Codigo(1));
    EXPECT_EQ(c.chama(d.Conv(), longo.left(c.corte) + QStringLiteral("xyz")), c.Codigo(1));
    EXPECT_EQ(d.Linhas(c.Todas()), QStringList{c.Codigo(1) + QLatin1Char('|') + c.Guardado(longo.left(c.corte))});
    EXPECT_TRUE(d.Mensagens().empty());
}

TEST_P(ConsultasComCommit, InsertQueFalhaAvisaEDevolveVazio) {
    // No record may point at a row that was not created: the code chosen for it is not returned.
    const Consulta& c = GetParam();
    d.Altera(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT CK_RECUSA CHECK (%2 <> 'RECUSADO')")
                 .arg(QLatin1String(c.tabela), QLatin1String(c.descricao)));
    d.Executa({kCidadePendente});
    EXPECT_NO_THROW(EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("RECUSADO")), QString()));
    ASSERT_EQ(d.Mensagens().size(), 1u);
    const auto& m = d.Mensagens().front();
    EXPECT_EQ(m.kind, platform::MessageKind::Warning);
    EXPECT_TRUE(m.text.startsWith(c.Aviso(QString()))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QLatin1String("CK_RECUSA"))) << m.text.toStdString();
    // No COMMIT after a failed insert: the transaction still holds the earlier work, uncommitted.
    EXPECT_TRUE(d.Duraveis(kCidades).isEmpty());
    d.Desfaz();
    EXPECT_TRUE(d.Linhas(kCidades).isEmpty());
    EXPECT_TRUE(d.Linhas(c.Todas()).isEmpty());
}

TEST_P(ConsultasComCommit, CodigoComLetraNaoContaParaOProximo) {
    const Consulta& c = GetParam();
    d.Executa(
        {c.Insere(c.Codigo(5), QStringLiteral("A")), c.Insere(QStringLiteral("X9"), QStringLiteral("B"))});
    EXPECT_EQ(c.chama(d.Conv(), QStringLiteral("novo")), c.Codigo(6));
    EXPECT_TRUE(d.Mensagens().empty());
    EXPECT_EQ(d.Linhas(c.Todas()).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Tabelas, ConsultasComCommit, ::testing::ValuesIn(kComCommit),
                         [](const auto& info) { return std::string(info.param.nome); });

const QString kLigacoes =
    QStringLiteral("SELECT CODAPLIC || '|' || CODPROD AS L FROM PRODAPLIC ORDER BY CODAPLIC, CODPROD");

TEST_F(Consultas, AplicacaoNovaELigadaAoProdutoSoQuandoCriada) {
    TConversao& c = d.Conv();
    EXPECT_EQ(c.FAplicacao(QStringLiteral("Motor"), QStringLiteral("PROD1")), QStringLiteral("0001"));
    EXPECT_EQ(d.Duraveis(kLigacoes), QStringList{QStringLiteral("0001|PROD1")});
    EXPECT_EQ(c.FAplicacao(QStringLiteral("Motor"), QStringLiteral("PROD2")), QStringLiteral("0001"));
    EXPECT_EQ(d.Linhas(kLigacoes), QStringList{QStringLiteral("0001|PROD1")});
}

TEST_F(Consultas, AplicacaoComLigacaoQueFalhaFicaConfirmadaEAvisa) {
    d.Altera(QStringLiteral("ALTER TABLE PRODAPLIC ADD CONSTRAINT CK_SEMPROD CHECK (CODPROD <> '999999')"));
    EXPECT_EQ(d.Conv().FAplicacao(QStringLiteral("Freio"), QStringLiteral("999999")), QStringLiteral("0001"));
    ASSERT_EQ(d.Mensagens().size(), 1u);
    EXPECT_TRUE(
        d.Mensagens().front().text.startsWith(QStringLiteral("Erro ao converter Aplicações. Motivo: \r")));
    EXPECT_TRUE(d.Mensagens().front().text.contains(QLatin1String("CK_SEMPROD")))
        << d.Mensagens().front().text.toStdString();
    // The application was committed before the link was tried.
    d.Desfaz();
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODAPLIC || '|' || APLICACAO AS L FROM APLICACOES")),
              QStringList{QStringLiteral("0001|FREIO")});
    EXPECT_TRUE(d.Linhas(kLigacoes).isEmpty());
}

// --------------------------------------------------------------------- fiscal classification

const QString kClassificacoes = QStringLiteral(
    "SELECT CODCLASFIS || '|' || CODIGONCM || '|' || CODNBM || '|' || CODNATRECEITA AS L FROM CLASFISC "
    "ORDER BY CODCLASFIS");

TEST_F(Consultas, ClassificacaoFiscalVaziaDevolveVazioSemGravar) {
    for (const QString& vazio : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
        EXPECT_EQ(d.Conv().FRetornaCodClasFis(vazio), QString());
        EXPECT_EQ(d.Conv().FClassificacaoFiscal(vazio, QStringLiteral("12345678")), QString());
    }
    EXPECT_TRUE(d.Linhas(kClassificacoes).isEmpty());
}

TEST_F(Consultas, ClassificacaoFiscalEmTabelaVaziaRecebe0001EDepoisEAchada) {
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("12345678")), QStringLiteral("0001"));
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("12345678")), QStringLiteral("0001"));
    EXPECT_EQ(d.Conv().FClassificacaoFiscal(QStringLiteral("87654321"), QStringLiteral(" 1122 ")),
              QStringLiteral("0002"));
    EXPECT_EQ(d.Linhas(kClassificacoes), (QStringList{QStringLiteral("0001|12345678|12345678|999"),
                                                      QStringLiteral("0002|87654321|1122|999")}));
}

TEST_F(Consultas, ClassificacaoFiscalEscritaComoAsLojasEscrevemEAchadaPelosDigitos) {
    // Stores write their codes dotted, dashed, with blanks, or longer than the column: each is kept as
    // its digits, the first eight, and searched in that form, so every spelling meets the same row.
    const struct {
        const char* argumento;
        const char* codigo;
    } casos[] = {
        {" 12345678 ", "0001"}, {"12345678", "0001"},   {"1234.56.78", "0001"}, {"1234-56 78", "0001"},
        {"123456789", "0001"},  {"4011.10.00", "0002"}, {"40111000", "0002"},   {"8471.30", "0003"},
        {"s/n", ""},            {" - . ", ""},
    };
    TRelatorioExecucao relatorio;
    const TRelatorioExecucao::Instalacao instalado(relatorio, {&d.Banco()});
    relatorio.IniciaFamilia(QStringLiteral("Produtos"), {});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumento);
        EXPECT_EQ(d.Conv().FRetornaCodClasFis(QLatin1String(caso.argumento)), QLatin1String(caso.codigo));
    }
    EXPECT_EQ(d.Linhas(kClassificacoes), (QStringList{QStringLiteral("0001|12345678|12345678|999"),
                                                      QStringLiteral("0002|40111000|40111000|999"),
                                                      QStringLiteral("0003|847130|847130|999")}));
    // Every code stored otherwise than read is listed, with what was read and stored: as changed when
    // every digit stayed (a code without digits as no fiscal class), as cut when digits were left out.
    relatorio.EncerraFamilia(true);
    const FamiliaRelatorio& f = relatorio.Familias.front();
    EXPECT_EQ(f.Cortes.value(QStringLiteral("CLASFISC.CODIGONCM")), 1);
    EXPECT_EQ(f.Alterados.value(QStringLiteral("CLASFISC.CODIGONCM")), 6);
    QStringList listados;
    for (const OcorrenciaRelatorio& o : f.Ocorrencias)
        listados << QString::fromLatin1(o.tipo == OcorrenciaRelatorio::Tipo::Cortado ? "cortado " : "alterado ") +
                        o.Lido + QStringLiteral(" > ") + o.Gravado + QStringLiteral(": ") + o.Motivo;
    EXPECT_EQ(listados.mid(0, 3),
              (QStringList{QStringLiteral("alterado 1234.56.78 > 12345678: código fiscal gravado só com os seus dígitos"),
                           QStringLiteral("alterado 1234-56 78 > 12345678: código fiscal gravado só com os seus dígitos"),
                           QStringLiteral("cortado 123456789 > 12345678: código fiscal gravado só com os seus 8 primeiros "
                                          "dígitos")}));
    // A code a run before this one stored is found by its digits too.
    Destino outro;
    outro.Executa({QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0040', '40111000')")});
    EXPECT_EQ(outro.Conv().FClassificacaoFiscal(QStringLiteral("  4011.10.00 "), QString()), QStringLiteral("0040"));
    EXPECT_EQ(outro.Linhas(kClassificacoes).size(), 1);
}

TEST_F(Consultas, ClassificacaoFiscalComCodigosLongosGravaEDevolveOMesmoCodigo) {
    // A destination whose codes grew past four characters.
    d.Altera(QStringLiteral("ALTER TABLE CLASFISC DROP CONSTRAINT PK_CLASFISC"));
    d.Altera(QStringLiteral("ALTER TABLE CLASFISC ALTER COLUMN CODCLASFIS TYPE VARCHAR(6)"));
    d.Executa({QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0007', '11111111')"),
               QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('10000', '22222222')")});
    // The column holds the whole next code, and the product points at the row as stored.
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("33333333")), QStringLiteral("10001"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODCLASFIS AS L FROM CLASFISC WHERE CODIGONCM = '33333333'")),
              QStringList{QStringLiteral("10001")});
}

TEST_F(Consultas, ClassificacaoFiscalComCodigoQueNaoENumeroSegueOsNumericos) {
    d.Executa({QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('N/A', '11111111')"),
               QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0099', '22222222')")});
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("33333333")), QStringLiteral("0100"));
}

// ------------------------------------------------------------------------------------ FUnidade

const QString kUnidades = QStringLiteral("SELECT UNIDADE AS L FROM UNIDADES ORDER BY UNIDADE");

TEST_F(Consultas, UnidadeDevolveCortadaEMaiusculaEInsereQuandoFalta) {
    d.Executa({QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')")});
    const struct {
        const char* argumento;
        const char* unidade;
    } casos[] = {
        {"un", "UN"}, {"caixa12x", "CAIXA1"}, {"Kg", "KG"}, {"UN", "UN"}, {"m\xc2\xb3", "M\xc2\xb3"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumento);
        EXPECT_EQ(d.Conv().FUnidade(QString::fromUtf8(caso.argumento)), QString::fromUtf8(caso.unidade));
    }
    EXPECT_EQ(d.Linhas(kUnidades), (QStringList{QStringLiteral("CAIXA1"), QStringLiteral("KG"),
                                                QString::fromUtf8("M\xc2\xb3"), QStringLiteral("UN")}));
    EXPECT_TRUE(d.Mensagens().empty());
}

TEST_F(Consultas, UnidadeComErroAvisaEDevolveAMesma) {
    d.Altera(QStringLiteral("ALTER TABLE UNIDADES ADD CONSTRAINT CK_UNIDADE CHECK (UNIDADE <> 'PROIBI')"));
    EXPECT_NO_THROW(EXPECT_EQ(d.Conv().FUnidade(QStringLiteral("proibido")), QStringLiteral("PROIBI")));
    ASSERT_EQ(d.Mensagens().size(), 1u);
    EXPECT_EQ(d.Mensagens().front().kind, platform::MessageKind::Warning);
    EXPECT_EQ(d.Mensagens().front().text, QStringLiteral("Erro ao converter Unidade."));
    EXPECT_TRUE(d.Linhas(kUnidades).isEmpty());
}

// ----------------------------------------------------------------------------- FRetornaMaquina

TEST_F(Consultas, MaquinaPeloNumeroDeSerie) {
    const QString todas = QStringLiteral("SELECT NUMSERIE || '|' || MAQUINA AS L FROM PDVFISC");
    d.Executa({QStringLiteral("INSERT INTO PDVFISC (NUMSERIE, MAQUINA) VALUES ('BE0907SC5', 'CAIXA 01')"),
               QStringLiteral("COMMIT")});
    EXPECT_EQ(d.Conv().FRetornaMaquina(QStringLiteral("BE0907SC5")), QStringLiteral("CAIXA 01"));
    EXPECT_EQ(d.Conv().FRetornaMaquina(QStringLiteral("XX0000")), QString());
    EXPECT_EQ(d.Linhas(todas), QStringList{QStringLiteral("BE0907SC5|CAIXA 01")});
}

}  // namespace

// ------------------------------------------------- stored forms: cut to the column as declared

namespace {

struct FormaGuardada {
    const char* nome;
    const char* ddl;       // the destination's own declaration (statements split by ';'), or nullptr
    const char* chamado;   // what the lookup is given
    const char* guardado;  // what the row holds
    int cortes;            // cuts the run's report counts for the two calls
    std::function<QString(TConversao&, const QString&)> chama;
    const char* linhas;  // SELECT ... AS L of the stored rows
};

void PrintTo(const FormaGuardada& c, std::ostream* os) { *os << c.nome; }

const FormaGuardada kFormas[] = {
    {"CidadeDe32NaColunaDe30", nullptr, "Vila Bela da Santissima Trindade", "00001|VILA BELA DA SANTISSIMA TRINDA",
     2, [](TConversao& c, const QString& v) { return c.FCidade(v, QStringLiteral("mt"), QString()); },
     "SELECT CODCIDADE || '|' || CIDADE AS L FROM CIDADES"},
    {"CidadeDe32NumaColunaMaisLarga", "ALTER TABLE CIDADES ALTER COLUMN CIDADE TYPE VARCHAR(40)",
     "Vila Bela da Santissima Trindade", "00001|VILA BELA DA SANTISSIMA TRINDADE", 0,
     [](TConversao& c, const QString& v) { return c.FCidade(v, QStringLiteral("MT"), QString()); },
     "SELECT CODCIDADE || '|' || CIDADE AS L FROM CIDADES"},
    {"CidadeNumaColunaMaisEstreita", "ALTER TABLE CIDADES DROP CIDADE;ALTER TABLE CIDADES ADD CIDADE VARCHAR(12)",
     "Ribeirao das Neves", "00001|RIBEIRAO DAS", 2,
     [](TConversao& c, const QString& v) { return c.FCidade(v, QStringLiteral("MG"), QString()); },
     "SELECT CODCIDADE || '|' || CIDADE AS L FROM CIDADES"},
    // Its dots left out are a change, not a cut (counted in ClassificacaoFiscalEscritaComoAsLojas...).
    {"NcmPontuadoGuardadoSoComOsDigitos", nullptr, " 4011.10.00 ", "0001|40111000", 0,
     [](TConversao& c, const QString& v) { return c.FRetornaCodClasFis(v); },
     "SELECT CODCLASFIS || '|' || CODIGONCM AS L FROM CLASFISC"},
    {"NcmComBrancosSemCorte", nullptr, "  82041100  ", "0001|82041100", 0,
     [](TConversao& c, const QString& v) { return c.FRetornaCodClasFis(v); },
     "SELECT CODCLASFIS || '|' || CODIGONCM AS L FROM CLASFISC"},
    {"GrupoNumaColunaMaisEstreita", "ALTER TABLE GRUPROD DROP DESCRICAO;ALTER TABLE GRUPROD ADD DESCRICAO VARCHAR(10)",
     "Ferramentas manuais", "001|FERRAMENTA", 2, [](TConversao& c, const QString& v) { return c.FGrupo(v); },
     "SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD"},
    {"FabricanteNumaColunaMaisEstreita", "ALTER TABLE CADFABR DROP DESCRICAO;ALTER TABLE CADFABR ADD DESCRICAO VARCHAR(8)",
     "TRAMONTINA S/A", "00001|TRAMONTI", 2, [](TConversao& c, const QString& v) { return c.FFabricante(v); },
     "SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR"},
};

class FormasGuardadas : public ::testing::TestWithParam<FormaGuardada> {
protected:
    Destino d;
};

}  // namespace

TEST_P(FormasGuardadas, GuardaOQueAColunaComportaEAchaNaMesmaForma) {
    const FormaGuardada& c = GetParam();
    if (c.ddl)
        for (const QString& ddl : QString::fromLatin1(c.ddl).split(QLatin1Char(';'))) d.Altera(ddl);
    TRelatorioExecucao relatorio;
    const TRelatorioExecucao::Instalacao instalado(relatorio, {&d.Banco()});
    relatorio.IniciaFamilia(QStringLiteral("Teste"), {});
    const QString primeiro = c.chama(d.Conv(), QLatin1String(c.chamado));
    // The second call is answered by the row the first one stored, never by a second row.
    EXPECT_EQ(c.chama(d.Conv(), QLatin1String(c.chamado)), primeiro);
    EXPECT_EQ(d.Linhas(QLatin1String(c.linhas)), QStringList{QLatin1String(c.guardado)});
    relatorio.EncerraFamilia(true);
    qint64 cortes = 0;
    for (qint64 n : relatorio.Familias.front().Cortes) cortes += n;
    EXPECT_EQ(cortes, c.cortes);
    // A later run (nothing remembered) finds the stored row as well.
    TConversao::PEsqueceReferencias(d.Banco(), QString());
    EXPECT_EQ(c.chama(d.Conv(), QLatin1String(c.chamado)), primeiro);
    EXPECT_EQ(d.Linhas(QLatin1String(c.linhas)).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Colunas, FormasGuardadas, ::testing::ValuesIn(kFormas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Consultas, CodigosEsgotadosSaoNomeadosNaoORepetidoDoBanco) {
    // The next code would not fit the column: the table, the code and the width are named, and
    // nothing is inserted.
    d.Executa({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ULTIMO')"),
               QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('9999', '11111111')"),
               QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('99999', 'X', 'MG')")});
    const struct {
        const char* nome;  // the table
        std::function<QString(TConversao&)> chama;
        const char* mensagem;
    } casos[] = {
        {"GRUPROD", [](TConversao& c) { return c.FGrupo(QStringLiteral("novo")); },
         "A tabela GRUPROD não tem mais códigos livres: o próximo código, 1000, não cabe na coluna CODGRUPO (3 "
         "posições)."},
        {"CLASFISC", [](TConversao& c) { return c.FRetornaCodClasFis(QStringLiteral("22222222")); },
         "A tabela CLASFISC não tem mais códigos livres: o próximo código, 10000, não cabe na coluna CODCLASFIS (4 "
         "posições)."},
        {"CIDADES", [](TConversao& c) { return c.FCidade(QStringLiteral("Betim"), QStringLiteral("MG"), QString()); },
         "A tabela CIDADES não tem mais códigos livres: o próximo código, 100000, não cabe na coluna CODCIDADE (5 "
         "posições)."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The check before a run touches anything finds the same, with nothing written.
        EXPECT_EQ(TConversao::ProximoCodigoQueNaoCabe(d.Banco(), QLatin1String(caso.nome)),
                  QString::fromUtf8(caso.mensagem));
        try {
            caso.chama(d.Conv());
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(Msg(e), QString::fromUtf8(caso.mensagem));
        }
    }
    // Codes with a letter above the numbers give no refusal; a table no lookup numbers neither.
    d.Executa({QStringLiteral("INSERT INTO PAISES (CODPAIS, NOMEPAIS) VALUES ('ZZZZ', 'X')")});
    EXPECT_EQ(TConversao::ProximoCodigoQueNaoCabe(d.Banco(), QStringLiteral("PAISES")), QString());
    EXPECT_EQ(TConversao::ProximoCodigoQueNaoCabe(d.Banco(), QStringLiteral("PRODUTO")), QString());
    // The manufacturer lookup refuses the row that needs a new one and goes on: a full CADFABR is not
    // refused before a run that may need none.
    d.Executa({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ULTIMO')")});
    EXPECT_EQ(TConversao::ProximoCodigoQueNaoCabe(d.Banco(), QStringLiteral("CADFABR")), QString());
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODGRUPO AS L FROM GRUPROD")), QStringList{QStringLiteral("999")});
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODCLASFIS AS L FROM CLASFISC")), QStringList{QStringLiteral("9999")});
    // A destination whose column was widened takes the next code.
    d.Desfaz();
    d.Altera(QStringLiteral("ALTER TABLE GRUPROD DROP CONSTRAINT PK_GRUPROD"));
    d.Altera(QStringLiteral("ALTER TABLE GRUPROD ALTER COLUMN CODGRUPO TYPE VARCHAR(4)"));
    d.Executa({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ULTIMO')")});
    TConversao::PEsqueceReferencias(d.Banco(), QString());
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("novo")), QStringLiteral("1000"));
}
