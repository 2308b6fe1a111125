// What a look at the two databases can foresee stops the run before anything is emptied: a missing
// destination column, origin rows that the family's key rule turns into one key, more groups than
// codes, an origin file cut short, a file of another Firebird version. Each refusal is checked in
// the built program (status 1, the message naming file, family, table and column or codes) with the
// destination compared before and after; converting without the repeated rows, in the program and in
// the window.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "Apoio.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

// Every table a family or its lookups write, with what it holds: the destination "exactly as it was".
const char* const kTabelas[] = {"CLIENTE", "COMPCLIE", "FORNECE",        "CADFABR",  "GRUPROD", "SUBGRUP",
                                "PRODUTO", "COMPPROD", "PRODUTODETALHE", "CIDADES", "CLASFISC"};

// Fixture shared by the tests below. GoogleTest builds a new one for each TEST_F, so the pair of
// databases made here starts fresh in each test, and rows that one test adds to origem or destino
// do not reach the next. Within one test the pair is shared, which is why the tests that loop over
// cases work on copies.
class VerificacaoPrevia : public ::testing::Test {
public:
    VerificacaoPrevia() {
        origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        // Each table seeded here gets one recognisable old row. A refused run has to leave these
        // rows in place, while a run that converts has to replace the rows of the tables it
        // empties. That is how a test tells an untouched destination from a converted one.
        apoio::Executa(
            destino,
            {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'ANTIGO')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'FERRAGENS')"),
             QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) VALUES ('001', '001', 'PREGOS')"),
             QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000077', 'CLIENTE ANTIGO')"),
             QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000077', 'FORNECEDOR ANTIGO')"),
             QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000077', 'PRODUTO ANTIGO')"),
             QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '82041100')")});
    }

    // Builds the snapshot that the tests compare before and after a run: one "TABLE: row count"
    // line for each of the eleven names in kTabelas, then the code and description of the CADFABR
    // rows. It names no column outside CADFABR, so it still works on copies from which a case has
    // dropped a column of PRODUTO or CIDADES.
    QStringList Conteudo(const QString& banco) const {
        QStringList linhas;
        for (const char* t : kTabelas)
            linhas << QStringLiteral("%1: %2").arg(QLatin1String(t)).arg(apoio::Linhas(banco, QLatin1String(t)));
        return linhas + support::CommittedColumnValues(
                            banco, QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR"));
    }

    // Copies a database file into the temporary folder under a new name and returns the path. It
    // returns a value, so it can only use EXPECT, as a GoogleTest ASSERT needs a void function; a
    // failed copy is reported and the test goes on with that path.
    QString Copia(const QString& de, const QString& nome) {
        const QString caminho = QDir(bancos.Folder()).filePath(nome);
        // QFile::copy refuses to overwrite, so a file left under this name has to go first. The
        // result is ignored because remove also returns false when there was nothing to delete.
        QFile::remove(caminho);
        EXPECT_TRUE(QFile::copy(de, caminho));
        return caminho;
    }

    // Many rows through one prepared insert of two values :A and :B made from each row's number,
    // committed.
    static void Numerados(const QString& banco, const QString& sql, int quantos,
                          const std::function<QStringList(int)>& valores) {
        db::Connection c;
        c.SetDatabaseName(banco);
        c.Connect();
        // Declared after the connection, so it is destroyed before it.
        db::Query q(c);
        q.SetSQL(sql);
        for (int n = 0; n < quantos; ++n) {
            // valores receives the row number counted from 0 and has to return at least two
            // strings, because both positions are read without a check.
            const QStringList v = valores(n);
            q.SetParamText(QStringLiteral("A"), v[0]);
            q.SetParamText(QStringLiteral("B"), v[1]);
            q.Execute();
        }
        // All the rows go in through one transaction and are committed once here. The program
        // under test reads the file through its own connection, so uncommitted rows would be
        // invisible to it.
        c.DefaultTransaction().Commit();
    }

    // Makes one INSERT for each code, in list order, so a code's place in the list, counted from
    // 1, is the "registro" number the messages are expected to show. A null QString becomes SQL
    // NULL and an empty one becomes '', which lets a test store both kinds of missing code. The
    // single arg fills both %1 marks, so code 42 is described as PRODUTO 42.
    static QStringList Produtos(const QStringList& codigos) {
        QStringList linhas;
        for (const QString& c : codigos)
            linhas << (c.isNull() ? QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES (NULL, 'SEM CODIGO')")
                                  : QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('%1', 'PRODUTO %1')")
                                        .arg(c));
        return linhas;
    }

    // Creates the two databases and supplies the folder where the copies, reports and cut files of
    // the tests are put.
    support::TempDatabases bancos;
    QString origem;
    QString destino;
};

// One refusal: how the databases are made wrong, the families ticked, and what the message must say.
struct Recusa {
    // Used for the failure trace and as part of the name of the origin's copy, so it has to be
    // valid in a file name and differ between cases.
    const char* nome;
    // Comma-separated keys, handed unchanged to --familias.
    const char* familias;
    // Both paths are passed by reference: a case may fill the file it is given, or make another
    // file and point the path at that one. The caller uses whatever paths are left here for the
    // run and for the comparison.
    std::function<void(VerificacaoPrevia&, QString& origem, QString& destino)> prepara;
    // Called after prepara with the final paths, so the expected text can contain the name of a
    // file that the case itself created. Each piece is looked for separately, which leaves their
    // order and the text between them open.
    std::function<QStringList(const QString& origem, const QString& destino)> trechos;
};

