// The conference of the load on real databases: the demo origin converted by the built program, then
// the destination checked with --conferir as it was left, and after each kind of tampering, one family
// at a time.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "servidor/Apoio.h"
#include "support/TempDatabase.h"

namespace {

QByteArray Resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// One line of the CSV of differences, split at its semicolons (the tests' values hold none).
struct Diferenca {
    QString familia, registro, codigo, tabela, chave, coluna, origem, destino, tipo;
};

std::vector<Diferenca> LeDiferencas(const QString& arquivo) {
    std::vector<Diferenca> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!linhas.isEmpty()) linhas.removeFirst();  // the header
    for (const QString& linha : linhas) {
        const QStringList c = linha.split(u';');
        if (c.size() != 9) {
            ADD_FAILURE() << "a line of the CSV: " << linha.toStdString();
            continue;
        }
        r.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    }
    return r;
}

// The demo origin and the destination the built program converted from it, made once; each test
// works on copies of its own.
class Conferencia : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta_ = std::make_unique<QTemporaryDir>();
        QProcess gera;
        gera.start(QStringLiteral(KELVORA_GERA_DEMO), {pasta_->path()});
        ASSERT_TRUE(gera.waitForFinished(300000));
        ASSERT_EQ(gera.exitCode(), 0) << gera.readAllStandardError().toStdString();
        familias_ = QString::fromUtf8(gera.readAllStandardOutput()).trimmed();
        servidor::Programa conversao({QStringLiteral("--origem"), Origem0(), QStringLiteral("--destino"),
                                      Destino0(), QStringLiteral("--familias"), familias_,
                                      QStringLiteral("--sem-backup"), QStringLiteral("--sem-conferencia")});
        ASSERT_TRUE(conversao.Termina());
        ASSERT_EQ(conversao.codigo, 0) << conversao.erros.toStdString();
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    static QString Origem0() { return pasta_->filePath(QStringLiteral("origem.fdb")); }
    static QString Destino0() { return pasta_->filePath(QStringLiteral("destino.fb")); }

    void SetUp() override {
        ASSERT_TRUE(QFile::copy(Origem0(), Origem()));
        ASSERT_TRUE(QFile::copy(Destino0(), Destino()));
    }
    QString Origem() const { return aqui_.filePath(QStringLiteral("origem.fdb")); }
    QString Destino() const { return aqui_.filePath(QStringLiteral("destino.fb")); }
    QString Csv() const { return aqui_.filePath(QStringLiteral("diferencas.csv")); }

    // --conferir over the families given; its exit status, and its output in `erros`.
    int Confere(const QString& familias, const QString& destino = {}) {
        QFile::remove(Csv());
        servidor::Programa p({QStringLiteral("--conferir"), QStringLiteral("--origem"), Origem(),
                              QStringLiteral("--destino"), destino.isEmpty() ? Destino() : destino,
                              QStringLiteral("--familias"), familias,
                              QStringLiteral("--diferencas"), Csv()});
        if (!p.Termina()) return -1;
        erros = p.erros;
        return p.codigo;
    }
    QString Valor(const QString& sql) { return support::CommittedColumnValues(Destino(), sql).value(0); }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline QString familias_;
    QTemporaryDir aqui_;
    QString erros;
};

