// A row a family could not write and went on after reaches the closing count, the report and the list
// of rows not written as what it is: the reason in Portuguese and the column the refusal itself names,
// never a column or a reason read back out of the box's text. A destination's trigger whose message
// reads like the engine's or the writer's refusal of a column names no column; an origin code that
// holds "Motivo: " does not cut the reason short.

#include <QFile>

#include "Apoio.h"
#include "support/TempDatabase.h"

namespace {

struct Caso {
    const char* nome;
    QStringList argumentos;  // past the databases, --sem-backup and --rejeitados
    QStringList origem;      // statements on the origin, committed
    QStringList destino;     // statements on the destination, committed
    int codigo;              // the program's exit status
    QStringList trechos;     // on its standard error
    // The list's refused rows, each up to its reason (the whole row when Inteiras).
    QStringList recusadas;
    bool inteiras = false;
};

QString Marca(int codigo, const QString& descricao) {
    return QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', '%2')")
        .arg(codigo)
        .arg(descricao);
}

QString Produto(const QString& codigo) {
    return QStringLiteral(
               "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, PRECOBASEPROD, PRECOATACADO) VALUES ('%1', "
               "'PRODUTO', 1, 1)")
        .arg(codigo);
}

// A trigger that refuses the brand RUIM with an exception whose message is Mensagem.
QStringList RecusaComMensagem(const QString& mensagem) {
    return {QStringLiteral("CREATE EXCEPTION E_MARCA '%1'").arg(mensagem),
            QStringLiteral("CREATE TRIGGER CADFABR_RECUSA FOR CADFABR ACTIVE BEFORE INSERT AS BEGIN IF "
                           "(NEW.DESCRICAO = 'RUIM') THEN EXCEPTION E_MARCA; END")};
}

const QStringList kFabricantes = {QStringLiteral("--familias"), QStringLiteral("fabricantes")};

TEST(RegistrosRecusados, CountedOnceAndListedWithTheColumnTheRefusalNames) {
    const QStringList boaERuim = {Marca(1, QStringLiteral("boa")), Marca(2, QStringLiteral("ruim"))};
    const QString umNaoGravado =
        QStringLiteral("Conversão concluída com erros: Fabricantes: 1 registro não gravado.");
    const Caso casos[] = {
        {"MensagemQueImitaOMotor",
         kFabricantes,
         boaERuim,
         RecusaComMensagem(QStringLiteral("validation error for column \"CADFABR\".\"CODFABRIC\"")),
         3,
         {QStringLiteral(
              "Fabricantes: o registro 2 da origem (DESCMARCA ruim) não foi gravado. Motivo: o destino "
              "recusou o registro no gatilho CADFABR_RECUSA com a exceção E_MARCA"),
          umNaoGravado},
         {QStringLiteral("Fabricantes;2;DESCMARCA;ruim;rejeitado;;ruim;;")}},
        {"MensagemQueImitaOGravador",
         kFabricantes,
         boaERuim,
         RecusaComMensagem(QStringLiteral("o valor 2 não cabe na coluna CADFABR.CODFABRIC do destino")),
         3,
         {QStringLiteral(
              "Fabricantes: o registro 2 da origem (DESCMARCA ruim) não foi gravado. Motivo: o destino "
              "recusou o registro"),
          umNaoGravado},
         {QStringLiteral("Fabricantes;2;DESCMARCA;ruim;rejeitado;;ruim;;")}},
        {"ColunaQueOGatilhoDeixaSemValor",
         kFabricantes,
         boaERuim,
         {QStringLiteral("ALTER TABLE CADFABR ADD SITUACAO VARCHAR(1) DEFAULT 'A' NOT NULL"),
          QStringLiteral("CREATE TRIGGER CADFABR_SITUACAO FOR CADFABR ACTIVE BEFORE INSERT AS BEGIN IF "
                         "(NEW.DESCRICAO = 'RUIM') THEN NEW.SITUACAO = NULL; END")},
         3,
         {QStringLiteral(
              "Fabricantes: o registro 2 da origem (DESCMARCA ruim), coluna CADFABR.SITUACAO, não foi "
              "gravado. Motivo: a coluna CADFABR.SITUACAO do destino não aceita registro sem valor"),
          umNaoGravado},
         {QStringLiteral("Fabricantes;2;DESCMARCA;ruim;rejeitado;CADFABR.SITUACAO;ruim;;")}},
        // The clearing cannot delete the old row, which keeps the first brand's code: the row is refused
        // by the primary key, and the table is told as not emptied, once each.
        {"ChaveQueORegistroAntigoGuarda",
         kFabricantes,
         {Marca(1, QStringLiteral("boa"))},
         {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'VELHO')"),
          QStringLiteral("CREATE EXCEPTION E_TRAVADA 'tabela travada pelo teste'"),
          QStringLiteral(
              "CREATE TRIGGER CADFABR_TRAVA FOR CADFABR BEFORE DELETE AS BEGIN EXCEPTION E_TRAVADA; "
              "END")},
         5,
         {QStringLiteral("Erro na Exclusão da tabela CADFABR."),
          QStringLiteral(
              "Fabricantes: o registro 1 da origem (DESCMARCA boa), coluna CADFABR.CODFABRIC, não foi "
              "gravado. Motivo: o destino já tem um registro com o valor '00001' em CADFABR.CODFABRIC"),
          QStringLiteral(
              "Conversão concluída com erros: Fabricantes: 1 registro não gravado; tabela não esvaziada: "
              "CADFABR.")},
         {QStringLiteral("Fabricantes;1;DESCMARCA;boa;rejeitado;CADFABR.CODFABRIC;boa;;")}},
        // Both codes take the destination's 123456; the second row's code holds the word the box puts
        // before its reason.
        {"CodigoDeOrigemQueDizMotivo",
         {QStringLiteral("--familias"), QStringLiteral("produtos"), QStringLiteral("--pular-repetidos")},
         {Produto(QStringLiteral("123456")), Produto(QStringLiteral("123456 Motivo: x"))},
         {},
         3,
         {QStringLiteral(
              "Produtos: o registro 2 da origem (CODPROD 123456 Motivo: x) não foi gravado. Motivo: o "
              "código 123456 de PRODUTO.CODPROD já é do registro 1 da origem (CODPROD 123456)."),
          QStringLiteral("Conversão concluída com erros: Produtos: 1 registro não gravado.")},
         {QStringLiteral(
             "Produtos;2;CODPROD;123456 Motivo: x;rejeitado;;123456 Motivo: x;;o código 123456 de "
             "PRODUTO.CODPROD já é do registro 1 da origem (CODPROD 123456).")},
         true},
    };
    support::TempDatabases bancos;
    const QString origemVazia = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destinoVazio = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const apoio::RodadaEmCopias rodada = apoio::RodaEmCopias(
            origemVazia, destinoVazio, QLatin1String(c.nome), c.origem, c.destino, c.argumentos);
        const QString texto = rodada.saida.linhasDeErro.join(QLatin1Char('\n'));
        EXPECT_EQ(rodada.saida.codigo, c.codigo) << texto.toStdString();
        for (const QString& trecho : c.trechos) EXPECT_TRUE(texto.contains(trecho)) << texto.toStdString();
        QFile arquivo(rodada.lista);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << texto.toStdString();
        QStringList recusadas;
        for (const QString& linha : QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n")))
            if (linha.contains(QStringLiteral(";rejeitado;"))) recusadas << linha;
        ASSERT_EQ(recusadas.size(), c.recusadas.size()) << recusadas.join(u'\n').toStdString();
        for (qsizetype i = 0; i < recusadas.size(); ++i) {
            if (c.inteiras)
                EXPECT_EQ(recusadas[i], c.recusadas[i]);
            else
                EXPECT_TRUE(recusadas[i].startsWith(c.recusadas[i])) << recusadas[i].toStdString();
        }
    }
}

}  // namespace