// Each case gets its own copy of the origin, but the destination is the shared one unless prepara
// replaces it. Sharing works because a refused run must leave it as it was; a case that alters the
// destination's structure or rows first makes a copy.
TEST_F(VerificacaoPrevia, EachRefusalStopsWithStatusOneNamingWhatAndWhereAndTouchesNothing) {
    const Recusa casos[] = {
        {"DestinoSemUmaColuna", "produtos",
         [](VerificacaoPrevia& t, QString& o, QString& d) {
             apoio::Executa(o, Produtos({QStringLiteral("1")}));
             d = t.Copia(d, QStringLiteral("sem-coluna.fb"));
             // Two columns are dropped although only products are ticked. The expected sentence
             // goes straight from PRODUTO.UNIDADEENT to "Nada foi alterado.", so it would not
             // match if the CIDADES column were listed as well.
             apoio::Executa(d, {QStringLiteral("ALTER TABLE PRODUTO DROP UNIDADEENT"),
                                QStringLiteral("ALTER TABLE CIDADES DROP CODMUNICIPIO")});
         },
         [](const QString&, const QString& d) {
             return QStringList{QStringLiteral("O banco de dados de destino %1 não tem uma coluna ou tabela que as "
                                               "famílias marcadas gravam: PRODUTO.UNIDADEENT (Produtos). Nada foi "
                                               "alterado.")
                                    .arg(d)};
         }},
        {"DestinoSemColunaDeUmaConsulta", "clientes,fornecedores",
         [](VerificacaoPrevia& t, QString&, QString& d) {
             d = t.Copia(d, QStringLiteral("sem-codmunicipio.fb"));
             // The same column that the previous case expects to go unmentioned has to be named
             // here, since customers and suppliers are ticked. It is listed once, with both
             // families in the parentheses.
             apoio::Executa(d, {QStringLiteral("ALTER TABLE CIDADES DROP CODMUNICIPIO")});
         },
         [](const QString&, const QString& d) {
             return QStringList{QStringLiteral("O banco de dados de destino %1 não tem uma coluna ou tabela que as "
                                               "famílias marcadas gravam: CIDADES.CODMUNICIPIO (Clientes, "
                                               "Fornecedores). Nada foi alterado.")
                                    .arg(d)};
         }},
        {"ConsultaSemProximoCodigo", "clientes,produtos",
         [](VerificacaoPrevia& t, QString& o, QString& d) {
             apoio::Executa(o, Produtos({QStringLiteral("1")}));
             d = t.Copia(d, QStringLiteral("sem-codigos.fb"));
             // A code with a letter above it does not count; the numeric one leaves no next code.
             apoio::Executa(d, {QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('9999', '1')"),
                                QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('A001', '2')"),
                                QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('0001A', 'X', 'MG')")});
         },
         [](const QString&, const QString& d) {
             // The highest numeric code is 9999, so the next would be 10000, five digits for a
             // column of four. The sentence has CLASFISC right after the file name, so a complaint
             // about CIDADES and its code 0001A in that place would break the match.
             return QStringList{QStringLiteral("O banco de dados de destino %1: A tabela CLASFISC não tem mais códigos "
                                               "livres: o próximo código, 10000, não cabe na coluna CODCLASFIS (4 "
                                               "posições). Nada foi alterado.")
                                    .arg(d)};
         }},
        {"ProdutosQueViramOMesmoCodigo", "produtos",
         [](VerificacaoPrevia&, QString& o, QString&) {
             // Two without a code (both 000000), two cut to the same six, one of them with blanks.
             apoio::Executa(o, Produtos({QString(), QStringLiteral("1234567"), QStringLiteral("42"),
                                         QStringLiteral(""), QStringLiteral(" 1234568")}));
         },
         [](const QString& o, const QString&) {
             // The five codes become 000000, 123456, 000042, 000000 and 123456. The blank in '
             // 1234568' is removed before the cut to six, otherwise the key would not equal that
             // of 1234567. Two keys with two rows each leave 2 rows out, and 42 is not mentioned.
             // NULL and '' are both shown as CODPROD ''.
             return QStringList{
                 QStringLiteral("O banco de dados de origem %1 tem registros que a conversão gravaria com o mesmo "
                                "código no destino, que não aceita um código repetido (2 registros ficariam de "
                                "fora se convertidos sem os repetidos):")
                     .arg(o),
                 QStringLiteral("Produtos, PRODUTO.CODPROD 000000: CODPROD '' (registro 1), CODPROD '' (registro 4)"),
                 QStringLiteral("Produtos, PRODUTO.CODPROD 123456: CODPROD '1234567' (registro 2), CODPROD ' 1234568' "
                                "(registro 5)"),
                 QStringLiteral("Nada foi alterado.")};
         }},
        {"ClientesComOsMesmosDigitos", "clientes",
         [](VerificacaoPrevia&, QString& o, QString&) {
             apoio::Executa(
                 o, {QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('1', 'Ana')"),
                     QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('2', 'Bia')"),
                     QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('0001', 'Caio')"),
                     // Without a name a customer is not written, so its code repeats nothing.
                     QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('02', '  ')")});
         },
         [](const QString&, const QString&) {
             // Codes are filled with zeros to eight digits, so '1' and '0001' both become
             // 00000001. The second is registro 3 because customer '2' lies between them.
             return QStringList{QStringLiteral(
                 "Clientes, CLIENTE.CODCLIENTE 00000001: CODCLI '1' (registro 1), CODCLI '0001' (registro 3)")};
         }},
        {"SubgruposDeGruposDescritosIgual", "subgruposprodutos",
         [](VerificacaoPrevia&, QString& o, QString&) {
             apoio::Executa(
                 o, {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Bebidas')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, ' BEBIDAS ')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000101', 2, 'Sucos')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000201', 2, 'Refrescos')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000202', 2, 'Aguas')")});
         },
         [](const QString&, const QString&) {
             // Both groups come down to BEBIDAS once trimmed and upper-cased, and the last two
             // digits of 000101 and 000201 both give subgroup 001, hence one key. 000202 gives 002
             // and stays free. The registro numbers count level 2 rows only: 000101 is the third
             // row inserted but registro 1.
             return QStringList{QStringLiteral("Subgrupos de produtos, SUBGRUP.CODGRUPO, CODSUBGRUPO BEBIDAS / 001: "
                                               "CODGRUP '000101' (registro 1), CODGRUP '000201' (registro 2)")};
         }},
        {"GruposEMarcasDescritosIgual", "fabricantes,gruposprodutos,produtos",
         [](VerificacaoPrevia&, QString& o, QString&) {
             // Alike in their first 30 characters once upper-cased: the products' lookups would find
             // either, so with products ticked each description is a key.
             apoio::Executa(
                 o, {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, "
                                    "'Materiais eletricos residenciais')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, 'Tintas')"),
                     QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0003', 1, "
                                    "' MATERIAIS ELETRICOS RESIDENCIAL')"),
                     QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('7', 'Ferro & Cia')"),
                     QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('8', 'FERRO & CIA ')"),
                     // Brands without a description are no lookup key.
                     QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('9', '')"),
                     QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('10', NULL)")});
         },
         [](const QString&, const QString&) {
             // Trimmed, upper-cased and cut to 30 characters, groups 0001 and 0003 both read
             // MATERIAIS ELETRICOS RESIDENCIA. One group and one brand would be left out, which
             // makes the 2 in the last piece; counting the brands without a description as repeats
             // of each other would make it 3.
             return QStringList{
                 QStringLiteral("Fabricantes, CADFABR.DESCRICAO FERRO & CIA: CODMARCA '7' (registro 1), CODMARCA "
                                "'8' (registro 2)"),
                 QStringLiteral("Grupos de produtos, GRUPROD.DESCRICAO MATERIAIS ELETRICOS RESIDENCIA: CODGRUP "
                                "'0001' (registro 1), CODGRUP '0003' (registro 3)"),
                 QStringLiteral("(2 registros ficariam de fora")};
         }},
        {"MaisGruposQueCodigos", "gruposprodutos",
         [](VerificacaoPrevia&, QString& o, QString&) {
             // One group more than the 999 that fit. Codes run from 0000 to 0999 and the
             // descriptions are all different, so the number of groups is the only thing wrong and
             // the refusal cannot come from a repeated key.
             Numerados(o, QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES (:A, 1, :B)"), 1000,
                       [](int n) {
                           return QStringList{QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')),
                                              QStringLiteral("GRUPO %1").arg(n)};
                       });
         },
         [](const QString& o, const QString& d) {
             return QStringList{QStringLiteral("O banco de dados de origem %1 tem 1000 grupos de produtos (EQGRUPO, "
                                               "nível 1), e o código de um grupo no destino %2 tem 3 posições "
                                               "(GRUPROD.CODGRUPO): no máximo 999 grupos.")
                                    .arg(o, d)};
         }},
        {"OrigemCortadaAoMeio", "fabricantes,produtos",
         [](VerificacaoPrevia& t, QString& o, QString&) {
             // A file copied half way: it still opens (its first pages are there), the rows are not.
             apoio::Executa(o, {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Marca')")});
             // The rows have to be many and long enough for the product data to reach well past
             // the middle of the file. With few rows the cut could fall beyond them and the table
             // would still be readable to its end.
             Numerados(o, QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES (:A, :B)"), 20000,
                       [](int n) {
                           return QStringList{QString::number(n),
                                              QStringLiteral("PRODUTO COM UMA DESCRICAO LONGA O BASTANTE %1").arg(n)};
                       });
             // QFile keeps its own copy of the name, so pointing o at the cut file further down
             // does not disturb this one.
             QFile inteiro(o);
             EXPECT_TRUE(inteiro.open(QIODevice::ReadOnly));
             const QByteArray metade = inteiro.read(inteiro.size() / 2);
             o = QDir(t.bancos.Folder()).filePath(QStringLiteral("cortada.fdb"));
             QFile cortada(o);
             EXPECT_TRUE(cortada.open(QIODevice::WriteOnly));
             // The file is closed, and its buffer written out, when cortada goes out of scope at
             // the end of this lambda, before the program is started on it.
             cortada.write(metade);
         },
         [](const QString& o, const QString&) {
             // The text stops after "registro " because the row at which reading fails depends on
             // how the pages were laid out. Manufacturers are ticked too, yet the table named has
             // to be EQPRODUTO, whose rows are the ones cut off.
             return QStringList{QStringLiteral("Não foi possível ler até o fim a tabela EQPRODUTO do banco de dados "
                                               "de origem %1. Produtos: registro ")
                                    .arg(o),
                                QStringLiteral("I/O error"),
                                QStringLiteral("O arquivo está incompleto ou danificado")};
         }},
        {"OrigemDeOutraVersaoDoFirebird", "fabricantes",
         [](VerificacaoPrevia& t, QString& o, QString&) {
             // The header page's structure version as a Firebird 2.5 engine writes it (11, with the
             // engine's flag bit).
             o = t.Copia(o, QStringLiteral("firebird25.fdb"));
             QFile f(o);
             // ReadWrite keeps the contents; opening with WriteOnly alone would truncate the file
             // to nothing.
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(18);
             // The field is two bytes with the low one first: 0b is 11 and the 80 in the high byte
             // is the flag bit. Only these two bytes change, so the rest of the file is still that
             // of the database copied above.
             f.write(QByteArray::fromHex("0b80"));
         },
         [](const QString& o, const QString&) {
             // The text names structure 12.2 literally, so this expectation is tied to the engine
             // installed where the tests run. The other two pieces check that the message also
             // offers the ways out: opening the file through a server, or restoring a gbak copy.
             return QStringList{QStringLiteral("O arquivo %1 foi gravado por outra versão do Firebird: sua estrutura "
                                               "em disco é a 11.0, do Firebird 2.0, 2.1 ou 2.5, e este computador "
                                               "abre a estrutura 12.2 (Firebird 3).")
                                    .arg(o),
                                QStringLiteral("servidor:/caminho/do/arquivo"),
                                QStringLiteral("gbak -c -user SYSDBA COPIA.fbk NOVO_ARQUIVO")};
         }},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        // A copy for each case, because prepara inserts rows: on a shared origin the products of
        // one case would become repeated rows in the next.
        QString o = Copia(origem, QStringLiteral("origem-%1.fdb").arg(QLatin1String(c.nome)));
        QString d = destino;
        c.prepara(*this, o, d);
        // Taken after prepara, which may have pointed d at another file or added rows to it. A
        // snapshot taken earlier would show the case's own changes as if the run had made them.
        const QStringList antes = Conteudo(d);
        // Runs the built program as a separate process, so exit status and error output are what a
        // user at the command line would get.
        const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--origem"), o, QStringLiteral("--destino"), d,
                                                    QStringLiteral("--familias"), QLatin1String(c.familias)});
        EXPECT_EQ(s.codigo, 1);
        const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
        for (const QString& trecho : c.trechos(o, d)) EXPECT_TRUE(texto.contains(trecho)) << texto.toStdString();
        // The refusal has to arrive as its own message and not wrapped in the general error text.
        EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu um erro"))) << texto.toStdString();
        EXPECT_EQ(Conteudo(d), antes);
    }
}

// What the destination declares beyond the tables the families write: a key of another table pointing
// into a table the run empties, a column that refuses a row without a value. Refused: status 1, the
// message naming table, key, rule and rows, and every page of the destination file unchanged byte for
// byte but the engine's own bookkeeping, which reading the file writes (header and transaction
// inventory). Allowed: the run converts.
struct DestinoDeclara {
    const char* nome;
    const char* familias;
    // Run in order, each in its own call, because later statements use tables and columns that
    // earlier ones create.
    QStringList comandos;
    QStringList trechos;  // empty: the run is allowed
};

// Each case alters its own copy of the destination, sweeps it, sets aside a second copy and runs
// the program. A refused case is then compared page by page with that second copy, which is
// stricter than the row counts of Conteudo; an allowed case is checked by its exit status and
// converted row.
TEST_F(VerificacaoPrevia, WhatTheDestinationDeclaresIsCheckedBeforeAnythingIsEmptied) {
    // Builds PEDIDO with a key into CLIENTE; regra is appended to the constraint, so cases differ
    // only in what deleting a customer does to its orders. CODCLIENTE accepts NULL, which ON
    // DELETE SET NULL and the row that points nowhere both need.
    const auto pedido = [](const char* regra) {
        return QStringLiteral("CREATE TABLE PEDIDO (NUMERO INTEGER NOT NULL PRIMARY KEY, CODCLIENTE VARCHAR(8), "
                              "CONSTRAINT FK_PEDIDO_CLIENTE FOREIGN KEY (CODCLIENTE) REFERENCES CLIENTE (CODCLIENTE) "
                              "%1)")
            .arg(QLatin1String(regra));
    };
    // The first four cases are refused and the last two allowed: a cascading key with no rows
    // behind it, and one into CLIENTE when only suppliers are converted. A key declared without a
    // rule is reported as RESTRICT. In the case with two families PRODUTO points into GRUPROD, and
    // that is refused although both are to be emptied, because GRUPROD goes first. For the
    // required column, FILIAL and SEQUENCIA must not appear in the list.
    const DestinoDeclara casos[] = {
        {"PedidosEmCascata", "clientes",
         {pedido("ON DELETE CASCADE"), QStringLiteral("INSERT INTO PEDIDO VALUES (1, '00000077')")},
         {QStringLiteral("CLIENTE (Clientes): 1 registro de PEDIDO aponta para CLIENTE pela chave FK_PEDIDO_CLIENTE "
                         "(ON DELETE CASCADE, coluna CODCLIENTE): esvaziar CLIENTE apagaria esse registro de PEDIDO."),
          QStringLiteral("A conversão não foi iniciada, para não perder esses registros.")}},
        {"PedidosQuePerdemOCliente", "clientes",
         {pedido("ON DELETE SET NULL"), QStringLiteral("INSERT INTO PEDIDO VALUES (1, '00000077')"),
          QStringLiteral("INSERT INTO PEDIDO VALUES (2, '00000077')"),
          // A row that points nowhere loses nothing.
          QStringLiteral("INSERT INTO PEDIDO VALUES (3, NULL)")},
         {QStringLiteral("CLIENTE (Clientes): 2 registros de PEDIDO apontam para CLIENTE pela chave FK_PEDIDO_CLIENTE "
                         "(ON DELETE SET NULL, coluna CODCLIENTE): esvaziar CLIENTE deixaria esses registros sem a "
                         "referência (PEDIDO.CODCLIENTE ficaria vazia).")}},
        {"ItensQueImpedemAsFamilias", "gruposprodutos,produtos",
         {QStringLiteral("CREATE TABLE ITEMVENDA (NUMERO INTEGER NOT NULL, CODPROD VARCHAR(6), CONSTRAINT FK_ITEM_PRODUTO "
                         "FOREIGN KEY (CODPROD) REFERENCES PRODUTO (CODPROD))"),
          QStringLiteral("INSERT INTO ITEMVENDA VALUES (1, '000077')"),
          // A key between two tables the run empties, the one pointed to emptied first.
          QStringLiteral("UPDATE PRODUTO SET CODGRUPO = '001'"),
          QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_GRUPO FOREIGN KEY (CODGRUPO) REFERENCES "
                         "GRUPROD (CODGRUPO)")},
         {QStringLiteral("PRODUTO (Produtos): 1 registro de ITEMVENDA aponta para PRODUTO pela chave FK_ITEM_PRODUTO "
                         "(ON DELETE RESTRICT, coluna CODPROD): o destino não deixaria esvaziar PRODUTO e a conversão "
                         "pararia no meio."),
          QStringLiteral("GRUPROD (Grupos de produtos): 1 registro de PRODUTO aponta para GRUPROD pela chave "
                         "FK_PRODUTO_GRUPO")}},
        {"ColunaObrigatoriaQueNinguemPreenche", "fornecedores",
         {QStringLiteral("DELETE FROM FORNECE"), QStringLiteral("ALTER TABLE FORNECE ADD CODEMPRESA VARCHAR(2) NOT NULL"),
          // A default or a trigger fills these.
          QStringLiteral("ALTER TABLE FORNECE ADD FILIAL VARCHAR(2) DEFAULT '01' NOT NULL"),
          QStringLiteral("ALTER TABLE FORNECE ADD SEQUENCIA INTEGER NOT NULL"),
          QStringLiteral("CREATE TRIGGER FORNECE_SEQ FOR FORNECE ACTIVE BEFORE INSERT AS BEGIN new.Sequencia = 1; END")},
         {QStringLiteral("tem uma coluna obrigatória (NOT NULL, sem valor padrão) que as famílias marcadas não "
                         "preenchem: FORNECE.CODEMPRESA (Fornecedores).")}},
        {"PedidosSemLinhas", "clientes", {pedido("ON DELETE CASCADE")}, {}},
        {"PedidosDeOutraTabela", "fornecedores",
         {pedido("ON DELETE CASCADE"), QStringLiteral("INSERT INTO PEDIDO VALUES (1, '00000077')")}, {}},
    };
    // One valid row for each of the three tables, shared by all the cases: the program only reads
    // the origin. The allowed runs rely on there being exactly one customer and one supplier.
    apoio::Executa(origem, {QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('5', 'Ana')"),
                            QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('5', 'Forn')"),
                            QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('5', 'Prego')")});
    for (const DestinoDeclara& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString d = Copia(destino, QStringLiteral("destino-%1.fb").arg(QLatin1String(c.nome)));
        // One at a time: a statement may use what the one before it created.
        for (const QString& sql : c.comandos) apoio::Executa(d, {sql});
        // The old versions the statements left are collected now: the engine would otherwise collect
        // them when the checks read those tables, and the pages would change for that alone.
        QProcess gfix;
        // gfix is started by its bare name, so it has to be on the PATH.
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-sweep"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), d});
        // This ASSERT leaves the whole test, not just the current case: without the sweep the page
        // comparison below would report changes that the program did not make.
        ASSERT_TRUE(gfix.waitForFinished(60000) && gfix.exitCode() == 0) << gfix.readAllStandardError().toStdString();
        const QString antes = d + QStringLiteral(".antes");
        QFile::remove(antes);
        // Has to come after the statements and the sweep, since this copy is the reference for the
        // page comparison.
        ASSERT_TRUE(QFile::copy(d, antes));
        const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), d,
                                                    QStringLiteral("--familias"), QLatin1String(c.familias),
                                                    QStringLiteral("--sem-backup")});
        const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
        // An empty list of pieces marks an allowed case: nothing is expected in the error output
        // and the conversion must have been carried out.
        if (c.trechos.isEmpty()) {
            EXPECT_EQ(s.codigo, 0) << texto.toStdString();
            // The two allowed cases tick one family each, so the family decides the table to
            // count. The seeded old row must be gone and the origin's single row present; if the
            // old one had stayed beside it, the count would be 2.
            EXPECT_EQ(apoio::Linhas(d, QLatin1String(c.familias) == QLatin1String("clientes") ? QStringLiteral("CLIENTE")
                                                                                             : QStringLiteral("FORNECE")),
                      1);
            continue;
        }
        EXPECT_EQ(s.codigo, 1) << texto.toStdString();
        // The path differs for each copy, so it is checked here once for all the refused cases
        // instead of in their lists of pieces.
        EXPECT_TRUE(texto.contains(QStringLiteral("O banco de dados de destino %1").arg(d))) << texto.toStdString();
        for (const QString& trecho : c.trechos) EXPECT_TRUE(texto.contains(trecho)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Nada foi alterado."))) << texto.toStdString();
        // A row count would miss a row that was deleted and put back, or a page rewritten with
        // other contents; comparing pages catches those.
        EXPECT_EQ(support::ChangedPages(antes, d), QStringList{});
    }
}

// The limit applies to rows and not to keys, so the listing has to be able to stop between one key
// and the next. The data is chosen so that exactly two keys are named in full and the third is
// only counted.
TEST_F(VerificacaoPrevia, ARefusalNamesTwentyRepeatedRowsAndCountsTheRest) {
    QStringList codigos;
    // Gives 9999900 to 9999929. Cut to six characters they make the keys 999990, 999991 and
    // 999992, and the first of each ten would be the one kept: 30 - 3 = 27.
    for (int i = 0; i < 30; ++i) codigos << QStringLiteral("99999%1").arg(i, 2, 10, QLatin1Char('0'));
    apoio::Executa(origem, Produtos(codigos));
    const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                                                QStringLiteral("--familias"), QStringLiteral("produtos")});
    EXPECT_EQ(s.codigo, 1);
    const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
    // Three keys of ten rows each: 27 rows would be left out; the first twenty rows are named.
    EXPECT_TRUE(texto.contains(QStringLiteral("(27 registros ficariam de fora"))) << texto.toStdString();
    // Row 20 is the last one of key 999991, so the rows named are those of the first two keys.
    EXPECT_TRUE(texto.contains(QStringLiteral("CODPROD '9999919' (registro 20)"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("(registro 21)"))) << texto.toStdString();
    // The remainder counts all ten rows of 999992, including the one that would be kept. That is
    // why 20 + 10 gives 30 here, while the number left out is 27.
    EXPECT_TRUE(texto.contains(QStringLiteral("e mais 10 registros repetidos."))) << texto.toStdString();
}

// The six rows become the keys 123456, 000000, 000007, 123456, 000000 and 123456. Rows 1 to 3 are
// the first of their keys and are written; rows 4 to 6 are left out. The key 000000 has a NULL
// first and an empty code second, so the two count as the same key here as well.
TEST_F(VerificacaoPrevia, WithPularRepetidosEveryLaterRowOfAKeyIsLeftOutAndCounted) {
    apoio::Executa(origem, Produtos({QStringLiteral("1234567"), QString(), QStringLiteral("7"),
                                     QStringLiteral("1234568"), QStringLiteral(""), QStringLiteral("1234569")}));
    const QString relatorio = QDir(bancos.Folder()).filePath(QStringLiteral("relatorio.csv"));
    const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                                                QStringLiteral("--familias"), QStringLiteral("produtos"),
                                                QStringLiteral("--pular-repetidos"), QStringLiteral("--sem-backup"),
                                                QStringLiteral("--relatorio"), relatorio});
    // Status 3 stands for a conversion that finished with rows not written, as opposed to the 1 of
    // a refusal, where nothing was converted.
    EXPECT_EQ(s.codigo, 3);
    const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
    // The first row of each key is written, each later one named with both origin codes.
    EXPECT_EQ(support::CommittedColumnValues(
                  destino, QStringLiteral("SELECT CODPROD || '|' || DESCRICAO AS L FROM PRODUTO ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000000|SEM CODIGO"), QStringLiteral("000007|PRODUTO 7"),
                           QStringLiteral("123456|PRODUTO 1234567")}));
    // COMPPROD and PRODUTODETALHE get one row for each product written. A count above 3 would mean
    // that a product left out still wrote its companion rows.
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("COMPPROD")), 3);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("PRODUTODETALHE")), 3);
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "Produtos: o registro 4 da origem (CODPROD 1234568) não foi gravado. Motivo: o código 123456 de "
        "PRODUTO.CODPROD já é do registro 1 da origem (CODPROD 1234567).")))
        << texto.toStdString();
    // Row 5 has no code of its own, so its message has no "(CODPROD ...)" part, unlike those of
    // rows 4 and 6.
    EXPECT_TRUE(texto.contains(QStringLiteral("registro 5 da origem não foi gravado. Motivo: o código 000000"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("registro 6 da origem (CODPROD 1234569)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Conversão concluída com erros: Produtos: 3 registros não gravados")))
        << texto.toStdString();
}

// Leaving out a group or brand must not orphan what refers to it. Group 0002 and brand 8 repeat
// 0001 and 7, so they are not written, but subgroup 000205 and product 2, which refer to them, are
// written under the codes given to the earlier ones.
TEST_F(VerificacaoPrevia, WithPularRepetidosAGroupOrBrandDescribedAsAnEarlierOneLendsItItsRows) {
    apoio::Executa(
        origem,
        {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, "
                        "'Materiais eletricos residenciais')"),
         QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, "
                        "'Materiais eletricos residencial')"),
         QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000205', 2, 'Fios')"),
         QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('7', 'Ferro & Cia')"),
         QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('8', 'FERRO & CIA ')"),
         QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODGRUP, CODMARCA) VALUES ('1', 'TOMADA', '0001', '7')"),
         QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODGRUP, CODMARCA) VALUES ('2', 'FIO', '000205', '8')")});
    // The details of what was filed elsewhere are looked for in this file; the error output is
    // only checked for the group that was left out.
    const QString rejeitados = QDir(bancos.Folder()).filePath(QStringLiteral("rejeitados.csv"));
    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino, QStringLiteral("--familias"),
         QStringLiteral("fabricantes,gruposprodutos,subgruposprodutos,produtos"), QStringLiteral("--pular-repetidos"),
         QStringLiteral("--sem-backup"), QStringLiteral("--rejeitados"), rejeitados});
    const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
    // The subgroup and both products are written, but the second group and the second brand are
    // not, and that is enough for status 3.
    EXPECT_EQ(s.codigo, 3) << texto.toStdString();
    // One group and one manufacturer; the second one's subgroup and product filed under the first, each
    // listed.
    EXPECT_EQ(support::CommittedColumnValues(destino, QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD")),
              QStringList{QStringLiteral("001|MATERIAIS ELETRICOS RESIDENCIA")});
    // The seeded manufacturer also had code 00001. The changed description shows that the table
    // was emptied and its numbering started again.
    EXPECT_EQ(support::CommittedColumnValues(destino, QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR")),
              QStringList{QStringLiteral("00001|FERRO & CIA")});
    // 000205 splits into group 0002 and subgroup 05. The subgroup keeps its own number as 005 and
    // takes the code of group 0001, which is 001.
    EXPECT_EQ(support::CommittedColumnValues(
                  destino, QStringLiteral("SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || DESCRICAO AS L FROM SUBGRUP")),
              QStringList{QStringLiteral("001|005|FIOS")});
    // Product 1 has a four-digit group code and therefore no subgroup. In SQL, joining NULL with
    // || gives NULL, so the expected "000001|001|" also requires that CODSUBGRUPO be written as an
    // empty text.
    EXPECT_EQ(support::CommittedColumnValues(
                  destino, QStringLiteral("SELECT CODPROD || '|' || CODGRUPO || '|' || CODSUBGRUPO AS L FROM PRODUTO "
                                          "ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000001|001|"), QStringLiteral("000002|001|005")}));
    // Brands 7 and 8 both lead to manufacturer 00001, one value for each product.
    EXPECT_EQ(support::CommittedColumnValues(destino, QStringLiteral("SELECT CODFABRIC AS L FROM PRODUTO")),
              (QStringList{QStringLiteral("00001"), QStringLiteral("00001")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupos de produtos: o registro 2 da origem"))) << texto.toStdString();
    QFile csv(rejeitados);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString lista = QString::fromUtf8(csv.readAll());
    // The list names both origin codes, so someone reading it can find the subgroup, though the
    // destination shows no trace of group 0002.
    EXPECT_TRUE(lista.contains(QStringLiteral("o grupo '0002' da origem tem a mesma descrição que o grupo '0001': "
                                              "subgrupo arquivado sob o grupo '0001'")))
        << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("o grupo '0002' da origem tem a mesma descrição que o grupo '0001': "
                                              "produto arquivado sob o grupo '0001'")))
        << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("a marca '8' da origem tem a mesma descrição que a marca '7': produto "
                                              "arquivado sob a marca '7'")))
        << lista.toStdString();
}

// The window asks instead of only refusing; Cancelar (the default) touches nothing.
class VerificacaoPreviaNaJanela : public VerificacaoPrevia {
protected:
    // The base constructor has already run, so the databases exist when the window comes up.
    // GoogleTest's ASSERT macros cannot be used in a constructor, hence EXPECT.
    VerificacaoPreviaNaJanela() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    // Presses Converter and answers the question with the button of that name; the question's text.
    QString ConverteRespondendo(const char* botao) {
        QString pergunta;
        // Arranged before the click because the question comes up while click() is still running;
        // arranged afterwards, nothing would answer it. The handler holds pergunta by reference,
        // which stays valid until this function returns. If no question appears the text stays
        // empty, so a check on its wording fails.
        apoio::Responde<QMessageBox>([&pergunta, botao](QMessageBox& caixa) {
            pergunta = caixa.text();
            // Checked on both answers: pressing Enter without reading must lead to Cancelar, the
            // choice that changes nothing.
            EXPECT_EQ(caixa.defaultButton()->objectName(), QStringLiteral("btnCancelarRepetidos"));
            caixa.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
        });
        apoio::Controle<QPushButton>(janela, "btnConverter")->click();
        return pergunta;
    }

    // The order of these four members matters. ambienteJanela holds pointers to caixas and bomba,
    // and janela is built from ambienteJanela. Members are built from top to bottom and destroyed
    // in reverse, so the window goes before the objects it reports to.
    apoio::Caixas caixas;
    support::PumpRecorder bomba;
    platform::RunContext ambienteJanela{&caixas, &bomba};
    TFPrincipal janela{ambienteJanela};
};

