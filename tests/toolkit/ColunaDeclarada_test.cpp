// A writer's one declaration of its columns: the insert, the update, the reset, the origin columns and
// the report's checks all come from it, so a column said once lands in each as its line says.
#include "toolkit/ColunaDeclarada.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include "db/Query.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"

namespace {

// A writer of table T with one column of each kind a family declares.
struct Escritor {
    QString FCodigo, FNome, FUnidade, FCodFornec, FBloqueado, FData;
    double FPreco = 0, FCusto = 0;
    int FGrade = 0;

    void SetCodigo(const QString& v) { FCodigo = valor::StrZero(v.left(4), 4); }
    void SetNome(const QString& v) { FNome = valor::FTrim(v).left(8); }
    void SetUnidade(const QString& v) { FUnidade = v.left(2); }
    void SetCodFornec(const QString& v) { FCodFornec = v; }
    void SetBloqueado(const QString& v) { FBloqueado = v.left(1); }

    static const std::vector<ColunaDeclarada<Escritor>>& Declaracao() {
        using W = Escritor;
        using D = Declara<W>;
        static const std::vector<ColunaDeclarada<W>> d = {
            D::Texto("ID", &W::FCodigo, &W::SetCodigo).SoNaInsercao().De("COD"),
            D::Texto("NOME", &W::FNome, &W::SetNome).De("DESCR").Verificada(),
            D::Texto("UNID", &W::FUnidade, &W::SetUnidade).Inicial("UN").Constante("CX"),
            D::Numero("PRECO", &W::FPreco).FeitaDe({"PRECO", "DESCR"}),
            D::Numero("CUSTO", &W::FCusto).Mantida(),
            D::Texto("FORNEC", &W::FCodFornec, &W::SetCodFornec).Mantida(),
            D::Inteiro("GRADE", &W::FGrade).SoNaInsercao(),
            D::Texto("BLOQ", &W::FBloqueado, &W::SetBloqueado).Inicial("S").FixoNaAtualizacao("\"N\""),
            D::Data("DT", &W::FData).SempreNaAtualizacao(),
        };
        return d;
    }
};

class DeclaracaoDeColunas : public ::testing::Test {
protected:
    void SetUp() override {
        banco.SetDatabaseName(dbs.Create(support::Schema::Empty1, QStringLiteral("declarada.fb")));
        Executa(
            QStringLiteral("CREATE TABLE T (ID VARCHAR(4) NOT NULL PRIMARY KEY, NOME VARCHAR(8), UNID "
                           "VARCHAR(2), PRECO DOUBLE PRECISION, CUSTO DOUBLE PRECISION, FORNEC VARCHAR(6), "
                           "GRADE INTEGER, BLOQ VARCHAR(1), DT TIMESTAMP)"));
        Executa(QStringLiteral("COMMIT"));
    }
    void Executa(const QString& sql) {
        db::Query q(banco);
        q.SetSQL(sql);
        q.Execute();
    }
    QString Linha(const QString& id) {
        db::Query q(banco);
        q.SetSQL(
            QStringLiteral("SELECT NOME, UNID, PRECO, CUSTO, FORNEC, GRADE, BLOQ, DT FROM T WHERE ID = '") +
            id + QLatin1Char('\''));
        q.Open();
        if (q.Eof()) return QStringLiteral("<sem linha>");
        QStringList v;
        for (const char* c : {"NOME", "UNID", "PRECO", "CUSTO", "FORNEC", "GRADE", "BLOQ", "DT"}) {
            const QString n = QString::fromLatin1(c);
            v << (q.FieldIsNull(n) ? QStringLiteral("<NULL>") : q.FieldText(n));
        }
        return v.join(u'|');
    }

