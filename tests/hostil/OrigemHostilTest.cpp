// Hostile origin data through every family of the build, in the real run: each case is converted or
// refused cleanly, with a message that says what happened, and the destination holds what it should.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"

namespace {

const QString kFabricantes = QStringLiteral(
    "SELECT CODFABRIC || '|' || COALESCE(DESCRICAO, '<null>') AS L "
    "FROM CADFABR ORDER BY CODFABRIC");
const QString kGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || COALESCE(DESCRICAO, '<null>') AS L "
    "FROM GRUPROD ORDER BY CODGRUPO");
const QString kSubGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || COALESCE(DESCRICAO, '<null>') AS L FROM SUBGRUP "
    "ORDER BY CODGRUPO, CODSUBGRUPO");
const QString kErroDaExecucao = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");
const QStringList kAntigos{
    QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ANTIGO')"),
    QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) "
                   "VALUES ('999', '999', 'ANTIGO')")};

// A box expected by its whole text, or by its beginning when the text ends with "...".
bool Confere(const QString& esperada, const QString& mostrada) {
    if (esperada.endsWith(QLatin1String("...")))
        return mostrada.startsWith(esperada.left(esperada.size() - 3));
    return mostrada == esperada;
}

struct Caso {
    const char* nome;
    support::Schema origem;
    QString conjuntoDaOrigem;  // the origin connection's character set, as set in the settings dialog
    QStringList preparo;       // statements run on the origin before the run, then committed
    std::vector<Familia> familias;
    bool concluida;
    QStringList caixas;                          // every box of the run, in order
    QStringList fabricantes, grupos, subgrupos;  // what the destination holds afterwards, committed

    friend std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }
};

const std::vector<Familia> kCatalogo{Familia::Fabricantes, Familia::GruposProdutos,
                                     Familia::SubGruposProdutos};

class OrigemHostil : public ::testing::TestWithParam<Caso> {};

TEST_P(OrigemHostil, ConverteOuRecusaComClareza) {
    const Caso& caso = GetParam();
    support::TempDatabases bancos;
    const QString origem = bancos.Create(caso.origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    {
        db::Connection preparo;
        preparo.SetDatabaseName(origem);
        preparo.SetCharacterSet(caso.origem == support::Schema::OrigemUtf8 ? QStringLiteral("UTF8")
                                                                           : QStringLiteral("WIN1252"));
        db::Query q(preparo);
        for (const QString& sql : caso.preparo) {
            q.SetSQL(sql);
            q.Execute();
            // DDL must be committed before the next statement uses it.
            preparo.DefaultTransaction().Commit();
        }
    }
    support::ExecuteCommitted(destino, kAntigos);

    db::Connection ibdOrigem;
    ibdOrigem.SetDatabaseName(origem);
    ibdOrigem.SetCharacterSet(caso.conjuntoDaOrigem);
    db::Connection ibdQuintor;
    ibdQuintor.SetDatabaseName(destino);
    ibdQuintor.DefaultTransaction().Start();
    platform::GaugeRecorder barra;
    platform::LabelRecorder rotulo;
    platform::MessageRecorder caixas;
    platform::ScopedMessageBoxes escopo(caixas);
    FamiliasMarcadas marcadas;
    for (Familia f : caso.familias) marcadas[f] = true;

    // As the window does it: the checks, then the run.
    bool concluida = false;
    if (!TClassesConversaoController::VerificaAntesDeConverter(marcadas, ibdOrigem, ibdQuintor)) {
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        concluida = TClassesConversaoController().FEfetuaConversao(
            lista, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor, ibdQuintor.DefaultTransaction(),
            barra, rotulo);
    }
    ibdOrigem.Disconnect();
    ibdQuintor.Disconnect();

    EXPECT_EQ(concluida, caso.concluida);
    QStringList mostradas;
    for (const auto& m : caixas.shown) mostradas << m.text;
    ASSERT_EQ(mostradas.size(), caso.caixas.size()) << mostradas.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < mostradas.size(); ++i)
        EXPECT_TRUE(Confere(caso.caixas[i], mostradas[i])) << "box " << i << ":\n"
                                                           << mostradas[i].toStdString() << "\nexpected:\n"
                                                           << caso.caixas[i].toStdString();
    EXPECT_EQ(support::CommittedColumnValues(destino, kFabricantes), caso.fabricantes);
    EXPECT_EQ(support::CommittedColumnValues(destino, kGrupos), caso.grupos);
    EXPECT_EQ(support::CommittedColumnValues(destino, kSubGrupos), caso.subgrupos);
}

