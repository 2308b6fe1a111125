// What a destination's own rules do to a run, in the built program: a CHECK, a unique index, a
// trigger that raises an exception, a column narrower than the schema's, a number past an exact
// column's precision, a price kept as text with a decimal comma. A refusal names the family, the
// origin row and key, the rule in Portuguese and then the engine's own text; a narrower column and a
// price with a comma are no refusal at all.

#include <QFile>

#include "Apoio.h"
#include "support/TempDatabase.h"

namespace {

// One scenario: statements that shape and fill the two databases, the families to convert, and
// what must be seen afterwards on standard error, in the destination and in the list of altered
// rows.
struct Caso {
    const char* nome;
    const char* familias;
    QStringList origem;   // statements on the origin, committed
    QStringList destino;  // statements on the destination, committed
    int codigo;           // the program's exit status
    // Each piece must occur somewhere in the joined output. The success message is looked for here
    // too, since the program writes it to standard error.
    QStringList trechos;  // on its standard error
    // Prices are multiplied by 100 and cast to an integer in the query, so the expected text does
    // not depend on how decimals are printed: 12,50 gives 1250 and 7.25 gives 725.
    QString consulta;     // column L of the destination's rows afterwards
    // Compared in full and in order. The refusal cases expect it empty although row 1 was
    // acceptable: the refusal of row 2 must leave nothing of that family committed.
    QStringList linhas;
    // Semicolon-separated lines with the origin value followed by the value written. A
    // ten-character column keeps "ANA MARIA " from "Ana Maria Souza", trailing blank included.
    // When empty, the list file is not opened at all.
    QStringList naLista;  // in the list of the rows not written, cut or changed
};

// The values are pasted between quotes, so they must hold no apostrophe. A null QString becomes
// the empty string '', not NULL, which is why the CEP rule used below also admits ''. The three
// texts are substituted in one pass, so a percent sign in a name is not taken for a place marker.
QString Cliente(int codigo, const QString& nome, const QString& cep, const QString& cpf) {
    return QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI, PESSOACLI, CEPENT, CPFCLI) VALUES ('%1', '%2', 'F', "
                          "'%3', '%4')")
        .arg(codigo)
        .arg(nome, cep, cpf);
}

// The prices go in without quotes, so the caller chooses the kind of literal: 12.5 is a number,
// while '12,50' with its own quotes is text and needs the column changed to VARCHAR beforehand.
// The code fills both places marked %1, the key and the description.
QString Produto(int codigo, const QString& preco, const QString& atacado = QStringLiteral("0")) {
    return QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD, PRECOBASEPROD, PRECOATACADO) VALUES ('%1', "
                          "'PRODUTO %1', %2, %3)")
        .arg(codigo)
        .arg(preco, atacado);
}

