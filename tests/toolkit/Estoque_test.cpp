// The opening stock movement: one MVGERAL row in the caller's open transaction.

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "support/TempDatabase.h"
#include "toolkit/classConversao.h"

namespace {

// Each test writes opening stock through PGravaEstoqueProduto and reads MVGERAL back as Movimento
// values to compare column by column. SetUp sets the number and date formats, which are global,
// and builds the writer on conn_; the pinned clock supplies today's date. Le reads on a given
// connection and so sees that connection's uncommitted rows, while LinhasDuraveis opens another
// one and sees only committed rows. The writer never commits, so rows from several calls pile up
// in one transaction and tests tell them apart by product code.
struct Movimento {
    QString CodEmpresa, TipoAgente, CodigoAgente, Documento, CodProd, CodGrade, TipoMov;
    int Dia = 0, Mes = 0, Ano = 0, Hora = 0;
    double Quantidade = 0, PrecoCusto = 0, PrecoMedio = 0;
};

class EstoqueTest : public ::testing::Test {
protected:
    // Only names the database and does not connect: the connection opens on first use. The comma
    // decimal set here is the harder case, because SQL needs a point.
    void SetUp() override {
        Formatos(QLatin1Char(','), QLatin1Char('/'));
        path_ = dbs_.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        conn_.SetDatabaseName(path_);
        conversao_ = std::make_unique<TConversao>(conn_);
    }
    // Changes the shared platform::Formats(), which the code under test reads too, so a test can
    // switch separators between two writes.
    static void Formatos(QChar decimal, QChar data) {
        platform::Formats().decimalSeparator = decimal;
        platform::Formats().dateSeparator = data;
        platform::Formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    }

    // The rows of MVGERAL as this connection's transaction sees them.
    static std::vector<Movimento> Le(db::Connection& conn, const QString& filtro = QString()) {
        db::Query q(conn);
        // The timestamp is split into numbers by the server, so the checks don't depend on the
        // date format that some tests change. The filter is appended as is and must be a complete
        // WHERE clause, or empty for the whole table.
        q.SetSQL(QStringLiteral(
                     "SELECT CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, CODGRADE, "
                     "TIPOMOV, QUANTIDADE, PRECOCUSTO, PRECOMEDIO, EXTRACT(DAY FROM DT_MOVIMENTO) AS DIA, "
                     "EXTRACT(MONTH FROM DT_MOVIMENTO) AS MES, EXTRACT(YEAR FROM DT_MOVIMENTO) AS ANO, "
                     "EXTRACT(HOUR FROM DT_MOVIMENTO) AS HORA FROM MVGERAL ") +
                 filtro);
        q.Open();
        std::vector<Movimento> linhas;
        for (; !q.Eof(); q.Next()) {
            Movimento m;
            m.CodEmpresa = q.FieldText(QStringLiteral("CODEMPRESA"));
            m.TipoAgente = q.FieldText(QStringLiteral("TIPOAGENTE"));
            m.CodigoAgente = q.FieldText(QStringLiteral("CODIGOAGENTE"));
            m.Documento = q.FieldText(QStringLiteral("DOCUMENTO"));
            m.CodProd = q.FieldText(QStringLiteral("CODPROD"));
            m.CodGrade = q.FieldText(QStringLiteral("CODGRADE"));
            m.TipoMov = q.FieldText(QStringLiteral("TIPOMOV"));
            m.Quantidade = q.FieldFloat(QStringLiteral("QUANTIDADE"));
            m.PrecoCusto = q.FieldFloat(QStringLiteral("PRECOCUSTO"));
            m.PrecoMedio = q.FieldFloat(QStringLiteral("PRECOMEDIO"));
            // EXTRACT gives small whole numbers, which a double holds exactly, so the cast loses
            // nothing.
            m.Dia = static_cast<int>(q.FieldFloat(QStringLiteral("DIA")));
            m.Mes = static_cast<int>(q.FieldFloat(QStringLiteral("MES")));
            m.Ano = static_cast<int>(q.FieldFloat(QStringLiteral("ANO")));
            m.Hora = static_cast<int>(q.FieldFloat(QStringLiteral("HORA")));
            linhas.push_back(m);
        }
        q.Close();
        return linhas;
    }
    // What another connection sees: only what has been committed.
    std::size_t LinhasDuraveis() {
        db::Connection outra;
        outra.SetDatabaseName(path_);
        const std::size_t n = Le(outra).size();
        // Ends the transaction that the read opened on this second connection before the
        // connection is destroyed.
        outra.DefaultTransaction().Commit();
        return n;
    }

