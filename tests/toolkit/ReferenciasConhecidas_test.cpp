// The codes the lookups remember within a run: a remembered code is only ever what the destination's
// own search would find (trailing blanks do not count there, letter case and leading blanks do), and
// it is forgotten when its table is emptied, when work is rolled back and when the run ends.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "ConsultasFixture.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ImpressaoQt.h"
#include "toolkit/ConsultasReferencia.h"

namespace {

using consultas::Destino;
using consultas::Msg;

class ReferenciasConhecidas : public ::testing::Test {
protected:
    // The code the destination's own comparison finds for a description (empty when none).
    QString CodigoNoBanco(const QString& descricao) {
        const QStringList achados =
            d.Linhas(QStringLiteral("SELECT CODGRUPO AS L FROM GRUPROD WHERE DESCRICAO = %1")
                         .arg(TConversao::FLiteral(descricao)));
        return achados.isEmpty() ? QString() : achados.first();
    }
    int Grupos() { return d.Linhas(QStringLiteral("SELECT CODGRUPO AS L FROM GRUPROD")).size(); }
    // A statement of another attachment, committed.
    void OutraConexaoGrava(const QString& sql) {
        db::Connection outro;
        outro.SetDatabaseName(d.Banco().DatabaseName());
        outro.Connect();
        db::Query q(outro);
        q.SetSQL(sql);
        q.Execute();
        outro.DefaultTransaction().Commit();
    }

    Destino d;
};

// A second spelling after the first: the code it gets is what the database finds for it, in the same
// run, whether or not the first spelling's code is remembered.
TEST_F(ReferenciasConhecidas, SegundaGrafiaAchaOQueOBancoAcharia) {
    struct Caso {
        const char* primeira;
        const char* segunda;
        bool mesmaLinha;
    } casos[] = {
        {"FERRAGENS", "FERRAGENS", true},
        {"FERRAGENS", "FERRAGENS   ", true},  // trailing blanks do not count
        {"FERRAGENS  ", "FERRAGENS", true},
        {"FERRAGENS", " FERRAGENS", false},     // leading blanks do
        {"FERRAGENS", "FERRAGENS\t", true},     // a name is one line: the tab is a blank, which pads
        {"FERRAGENS", "FERRAGENS\x01X", false}, // a blank inside is a character like any other
        {"FERRAGENS", "ferragens", true},       // FGrupo upper-cases a-z before searching
        {"FERRAGENS É", "FERRAGENS é", false},  // but not accented letters
        {"", " ", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primeira) + "|" + c.segunda);
        d.Executa({QStringLiteral("DELETE FROM GRUPROD")});
        TConversao::PEsqueceReferencias(d.Banco(), QStringLiteral("GRUPROD"));
        const QString primeira = QString::fromUtf8(c.primeira), segunda = QString::fromUtf8(c.segunda);

        const QString codigo1 = d.Conv().FGrupo(primeira);
        EXPECT_EQ(codigo1, QStringLiteral("001"));
        // Asked again, in either order, each spelling gets the database's answer, and nothing new.
        const QString doBanco = CodigoNoBanco(TConversao::FMaiusculo(segunda));
        const QString codigo2 = d.Conv().FGrupo(segunda);
        EXPECT_EQ(codigo2, c.mesmaLinha ? codigo1 : QStringLiteral("002"));
        if (!doBanco.isEmpty()) {
            EXPECT_EQ(codigo2, doBanco);
        }
        EXPECT_EQ(d.Conv().FGrupo(primeira), codigo1);
        EXPECT_EQ(d.Conv().FGrupo(segunda), codigo2);
        EXPECT_EQ(Grupos(), c.mesmaLinha ? 1 : 2);
    }
}

TEST_F(ReferenciasConhecidas, CidadeEEstadoNaoSeMisturamNaChave) {
    // "AB"+"C" and "A"+"BC" are different rows, and so are the two states of one city.
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("AB"), QStringLiteral("C"), QString()),
              QStringLiteral("00001"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("A"), QStringLiteral("BC"), QString()),
              QStringLiteral("00002"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("ITU"), QStringLiteral("SP"), QString()),
              QStringLiteral("00003"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("ITU"), QStringLiteral("MG"), QString()),
              QStringLiteral("00004"));
    // Trailing blanks on either column find the same row, as the database does.
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("itu  "), QStringLiteral("sp "), QString()),
              QStringLiteral("00003"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("AB"), QStringLiteral("C"), QString()),
              QStringLiteral("00001"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODCIDADE AS L FROM CIDADES")).size(), 4);
}

TEST_F(ReferenciasConhecidas, LembradoValeParaOutroTConversaoNaMesmaConexao) {
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("TINTAS")), QStringLiteral("001"));
    // Another family's lookup object on the run's connection: the code is known, however the row's
    // code is changed behind the lookups' back (which no writer does).
    d.Executa({QStringLiteral("UPDATE GRUPROD SET CODGRUPO = '777'")});
    TConversao outra(d.Banco());
    EXPECT_EQ(outra.FGrupo(QStringLiteral("TINTAS")), QStringLiteral("001"));
    // A new run starts afresh: the database answers again.
    TConversao::PIniciaTransacao(d.Banco().DefaultTransaction());
    EXPECT_EQ(outra.FGrupo(QStringLiteral("TINTAS")), QStringLiteral("777"));
}

TEST_F(ReferenciasConhecidas, EsvaziarATabelaEsqueceSeusCodigos) {
    d.Executa({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('005', 'TINTAS')"),
               QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'ACME')"),
               QStringLiteral("COMMIT")});
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("TINTAS")), QStringLiteral("005"));
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("ACME")), QStringLiteral("00009"));
    d.Conv().PLimpaTabela(QStringLiteral("GRUPROD"));
    // The group is created again in the empty table; the manufacturer's table was not touched.
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("TINTAS")), QStringLiteral("001"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODGRUPO || DESCRICAO AS L FROM GRUPROD")),
              QStringList{QStringLiteral("001TINTAS")});
    d.Executa({QStringLiteral("DELETE FROM CADFABR")});  // not through the lookups: still remembered
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("ACME")), QStringLiteral("00009"));
    TConversao::PEsqueceReferencias(d.Banco(), QStringLiteral("cadfabr"));
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("ACME")), QStringLiteral("00001"));
    EXPECT_TRUE(d.Mensagens().empty());
}

TEST_F(ReferenciasConhecidas, RollbackEsqueceOQueDesfez) {
    d.Executa({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('005', 'TINTAS')"),
               QStringLiteral("COMMIT")});
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("TINTAS")), QStringLiteral("005"));
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("COLAS")), QStringLiteral("006"));
    EXPECT_EQ(d.Conv().FUnidade(QStringLiteral("kg")), QStringLiteral("KG"));
    TConversao::PCancelaTransacao(d.Banco().DefaultTransaction());
    // COLAS and KG are gone with the rollback: created again, with the same codes.
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("COLAS")), QStringLiteral("006"));
    EXPECT_EQ(d.Conv().FUnidade(QStringLiteral("KG")), QStringLiteral("KG"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODGRUPO || DESCRICAO AS L FROM GRUPROD ORDER BY 1")),
              (QStringList{QStringLiteral("005TINTAS"), QStringLiteral("006COLAS")}));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT UNIDADE AS L FROM UNIDADES")),
              QStringList{QStringLiteral("KG")});
    // A disconnect rolls back too.
    d.Banco().Disconnect();
    EXPECT_EQ(d.Conv().FGrupo(QStringLiteral("COLAS")), QStringLiteral("006"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODGRUPO AS L FROM GRUPROD ORDER BY 1")),
              (QStringList{QStringLiteral("005"), QStringLiteral("006")}));
}

TEST_F(ReferenciasConhecidas, FabricanteCriadoELembradoComOMesmoCommit) {
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("ACME")), QStringLiteral("00001"));
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("ACME  ")), QStringLiteral("00001"));
    EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("Acme")), QStringLiteral("00002"));
    EXPECT_EQ(d.Duraveis(QStringLiteral("SELECT CODFABRIC || DESCRICAO AS L FROM CADFABR ORDER BY 1")),
              (QStringList{QStringLiteral("00001ACME"), QStringLiteral("00002Acme")}));
    EXPECT_EQ(d.Conv().FFabricante(QString()), QString()) << "an empty name is neither searched up nor kept";
}