TEST(RecusasDoDestino, EachRuleOfTheDestinationIsNamedInPortugueseWithTheOriginRow) {
    // In the refusals, row 1 passes and row 2 breaks the rule, so the message must name row 2.
    // "01310-100" has nine characters and meets an eight-character CHECK only because it is not
    // stored as typed; "123" fails it. The two CPFs differ in the origin but collide once the
    // punctuation is removed. NUMERIC(9,2) leaves seven digits before the comma, so 12.5 fits and
    // 123456789.5 does not.
    const Caso casos[] = {
        {"CepDeOitoDigitos",
         "clientes",
         {Cliente(1, QStringLiteral("Ana"), QStringLiteral("01310-100"), QStringLiteral("111")),
          Cliente(2, QStringLiteral("Bia"), QStringLiteral("123"), QStringLiteral("222"))},
         {QStringLiteral("ALTER TABLE CLIENTE ADD CONSTRAINT CEP_OITO CHECK (CEP IS NULL OR CEP = '' OR "
                         "CHAR_LENGTH(CEP) = 8)")},
         1,
         {QStringLiteral("Ocorreu um erro durante a conversão! Motivo: Clientes: registro 2 da origem (CODCLI 2): o "
                         "registro não atende à regra CEP_OITO (CHECK) da tabela CLIENTE do destino. Mensagem do "
                         "Firebird: Operation violates CHECK constraint CEP_OITO on view or table CLIENTE")},
         QStringLiteral("SELECT CODCLIENTE AS L FROM CLIENTE"),
         {},
         {}},
        {"UmCpfPorCliente",
         "clientes",
         {Cliente(1, QStringLiteral("Ana"), QString(), QStringLiteral("123.456.789-09")),
          Cliente(2, QStringLiteral("Bia"), QString(), QStringLiteral("12345678909"))},
         {QStringLiteral("CREATE UNIQUE INDEX UM_CPF ON CLIENTE (CGCCPF)")},
         1,
         {QStringLiteral("Motivo: Clientes: registro 2 da origem (CODCLI 2): o destino já tem um registro com o "
                         "valor '12345678909' em CLIENTE.CGCCPF, que não pode se repetir (chave UM_CPF). Mensagem do Firebird: "
                         "attempt to store duplicate value")},
         QStringLiteral("SELECT CODCLIENTE AS L FROM CLIENTE"),
         {},
         {}},
        {"GatilhoQueRecusa",
         "fornecedores",
         {QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR, CNPJFOR) VALUES ('1', 'Com', '11222333000181')"),
          QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('2', 'Sem')")},
         {QStringLiteral("CREATE EXCEPTION SEM_CNPJ 'Fornecedor sem CNPJ'"),
          QStringLiteral("CREATE TRIGGER FORNECE_CNPJ FOR FORNECE ACTIVE BEFORE INSERT AS BEGIN IF (COALESCE(NEW.CGCCPF, "
                         "'') = '') THEN EXCEPTION SEM_CNPJ; END")},
         1,
         {QStringLiteral("Motivo: Fornecedores: registro 2 da origem (CODFOR 2): o destino recusou o registro no "
                         "gatilho FORNECE_CNPJ com a exceção SEM_CNPJ: \"Fornecedor sem CNPJ\". Mensagem do Firebird: "
                         "exception")},
         QStringLiteral("SELECT CODFORNEC AS L FROM FORNECE"),
         {},
         {}},
        {"NomeMaisEstreitoQueOEsquema",
         "clientes",
         {Cliente(1, QStringLiteral("Ana Maria Souza"), QString(), QString())},
         {QStringLiteral("ALTER TABLE CLIENTE DROP NOME"), QStringLiteral("ALTER TABLE CLIENTE ADD NOME VARCHAR(10)")},
         0,
         {QStringLiteral("Conversão concluída com sucesso!")},
         QStringLiteral("SELECT CODCLIENTE || '|' || NOME AS L FROM CLIENTE"),
         {QStringLiteral("00000001|ANA MARIA ")},
         {QStringLiteral("Clientes;1;CODCLI;1;cortado;CLIENTE.NOME;Ana Maria Souza;ANA MARIA ;")}},
        {"PrecoAlemDaPrecisao",
         "produtos",
         {Produto(1, QStringLiteral("12.5")), Produto(2, QStringLiteral("123456789.5"))},
         {QStringLiteral("ALTER TABLE PRODUTO DROP PRECO"),
          QStringLiteral("ALTER TABLE PRODUTO ADD PRECO NUMERIC(9,2) DEFAULT 0")},
         1,
         {QStringLiteral("Motivo: Produtos: registro 2 da origem (CODPROD 2): o valor 123456789,5 não cabe na coluna "
                         "PRODUTO.PRECO do destino (NUMERIC(9,2): no máximo 9999999,99).")},
         QStringLiteral("SELECT CODPROD AS L FROM PRODUTO"),
         {},
         {}},
        {"PrecoEmTextoComVirgula",
         "produtos",
         {QStringLiteral("ALTER TABLE EQPRODUTO ALTER PRECOATACADO TYPE VARCHAR(30)"),
          Produto(1, QStringLiteral("1"), QStringLiteral("'12,50'")),
          Produto(2, QStringLiteral("2"), QStringLiteral("' 7.25 '"))},
         {},
         0,
         {QStringLiteral("Conversão concluída com sucesso!")},
         QStringLiteral("SELECT CODPROD || '|' || CAST(PRECO2 * 100 AS INTEGER) AS L FROM PRODUTO ORDER BY CODPROD"),
         {QStringLiteral("000001|1250"), QStringLiteral("000002|725")},
         {}},
    };
    support::TempDatabases bancos;
    // The two empty databases are created once and serve as models. Each case alters copies of
    // them, so a constraint, trigger or dropped column from one case cannot affect the next.
    const QString origemVazia = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destinoVazio = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const apoio::RodadaEmCopias rodada =
            apoio::RodaEmCopias(origemVazia, destinoVazio, QLatin1String(c.nome), c.origem, c.destino,
                                {QStringLiteral("--familias"), QLatin1String(c.familias)});
        const apoio::Saida& s = rodada.saida;
        const QString& destino = rodada.destino;
        const QString& lista = rodada.lista;
        // Joined with newlines so that a piece can be searched for without knowing which line
        // carries it, and so that a failure shows the whole output.
        const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
        EXPECT_EQ(s.codigo, c.codigo) << texto.toStdString();
        for (const QString& trecho : c.trechos) EXPECT_TRUE(texto.contains(trecho)) << texto.toStdString();
        // Checked in every case, though it matters most for the narrow name: the text has to be
        // cut before the engine can reject it for its length.
        EXPECT_FALSE(texto.contains(QStringLiteral("string right truncation"))) << texto.toStdString();
        EXPECT_EQ(support::CommittedColumnValues(destino, c.consulta), c.linhas);
        // Cases that expect no listed row stop here, so nothing is asserted about their list.
        if (c.naLista.isEmpty()) continue;
        QFile arquivo(lista);
        // A failed ASSERT leaves the whole test function, so the cases after this one would not
        // run; the EXPECT checks let the loop go on.
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << texto.toStdString();
        const QString conteudo = QString::fromUtf8(arquivo.readAll());
        for (const QString& linha : c.naLista) EXPECT_TRUE(conteudo.contains(linha)) << conteudo.toStdString();
    }
}

}  // namespace