QString Marca(int codigo, const QString& descricao) {
    return QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', %2)")
        .arg(codigo)
        .arg(descricao);
}
QString Grupo(const QString& codigo, const QString& nivel, const QString& descricao) {
    return QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (%1, %2, %3)")
        .arg(codigo, nivel, descricao);
}
QString Texto(const QString& t) {
    return QLatin1Char('\'') + QString(t).replace(u'\'', QStringLiteral("''")) + u'\'';
}

const QString k30 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
const QString k60 = k30 + QStringLiteral("456789abcdefghijklmnopqrstuvwx");

INSTANTIATE_TEST_SUITE_P(
    Catalogo, OrigemHostil,
    ::testing::Values(
        Caso{"SqlNoTextoEGravadoComoTexto",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("'); DELETE FROM CLIENTE; --"))),
              Marca(2, Texto(QStringLiteral("Casa d'Agua; DROP TABLE X"))),
              Marca(3, Texto(QStringLiteral("COMMIT"))),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"),
                    Texto(QStringLiteral("'); DELETE FROM GRUPROD; --"))),
              Grupo(Texto(QStringLiteral("000101")), QStringLiteral("2"),
                    Texto(QStringLiteral("x' OR '1'='1; --")))},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|'); DELETE FROM CLIENTE; --"),
              QStringLiteral("00002|CASA D'AGUA; DROP TABLE X"), QStringLiteral("00003|COMMIT")},
             {QStringLiteral("001|'); DELETE FROM GRUPROD; --")},
             {QStringLiteral("001|001|X' OR '1'='1; --")}},
        Caso{"NuloEmCadaColuna",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, QStringLiteral("NULL")), QStringLiteral("INSERT INTO EQMARCA VALUES (NULL, NULL)"),
              Grupo(QStringLiteral("NULL"), QStringLiteral("1"), QStringLiteral("NULL")),
              Grupo(QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL")),
              Grupo(QStringLiteral("NULL"), QStringLiteral("2"), QStringLiteral("NULL"))},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|"), QStringLiteral("00002|")},
             {QStringLiteral("001|")},
             {QStringLiteral("001|000|")}},
        Caso{"TextosNaLarguraEAlem",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(k30)), Marca(2, Texto(k30 + QStringLiteral("4"))), Marca(3, Texto(k60)),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"), Texto(k30)),
              Grupo(Texto(QStringLiteral("0002")), QStringLiteral("1"), Texto(k60)),
              Grupo(Texto(QStringLiteral("0001234567")), QStringLiteral("2"), Texto(k60))},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|") + k30, QStringLiteral("00002|") + k30, QStringLiteral("00003|") + k30},
             {QStringLiteral("001|") + k30, QStringLiteral("002|") + k30},
             {QStringLiteral("001|067|") + k30}},
        Caso{"CaracteresDeControle",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("Tab\tQuebra\nRetorno\rFim"))),
              Marca(2, Texto(QStringLiteral("Sino\x07Nulo?\x01\x1f"))),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"), Texto(QStringLiteral("\tgrupo\n"))),
              Grupo(Texto(QStringLiteral("000101")), QStringLiteral("2"),
                    Texto(QStringLiteral("sub\x02grupo")))},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|TAB\tQUEBRA\nRETORNO\rFIM"),
              QStringLiteral("00002|SINO\x07NULO?\x01\x1f")},
             {QStringLiteral("001|GRUPO")},
             {QStringLiteral("001|001|SUB\x02GRUPO")}},
        Caso{"Utf8ForaDoConjuntoDoDestino",
             support::Schema::OrigemUtf8,
             QStringLiteral("UTF8"),
             {Marca(1, Texto(QStringLiteral("Ação"))), Marca(2, Texto(QStringLiteral("Ômega Ω"))),
              Marca(3, Texto(QStringLiteral("Café ☕"))), Marca(4, Texto(QStringLiteral("Riso 😀"))),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"), Texto(QStringLiteral("Peças"))),
              Grupo(Texto(QStringLiteral("0002")), QStringLiteral("1"), Texto(QStringLiteral("Ωhm")))},
             kCatalogo,
             false,
             {QStringLiteral(
                  "Ocorreu um erro durante a conversão de Fabricantes. Motivo: O caractere 'Ω' (U+03A9) "
                  "não pode ser gravado no conjunto de caracteres WIN1252."),
              QStringLiteral(
                  "Ocorreu um erro durante a conversão de Fabricantes. Motivo: O caractere '☕' (U+2615) "
                  "não pode ser gravado no conjunto de caracteres WIN1252."),
              QStringLiteral(
                  "Ocorreu um erro durante a conversão de Fabricantes. Motivo: O caractere '😀' (U+1F600) "
                  "não pode ser gravado no conjunto de caracteres WIN1252."),
              kErroDaExecucao + QStringLiteral("O caractere 'Ω' (U+03A9) não pode ser gravado no conjunto de "
                                               "caracteres WIN1252.")},
             {QStringLiteral("00001|AçãO")},
             {},
             {QStringLiteral("999|999|ANTIGO")}},
        Caso{
            "Utf8LidoComoWin1252",
            support::Schema::OrigemUtf8,
            QStringLiteral("WIN1252"),
            {Marca(1, Texto(QStringLiteral("Ação"))), Marca(2, Texto(QStringLiteral("Ômega Ω"))),
             Marca(3, Texto(QStringLiteral("Fim")))},
            kCatalogo,
            false,
            // The server cannot hand the row over in the connection's set: the run ends on it.
            {kErroDaExecucao + QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                              "Cannot transliterate character between character sets")},
            {},
            {QStringLiteral("999|ANTIGO")},
            {QStringLiteral("999|999|ANTIGO")}},
        Caso{"CodigosNaoNumericos",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("Uma"))),
              QStringLiteral("INSERT INTO EQMARCA VALUES ('ABC', 'Duas')"),
              Grupo(Texto(QStringLiteral("AB")), QStringLiteral("1"), Texto(QStringLiteral("Letras"))),
              Grupo(Texto(QStringLiteral("ABxy")), QStringLiteral("2"),
                    Texto(QStringLiteral("Filho de letras"))),
              Grupo(Texto(QStringLiteral("-1.5e3")), QStringLiteral("2"), Texto(QStringLiteral("Sinal"))),
              Grupo(Texto(QStringLiteral("çã")), QStringLiteral("2"), Texto(QStringLiteral("Acentos")))},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|UMA"), QStringLiteral("00002|DUAS")},
             // A subgroup's parent is the first four characters of its code, looked up in the origin
             // (a code that finds no parent gets the group of the empty description).
             {QStringLiteral("001|LETRAS"), QStringLiteral("002|FILHO DE LETRAS"), QStringLiteral("003|"),
              QStringLiteral("004|ACENTOS")},
             {QStringLiteral("002|0XY|FILHO DE LETRAS"), QStringLiteral("003|0E3|SINAL"),
              QStringLiteral("004|0çã|ACENTOS")}},
        Caso{"TabelaDeOrigemAusente",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {QStringLiteral("DROP TABLE EQGRUPO")},
             kCatalogo,
             false,
             {QStringLiteral("O banco de dados de origem ...")},
             {QStringLiteral("99999|ANTIGO")},
             {QStringLiteral("999|ANTIGO")},
             {QStringLiteral("999|999|ANTIGO")}},
        Caso{"ColunaAMaisNaOrigem",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {QStringLiteral("ALTER TABLE EQMARCA ADD OBS VARCHAR(10)"),
              QStringLiteral("ALTER TABLE EQGRUPO ADD DESCMARCA VARCHAR(10)"),
              QStringLiteral("INSERT INTO EQMARCA VALUES ('1', 'Uma', 'obs')"),
              QStringLiteral("INSERT INTO EQGRUPO VALUES ('0001', 1, 'Grupo', 'x')")},
             kCatalogo,
             true,
             {kSucesso},
             {QStringLiteral("00001|UMA")},
             {QStringLiteral("001|GRUPO")},
             {}},
        Caso{"ColunaFaltandoNaOrigem",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("Uma"))), QStringLiteral("ALTER TABLE EQGRUPO DROP DESCGRUP")},
             kCatalogo,
             false,
             // Not among the checks made before the run: the groups' clearing is committed first.
             {kErroDaExecucao +
              QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nDESCGRUP...")},
             {QStringLiteral("00001|UMA")},
             {},
             {QStringLiteral("999|999|ANTIGO")}}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace
