// Hostile origin data through every family of the build, in the real run: each case is converted or
// refused cleanly, with a message that says what happened, and the destination holds what it should.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "ClassesConversaoController.h"
#include "customers/Cliente.h"
#include "customers/ComplClientes.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"

namespace {

// The destination's rows are compared as plain lists of text, so the query folds a row into one
// string column L, such as 00001|UMA. COALESCE is needed because in SQL a null joined with ||
// makes the whole string null; with it, a null description shows as <null> and stays distinct from
// an empty one. The ORDER BY makes the list's order fixed, as the comparison depends on it.
const QString kFabricantes = QStringLiteral(
    "SELECT CODFABRIC || '|' || COALESCE(DESCRICAO, '<null>') AS L "
    "FROM CADFABR ORDER BY CODFABRIC");
const QString kGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || COALESCE(DESCRICAO, '<null>') AS L "
    "FROM GRUPROD ORDER BY CODGRUPO");
// The parent's code comes first in the line, so the comparison also proves that a subgroup was
// hung under the right group: 001|067|... is subgroup 067 of group 001.
const QString kSubGrupos = QStringLiteral(
    "SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || COALESCE(DESCRICAO, '<null>') AS L FROM SUBGRUP "
    "ORDER BY CODGRUPO, CODSUBGRUPO");
// Serves twice: it begins the expected text of a run that broke off, and Confere recognises by it
// a box whose tail is to be cut before comparing.
const QString kErroDaExecucao = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
// A run that cut or skipped a row names, after this line, the file that lists them.
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!...");
// A run that refused a subgroup: its closing box names the family and the count.
const QString kErroNaoGravado =
    QStringLiteral("Conversão concluída com erros: Subgrupos de produtos: 1 registro não gravado...");
// Rows put in the destination before the run, to show how far it got. A completed catalogue run
// leaves none of them; a run refused by the checks leaves all three. One that breaks off in the
// manufacturers leaves that table empty, with the old group and subgroup still there.
const QStringList kAntigos{
    QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('900', 'ANTIGO')"),
    QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) "
                   "VALUES ('900', '900', 'ANTIGO')")};

// A box expected by its whole text, by its beginning when the text ends with "...", or by its end
// when it starts with "..." (a temporary path comes before).
bool Confere(const QString& esperada, QString mostrada) {
    // A failed run's box goes on, after its verdict, with what stayed in the destination (told and
    // tested with the run's boxes): here its verdict is what is compared.
    if (esperada.startsWith(kErroDaExecucao) && !esperada.contains(u'\r'))
        mostrada = mostrada.section(u'\r', 0, 0);
    // This branch is tried first, so a text with dots at both ends would have its last three
    // compared literally. The tail cut above has already been made by then. It cuts at a carriage
    // return only: the line feed inside a Firebird message stays and is compared with the rest.
    if (esperada.startsWith(QLatin1String("..."))) return mostrada.endsWith(esperada.mid(3));
    // The dots are a marker and are not looked for in the box: kSucesso matches any box that
    // begins with its sentence, whatever follows, such as the name of the file listing changed
    // rows. An expected text whose real wording ends in three dots is therefore checked by its
    // beginning only.
    if (esperada.endsWith(QLatin1String("...")))
        return mostrada.startsWith(esperada.left(esperada.size() - 3));
    // With no dots at either end, the whole text has to match, accents and line breaks included.
    return mostrada == esperada;
}

// One scenario: what the origin holds, which families are marked, and what the run must return,
// show and leave behind. The cases are written as positional initialisers, so adding or moving a
// field means changing every Caso{...} below in step.
struct Caso {
    // Becomes the last part of the test's name through the lambda that closes each suite.
    // GoogleTest accepts only letters, digits and underscores there, and no repeats within a
    // suite.
    const char* nome;
    // Decides two things: the tables the origin file is created with, and the character set in
    // which the preparation statements are sent to it.
    support::Schema origem;
    // Independent of the schema's own set, and the two differ on purpose in the cases that read a
    // UTF-8 database as WIN1252.
    QString conjuntoDaOrigem;  // the origin connection's character set, as set in the settings dialog
    QStringList preparo;       // statements run on the origin before the run, then committed
    std::vector<Familia> familias;
    // Stays false both for a run that the checks refused and for one that started and broke off;
    // only the boxes and the destination tell these apart.
    bool concluida;
    QStringList caixas;  // every box of the run, in order
    // What the destination holds afterwards, committed: column L of each statement's rows.
    std::vector<std::pair<QString, QStringList>> destino;

    // GoogleTest prints the parameter of a failing test; without this operator it would dump the
    // bytes of the structure instead of the case's name.
    friend std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }
};

// The order here has no effect, as the test only sets a mark for each one. In the expected results
// manufacturers and groups get new running numbers in place of the origin's codes: brand 'ABC',
// the second row, becomes 00002, and group 'AB' becomes 001.
const std::vector<Familia> kCatalogo{Familia::Fabricantes, Familia::GruposProdutos,
                                     Familia::SubGruposProdutos};

// Holds no state: all the databases and recorders are local to the test body, so cases share
// nothing. Both suites below, Catalogo and Familias, run the one TEST_P of this class, each with
// its own list of cases.
class OrigemHostil : public ::testing::TestWithParam<Caso> {};

// Goes through five stages: build both databases, fill the origin and commit, run the checks and
// the conversion with recorders in place of the window, close the connections, then compare the
// result, the boxes and the committed rows. A new hostile case needs only a new Caso, not a new
// test.
TEST_P(OrigemHostil, ConverteOuRecusaComClareza) {
    const Caso& caso = GetParam();
    // Declared before the connections, so it is destroyed after them: C++ destroys locals in
    // reverse order, and the files belong to this object.
    support::TempDatabases bancos;
    const QString origem = bancos.Create(caso.origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    {
        // The preparation has a connection of its own, limited to this block, so the run below
        // begins on connections that took no part in filling the origin.
        db::Connection preparo;
        preparo.SetDatabaseName(origem);
        // The rows are written in the schema's own set, not in caso.conjuntoDaOrigem. Otherwise a
        // text such as 'Ômega Ω' could not reach the UTF-8 origin over a WIN1252 connection, and
        // the case would fail while being prepared instead of in the run it tests.
        preparo.SetCharacterSet(caso.origem == support::Schema::OrigemUtf8 ? QStringLiteral("UTF8")
                                                                           : QStringLiteral("WIN1252"));
        db::Query q(preparo);
        // The statements run in the order listed, which matters where one changes a table and a
        // later one fills it: ColunaAMaisNaOrigem adds OBS to EQMARCA and then inserts three
        // values.
        for (const QString& sql : caso.preparo) {
            q.SetSQL(sql);
            q.Execute();
            // DDL must be committed before the next statement uses it.
            preparo.DefaultTransaction().Commit();
        }
    }
    // Committed here, before the run's own connections exist, so the run meets them as data
    // already in the destination.
    support::ExecuteCommitted(destino, kAntigos);

    db::Connection ibdOrigem;
    ibdOrigem.SetDatabaseName(origem);
    // This is the setting under test: with UTF8 the server hands over every character and the
    // conversion has to deal with Ω itself; with WIN1252 the server refuses the row that holds it.
    ibdOrigem.SetCharacterSet(caso.conjuntoDaOrigem);
    db::Connection ibdQuintor;
    ibdQuintor.SetDatabaseName(destino);
    ibdQuintor.DefaultTransaction().Start();
    support::GaugeRecorder barra;
    support::LabelRecorder rotulo;
    // Collects the text of the boxes in the order shown, in its list shown, which is compared
    // below. The gauge and label recorders take the places of the window's progress bar and label.
    support::MessageRecorder caixas;
    const platform::RunContext ambiente(&caixas);
    // Ties both connections to the context that holds the box recorder. It has to be a named
    // variable: an unnamed temporary would be destroyed at the end of this line, before the checks
    // and the run.
    const db::ScopedContext noTeste(ambiente, {&ibdOrigem, &ibdQuintor});
    FamiliasMarcadas marcadas;
    for (Familia f : caso.familias) marcadas[f] = true;

    // As the window does it: the checks, then the run.
    bool concluida = false;
    // A true result means that the checks refused the conversion, hence the negation. The run is
    // then skipped, concluida keeps its false, and the old rows must still be in the destination,
    // as in TabelaDeOrigemAusente and ColunaFaltandoNaOrigem.
    if (!TClassesConversaoController::VerificaAntesDeConverter(marcadas, ibdOrigem, ibdQuintor)) {
        QStringList lista;
        // The list is set up first and the marks are loaded into it next; the run receives the
        // families through this list, not through marcadas.
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        // The controller is a temporary that lives until the call returns. It gets the same
        // context as the connections, so its boxes land in the recorder too.
        concluida = TClassesConversaoController(ambiente).FEfetuaConversao(
            lista, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor, ibdQuintor.DefaultTransaction(),
            barra, rotulo);
    }
    // Both are closed before the destination is opened again by its path, so the comparison sees
    // what the run committed and not what was merely pending in its transaction.
    ibdOrigem.Disconnect();
    ibdQuintor.Disconnect();

    // EXPECT lets the test go on, so a wrong result is reported together with the boxes, which
    // usually say why.
    EXPECT_EQ(concluida, caso.concluida);
    QStringList mostradas;
    for (const auto& m : caixas.shown) mostradas << m.text;
    // This one must be an ASSERT: the loop below uses the same index in both lists, and a shorter
    // expected list would be read past its end. On failure it prints all the boxes shown; the
    // destination is then not compared.
    ASSERT_EQ(mostradas.size(), caso.caixas.size()) << mostradas.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < mostradas.size(); ++i)
        EXPECT_TRUE(Confere(caso.caixas[i], mostradas[i])) << "box " << i << ":\n"
                                                           << mostradas[i].toStdString() << "\nexpected:\n"
                                                           << caso.caixas[i].toStdString();
    // An empty list is a real expectation: the table must hold no rows. A table that a case does
    // not name is not looked at.
    for (const auto& [sql, linhas] : caso.destino)
        EXPECT_EQ(support::CommittedColumnValues(destino, sql), linhas) << sql.toStdString();
}

// The code is put between quotes here, but the description goes in as ready SQL, so that a caller
// can pass NULL; a text has to come through Texto. The description is replaced last, so a %1
// inside it would be left as it is.
QString Marca(int codigo, const QString& descricao) {
    return QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', %2)")
        .arg(codigo)
        .arg(descricao);
}
// All three values are ready SQL, the code included. Level 1 gives a group and level 2 a subgroup;
// a row with a null level gives neither. The expected subgroup code is the last two characters of
// the origin's, zero-filled to three: '000101' gives 001, '0001234567' gives 067 and 'ABxy' gives
// 0XY.
QString Grupo(const QString& codigo, const QString& nivel, const QString& descricao) {
    return QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (%1, %2, %3)")
        .arg(codigo, nivel, descricao);
}
// Doubles the apostrophes so that the hostile text reaches the origin as data: Casa d'Agua becomes
// 'Casa d''Agua'. The danger is then met by the conversion, when it writes the value read. The
// copy is needed because replace changes the string it is called on. Control characters pass
// through unchanged.
QString Texto(const QString& t) {
    return QLatin1Char('\'') + QString(t).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Exactly 30 characters, 26 letters and 4 digits, the width at which the catalogue's descriptions
// are cut. There is no lower-case letter in it, so upper-casing leaves it equal to itself and it
// can be used in the expected rows too.
const QString k30 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
// Exactly 60 characters, the first 30 being k30, so cutting it to the column's width must give k30
// again.
const QString k60 = k30 + QStringLiteral("456789abcdefghijklmnopqrstuvwx");

// Three rules are visible across these expected rows. A null description arrives as an empty text,
// not as null. Upper-casing changes only the letters a to z, so 'Ação' becomes 'AçãO' and 'Peças'
// becomes 'PEçAS'. A subgroup whose parent is not found costs only its own row and turns the
// closing box into kErroNaoGravado, yet the run still counts as concluded; a value that the server
// cannot hand over ends the run.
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
             {{kFabricantes,
               {QStringLiteral("00001|'); DELETE FROM CLIENTE; --"),
                QStringLiteral("00002|CASA D'AGUA; DROP TABLE X"), QStringLiteral("00003|COMMIT")}},
              {kGrupos, {QStringLiteral("001|'); DELETE FROM GRUPROD; --")}},
              {kSubGrupos, {QStringLiteral("001|001|X' OR '1'='1; --")}}}},
        Caso{"NuloEmCadaColuna",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, QStringLiteral("NULL")), QStringLiteral("INSERT INTO EQMARCA VALUES (NULL, NULL)"),
              Grupo(QStringLiteral("NULL"), QStringLiteral("1"), QStringLiteral("NULL")),
              Grupo(QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL")),
              Grupo(QStringLiteral("NULL"), QStringLiteral("2"), QStringLiteral("NULL"))},
             kCatalogo,
             true,
             // A subgroup without a code has no parent in the origin: it is refused, the run goes on.
             {QStringLiteral("Subgrupos de produtos: o registro 1 da origem não foi gravado. Motivo: o grupo '' "
                             "não existe na origem (EQGRUPO).\rA conversão continua com o próximo registro."),
              kErroNaoGravado},
             {{kFabricantes, {QStringLiteral("00001|"), QStringLiteral("00002|")}},
              {kGrupos, {QStringLiteral("001|")}},
              {kSubGrupos, {}}}},
        Caso{"TextosNaLarguraEAlem",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(k30)), Marca(2, Texto(k30 + QStringLiteral("4"))), Marca(3, Texto(k60)),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"), Texto(k30)),
              // Cut to its first 30 characters, this one must not repeat the first group's
              // description: with two groups alike, which one a parent search meets first depends on
              // where the engine placed their rows.
              Grupo(Texto(QStringLiteral("0002")), QStringLiteral("1"),
                    Texto(QStringLiteral("Z") + k60.left(59))),
              Grupo(Texto(QStringLiteral("0001234567")), QStringLiteral("2"), Texto(k60))},
             kCatalogo,
             true,
             {kSucesso},
             {{kFabricantes,
               {QStringLiteral("00001|") + k30, QStringLiteral("00002|") + k30,
                QStringLiteral("00003|") + k30}},
              {kGrupos, {QStringLiteral("001|") + k30, QStringLiteral("002|Z") + k30.left(29)}},
              {kSubGrupos, {QStringLiteral("001|067|") + k30}}}},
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
             // A name is one line: each control character inside it is written as a blank.
             {{kFabricantes,
               {QStringLiteral("00001|TAB QUEBRA RETORNO FIM"), QStringLiteral("00002|SINO NULO?  ")}},
              {kGrupos, {QStringLiteral("001|GRUPO")}},
              {kSubGrupos, {QStringLiteral("001|001|SUB GRUPO")}}}},
        // Characters the destination's WIN1252 cannot hold: an accented letter becomes its letter, any
        // other is left out, and every row is written (the report lists each value changed).
        Caso{"Utf8ForaDoConjuntoDoDestino",
             support::Schema::OrigemUtf8,
             QStringLiteral("UTF8"),
             {Marca(1, Texto(QStringLiteral("Ação"))), Marca(2, Texto(QStringLiteral("Ômega Ω"))),
              Marca(3, Texto(QStringLiteral("Café ☕"))), Marca(4, Texto(QStringLiteral("Riso 😀 Ŝim"))),
              Grupo(Texto(QStringLiteral("0001")), QStringLiteral("1"), Texto(QStringLiteral("Peças"))),
              Grupo(Texto(QStringLiteral("0002")), QStringLiteral("1"), Texto(QStringLiteral("Ωhm")))},
             kCatalogo,
             true,
             {kSucesso},
             {{kFabricantes,
               {QStringLiteral("00001|AçãO"), QStringLiteral("00002|ÔMEGA "), QStringLiteral("00003|CAFé "),
                QStringLiteral("00004|RISO  SIM")}},
              {kGrupos, {QStringLiteral("001|PEçAS"), QStringLiteral("002|HM")}},
              {kSubGrupos, {}}}},
        Caso{"Utf8LidoComoWin1252",
             support::Schema::OrigemUtf8,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("Ação"))), Marca(2, Texto(QStringLiteral("Ômega Ω"))),
              Marca(3, Texto(QStringLiteral("Fim")))},
             kCatalogo,
             false,
             // The server cannot hand the row over in the connection's set: the run ends on it,
             // naming the row and the column.
             {kErroDaExecucao +
              QStringLiteral(
                  "Fabricantes: registro 2 da origem, coluna DESCMARCA: um caractere não pode ser convertido entre o "
                  "conjunto de caracteres do banco e o da conexão. Mensagem do Firebird: "
                  "arithmetic exception, numeric "
                  "overflow, or string truncation\n"
                  "Cannot transliterate character between character sets")},
             {{kFabricantes, {}},
              {kGrupos, {QStringLiteral("900|ANTIGO")}},
              {kSubGrupos, {QStringLiteral("900|900|ANTIGO")}}}},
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
             // '-1.5e3' finds no parent in the origin: that subgroup is refused, the others written.
             {QStringLiteral("Subgrupos de produtos: o registro 2 da origem (CODGRUP -1.5e3) não foi gravado. "
                             "Motivo: o grupo '-1.5' não existe na origem (EQGRUPO).\rA conversão continua com "
                             "o próximo registro."),
              kErroNaoGravado},
             {{kFabricantes, {QStringLiteral("00001|UMA"), QStringLiteral("00002|DUAS")}},
              {kGrupos,  // A subgroup's parent is the first four characters of its code looked up in the
                         // origin (no group of the empty description is made up for a code that finds none).
               {QStringLiteral("001|LETRAS"), QStringLiteral("002|FILHO DE LETRAS"),
                QStringLiteral("003|ACENTOS")}},
              {kSubGrupos,
               {QStringLiteral("002|0XY|FILHO DE LETRAS"), QStringLiteral("003|0çã|ACENTOS")}}}},
        Caso{"TabelaDeOrigemAusente",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {QStringLiteral("DROP TABLE EQGRUPO")},
             kCatalogo,
             false,
             {QStringLiteral("O banco de dados de origem ...")},
             {{kFabricantes, {QStringLiteral("99999|ANTIGO")}},
              {kGrupos, {QStringLiteral("900|ANTIGO")}},
              {kSubGrupos, {QStringLiteral("900|900|ANTIGO")}}}},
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
             {{kFabricantes, {QStringLiteral("00001|UMA")}},
              {kGrupos, {QStringLiteral("001|GRUPO")}},
              {kSubGrupos, {}}}},
        Caso{"ColunaFaltandoNaOrigem",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Marca(1, Texto(QStringLiteral("Uma"))), QStringLiteral("ALTER TABLE EQGRUPO DROP DESCGRUP")},
             kCatalogo,
             false,
             // Found before anything is touched, for both families that read the column.
             {QStringLiteral(
                 "...não tem uma coluna que as famílias marcadas leem: EQGRUPO.DESCGRUP (Grupos de "
                 "produtos, Subgrupos de produtos). Nada foi alterado.")},
             {{kFabricantes, {QStringLiteral("99999|ANTIGO")}},
              {kGrupos, {QStringLiteral("900|ANTIGO")}},
              {kSubGrupos, {QStringLiteral("900|900|ANTIGO")}}}}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

// An origin row by column: the values are SQL (a quoted text from Texto, or NULL).
QString Linha(const char* tabela, const std::vector<std::pair<const char*, QString>>& valores) {
    // Names and values are collected side by side and joined in the same order, so they stay
    // paired. Columns not given are left out of the INSERT, which keeps a case to what matters in
    // it: {{"CODCLI", NULL}} gives INSERT INTO VDCLIENTE (CODCLI) VALUES (NULL). At least one pair
    // is needed, as empty parentheses are not valid SQL.
    QStringList colunas, sql;
    for (const auto& [coluna, valor] : valores) {
        colunas << QLatin1String(coluna);
        sql << valor;
    }
    // The three texts go in one call to arg, which replaces all the markers in a single pass. With
    // chained calls, a %2 or %3 inside a value already placed could be taken for a marker.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(tabela), colunas.join(QStringLiteral(", ")), sql.join(QStringLiteral(", ")));
}
// The division rounds down, so one more copy is added to reach at least n characters before the
// cut: 'Cidade ' has 7, so for 31 it makes 31 / 7 + 1 = 5 copies, 35 characters, cut to 31, ending
// in 'Cid'. The text must not be empty, or the division would be by zero.
QString Repete(const QString& t, int n) { return t.repeated(n / t.size() + 1).left(n); }

// The city appears by its code, to be read together with kCidades. A value missing in the origin
// is expected as empty, not as <null>: 12345678|NOME||| has no address, city or state.
const QString kClientes = QStringLiteral(
    "SELECT CODCLIENTE || '|' || COALESCE(NOME, '<null>') || '|' || COALESCE(ENDERECO, '<null>') || '|' || "
    "COALESCE(CODCIDADE, '<null>') || '|' || COALESCE(ESTADO, '<null>') AS L FROM CLIENTE ORDER BY "
    "CODCLIENTE");
// The run fills this table itself as customers and suppliers name their cities, so the rows show
// whether a city was found again or stored twice: 'Bel☕ém' and 'Belém' must both end as the single
// row 00001|BELÉM|PA.
const QString kCidades = QStringLiteral(
    "SELECT CODCIDADE || '|' || COALESCE(CIDADE, '<null>') || '|' || COALESCE(ESTADO, '<null>') AS L "
    "FROM CIDADES ORDER BY CODCIDADE");
// The key is enough here: the list must repeat the customers' codes, one companion row for each
// customer written, and be empty when the run breaks off.
const QString kComplementos = QStringLiteral("SELECT CODCLIENTE AS L FROM COMPCLIE ORDER BY CODCLIENTE");
// Supplier codes keep their letters and are zero-filled to six, so 'XYZ' becomes 000XYZ, whereas a
// customer's code keeps only its digits.
const QString kFornecedores = QStringLiteral(
    "SELECT CODFORNEC || '|' || COALESCE(NOME, '<null>') || '|' || COALESCE(ENDERECO, '<null>') || '|' || "
    "COALESCE(CODCIDADE, '<null>') AS L FROM FORNECE ORDER BY CODFORNEC");
// The prices are turned into text by the server, which is why 12.5 is expected as
// 12.50000000000000 and -1e300 as -1.000000000000000e+300. Sorting by the new code puts 000000,
// the product without a code, ahead of 000001, although it is the second row of the origin.
const QString kProdutos = QStringLiteral(
    "SELECT CODPROD || '|' || COALESCE(DESCRICAO, '<null>') || '|' || COALESCE(CODGRUPO, '<null>') || '|' || "
    "COALESCE(PRECO, '<null>') || '|' || COALESCE(PRECO2, '<null>') AS L FROM PRODUTO ORDER BY CODPROD");
// As with the customers' complements, each product written must have its detail row, the one with
// code 000000 included.
const QString kDetalhes = QStringLiteral("SELECT CODPROD AS L FROM PRODUTODETALHE ORDER BY CODPROD");