TEST_F(ReferenciasConhecidas, ErrosSeRepetemComoSemALembranca) {
    // Refused inserts: nothing is remembered, so every call meets the same error again.
    d.Altera(QStringLiteral("CREATE EXCEPTION E_FABR 'fabricante recusado'"));
    d.Altera(
        QStringLiteral("CREATE TRIGGER CADFABR_RECUSA FOR CADFABR BEFORE INSERT AS "
                       "BEGIN IF (NEW.DESCRICAO = 'RUIM') THEN EXCEPTION E_FABR; END"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // No code of a row that was not made.
        EXPECT_EQ(d.Conv().FFabricante(QStringLiteral("RUIM")), QString());
        ASSERT_EQ(d.Mensagens().size(), static_cast<size_t>(vez + 1));
        EXPECT_TRUE(
            d.Mensagens().back().text.startsWith(QStringLiteral("Erro ao converter Fabricante. Motivo: \r")));
        EXPECT_TRUE(d.Mensagens().back().text.contains(QStringLiteral("fabricante recusado")));
    }
    // A group whose code would not fit: named the same way at every call, nothing inserted.
    d.Executa({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ULTIMO')")});
    QString primeiro;
    for (int vez = 0; vez < 2; ++vez) {
        try {
            d.Conv().FGrupo(QStringLiteral("NOVO"));
            ADD_FAILURE() << "no code left for a new group";
        } catch (const std::exception& e) {
            if (vez == 0) primeiro = Msg(e);
            EXPECT_EQ(Msg(e), primeiro);
            EXPECT_TRUE(Msg(e).contains(QStringLiteral("não tem mais códigos livres"))) << Msg(e).toStdString();
        }
    }
    EXPECT_EQ(Grupos(), 1);
}

TEST_F(ReferenciasConhecidas, ClassificacaoLembradaPelaFormaGuardada) {
    // Stored trimmed, and searched trimmed: every spelling of one code is the one row.
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral(" 123")), QStringLiteral("0001"));
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral(" 123")), QStringLiteral("0001"));
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("123")), QStringLiteral("0001"));
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("456")), QStringLiteral("0002"));
    EXPECT_EQ(d.Conv().FRetornaCodClasFis(QStringLiteral("456 ")), QStringLiteral("0002"));
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODCLASFIS AS L FROM CLASFISC")).size(), 2);
}

// The cities are read whole once per transaction: every search still gets the row the destination's
// own search would meet first, a NULL never matches, and a commit lets in what others committed.
TEST_F(ReferenciasConhecidas, CidadesLidasDeUmaVezAchamOQueABuscaAcharia) {
    d.Executa(
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00007', 'ITU', 'SP')"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00003', 'ITU', 'SP')"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00004', 'ITU', NULL)"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00005', NULL, 'SP')"),
         QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00006', 'SALTO ', 'SP')"),
         QStringLiteral("COMMIT")});
    struct Caso {
        const char* cidade;
        const char* estado;
        const char* codigo;  // empty: what the database's search finds
    } casos[] = {
        {"ITU", "SP", ""},         // two rows: the first the search meets
        {"itu  ", "sp", ""},       // upper-cased, trailing blanks do not count
        {"SALTO", "SP", "00006"},  // nor on the stored side
        {"ITU", "", "00008"},      // the NULL state is no match: a new city above the greatest code
        {"", "SP", "00009"},       // nor the NULL city
        {" ITU", "SP", "00010"},   // leading blanks count
        {"ITU", "", "00008"},      // the new rows are found again
        {" ITU", "SP", "00010"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cidade) + "|" + c.estado);
        const QString cidade = QString::fromUtf8(c.cidade), estado = QString::fromUtf8(c.estado);
        QString esperado = QString::fromUtf8(c.codigo);
        if (esperado.isEmpty())
            esperado = d.Linhas(QStringLiteral(
                                    "SELECT CODCIDADE AS L FROM CIDADES WHERE CIDADE = %1 AND ESTADO = %2")
                                    .arg(TConversao::FLiteral(TConversao::FMaiusculo(cidade)),
                                         TConversao::FLiteral(TConversao::FMaiusculo(estado))))
                           .value(0);
        EXPECT_EQ(d.Conv().FCidade(cidade, estado, QString()), esperado);
    }
    EXPECT_EQ(d.Linhas(QStringLiteral("SELECT CODCIDADE AS L FROM CIDADES")).size(), 8);

    // Another attachment adds a city and a greater code. The run's transaction does not see them until
    // its next commit point; from then on the lookups do.
    OutraConexaoGrava(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00050', 'TATUI', 'SP')"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("CERQUILHO"), QStringLiteral("SP"), QString()),
              QStringLiteral("00011"));
    d.Executa({QStringLiteral("COMMIT")});
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("TATUI"), QStringLiteral("SP"), QString()),
              QStringLiteral("00050"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("BOITUVA"), QStringLiteral("SP"), QString()),
              QStringLiteral("00051"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("CERQUILHO"), QStringLiteral("SP"), QString()),
              QStringLiteral("00011"));
}