TEST_F(Conferencia, UmDestinoConvertidoConfereEmTodasAsFamiliasSemQueOArquivoMude) {
    const QByteArray antes = Resumo(Destino());
    EXPECT_EQ(Confere(familias_), 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Conferência do destino: tudo confere."))) << erros.toStdString();
    // Every family's line: all of its origin rows equal in the destination.
    for (const char* familia : {"Clientes", "Fornecedores", "Fabricantes", "Grupos de produtos",
                                "Subgrupos de produtos", "Produtos"}) {
        const QRegularExpression linha(QStringLiteral("%1: ([0-9.]+) na origem = ([0-9.]+) no destino iguais.*; "
                                                      "0 diferentes, 0 faltando, 0 a mais")
                                           .arg(QString::fromUtf8(familia)));
        const QRegularExpressionMatch m = linha.match(erros);
        ASSERT_TRUE(m.hasMatch()) << familia << "\n" << erros.toStdString();
        EXPECT_NE(m.captured(1), QStringLiteral("0")) << familia;
    }
    EXPECT_EQ(Resumo(Destino()), antes) << "the conference wrote into the destination";
    EXPECT_TRUE(LeDiferencas(Csv()).empty());
}

// A destination the business system shipped and used: its cities in full upper case with accents, one
// code holding a letter, the table numbered by its own generator, groups and a manufacturer of its own.
// Converting the customers, suppliers and products into it (not the catalogue, whose tables stay the
// business system's), every reference the conference follows holds the origin's name: the run's own
// conference and a later one find nothing.
TEST_F(Conferencia, NumDestinoJaUsadoCadaReferenciaApontaParaALinhaCerta) {
    support::TempDatabases bancos;
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("usado.fb"));
    support::ExecuteCommitted(
        destino,
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('0001A', 'SÃO PAULO', 'SP')"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00002', 'BELÉM', 'PA')"),
         QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('090', 'DO SISTEMA')"),
         QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('90000', 'DO SISTEMA')"),
         QStringLiteral("CREATE GENERATOR GEN_CIDADES"), QStringLiteral("SET GENERATOR GEN_CIDADES TO 500"),
         QStringLiteral("CREATE TRIGGER CIDADES_NUMERO FOR CIDADES ACTIVE BEFORE INSERT AS BEGIN "
                        "NEW.CODCIDADE = LPAD(GEN_ID(GEN_CIDADES, 1), 5, '0'); END")});
    const QString familias = QStringLiteral("clientes,fornecedores,produtos");
    servidor::Programa conversao({QStringLiteral("--origem"), Origem(), QStringLiteral("--destino"), destino,
                                  QStringLiteral("--familias"), familias, QStringLiteral("--sem-backup")});
    ASSERT_TRUE(conversao.Termina());
    EXPECT_EQ(conversao.codigo, 0) << conversao.erros.toStdString();
    EXPECT_TRUE(conversao.erros.contains(QStringLiteral("Conferência do destino: tudo confere.")))
        << conversao.erros.toStdString();
    EXPECT_EQ(Confere(familias, destino), 0) << erros.toStdString();
    EXPECT_TRUE(LeDiferencas(Csv()).empty());

    const auto valores = [&](const char* sql) { return support::CommittedColumnValues(destino, QString::fromUtf8(sql)); };
    // The shipped cities answer for the origin's spellings, and no second row is made for them.
    EXPECT_EQ(valores("SELECT COUNT(*) AS L FROM CIDADES WHERE CIDADE IN ('SÃO PAULO', 'SãO PAULO', 'BELÉM', "
                      "'BELéM')"),
              QStringList{QStringLiteral("2")});
    EXPECT_NE(valores("SELECT COUNT(*) AS L FROM CLIENTE WHERE CODCIDADE = '0001A'"), QStringList{QStringLiteral("0")});
    // Every new city carries the code the destination's generator gave, and every customer and supplier
    // points at a city row.
    EXPECT_EQ(valores("SELECT COUNT(*) AS L FROM CIDADES WHERE CODCIDADE NOT IN ('0001A', '00002') AND "
                      "CODCIDADE < '00501'"),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(valores("SELECT COUNT(*) AS L FROM CLIENTE C WHERE C.CODCIDADE <> '' AND NOT EXISTS "
                      "(SELECT 1 FROM CIDADES D WHERE D.CODCIDADE = C.CODCIDADE)"),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(valores("SELECT COUNT(*) AS L FROM FORNECE F WHERE F.CODCIDADE <> '' AND NOT EXISTS "
                      "(SELECT 1 FROM CIDADES D WHERE D.CODCIDADE = F.CODCIDADE)"),
              QStringList{QStringLiteral("0")});
    // The business system's own group and manufacturer stay.
    EXPECT_EQ(valores("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD WHERE CODGRUPO = '090'"),
              QStringList{QStringLiteral("090|DO SISTEMA")});
    EXPECT_EQ(valores("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR WHERE CODFABRIC = '90000'"),
              QStringList{QStringLiteral("90000|DO SISTEMA")});
}

// Each tampering made in the destination after the conversion, and the one difference it must give.
TEST_F(Conferencia, CadaAlteracaoDoDestinoEEncontradaENomeada) {
    struct Caso {
        const char* nome;
        const char* familia;
        QStringList comandos;
        const char* tabela;
        const char* chave;
        const char* coluna;
        const char* tipo;
        const char* achado;  // the value found, when the case knows it
    };
    const Caso casos[] = {
        {"uma coluna mudada", "fabricantes",
         {"UPDATE CADFABR SET DESCRICAO = 'MARCA TROCADA' WHERE CODFABRIC = '00003'"}, "CADFABR", "00003",
         "CADFABR.DESCRICAO", "diferente", "MARCA TROCADA"},
        {"um registro apagado", "gruposprodutos", {"DELETE FROM GRUPROD WHERE CODGRUPO = '002'"}, "GRUPROD",
         "002", "", "faltando no destino", nullptr},
        {"um registro a mais", "subgruposprodutos",
         {"INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) VALUES ('001', '999', 'INTRUSO')"},
         "SUBGRUP", "001 / 999", "", "a mais no destino", nullptr},
        {"uma referência a um código sem registro", "fornecedores",
         {"UPDATE FORNECE SET CODCIDADE = '99999' WHERE CODFORNEC = (SELECT MIN(CODFORNEC) FROM FORNECE "
          "WHERE CODCIDADE IS NOT NULL AND CODCIDADE <> '')"},
         "FORNECE", nullptr, "FORNECE.CODCIDADE", "referência ausente", nullptr},
        {"um número mudado", "produtos",
         {"UPDATE PRODUTO SET PRECO = PRECO + 1 WHERE CODPROD = (SELECT MIN(CODPROD) FROM PRODUTO)"},
         "PRODUTO", nullptr, "PRODUTO.PRECO", "diferente", nullptr},
        {"um registro de uma tabela ao lado apagado", "produtos",
         {"DELETE FROM PRODUTODETALHE WHERE CODPROD = (SELECT MIN(CODPROD) FROM PRODUTODETALHE)"},
         "PRODUTODETALHE", nullptr, "", "faltando no destino", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(Destino());
        ASSERT_TRUE(QFile::copy(Destino0(), Destino()));
        support::ExecuteCommitted(Destino(), c.comandos);

        EXPECT_EQ(Confere(QString::fromLatin1(c.familia)), 5) << erros.toStdString();
        const std::vector<Diferenca> d = LeDiferencas(Csv());
        ASSERT_EQ(d.size(), 1u) << erros.toStdString();
        EXPECT_EQ(d[0].tabela, QString::fromLatin1(c.tabela));
        if (c.chave) {
            EXPECT_EQ(d[0].chave, QString::fromLatin1(c.chave));
        }
        EXPECT_EQ(d[0].coluna, QString::fromLatin1(c.coluna));
        EXPECT_EQ(d[0].tipo, QString::fromUtf8(c.tipo));
        if (c.achado) {
            EXPECT_EQ(d[0].destino, QString::fromLatin1(c.achado));
        }
        if (QString::fromUtf8(c.tipo) != QLatin1String("a mais no destino")) {
            EXPECT_FALSE(d[0].registro.isEmpty()) << "the origin row is named";
            EXPECT_FALSE(d[0].codigo.isEmpty()) << "the origin code is named";
        }
        if (!QString::fromLatin1(c.coluna).isEmpty()) {
            EXPECT_TRUE(erros.contains(QStringLiteral("  %1: 1").arg(QString::fromLatin1(c.coluna))))
                << erros.toStdString();
        }
    }
}

// A customer's city changed to another city the destination has: the difference names both cities.
TEST_F(Conferencia, UmaReferenciaTrocadaPorOutraLinhaEComparadaPelaDescricao) {
    const QString cliente = Valor(QStringLiteral(
        "SELECT MIN(CODCLIENTE) AS L FROM CLIENTE WHERE CODCIDADE IS NOT NULL AND CODCIDADE <> ''"));
    const QString cidade = Valor(QStringLiteral("SELECT CODCIDADE AS L FROM CLIENTE WHERE CODCLIENTE = '%1'").arg(cliente));
    const QString outra = Valor(QStringLiteral("SELECT MIN(CODCIDADE) AS L FROM CIDADES WHERE CODCIDADE <> '%1'").arg(cidade));
    const QString nomeCidade = Valor(QStringLiteral("SELECT CIDADE AS L FROM CIDADES WHERE CODCIDADE = '%1'").arg(cidade)).trimmed();
    const QString nomeOutra = Valor(QStringLiteral("SELECT CIDADE AS L FROM CIDADES WHERE CODCIDADE = '%1'").arg(outra)).trimmed();
    ASSERT_FALSE(outra.isEmpty());
    support::ExecuteCommitted(Destino(), {QStringLiteral("UPDATE CLIENTE SET CODCIDADE = '%1' WHERE CODCLIENTE = '%2'")
                                              .arg(outra, cliente)});

    EXPECT_EQ(Confere(QStringLiteral("clientes")), 5) << erros.toStdString();
    const std::vector<Diferenca> d = LeDiferencas(Csv());
    ASSERT_EQ(d.size(), 1u) << erros.toStdString();
    EXPECT_EQ(d[0].coluna, QStringLiteral("CLIENTE.CODCIDADE"));
    EXPECT_EQ(d[0].chave, cliente);
    EXPECT_EQ(d[0].tipo, QStringLiteral("diferente"));
    EXPECT_TRUE(d[0].origem.startsWith(nomeCidade + QStringLiteral(" / "))) << d[0].origem.toStdString();
    EXPECT_TRUE(d[0].destino.startsWith(nomeOutra + QStringLiteral(" / "))) << d[0].destino.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Clientes: 3.000 na origem = 2.999 no destino iguais + 1 diferentes")))
        << erros.toStdString();
}

// A city's name changed in the destination: every customer row that refers to it differs there,
// and no other.
TEST_F(Conferencia, ADescricaoDeUmaLinhaDeReferenciaMudadaEEncontradaEmCadaRegistroQueAUsa) {
    const QString cidade = Valor(QStringLiteral(
        "SELECT MIN(CODCIDADE) AS L FROM CLIENTE WHERE CODCIDADE IS NOT NULL AND CODCIDADE <> ''"));
    const int usos = Valor(QStringLiteral("SELECT COUNT(*) AS L FROM CLIENTE WHERE CODCIDADE = '%1'").arg(cidade)).toInt() +
                     Valor(QStringLiteral("SELECT COUNT(*) AS L FROM CLIENTE WHERE CODCIDADEENT = '%1'").arg(cidade)).toInt() +
                     Valor(QStringLiteral("SELECT COUNT(*) AS L FROM CLIENTE WHERE CODCIDADECOB = '%1'").arg(cidade)).toInt();
    ASSERT_GT(usos, 0);
    support::ExecuteCommitted(Destino(),
                              {QStringLiteral("UPDATE CIDADES SET CIDADE = 'CIDADE RENOMEADA' WHERE CODCIDADE = '%1'").arg(cidade)});

    EXPECT_EQ(Confere(QStringLiteral("clientes")), 5) << erros.toStdString();
    const std::vector<Diferenca> d = LeDiferencas(Csv());
    EXPECT_EQ(static_cast<int>(d.size()), usos) << erros.toStdString();
    for (const Diferenca& x : d) {
        EXPECT_TRUE(x.coluna.startsWith(QStringLiteral("CLIENTE.CODCIDADE"))) << x.coluna.toStdString();
        EXPECT_TRUE(x.destino.startsWith(QStringLiteral("CIDADE RENOMEADA / "))) << x.destino.toStdString();
        EXPECT_FALSE(x.origem.contains(QStringLiteral("RENOMEADA")));
    }
}

// A trigger of the destination that changes a value on insert: the conference of the run finds every
// row the trigger changed, and the converted copy does not take the destination's place unless the
// operator accepts its differences (--aceitar-diferencas): without it the destination keeps every row
// and the copy is kept under a name the next start leaves alone.
TEST_F(Conferencia, UmGatilhoDoDestinoQueMudaUmValorNaGravacaoEEncontrado) {
    support::ExecuteCommitted(
        Destino(), {QStringLiteral("CREATE TRIGGER CADFABR_MUDA FOR CADFABR ACTIVE BEFORE INSERT POSITION 5 AS "
                                   "BEGIN NEW.DESCRICAO = 'X' || SUBSTRING(NEW.DESCRICAO FROM 2 FOR 29); END")});
    const int jaComX = support::CommittedColumnValues(
                           Destino0(), QStringLiteral("SELECT COUNT(*) AS L FROM CADFABR WHERE DESCRICAO STARTING WITH 'X'"))
                           .value(0)
                           .toInt();
    const QString todos = QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY CODFABRIC");
    const QStringList antes = support::CommittedColumnValues(Destino(), todos);
    const QStringList argumentos{QStringLiteral("--origem"),   Origem(), QStringLiteral("--destino"),
                                 Destino(),                    QStringLiteral("--familias"),
                                 QStringLiteral("fabricantes"), QStringLiteral("--sem-backup"),
                                 QStringLiteral("--diferencas"), Csv()};
    servidor::Programa retida(argumentos);
    ASSERT_TRUE(retida.Termina());
    EXPECT_EQ(retida.codigo, 5) << retida.erros.toStdString();
    EXPECT_EQ(support::CommittedColumnValues(Destino(), todos), antes) << "a copy that differs replaced the destination";
    const QStringList guardadas = QDir(aqui_.path()).entryList({QStringLiteral("destino.fb.convertido-*")});
    ASSERT_EQ(guardadas.size(), 1) << guardadas.join(' ').toStdString();
    const QString guardada = aqui_.filePath(guardadas[0]);
    QStringList linhas = retida.erros.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), QStringLiteral("Conversão feita na cópia, mas ela difere da origem: o destino não foi "
                                            "alterado. A cópia convertida ficou em %1. Veja cada diferença em %2.")
                                 .arg(guardada, Csv()));
    const int fabricantes = servidor::Linhas(guardada, QStringLiteral("CADFABR"));
    ASSERT_GT(fabricantes - jaComX, 0);
    EXPECT_EQ(static_cast<int>(LeDiferencas(Csv()).size()), fabricantes - jaComX);
    // The next start removes a crashed run's working files, never the copy kept.
    servidor::Programa outra(argumentos);
    ASSERT_TRUE(outra.Termina());
    EXPECT_TRUE(QFileInfo::exists(guardada));

    // Accepted, the copy takes the destination's place: the destination conferred on its own gives the
    // same differences.
    servidor::Programa aceita(QStringList(argumentos) << QStringLiteral("--aceitar-diferencas"));
    ASSERT_TRUE(aceita.Termina());
    EXPECT_EQ(aceita.codigo, 5) << aceita.erros.toStdString();
    linhas = aceita.erros.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), QStringLiteral("Conversão concluída, mas o destino difere da origem. Veja cada "
                                            "diferença em %1.").arg(Csv()));
    EXPECT_EQ(servidor::Linhas(Destino(), QStringLiteral("CADFABR")), fabricantes);
    EXPECT_EQ(Confere(QStringLiteral("fabricantes")), 5) << erros.toStdString();
    const std::vector<Diferenca> d = LeDiferencas(Csv());
    EXPECT_EQ(static_cast<int>(d.size()), fabricantes - jaComX);
    for (const Diferenca& x : d) {
        EXPECT_EQ(x.coluna, QStringLiteral("CADFABR.DESCRICAO"));
        EXPECT_EQ(x.tipo, QStringLiteral("diferente"));
        EXPECT_EQ(x.destino, QStringLiteral("X") + x.origem.mid(1));
    }
}

