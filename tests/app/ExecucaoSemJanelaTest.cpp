// The run without a window: the built program started as a technician starts it, and its argument
// reading.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "Apoio.h"
#include "ExecucaoSemJanela.h"
#include "support/TempDatabase.h"

namespace {

const QString kAvisoConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é "
    "válido! ");

TEST(SemJanela, HelpNamesEveryOptionAndFamilyAndEndsWell) {
    const apoio::Saida s = apoio::RodaPrograma({QStringLiteral("--help")});
    EXPECT_EQ(s.codigo, 0);
    for (const char* texto :
         {"--origem", "--destino", "--familias", "--usuario", "--simular", "--sem-backup", "--conferir",
          "--sem-conferencia", "--diferencas", "clientes",
          "fornecedores", "fabricantes", "gruposprodutos", "subgruposprodutos", "produtos", "todas"})
        EXPECT_TRUE(s.saida.contains(QString::fromLatin1(texto))) << texto;
}

TEST(SemJanela, BadUsageEndsWithStatusTwoAndSaysWhy) {
    const struct {
        QStringList argumentos;
        const char* motivo;
    } casos[] = {
        {{QStringLiteral("--familias"), QStringLiteral("fabricantes,estoque")}, "estoque"},
        {{QStringLiteral("--familias=Fabricantes,,bogus")}, "bogus"},
        {{QStringLiteral("--destino"), QStringLiteral("/tmp/x.fb")}, "--familias"},
        {{QStringLiteral("--familias"), QStringLiteral("todas"), QStringLiteral("--senha"),
          QStringLiteral("x")},
         "--senha"},
        {{QStringLiteral("--familias")}, "--familias"},
        {{QStringLiteral("--familias"), QStringLiteral("todas"), QStringLiteral("--simular=sim")},
         "--simular n"},
        {{QStringLiteral("--conferir"), QStringLiteral("--familias"), QStringLiteral("todas"),
          QStringLiteral("--simular")},
         "use-o com --origem, --destino, --familias"},
        {{QStringLiteral("--familias"), QStringLiteral("todas"), QStringLiteral("--diferencas"),
          QStringLiteral("lista.txt")},
         "--diferencas espera um arquivo .csv"},
    };
    for (const auto& c : casos) {
        const apoio::Saida s = apoio::RodaPrograma(c.argumentos);
        EXPECT_EQ(s.codigo, 2) << c.motivo;
        EXPECT_TRUE(s.linhasDeErro.join('\n').contains(QString::fromLatin1(c.motivo))) << c.motivo;
    }
    // A family this build does not convert is refused before anything is opened, naming it; the
    // families it does convert are taken from the one list of them.
    const std::vector<Familia> disponiveis = TClassesConversaoController::FamiliasDisponiveis();
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (std::find(disponiveis.begin(), disponiveis.end(), f) != disponiveis.end()) continue;
        const QString nome = TClassesConversaoController::NomeComando(f);
        const ArgumentosSemJanela a = AnalisaArgumentos({QStringLiteral("--familias"), nome.toUpper()});
        EXPECT_EQ(a.Erro, QStringLiteral("A conversão de %1 ainda não está disponível nesta versão "
                                         "(disponíveis: fabricantes, gruposprodutos, subgruposprodutos).")
                              .arg(nome));
    }
}