// Cancels first and then accepts, in the same window and with the same files, so it also checks
// that a cancelled question leaves the window ready for another attempt.
TEST_F(VerificacaoPreviaNaJanela, TheRefusalOffersToConvertWithoutTheRepeatedRows) {
    apoio::Executa(origem, Produtos({QStringLiteral("1234567"), QStringLiteral("1234568"), QStringLiteral("5")}));
    apoio::EscolheArquivo(janela, "btnAbrirOrigem", origem);
    apoio::EscolheArquivo(janela, "btnAbrirQuintor", destino);
    // The other five families are unticked so that only products take part; the result then
    // depends on one table's key rule alone.
    for (const char* caixa : {"chkClientes", "chkFornecedores", "chkFabricantes", "chkGruposProdutos",
                              "chkSubGruposProdutos"})
        apoio::Controle<QCheckBox>(janela, caixa)->setChecked(false);
    apoio::Controle<QCheckBox>(janela, "chkProdutos")->setChecked(true);
    const QStringList antes = Conteudo(destino);

    const QString pergunta = ConverteRespondendo("btnCancelarRepetidos");
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Produtos, PRODUTO.CODPROD 123456: CODPROD '1234567' (registro 1), "
                                                "CODPROD '1234568' (registro 2)")))
        << pergunta.toStdString();
    EXPECT_EQ(Conteudo(destino), antes);
    // The question is a QMessageBox answered by the handler and is not recorded in caixas. An
    // empty list here means that cancelling brings up no further message.
    EXPECT_TRUE(caixas.mostradas.empty());

    ConverteRespondendo("btnConverterSemRepetidos");
    // 1234567 and 1234568 share the key 123456 and the first is written. The seeded 000077 is
    // gone, so this time the table really was emptied.
    EXPECT_EQ(support::CommittedColumnValues(destino, QStringLiteral("SELECT CODPROD AS L FROM PRODUTO ORDER BY 1")),
              (QStringList{QStringLiteral("000005"), QStringLiteral("123456")}));
    // An ASSERT, because back() on an empty container is undefined behaviour.
    ASSERT_FALSE(caixas.mostradas.empty());
    EXPECT_TRUE(caixas.Textos().join(QLatin1Char('\n')).contains(QStringLiteral("(CODPROD 1234568) não foi gravado")));
    // The closing message has to be a warning, as rows were left out, and it has to be the last
    // one shown.
    EXPECT_EQ(caixas.mostradas.back().tipo, platform::MessageKind::Warning);
    EXPECT_TRUE(caixas.mostradas.back().texto.startsWith(
        QStringLiteral("Conversão concluída com erros: Produtos: 1 registro não gravado")))
        << caixas.mostradas.back().texto.toStdString();
}

}  // namespace