    support::TempDatabases dbs;
    db::Connection banco;
};

TEST_F(DeclaracaoDeColunas, InsercaoAtualizacaoEReinicioSaemDasLinhas) {
    using W = Escritor;
    const auto& d = W::Declaracao();
    TRegistroDestino<W> insercao(banco, QStringLiteral("T"), ColunasDoComando(d, NaInsercao));
    auto colunasAtualizacao = ColunasDoComando(d, NaAtualizacao);
    colunasAtualizacao.push_back(Colunas<W>::Chave("ID", &W::FCodigo));
    TRegistroDestino<W> atualizacao(banco, QStringLiteral("T"), colunasAtualizacao,
                                    ComandoDestino::Atualizacao);

    // A reset: texts through their setters with the line's initial value, numbers 0, the kept ones
    // as they were.
    W w;
    w.FCusto = 7.5;
    w.FCodFornec = QStringLiteral("F1");
    w.FPreco = 3;
    w.FGrade = 2;
    Reinicia(w, d);
    EXPECT_EQ(w.FCodigo, QStringLiteral("0000"));
    EXPECT_EQ(w.FUnidade, QStringLiteral("UN"));
    EXPECT_EQ(w.FBloqueado, QStringLiteral("S"));
    EXPECT_EQ(w.FPreco, 0);
    EXPECT_EQ(w.FGrade, 0);
    EXPECT_EQ(w.FCusto, 7.5);
    EXPECT_EQ(w.FCodFornec, QStringLiteral("F1"));

    // The origin's columns as read go through their setters, the constants too; a column made by the
    // family's step is left to it.
    const QHash<QString, QString> origem = {{QStringLiteral("COD"), QStringLiteral("12")},
                                            {QStringLiteral("DESCR"), QStringLiteral("  Parafuso sextavado")},
                                            {QStringLiteral("PRECO"), QStringLiteral("9")}};
    DefineDaOrigem(w, d, [&](const QString& c) { return origem.value(c); });
    EXPECT_EQ(w.FCodigo, QStringLiteral("0012"));
    EXPECT_EQ(w.FNome, QStringLiteral("Parafuso"));
    EXPECT_EQ(w.FUnidade, QStringLiteral("CX"));
    EXPECT_EQ(w.FPreco, 0);
    w.FPreco = 9;
    w.FGrade = 4;
    insercao.Executa(w);
    // No date: the insert leaves the column out.
    EXPECT_EQ(Linha(QStringLiteral("0012")), QStringLiteral("Parafuso|CX|9|7.5|F1|4|S|<NULL>"));

    // The update: every column marked for it, the fixed literal instead of the field, the date always
    // (NULL while empty would lose it, so it is given), the insert-only columns untouched.
    w.FNome = QStringLiteral("Porca");
    w.FGrade = 9;
    w.FData = QStringLiteral("02.01.2024");
    atualizacao.Executa(w);
    EXPECT_EQ(Linha(QStringLiteral("0012")).section(u'|', 0, 6), QStringLiteral("Porca|CX|9|7.5|F1|4|N"));
    db::Query q(banco);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE DT = '2024-01-02'"));
    q.Open();
    EXPECT_EQ(q.FieldText(QStringLiteral("N")), QStringLiteral("1"));

    // What the family reads, each origin column once in the order the lines name them, and the one
    // column the report checks.
    EXPECT_EQ(ColunasDeOrigem(d),
              (QStringList{QStringLiteral("COD"), QStringLiteral("DESCR"), QStringLiteral("PRECO")}));
    const auto verificadas = ColunasVerificadas(QStringLiteral("T"), d);
    ASSERT_EQ(verificadas.size(), 1u);
    EXPECT_EQ(verificadas[0].Coluna, QStringLiteral("NOME"));
    EXPECT_EQ(verificadas[0].Origem, QStringList{QStringLiteral("DESCR")});
}

// A catalogue's code and a side row's texts are emptied by a reset, not given to a setter that would
// pad them; a kept date and the numbers follow their own lines.
TEST(DeclaracaoDeColunasReinicio, ColunasEsvaziadasNaoPassamPeloSetter) {
    struct Lado {
        QString FCodigo, FTexto, FData;
        int FDias = 0;
        void SetCodigo(const QString& v) { FCodigo = valor::StrZero(v.left(3), 3); }
    };
    using D = Declara<Lado>;
    const std::vector<ColunaDeclarada<Lado>> d = {
        D::Texto("COD", &Lado::FCodigo, &Lado::SetCodigo).Esvaziada(),
        D::Texto("TXT", &Lado::FTexto),
        D::DataSempre("DT", &Lado::FData),
        D::Inteiro("DIAS", &Lado::FDias),
    };
    Lado l;
    l.SetCodigo(QStringLiteral("7"));
    l.FTexto = QStringLiteral("ref");
    l.FData = QStringLiteral("01.02.2003");
    l.FDias = 5;
    Reinicia(l, d);
    EXPECT_EQ(l.FCodigo, QString());
    EXPECT_EQ(l.FTexto, QString());
    EXPECT_EQ(l.FData, QStringLiteral("01.02.2003"));
    EXPECT_EQ(l.FDias, 0);
    // The kept date is always in the statement; the others as any column.
    const auto campos = ColunasDoComando(d, NaInsercao);
    ASSERT_EQ(campos.size(), 4u);
    EXPECT_EQ(campos[2].coluna.presenca, Presenca::Sempre);
}

}  // namespace