    platform::ScopedFormats formatos_;
    // The .75 is 18:00. A nonzero time of day is needed to show that the writer stores the date
    // alone.
    platform::ScopedClockPin relogio_{42040.75};  // 5 February 2015, evening
    support::TempDatabases dbs_;
    QString path_;
    db::Connection conn_;
    // Created in SetUp once conn_ has its database name. Declared after conn_, so it is destroyed
    // before the connection it was built on.
    std::unique_ptr<TConversao> conversao_;
};

TEST_F(EstoqueTest, GravaUmaLinhaNaTransacaoDaExecucaoSemConfirmar) {
    TConversao::PIniciaTransacao(conn_.DefaultTransaction());
    // Awkward inputs on purpose: a company of two blanks, a quote inside the product code, and a
    // cost average small enough to be printed with an exponent.
    conversao_->PGravaEstoqueProduto(conn_, QStringLiteral("  "), QStringLiteral("AB'C"), 10, 2.5, 1e-6);

    EXPECT_TRUE(conn_.DefaultTransaction().Active());
    const auto linhas = Le(conn_);
    ASSERT_EQ(linhas.size(), 1u);
    const Movimento& m = linhas.front();
    EXPECT_EQ(m.CodEmpresa, QStringLiteral("00"));
    EXPECT_EQ(m.TipoAgente, QStringLiteral("F"));
    EXPECT_EQ(m.CodigoAgente, QStringLiteral("000000"));
    // The pinned day as day, month and year digits without separators: 5 February 2015 gives
    // 05022015.
    EXPECT_EQ(m.Documento, QStringLiteral("05022015"));
    EXPECT_EQ(m.CodProd, QStringLiteral("AB'C"));
    EXPECT_EQ(m.CodGrade, QStringLiteral("0000"));
    EXPECT_EQ(m.TipoMov, QStringLiteral("04"));
    EXPECT_EQ(m.Dia, 5);
    EXPECT_EQ(m.Mes, 2);
    EXPECT_EQ(m.Ano, 2015);
    // The clock stands at 18:00, so hour 0 means the time was dropped.
    EXPECT_EQ(m.Hora, 0);
    EXPECT_DOUBLE_EQ(m.Quantidade, 10);
    EXPECT_DOUBLE_EQ(m.PrecoCusto, 2.5);
    EXPECT_DOUBLE_EQ(m.PrecoMedio, 1e-6);

    // Nothing committed it: another connection sees nothing, and a rollback takes it away.
    EXPECT_EQ(LinhasDuraveis(), 0u);
    TConversao::PCancelaTransacao(conn_.DefaultTransaction());
    // Le starts a new transaction after the rollback, so the empty result is the table's real
    // state.
    EXPECT_TRUE(Le(conn_).empty());
}

TEST_F(EstoqueTest, GravaNoBancoIndicadoENaoNoDoObjeto) {
    const QString outroPath = dbs_.Create(support::Schema::Destino, QStringLiteral("outro.fb"));
    db::Connection outro;
    outro.SetDatabaseName(outroPath);
    // conversao_ was built on conn_, yet the row must go to the connection passed as argument.
    conversao_->PGravaEstoqueProduto(outro, QStringLiteral("01"), QStringLiteral("X1"), 1, 1, 1);
    EXPECT_EQ(Le(outro).size(), 1u);
    EXPECT_TRUE(Le(conn_).empty());
}

TEST_F(EstoqueTest, EmpresaEmBrancoViraZeroZero) {
    struct Caso {
        QString empresa;
        QString esperado;
    };
    // Null, blanks and a tab all count as blank and become 00. Other values pass unchanged: " 1 "
    // keeps its spaces, so trimming only decides whether the value is blank, and a lone quote is
    // stored as a quote.
    const Caso casos[] = {{QString(), QStringLiteral("00")},
                          {QStringLiteral("   "), QStringLiteral("00")},
                          {QStringLiteral("\t"), QStringLiteral("00")},
                          {QStringLiteral(" 1 "), QStringLiteral(" 1 ")},
                          {QStringLiteral("01"), QStringLiteral("01")},
                          {QStringLiteral("'"), QStringLiteral("'")}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE("[" + caso.empresa.toStdString() + "]");
        // A new code per case, P1 to P6, because the earlier rows are still in the same
        // transaction and the filter must match exactly one.
        const QString produto = QStringLiteral("P%1").arg(++n);
        conversao_->PGravaEstoqueProduto(conn_, caso.empresa, produto, 1, 1, 1);
        const auto linhas = Le(conn_, QStringLiteral("WHERE CODPROD = '%1'").arg(produto));
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas.front().CodEmpresa, caso.esperado);
    }
}