// A run that refuses one manufacturer (a destination trigger raises an error for it, and the family
// goes on) and leaves out a customer whose code an earlier one took: the conference that follows it
// accounts for both, and the run ends as one that went on after errors (3), not with a difference (5).
TEST_F(Conferencia, UmaExecucaoComRegistrosRecusadosEDeixadosDeForaConfere) {
    support::ExecuteCommitted(Origem(), {QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('7', 'Repetido')")});
    support::ExecuteCommitted(
        Destino(), {QStringLiteral("CREATE EXCEPTION FABRICANTE_RECUSADO 'fabricante recusado pelo destino'"),
                    QStringLiteral("CREATE TRIGGER CADFABR_RECUSA FOR CADFABR ACTIVE BEFORE INSERT POSITION 5 AS "
                                   "BEGIN IF (NEW.CODFABRIC = '00005') THEN EXCEPTION FABRICANTE_RECUSADO; END")});
    servidor::Programa conversao({QStringLiteral("--origem"), Origem(), QStringLiteral("--destino"), Destino(),
                                  QStringLiteral("--familias"), QStringLiteral("clientes,fabricantes"),
                                  QStringLiteral("--sem-backup"), QStringLiteral("--pular-repetidos"),
                                  QStringLiteral("--diferencas"), Csv()});
    ASSERT_TRUE(conversao.Termina());
    EXPECT_EQ(conversao.codigo, 3) << conversao.erros.toStdString();
    for (const char* linha :
         {"Conferência do destino: tudo confere.",
          "Clientes: 3.001 na origem = 3.000 no destino iguais + 1 recusados na conversão; 0 diferentes, 0 faltando, "
          "0 a mais",
          "Fabricantes: 2.000 na origem = 1.999 no destino iguais + 1 recusados na conversão; 0 diferentes, "
          "0 faltando, 0 a mais"})
        EXPECT_TRUE(conversao.erros.contains(QString::fromUtf8(linha))) << linha << "\n" << conversao.erros.toStdString();
    EXPECT_TRUE(LeDiferencas(Csv()).empty());

    // On its own the conference cannot know the refusal: the refused manufacturer is missing, and the
    // customer whose code an earlier one took is accounted for by the key alone.
    EXPECT_EQ(Confere(QStringLiteral("clientes,fabricantes")), 5) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral(
        "Clientes: 3.001 na origem = 3.000 no destino iguais + 1 com a chave de um registro anterior; 0 diferentes, "
        "0 faltando, 0 a mais")))
        << erros.toStdString();
    const std::vector<Diferenca> d = LeDiferencas(Csv());
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].tabela, QStringLiteral("CADFABR"));
    EXPECT_EQ(d[0].chave, QStringLiteral("00005"));
    EXPECT_EQ(d[0].registro, QStringLiteral("5"));
    EXPECT_EQ(d[0].tipo, QStringLiteral("faltando no destino"));
}

// A file that does not open, a column the destination lacks: nothing could be checked (status 1).
TEST_F(Conferencia, SemComoConferirTerminaComUm) {
    support::ExecuteCommitted(Destino(), {QStringLiteral("ALTER TABLE CADFABR DROP DESCRICAO")});
    EXPECT_EQ(Confere(QStringLiteral("fabricantes")), 1) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("CADFABR.DESCRICAO"))) << erros.toStdString();

    QFile::remove(Origem());
    EXPECT_EQ(Confere(QStringLiteral("gruposprodutos")), 1) << erros.toStdString();
}

}  // namespace