// These cases mark one family at a time. Codes are cut from the left part: customer '123456789012'
// becomes 12345678 and product 'ABCDEFGHIJ' becomes ABCDEF. When a later row ends the run, the
// good rows before it must not remain: in SegundoClienteUtf8LidoComoWin1252 and
// PrecoEmTextoNaoNumerico the first row is valid, yet the table is expected empty.
INSTANTIATE_TEST_SUITE_P(
    Familias, OrigemHostil,
    ::testing::Values(
        Caso{"ClientesHostis",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("1"))},
                                  {"RAZCLI", Texto(QStringLiteral("'); DELETE FROM CLIENTE; --"))},
                                  {"ENDENT", Texto(QStringLiteral("Rua A; DROP TABLE CIDADES"))},
                                  {"NUMENT", Texto(QStringLiteral("10"))},
                                  {"CIDENT", Texto(QStringLiteral("São Paulo'); --"))},
                                  {"UFENT", Texto(QStringLiteral("SP"))},
                                  {"PESSOACLI", Texto(QStringLiteral("F"))},
                                  {"CPFCLI", Texto(QStringLiteral("123.456.789-09"))}}),
              Linha("VDCLIENTE", {{"CODCLI", QStringLiteral("NULL")}}),
              Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("ABC-12"))},
                                  {"RAZCLI", Texto(Repete(QStringLiteral("Razão "), 100))},
                                  {"ENDENT", Texto(QStringLiteral("Tab\tLinha\nFim"))},
                                  {"CIDENT", Texto(Repete(QStringLiteral("Cidade "), 30))},
                                  {"UFENT", Texto(QStringLiteral("Sao Paulo"))},
                                  {"EMAILCLI", Texto(Repete(QStringLiteral("a@b."), 100))},
                                  {"OBSCLI", Texto(Repete(QStringLiteral("obs; "), 500))}}),
              Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("123456789012"))},
                                  {"RAZCLI", Texto(QStringLiteral("Nome"))}})},
             {Familia::Clientes},
             true,
             {kSucesso},
             // The name's ';' become '.' (the name rule), a code keeps its digits, zero-filled or cut to 8;
             // a customer without a name is skipped.
             {{kClientes,
               {QStringLiteral("00000001|'). DELETE FROM CLIENTE. --|Rua A; DROP TABLE CIDADES 10|00001|SP"),
                QStringLiteral("00000012|") + Repete(QStringLiteral("RAZAO "), 60) +
                    QStringLiteral("|Tab\tLinha\nFim|00002|SA"),
                QStringLiteral("12345678|NOME|||")}},
              {kCidades,
               {QStringLiteral("00001|SÃO PAULO'); --|SP"),
                QStringLiteral("00002|") + Repete(QStringLiteral("CIDADE "), 30) + QStringLiteral("|SA")}},
              {kComplementos,
               {QStringLiteral("00000001"), QStringLiteral("00000012"), QStringLiteral("12345678")}}}},
        Caso{"FornecedoresHostis",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Linha("CPFORNECED", {{"CODFOR", Texto(QStringLiteral("1"))},
                                   {"RAZFOR", Texto(QStringLiteral("'); DELETE FROM FORNECE; --"))},
                                   {"CIDFOR", Texto(QStringLiteral("Curitiba; --"))},
                                   {"UFFOR", Texto(QStringLiteral("PR"))}}),
              Linha("CPFORNECED", {{"CODFOR", QStringLiteral("NULL")}}),
              Linha("CPFORNECED", {{"CODFOR", Texto(QStringLiteral("XYZ"))},
                                   {"RAZFOR", Texto(Repete(QStringLiteral("Fornecedor "), 100))},
                                   {"ENDFOR", Texto(QStringLiteral("Av.\x01\x02\x1f Sul"))},
                                   {"EMAILFOR", Texto(Repete(QStringLiteral("x@y."), 200))},
                                   {"ATIVOFOR", Texto(QStringLiteral("tvz;"))}})},
             {Familia::Fornecedores},
             true,
             {kSucesso},
             // Every supplier value loses its apostrophes (the supplier rule).
             {{kFornecedores,
               {QStringLiteral("000001|). DELETE FROM FORNECE. --||00001"),
                QStringLiteral("000XYZ|") + Repete(QStringLiteral("FORNECEDOR "), 50) +
                    QStringLiteral("|Av.\x01\x02\x1f Sul|")}},
              {kCidades, {QStringLiteral("00001|CURITIBA; --|PR")}}}},
        Caso{"ProdutosHostis",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Linha("EQPRODUTO", {{"CODPROD", Texto(QStringLiteral("1"))},
                                  {"DESCPROD", Texto(QStringLiteral("'); DELETE FROM PRODUTO; --"))},
                                  {"PRECOBASEPROD", QStringLiteral("12.5")}}),
              Linha("EQPRODUTO", {{"CODPROD", QStringLiteral("NULL")}}),
              Linha("EQPRODUTO", {{"CODPROD", Texto(QStringLiteral("ABCDEFGHIJ"))},
                                  {"DESCPROD", Texto(Repete(QStringLiteral("Produto "), 100))},
                                  {"CODGRUP", Texto(QStringLiteral("XX"))},
                                  {"CODMARCA", Texto(QStringLiteral("ZZ"))},
                                  {"CODUNID", Texto(QStringLiteral("UNIDADE-LG"))},
                                  {"CODFISC", Texto(QStringLiteral("abc;--'"))},
                                  {"PRECOATACADO", QStringLiteral("-1e300")}})},
             {Familia::Produtos},
             true,
             {kSucesso},
             // A group code found nowhere in the origin leaves the product without a group (listed, never
             // a group of the empty description), as a brand found nowhere leaves it without a
             // manufacturer; a product without a code is written as 000000.
             {{kProdutos,
               {QStringLiteral("000000|||0.000000000000000|0.000000000000000"),
                QStringLiteral("000001|'); DELETE FROM PRODUTO; --||12.50000000000000|0.000000000000000"),
                QStringLiteral("ABCDEF|") + Repete(QStringLiteral("Produto "), 50) +
                    QStringLiteral("||0.000000000000000|-1.000000000000000e+300")}},
              {kDetalhes, {QStringLiteral("000000"), QStringLiteral("000001"), QStringLiteral("ABCDEF")}}}},
        Caso{"PrecoEmTextoNaoNumerico",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {QStringLiteral("ALTER TABLE EQPRODUTO ALTER PRECOATACADO TYPE VARCHAR(30)"),
              Linha("EQPRODUTO", {{"CODPROD", Texto(QStringLiteral("1"))},
                                  {"DESCPROD", Texto(QStringLiteral("Bom"))},
                                  {"PRECOATACADO", Texto(QStringLiteral("7.25"))}}),
              Linha("EQPRODUTO", {{"CODPROD", Texto(QStringLiteral("2"))},
                                  {"DESCPROD", Texto(QStringLiteral("Ruim"))},
                                  {"PRECOATACADO", Texto(QStringLiteral("doze reais"))}})},
             {Familia::Produtos},
             false,
             {kErroDaExecucao + QStringLiteral("Produtos: registro 2 da origem (CODPROD 2): 'doze reais' não é um valor "
                                                "numérico válido")},
             {{kProdutos, {}}}},
        // Wide rows with values the connection's set cannot give: the error names the first such column
        // among the 24 the family reads, in the first row (read on opening) or a later one.
        Caso{"ClienteUtf8LidoComoWin1252",
             support::Schema::OrigemUtf8,
             QStringLiteral("WIN1252"),
             {Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("1"))},
                                  {"RAZCLI", Texto(QStringLiteral("Ação"))},
                                  {"ENDENT", Texto(QStringLiteral("Rua Ω"))},
                                  {"CIDCOB", Texto(QStringLiteral("Ωcity"))}})},
             {Familia::Clientes},
             false,
             {kErroDaExecucao +
              QStringLiteral("Clientes: registro 1 da origem, coluna ENDENT: um caractere não pode ser convertido entre o "
              "conjunto de caracteres do banco e o da conexão. Mensagem do Firebird: "
              "arithmetic exception, numeric "
                             "overflow, or string truncation\n"
                             "Cannot transliterate character between character sets")},
             {{kClientes, {}}, {kComplementos, {}}}},
        Caso{"SegundoClienteUtf8LidoComoWin1252",
             support::Schema::OrigemUtf8,
             QStringLiteral("WIN1252"),
             {Linha("VDCLIENTE",
                    {{"CODCLI", Texto(QStringLiteral("1"))}, {"RAZCLI", Texto(QStringLiteral("Ação"))}}),
              Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("2"))},
                                  {"RAZCLI", Texto(QStringLiteral("Ômega"))},
                                  {"NOMECLI", Texto(QStringLiteral("Fantasia"))},
                                  {"EMAILCLI", Texto(QStringLiteral("ω@x.com"))},
                                  {"CIDCOB", Texto(QStringLiteral("Ωcity"))}})},
             {Familia::Clientes},
             false,
             {kErroDaExecucao +
              QStringLiteral("Clientes: registro 2 da origem, coluna EMAILCLI: um caractere não pode ser convertido entre o "
              "conjunto de caracteres do banco e o da conexão. Mensagem do Firebird: "
              "arithmetic exception, numeric "
                             "overflow, or string truncation\n"
                             "Cannot transliterate character between character sets")},
             {{kClientes, {}}, {kComplementos, {}}}},
        // A city and an address holding characters the destination's WIN1252 cannot hold: the city is
        // looked up and stored without them, as the address is written, and the run ends well.
        Caso{"CidadeUtf8ForaDoConjuntoDoDestino",
             support::Schema::OrigemUtf8,
             QStringLiteral("UTF8"),
             {Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("1"))},
                                  {"RAZCLI", Texto(QStringLiteral("Nome"))},
                                  {"ENDENT", Texto(QStringLiteral("Rua Ωmega"))},
                                  {"CIDENT", Texto(QStringLiteral("Bel☕ém"))},
                                  {"UFENT", Texto(QStringLiteral("PA"))}}),
              Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("2"))},
                                  {"RAZCLI", Texto(QStringLiteral("Outro"))},
                                  {"CIDENT", Texto(QStringLiteral("Belém"))},
                                  {"UFENT", Texto(QStringLiteral("PA"))}})},
             {Familia::Clientes},
             true,
             {kSucesso},
             {{kClientes, {QStringLiteral("00000001|NOME|Rua mega|00001|PA"),
                           QStringLiteral("00000002|OUTRO||00001|PA")}},
              {kCidades, {QStringLiteral("00001|BELÉM|PA")}}}},
        Caso{"CidadeMaisLargaQueACadastrada",
             support::Schema::Origem,
             QStringLiteral("WIN1252"),
             {Linha("VDCLIENTE", {{"CODCLI", Texto(QStringLiteral("1"))},
                                  {"RAZCLI", Texto(QStringLiteral("Nome"))},
                                  {"CIDENT", Texto(Repete(QStringLiteral("Cidade "), 31))}})},
             {Familia::Clientes},
             true,
             // A real city can be longer than the column: the lookup stores it cut to the column's
             // declared width and finds it in that form.
             {kSucesso},
             {{kClientes, {QStringLiteral("00000001|NOME||00001|")}},
              {kCidades, {QStringLiteral("00001|CIDADE CIDADE CIDADE CIDADE CI|")}}}}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