TEST_F(EstoqueTest, NumerosChegamComPontoEmQualquerSeparador) {
    struct Caso {
        double estoque, custo, medio;
    };
    // Covers fractions, zero, a negative, and values such as 1e-6 and 1e20 whose text may use an
    // exponent. With a comma, 1000.5 would become 1000,5 and break the statement's value list.
    const Caso casos[] = {{1000.5, 0, -2.25}, {0.1, 123456.789, 1e-6}, {1e20, 10, 0.5}};
    // Counts across both loops: N1 to N3 are written with a comma and N4 to N6 with a point, so no
    // code repeats.
    int n = 0;
    for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
        Formatos(decimal, QLatin1Char('/'));
        for (const auto& caso : casos) {
            const QString produto = QStringLiteral("N%1").arg(++n);
            SCOPED_TRACE(produto.toStdString());
            conversao_->PGravaEstoqueProduto(conn_, QStringLiteral("01"), produto, caso.estoque, caso.custo,
                                             caso.medio);
            const auto linhas = Le(conn_, QStringLiteral("WHERE CODPROD = '%1'").arg(produto));
            ASSERT_EQ(linhas.size(), 1u);
            // Compared as doubles within a few units in the last place, so rounding to a fixed
            // number of decimals on the way would fail for 1e-6 or 123456.789.
            EXPECT_DOUBLE_EQ(linhas.front().Quantidade, caso.estoque);
            EXPECT_DOUBLE_EQ(linhas.front().PrecoCusto, caso.custo);
            EXPECT_DOUBLE_EQ(linhas.front().PrecoMedio, caso.medio);
        }
    }
}

TEST_F(EstoqueTest, DatasDeHojeComQualquerSeparadorDeData) {
    struct Caso {
        QChar separador;
        double hoje;
        const char* documento;
        int dia, mes;
    };
    // The movement date crosses as text; with a hyphen the destination reads month first, so that
    // case uses a day equal to its month.
    const Caso casos[] = {{QLatin1Char('/'), 42040.75, "05022015", 5, 2},
                          {QLatin1Char('.'), 42040.75, "05022015", 5, 2},
                          {QLatin1Char('-'), 42066.5, "03032015", 3, 3}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string("separador ") + char(caso.separador.unicode()));
        Formatos(QLatin1Char(','), caso.separador);
        // Replaces the fixture's pinned time for this case. 42066.5 is noon on 3 March 2015, 26
        // days after 5 February.
        platform::PinClock(caso.hoje);
        const QString produto = QStringLiteral("D%1").arg(++n);
        conversao_->PGravaEstoqueProduto(conn_, QStringLiteral("01"), produto, 1, 1, 1);
        const auto linhas = Le(conn_, QStringLiteral("WHERE CODPROD = '%1'").arg(produto));
        ASSERT_EQ(linhas.size(), 1u);
        // The document number has no separators, so it reads the same for a slash and a dot.
        EXPECT_EQ(linhas.front().Documento, QLatin1String(caso.documento));
        EXPECT_EQ(linhas.front().Dia, caso.dia);
        EXPECT_EQ(linhas.front().Mes, caso.mes);
        EXPECT_EQ(linhas.front().Ano, 2015);
    }
}

TEST_F(EstoqueTest, FalhaDoInsertChegaAoChamador) {
    // A rule of the destination refuses the movement.
    support::ExecuteCommitted(path_, {QStringLiteral("ALTER TABLE MVGERAL ADD CONSTRAINT SEM_NEGATIVO CHECK "
                                                     "(QUANTIDADE >= 0)")});
    // Quantity -1 breaks the new constraint. Unlike a failed table clearing, which is reported in
    // a message box, this error must reach the caller as an exception.
    EXPECT_THROW(conversao_->PGravaEstoqueProduto(conn_, QStringLiteral("01"), QStringLiteral("123456"), -1, 1, 1),
                 db::DbError);
    // The refused insert leaves no row behind, and the connection can still be queried.
    EXPECT_TRUE(Le(conn_).empty());
}

TEST_F(EstoqueTest, UmCodigoAlemDaColunaECortadoNaLarguraDeclarada) {
    // CODPROD holds six characters: the engine would refuse the seventh, the writer cuts it.
    conversao_->PGravaEstoqueProduto(conn_, QStringLiteral("01"), QStringLiteral("1234567"), 1, 1, 1);
    // 1234567 is stored as 123456. The filter uses the shortened code, so one match shows both
    // that the row was written and where it was cut.
    const auto linhas = Le(conn_, QStringLiteral("WHERE CODPROD = '123456'"));
    EXPECT_EQ(linhas.size(), 1u);
}

}  // namespace
