// The check before a run foresees a repeated destination key only if it gives each origin row the key
// the family really writes. For every family of the registry that has a key rule: origin codes that
// the family's rule (zero-fill, cut, masks, the parent's description) turns into one key are named by
// the check, codes that stay apart are not, and a real conversion stores exactly the keys the rule
// gave, row for row.

#include <QStringList>
#include <algorithm>
#include <map>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"

namespace {

// One family's two independent data sets. The first is checked and then really converted, so its
// keys are compared with what the destination holds; the second is only checked and is never
// converted. Each set is loaded into an origin file of its own, so a code such as '1' can appear
// in both without meeting itself.
struct CasoFamilia {
    // Origin rows that must all keep keys of their own.
    QStringList distintas;
    // Origin rows of which each group (the codes as the origin holds them) must meet on one key.
    QStringList repetidas;
    // Compared whole with the check's answer, so the order of the groups and of the codes inside
    // each one counts. Codes are written raw, before the rule changes them: '1' and '0001', not
    // the key they share. A code that meets no other is left out, and so is a row that takes no
    // key.
    std::vector<QStringList> gruposEsperados;
    // The keys the destination holds, in the rule's form.
    const char* chavesDestino;
};

// The map is built on the first call and returned by reference, so an iterator from one call can
// be compared with end() from another. A family that gains a key rule needs an entry here, or the
// test below stops at it.
const std::map<Familia, CasoFamilia>& Casos() {
    // Each repeated set aims at one step of its family's rule. For clients '12-3' meets '123' once
    // the dash goes; for products '1234567' and '1234568' both cut to 123456; manufacturers and
    // groups meet on descriptions that differ only in case. Subgroups 000101 and 000201 meet
    // because their parents, 'FERRAGENS' and ' ferragens ', count as one group, while 000102
    // shares that group but keeps a code of its own.
    static const std::map<Familia, CasoFamilia> casos = {
        {Familia::Clientes,
         {{QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('12-3', 'DOZE TRES')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('456', 'QUATROCENTOS')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('7', NULL)"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('00000089', 'OITENTA E NOVE')")},
          {QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('0001', 'UM DE NOVO')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('12-3', 'DOZE TRES')"),
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('123', 'CENTO E VINTE E TRES')"),
           // Without a name it is not written, so it takes no key.
           QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('01', '  ')")},
          {{QStringLiteral("1"), QStringLiteral("0001")}, {QStringLiteral("12-3"), QStringLiteral("123")}},
          "SELECT CODCLIENTE AS L FROM CLIENTE"}},
        {Familia::Fornecedores,
         {{QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('22', 'VINTE E DOIS')"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('333', NULL)"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('000444', 'QUATROCENTOS')")},
          {QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('0001', 'UM DE NOVO')"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('000001', 'UM OUTRA VEZ')"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('0002', NULL)"),
           QStringLiteral("INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('2', 'DOIS')")},
          {{QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("000001")}},
          "SELECT CODFORNEC AS L FROM FORNECE"}},
        {Familia::Fabricantes,
         {{QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Tramontina')"),
           QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'Vonder')"),
           QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('3', 'Tramontina Pro')")},
          {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Tramontina')"),
           QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'TRAMONTINA')"),
           QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('3', 'Vonder')")},
          {{QStringLiteral("1"), QStringLiteral("2")}},
          "SELECT DESCRICAO AS L FROM CADFABR"}},
        {Familia::GruposProdutos,
         {{QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Ferragens')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, 'Tintas')")},
          {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Ferragens')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, 'FERRAGENS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0003', 1, 'Tintas')")},
          {{QStringLiteral("0001"), QStringLiteral("0002")}},
          "SELECT DESCRICAO AS L FROM GRUPROD"}},
        {Familia::SubGruposProdutos,
         {{QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'FERRAGENS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, 'TINTAS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000101', 2, 'PREGOS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000102', 2, 'PARAFUSOS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000201', 2, 'ESMALTE')")},
          {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'FERRAGENS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0002', 1, ' ferragens ')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000101', 2, 'PREGOS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000201', 2, 'OUTROS PREGOS')"),
           QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000102', 2, 'PARAFUSOS')")},
          {{QStringLiteral("000101"), QStringLiteral("000201")}},
          "SELECT TRIM(G.DESCRICAO) || ' / ' || S.CODSUBGRUPO AS L FROM SUBGRUP S "
          "JOIN GRUPROD G ON G.CODGRUPO = S.CODGRUPO"}},
        {Familia::Produtos,
         {{QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES (' 22 ', 'VINTE E DOIS')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('123456', 'SEIS')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES (NULL, 'SEM CODIGO')")},
          {QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('1', 'UM')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('000001', 'UM DE NOVO')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('1234567', 'SETE')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('1234568', 'OITO')"),
           QStringLiteral("INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('99', 'NOVENTA E NOVE')")},
          {{QStringLiteral("1"), QStringLiteral("000001")}, {QStringLiteral("1234567"), QStringLiteral("1234568")}},
          "SELECT CODPROD AS L FROM PRODUTO"}},
    };
    return casos;
}

// The keys the rule gives every origin row it writes, trimmed as the destination compares them.
QStringList ChavesDaRegra(const QString& caminhoOrigem, const TRegraChave& regra) {
    db::Connection c;
    c.SetDatabaseName(caminhoOrigem);
    c.Connect();
    db::Query q(c);
    // The key function reads its columns from the query's current row, so it has to be run over
    // the rule's own SELECT and not over another query on the same table.
    q.SetSQL(regra.Select);
    q.Open();
    QStringList chaves;
    for (; !q.Eof(); q.Next())
        if (const auto k = regra.Chave(q)) chaves << k->trimmed();
    // Rows come back in no agreed order on the two sides, so both lists are sorted before they are
    // compared. Duplicates are kept: a key written twice, or a row lost, still makes the lists
    // differ.
    chaves.sort();
    return chaves;
}

// Brings the destination's keys to the same shape as ChavesDaRegra: trimmed, sorted and with
// duplicates kept. The SQL must return one column named L that already has the form of the rule's
// key; for subgroups that is the parent's description, " / " and the subgroup's code.
QStringList ChavesGravadas(const QString& caminhoDestino, const char* sql) {
    QStringList chaves = support::CommittedColumnValues(caminhoDestino, QString::fromLatin1(sql));
    for (QString& k : chaves) k = k.trimmed();
    chaves.sort();
    return chaves;
}

// The check's groups, each as the origin codes it names.
std::vector<QStringList> GruposDaVerificacao(const QString& caminhoOrigem, Familia f) {
    db::Connection c;
    c.SetDatabaseName(caminhoOrigem);
    c.Connect();
    // Name and rule both come from the controller, so the check is tried with the same rule whose
    // keys are later compared with the written ones.
    const TVerificacaoChaves v =
        VerificaChaves(c, TClassesConversaoController::NomeExibicao(f), TClassesConversaoController::RegraChave(f));
    std::vector<QStringList> grupos;
    // Only the origin codes are kept from each repeated key, since those are what the expected
    // groups list.
    for (const TChaveRepetida& r : v.Repetidas) grupos.push_back(r.Codigos);
    return grupos;
}

// For each family with a key rule, the test first loads the distinct rows, expects no group from
// the check, converts them and compares the stored keys with the rule's. It then loads the
// repeated rows into a fresh origin and compares only the check's groups.
TEST(RegraChave, EveryFamilyWithAKeyRuleNamesTheCodesItsRuleJoinsAndWritesTheKeysItsRuleGives) {
    int comRegra = 0;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        const TRegraChave regra = TClassesConversaoController::RegraChave(f);
        const QString nome = TClassesConversaoController::NomeExibicao(f);
        // An empty key function marks a family without a rule; it has nothing to foresee and needs
        // no case.
        if (!regra.Chave) continue;
        ++comRegra;
        const auto caso = Casos().find(f);
        // This has to be fatal, because the code below dereferences the iterator.
        ASSERT_NE(caso, Casos().end()) << "a family with a key rule and no case here: " << nome.toStdString();

        // A new set of databases for each family lets the same file names be used on every pass.
        support::TempDatabases bancos;
        {
            SCOPED_TRACE(nome.toStdString() + ", codes that stay apart");
            const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("distintas.fdb"));
            const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("distintas.fb"));
            apoio::Executa(origem, caso->second.distintas);
            EXPECT_TRUE(GruposDaVerificacao(origem, f).empty());

            apoio::Caixas caixas;
            // Declared before the connections that are given its address, so it is destroyed after
            // them. The boxes behind it collect the run's messages, which are printed if the
            // conversion fails.
            platform::RunContext ambiente(&caixas);
            support::GaugeRecorder barra;
            support::LabelRecorder rotulo;
            db::Connection o;
            o.SetDatabaseName(origem);
            o.Connect();
            db::Connection d;
            d.SetDatabaseName(destino);
            d.Connect();
            o.SetContext(&ambiente);
            d.SetContext(&ambiente);
            // Subgroups find their group by the parent's description: the groups are converted first.
            const bool convertido =
                f == Familia::SubGruposProdutos
                    ? apoio::ExecutaComoAJanela({Familia::GruposProdutos, f}, o, d, barra, rotulo)
                    : apoio::ExecutaComoAJanela({f}, o, d, barra, rotulo);
            EXPECT_TRUE(convertido) << caixas.Textos().join('\n').toStdString();
            const QStringList daRegra = ChavesDaRegra(origem, regra);
            // Two empty lists would compare equal, so a rule that gave no key at all would
            // otherwise pass the next line.
            EXPECT_FALSE(daRegra.isEmpty());
            EXPECT_EQ(ChavesGravadas(destino, caso->second.chavesDestino), daRegra);
        }
        {
            SCOPED_TRACE(nome.toStdString() + ", codes that meet");
            const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("repetidas.fdb"));
            apoio::Executa(origem, caso->second.repetidas);
            // No destination is created here: the check has to find the clash from the origin
            // alone.
            EXPECT_EQ(GruposDaVerificacao(origem, f), caso->second.gruposEsperados);
        }
    }
    // The other half of the match between registry and cases: it fails when a case is left for a
    // family that no longer has a rule or is no longer in the run's order, which the loop alone
    // would never visit.
    EXPECT_EQ(comRegra, static_cast<int>(Casos().size()));
}

}  // namespace