// On a file only this run writes (its working copy) a commit brings no one else's rows: the cities read
// whole and the greatest code stay known across it, and are not read again. Another attachment's row,
// which such a file never gets, shows it: unseen after the commit, and the next code counted on.
TEST_F(ReferenciasConhecidas, SoDaExecucaoOQueLeuValeDepoisDoCommit) {
    const TDestinoSoDaExecucao soDaExecucao;
    const TConsultasReferencia::SoEstaExecucaoGrava marca(soDaExecucao, {&d.Banco()});
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("ITU"), QStringLiteral("SP"), QString()), QStringLiteral("00001"));
    OutraConexaoGrava(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00050', 'TATUI', 'SP')"));
    d.Executa({QStringLiteral("COMMIT")});
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("TATUI"), QStringLiteral("SP"), QString()), QStringLiteral("00002"));
    EXPECT_EQ(d.Conv().FCidade(QStringLiteral("ITU"), QStringLiteral("SP"), QString()), QStringLiteral("00001"));
}

// The next code of a table is asked of the server once per transaction, then counted on: the codes and
// the errors are those the server's maximum would give every time.
TEST_F(ReferenciasConhecidas, ProximoCodigoContadoComoOServidorOContaria) {
    struct Caso {
        const char* nome;
        QStringList existentes;
        QStringList esperados;  // per new city; "erro" where the insert is refused
    } casos[] = {
        {"vazia", {}, {"00001", "00002", "00003"}},
        {"numerada", {"00007"}, {"00008", "00009", "00010"}},
        // The width overflows: the code no longer fits the column, every time (named, see Consultas).
        {"no limite", {"99998"}, {"99999", "erro", "erro"}},
        // A shorter code counts by its number, not by where it sorts as text.
        {"mais curta", {"9"}, {"00010", "00011", "00012"}},
        // A code with a letter gives no next code and takes none.
        {"com letra", {"0001A", "00003"}, {"00004", "00005", "00006"}},
        // A code with a blank before it sorts below the new ones.
        {"com branco", {" 0012"}, {"00013", "00014", "00015"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        d.Desfaz();
        d.Executa({QStringLiteral("DELETE FROM CIDADES"), QStringLiteral("COMMIT")});
        for (const QString& codigo : c.existentes)
            d.Executa(
                {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES (%1, 'X', 'XX')")
                     .arg(TConversao::FLiteral(codigo)),
                 QStringLiteral("COMMIT")});
        for (int i = 0; i < c.esperados.size(); ++i) {
            const QString cidade = QStringLiteral("CIDADE %1").arg(i);
            QString obtido;
            try {
                obtido = d.Conv().FCidade(cidade, QStringLiteral("SP"), QString());
            } catch (const std::exception&) {
                obtido = QStringLiteral("erro");
            }
            EXPECT_EQ(obtido, c.esperados[i]) << i;
        }
    }
}

}  // namespace