TEST(SemJanela, TheWindowsChecksStopTheRunWithTheirWarningsAndStatusOne) {
    support::TempDatabases bancos;
    const QString lixo = QDir(bancos.Folder()).filePath(QStringLiteral("nao-e-banco.fb"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // Without a destination path: the warning only (the origin is opened first, as it is not tested).
    apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--destino"), QString(), QStringLiteral("--familias"), QStringLiteral("todas")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.linhasDeErro, QStringList{QStringLiteral("O caminho do banco de dados de destino está vazio!")});

    // A destination that is not a database: the client's error, then the connection warning.
    s = apoio::RodaPrograma(
        {QStringLiteral("--destino"), lixo, QStringLiteral("--familias"), QStringLiteral("fabricantes")});
    EXPECT_EQ(s.codigo, 1);
    ASSERT_FALSE(s.linhasDeErro.isEmpty());
    EXPECT_EQ(s.linhasDeErro.last(), kAvisoConexao);
    EXPECT_GE(s.linhasDeErro.size(), 2) << "the client's own message comes first";
}

TEST(SemJanela, ASuccessfulRunCommitsAndEndsWithStatusZero) {
    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    QStringList marcas;
    for (int i = 1; i <= 2500; ++i)
        marcas << QStringLiteral(
                      "INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', 'Marca d''Oeste %1')")
                      .arg(i);
    apoio::Executa(origem, marcas);

    // A list that names no family is a slip in a script, not a run: bad usage, nothing touched.
    for (const QString& lista : {QString(), QStringLiteral(",,"), QStringLiteral(" , ")}) {
        const apoio::Saida s =
            apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                                 QStringLiteral("--familias"), lista});
        EXPECT_EQ(s.codigo, 2) << lista.toStdString();
        ASSERT_FALSE(s.linhasDeErro.isEmpty());
        EXPECT_EQ(s.linhasDeErro.front(), QStringLiteral("--familias não nomeia nenhuma família: ") + lista);
    }
    apoio::Saida s;

    QStringList disponiveis;
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis())
        disponiveis << TClassesConversaoController::NomeComando(f).toUpper();  // any letter case
    s = apoio::RodaPrograma({QStringLiteral("--origem=") + origem, QStringLiteral("--destino=") + destino,
                             QStringLiteral("--familias"), disponiveis.join(QLatin1Char(',')),
                             QStringLiteral("--usuario"), QStringLiteral("SYSDBA")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    ASSERT_FALSE(s.linhasDeErro.isEmpty());
    EXPECT_EQ(s.linhasDeErro.last(), QStringLiteral("Conversão concluída com sucesso!"));
    // Before anything, what will be emptied: each table with its rows, and the backup.
    const int inicio = s.linhasDeErro.indexOf(
        QStringLiteral(
            "A conversão vai esvaziar estas tabelas do destino %1 e preenchê-las com os dados da origem:")
            .arg(destino));
    ASSERT_GE(inicio, 0) << s.linhasDeErro.join('\n').toStdString();
    QStringList esvaziadas;
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis())
        for (const QString& t : TClassesConversaoController::TabelasEsvaziadas(f))
            esvaziadas << QStringLiteral("  %1 (%2): 0 registros")
                              .arg(t, TClassesConversaoController::NomeExibicao(f));
    EXPECT_EQ(s.linhasDeErro.mid(inicio + 1, esvaziadas.size()), esvaziadas);
    EXPECT_TRUE(s.linhasDeErro[inicio + 1 + esvaziadas.size()].startsWith(
        QStringLiteral("A conversão trabalha numa cópia do destino e só a põe no lugar dele ")));
    EXPECT_LT(inicio, s.linhasDeErro.indexOf(QStringLiteral("Esvaziando CADFABR...")));
    // Not a terminal: a few progress lines per family, never one per row (beside that list, the line of
    // the destination's copy, the closing line and the line that names the list of rows); the
    // conference after the run as many again, and its verdict and a line or two per family.
    EXPECT_LE(s.linhasDeErro.size(), 2 + esvaziadas.size() + 3 + 4 * disponiveis.size() + 1 + 6 * disponiveis.size())
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(s.linhasDeErro.contains(QStringLiteral("Conferência do destino: tudo confere.")))
        << s.linhasDeErro.join('\n').toStdString();
    if (disponiveis.contains(QStringLiteral("FABRICANTES"))) {
        EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2500);
        EXPECT_TRUE(
            s.linhasDeErro.contains(QStringLiteral("Convertendo Fabricantes - Registro 2500 de 2500")));
    }
}

TEST(SemJanela, AFailedRunEndsWithTheRunsErrorAndStatusOne) {
    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    // The destination refuses the third group (a trigger of its own): the family ends the run.
    QStringList grupos;
    for (int i = 1; i <= 5; ++i)
        grupos << QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('%1', 1, 'G%1')")
                      .arg(i, 4, 10, QLatin1Char('0'));
    apoio::Executa(origem, grupos);
    apoio::Executa(destino, {QStringLiteral("CREATE EXCEPTION E_GRUPO 'grupo recusado pelo destino'")});
    apoio::Executa(destino, {QStringLiteral("CREATE TRIGGER GRUPROD_RECUSA FOR GRUPROD BEFORE INSERT AS BEGIN "
                                            "IF (NEW.CODGRUPO = '003') THEN EXCEPTION E_GRUPO; END")});
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                             QStringLiteral("--familias"), QStringLiteral("gruposprodutos")});
    EXPECT_EQ(s.codigo, 1);
    ASSERT_FALSE(s.linhasDeErro.isEmpty());
    // The run's error box with the database's message (over several lines), never a success.
    const QString texto = s.linhasDeErro.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")) &&
                texto.contains(QStringLiteral("grupo recusado pelo destino")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Conversão concluída")));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("GRUPROD")), 0) << "the clearing committed, the rows not";
}