// Impossible and edge dates given to the customer's writers (the origin's customer table has no date
// column, so these come only through the setters): each is either written as the same calendar day or
// refused with a message naming it; none is silently turned into another day.
TEST(DatasHostis, ACustomerDateIsWrittenAsTheSameDayOrRefused) {
    // Exactly one of the two texts is filled, and an empty gravada is what marks a refusal. A
    // refusal needs a text, since any message contains an empty one and the check would prove
    // nothing.
    struct Resultado {
        QString gravada;  // the day stored, yyyy-mm-dd; empty: the row is refused
        QString recusa;   // what the refusal's message contains
    };
    // One text has two results because the two tables' writers read dates by different rules:
    // '1899-12-30' is stored by the customer's and refused by the complement's.
    struct CasoData {
        const char* valor;
        Resultado cadastro;   // CLIENTE.DT_CADASTRO (the destination reads the text day.month.year)
        Resultado liberacao;  // COMPCLIE.DATA_LIB (read as day/month/year)
    };
    // These two helpers leave the other field empty, which keeps a Resultado from being both
    // stored and refused.
    const auto Gravada = [](const char* dia) { return Resultado{QString::fromLatin1(dia), QString()}; };
    const auto Recusa = [](const QString& texto) { return Resultado{QString(), texto}; };
    // The customer's refusals are the server's own messages, and the text quoted there already has
    // dots: '31/02/2020' reached it as 31.02.2020. The complement's refusals quote the value as it
    // was given. The last two are real days and must be stored by both; 29/02/2020 exists because
    // 2020 is a leap year.
    const std::vector<CasoData> casos = {
        {"31/02/2020", Recusa(QStringLiteral("conversion error from string \"31.02.2020\"")),
         Recusa(QStringLiteral("'31/02/2020' is not a valid date"))},
        {"00/00/0000", Recusa(QStringLiteral("value exceeds the range for valid timestamps")),
         Recusa(QStringLiteral("'00/00/0000' is not a valid date"))},
        {"1899-12-30", Gravada("1899-12-30"), Recusa(QStringLiteral("'1899-12-30' is not a valid date"))},
        {"30/12/1899", Gravada("1899-12-30"), Gravada("1899-12-30")},
        {"29/02/2020", Gravada("2020-02-29"), Gravada("2020-02-29")},
    };
    support::TempDatabases bancos;
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    db::Connection banco;
    banco.SetDatabaseName(destino);
    // Both writers work on the one connection, so a single commit covers them, and both are used
    // again for every date, so nothing of a refused date may stay in them.
    TConverteCliente cliente(banco);
    TConverteCompClie complemento(banco);
    int numero = 0;
    for (const CasoData& c : casos) {
        SCOPED_TRACE(c.valor);
        // A new code for each date, 00000001 to 00000005, so the dates share one database without
        // key clashes and the query below finds only the row of the current date.
        const QString codigo = QString::number(++numero).rightJustified(8, u'0');
        const QString valor = QString::fromLatin1(c.valor);
        // Runs one write in three steps and returns its outcome as text: empty when the row was
        // accepted, otherwise the refusal's message. The filling is outside the try, so a setter
        // that threw would fail the test instead of counting as a refusal.
        const auto Grava = [&](const std::function<void()>& preenche, const std::function<void()>& executa,
                               const std::function<void()>& limpa) {
            preenche();
            try {
                executa();
            } catch (const std::exception& e) {
                // After a failed write the fields still hold the refused values; clearing them
                // keeps the bad date out of the next round.
                limpa();
                // The exception goes through the conversion's own formatting, so the comparison is
                // made with the message that it would give.
                return TConversao::FMensagemErro(e);
            }
            return QString();
        };
        const QString erroCliente = Grava(
            [&] {
                cliente.SetCodCliente(codigo);
                cliente.SetNome(QStringLiteral("Cliente ") + codigo);
                cliente.SetDT_Cadastro(valor);
            },
            [&] { cliente.ExecutaSql(1); }, [&] { cliente.LimpaVariavel(); });
        // Attempted even when the customer was refused, with the same code and the same date text,
        // so the second result does not depend on the first.
        const QString erroComplemento = Grava(
            [&] {
                complemento.SetCodcliente(codigo);
                complemento.SetData_lib(valor);
            },
            [&] { complemento.ExecutaSql(); }, [&] { complemento.LimpaVariavel(); });
        // Done after both attempts, whatever their outcome. The check below reads only committed
        // rows, so without it even an accepted date would seem not to be stored.
        banco.DefaultTransaction().Commit();
        // Inside this loop the name hides the function Confere that compares boxes; this one
        // compares a stored day, or its refusal, with the one expected.
        const auto Confere = [&](const char* tabela, const char* coluna, const Resultado& esperado,
                                 const QString& erro) {
            SCOPED_TRACE(tabela);
            // The server takes the date apart, so no date conversion on the client can hide a
            // wrong day. Month and day are filled to two digits to match the yyyy-mm-dd of the
            // cases: 2020, 2 and 29 give 2020-02-29. The marker %1 stands three times and one
            // argument fills them all.
            const QStringList gravadas = support::CommittedColumnValues(
                destino,
                QStringLiteral("SELECT EXTRACT(YEAR FROM %1) || '-' || LPAD(EXTRACT(MONTH FROM %1), 2, "
                               "'0') || '-' || LPAD(EXTRACT(DAY FROM %1), 2, '0') AS L FROM %2 "
                               "WHERE CODCLIENTE = '%3'")
                    .arg(QLatin1String(coluna), QLatin1String(tabela), codigo));
            if (esperado.gravada.isEmpty()) {
                EXPECT_TRUE(erro.contains(esperado.recusa)) << erro.toStdString();
                // No row at all is expected: a refused date must not leave the record stored
                // without it.
                EXPECT_EQ(gravadas, QStringList{});
            } else {
                // For an accepted date both halves count: no message was given, and exactly one
                // row holds the same calendar day.
                EXPECT_EQ(erro, QString());
                EXPECT_EQ(gravadas, QStringList{esperado.gravada});
            }
        };
        Confere("CLIENTE", "DT_CADASTRO", c.cadastro, erroCliente);
        Confere("COMPCLIE", "DATA_LIB", c.liberacao, erroComplemento);
    }
}

}  // namespace