namespace {

// Many products share few fiscal codes, so the conversion has to create a class the first time a
// code appears and find it again for the products that follow. The codes 1 to 12000 all fit in six
// digits and differ, so no row is left out and the run ends with status 0.
TEST_F(VerificacaoPrevia, TwelveThousandProductsWithTwentyDottedCodesMakeTwentyFiscalClasses) {
    // Codes as stores write them: dotted, some with blanks around; twenty distinct as stored.
    Numerados(origem, QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODFISC) VALUES (:A, 'PRODUTO', :B)"),
              12000, [](int n) {
                  // n % 20 + 10 runs from 10 to 29, giving 8510.10.00 to 8529.10.00. Each third
                  // row gets blanks around its code. As 3 and 20 have no common factor, each code
                  // turns up both with and without blanks, and both forms must lead to the same
                  // class.
                  const QString codigo = QStringLiteral("85%1.10.00").arg(n % 20 + 10);
                  return QStringList{QString::number(n + 1), n % 3 == 0 ? QStringLiteral(" %1 ").arg(codigo) : codigo};
              });
    const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                                                QStringLiteral("--familias"), QStringLiteral("produtos"),
                                                QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join(QLatin1Char('\n')).toStdString();
    // The seeded product 000077 has the same code as origin product 77, so the total also depends
    // on the old row having been removed first.
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("PRODUTO")), 12000);
    // The one the destination had (82041100) stays; twenty are created by their digits, "85101000" to
    // "85291000".
    const QStringList fiscais = support::CommittedColumnValues(
        destino, QStringLiteral("SELECT CODCLASFIS || '|' || CODIGONCM AS L FROM CLASFISC ORDER BY CODCLASFIS"));
    // The old class plus twenty new ones. An ASSERT, because fiscais[1] is read below.
    ASSERT_EQ(fiscais.size(), 21) << fiscais.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fiscais.first(), QStringLiteral("0001|82041100"));
    // Numbering goes on from the highest existing code, 0001, in the order in which the codes
    // first appear: the first product brings 8510.10.00, and the twentieth brings 8529.10.00 as
    // 0021.
    EXPECT_EQ(fiscais[1], QStringLiteral("0002|85101000"));
    EXPECT_EQ(fiscais.last(), QStringLiteral("0021|85291000"));
    // Twenty and not twenty-one: the products use the new classes, and the one that was already
    // there belongs to none of them.
    EXPECT_EQ(support::CommittedColumnValues(
                  destino, QStringLiteral("SELECT COUNT(DISTINCT CODCLASFIS) AS L FROM PRODUTO")),
              QStringList{QStringLiteral("20")});
}

// Same altered file as in the command-line case, but here choosing it is enough: the message has
// to appear without Converter being pressed.
TEST_F(VerificacaoPreviaNaJanela, AFileOfAnotherFirebirdVersionIsNamedWithItsWayOut) {
    const QString antigo = Copia(origem, QStringLiteral("firebird25.fdb"));
    {
        // The inner block closes the file, and so writes out its buffer, before the window tries
        // to open it.
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(18);
        f.write(QByteArray::fromHex("0b80"));
    }
    apoio::EscolheArquivo(janela, "btnAbrirOrigem", antigo);
    ASSERT_FALSE(caixas.mostradas.empty());
    const QString texto = caixas.mostradas.back().texto;
    // The window puts its own introduction, saying which of the two databases failed, in front of
    // the text that the command-line case expects.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível abrir o banco de dados de origem: O arquivo %1 foi "
                                                "gravado por outra versão do Firebird: sua estrutura em disco é a "
                                                "11.0, do Firebird 2.0, 2.1 ou 2.5")
                                     .arg(antigo)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("gbak"))) << texto.toStdString();
}

}  // namespace