// The files asked for on the command line: --rejeitados gets every cut row, private, named just before
// the closing line; a --relatorio that cannot be written says so before it and turns the status to 4.
TEST(SemJanela, ArquivosPedidosENomeadosAntesDaLinhaFinal) {
    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    // 40 characters: each description is cut to the column's 30.
    QStringList marcas;
    for (int i = 1; i <= 60; ++i)
        marcas << QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', 'Marca %2')")
                      .arg(i)
                      .arg(i, 34, 10, QLatin1Char('0'));
    apoio::Executa(origem, marcas);
    const QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("cortes.csv"));
    const QStringList argumentos{QStringLiteral("--origem"),
                                 origem,
                                 QStringLiteral("--destino"),
                                 destino,
                                 QStringLiteral("--familias"),
                                 QStringLiteral("fabricantes"),
                                 QStringLiteral("--sem-backup"),
                                 QStringLiteral("--rejeitados"),
                                 lista};
    apoio::Saida s = apoio::RodaPrograma(argumentos);
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    ASSERT_GE(s.linhasDeErro.size(), 2);
    EXPECT_EQ(s.linhasDeErro.last(), QStringLiteral("Conversão concluída com sucesso!"));
    EXPECT_EQ(s.linhasDeErro[s.linhasDeErro.size() - 2],
              QStringLiteral("Todos os registros não gravados, pulados e valores cortados ou alterados, um por linha: ") +
                  lista);
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header and all 60 cuts (the report itself lists 5).
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 61);
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions{});

    // The report the technician asked for is private as the list is.
    const QString salvo = pasta.filePath(QStringLiteral("relatorio.html"));
    s = apoio::RodaPrograma(argumentos + QStringList{QStringLiteral("--relatorio"), salvo});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_EQ(QFile::permissions(salvo) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions{});
    EXPECT_TRUE(QFile::permissions(salvo).testFlag(QFileDevice::ReadOwner));

    // A file that cannot be written says why in Portuguese, before the closing line, and turns the
    // status to 4.
    const QString semPasta = pasta.filePath(QStringLiteral("nao-existe"));
    const struct {
        const char* opcao;
        const char* arquivo;
        const char* inicio;
    } casos[] = {
        {"--relatorio", "relatorio.html", "Não foi possível gravar o relatório em "},
        {"--rejeitados", "lista.csv", "Não foi possível gravar a lista dos registros em "},
    };
    for (const auto& c : casos) {
        const QString arquivo = semPasta + u'/' + QLatin1String(c.arquivo);
        QStringList comEle = argumentos;
        comEle.removeLast();
        comEle.removeLast();
        s = apoio::RodaPrograma(comEle + QStringList{QLatin1String(c.opcao), arquivo});
        EXPECT_EQ(s.codigo, 4) << c.opcao;
        ASSERT_GE(s.linhasDeErro.size(), 3) << c.opcao;
        EXPECT_EQ(s.linhasDeErro.last(), QStringLiteral("Conversão concluída com sucesso!"));
        EXPECT_EQ(s.linhasDeErro.filter(QString::fromUtf8(c.inicio) + arquivo),
                  QStringList{QString::fromUtf8(c.inicio) + arquivo +
                              QStringLiteral(": a pasta %1 não existe.").arg(semPasta)})
            << s.linhasDeErro.join('\n').toStdString();
    }
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 60) << "the conversion itself was committed";
}

TEST(ArgumentosSemJanela, FamiliesAreReadInAnyCaseAndOptionsInBothForms) {
    const auto Marcadas = [](const ArgumentosSemJanela& a) {
        QStringList nomes;
        for (Familia f : TClassesConversaoController::OrdemFamilias())
            if (a.Familias[f]) nomes << TClassesConversaoController::NomeComando(f);
        return nomes.join(QLatin1Char(','));
    };
    const struct {
        QStringList argumentos;
        const char* familias;
        const char* origem;
        const char* usuario;
    } casos[] = {
        // Every family this build converts.
        {{QStringLiteral("--familias"), QStringLiteral("TODAS")},
         "clientes,fornecedores,fabricantes,gruposprodutos,subgruposprodutos,produtos",
         "",
         ""},
        {{QStringLiteral("--familias= SubGruposProdutos ,Fabricantes")},
         "fabricantes,subgruposprodutos",
         "",
         ""},
        {{QStringLiteral("--familias"), QStringLiteral("fabricantes,"), QStringLiteral("--origem"),
          QStringLiteral("/a/b c.FDB")},
         "fabricantes",
         "/a/b c.FDB",
         ""},
        {{QStringLiteral("--origem=/x=y.fdb"), QStringLiteral("--usuario=ana"),
          QStringLiteral("--familias=SubGruposProdutos")},
         "subgruposprodutos",
         "/x=y.fdb",
         "ana"},
    };
    for (const auto& c : casos) {
        const ArgumentosSemJanela a = AnalisaArgumentos(c.argumentos);
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        EXPECT_EQ(a.Erro, QString());
        EXPECT_EQ(Marcadas(a), QString::fromLatin1(c.familias));
        EXPECT_EQ(a.Origem, QString::fromLatin1(c.origem));
        EXPECT_EQ(a.Usuario, QString::fromLatin1(c.usuario));
    }
}

}  // namespace
