// The run's report over a small origin whose every skipped, rejected, cut and created row is known:
// the figures exactly, a failed run's row and what it left, and the report kept, written as HTML and
// CSV, and printed by the run without a window.

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QTextDocument>

#include "FormatosRelatorio.h"
#include "RelatorioFixture.h"

namespace {

using relatorio_teste::kDddLongo;
using relatorio_teste::kFoneLongo;
using relatorio_teste::kMarcaLonga;
using relatorio_teste::kNomeLongo;
using Tipo = OcorrenciaRelatorio::Tipo;

struct Listado {
    Tipo tipo;
    int registro;
    QString chave;
    QString coluna;
    QString lido;
    QString gravado;
};

std::vector<Listado> Listados(const FamiliaRelatorio& f) {
    std::vector<Listado> l;
    for (const OcorrenciaRelatorio& o : f.Ocorrencias)
        l.push_back({o.tipo, o.Registro, o.Chave, o.Coluna, o.Lido, o.Gravado});
    return l;
}

bool operator==(const Listado& a, const Listado& b) {
    return a.tipo == b.tipo && a.registro == b.registro && a.chave == b.chave && a.coluna == b.coluna &&
           a.lido == b.lido && a.gravado == b.gravado;
}

std::ostream& operator<<(std::ostream& os, const Listado& l) {
    return os << static_cast<int>(l.tipo) << " #" << l.registro << " [" << l.chave.toStdString() << "] "
              << l.coluna.toStdString() << " '" << l.lido.toStdString() << "' -> '" << l.gravado.toStdString()
              << "'";
}

QString Le(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return QString::fromUtf8(f.readAll());
}

class RelatorioDaExecucao : public relatorio_teste::Relatorio {};

TEST_F(RelatorioDaExecucao, FigurasDeCadaFamiliaExatas) {
    OrigemConhecida();
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes}));
    const TRelatorioExecucao& r = *controlador.Relatorio();
    EXPECT_TRUE(r.Confirmada);
    EXPECT_TRUE(r.ComErros);  // the refused brand
    EXPECT_FALSE(r.Falha.Houve);
    EXPECT_EQ(r.Destino, caminhoDestino_);
    ASSERT_EQ(r.Familias.size(), 2u);

    const FamiliaRelatorio& c = DaFamilia(QStringLiteral("Clientes"));
    EXPECT_TRUE(c.Concluida);
    EXPECT_EQ(c.TotalOrigem, 4);
    EXPECT_EQ(c.Lidos, 4);
    EXPECT_EQ(c.Gravados, 3);
    EXPECT_EQ(c.Pulados, 1);
    EXPECT_EQ(c.Rejeitados, 0);
    EXPECT_EQ(c.GravadosPorTabela, (QMap<QString, qint64>{{"CLIENTE", 3}, {"COMPCLIE", 3}}));
    ASSERT_EQ(c.Referencias.keys(), QStringList{"CIDADES"});
    EXPECT_EQ(c.Referencias["CIDADES"].Encontrados, 1);  // Contagem was there
    EXPECT_EQ(c.Referencias["CIDADES"].Criados, 1);      // Betim was not
    // The phone that fits keeps all its digits and is not counted; the one past 16 characters is.
    EXPECT_EQ(c.Cortes,
              (QMap<QString, qint64>{{"CLIENTE.NOME", 1}, {"CLIENTE.NOMEFANTASIA", 1}, {"CLIENTE.FONE", 1}}));
    const QString nome60 = kNomeLongo.left(60).toUpper();
    EXPECT_EQ(Listados(c), (std::vector<Listado>{
                               {Tipo::Pulado, 2, "2", "", "2", ""},
                               {Tipo::Cortado, 3, "3", "CLIENTE.NOME", kNomeLongo, nome60},
                               {Tipo::Cortado, 3, "3", "CLIENTE.NOMEFANTASIA", kNomeLongo, nome60.left(50)},
                               {Tipo::Cortado, 3, "3", "CLIENTE.FONE", kDddLongo + kFoneLongo, "03133334444"},
                           }));
    EXPECT_EQ(c.Ocorrencias.front().Motivo, QStringLiteral("sem nome"));

    const FamiliaRelatorio& m = DaFamilia(QStringLiteral("Fabricantes"));
    EXPECT_TRUE(m.Concluida);
    EXPECT_EQ(m.Lidos, 3);
    EXPECT_EQ(m.Gravados, 2);
    EXPECT_EQ(m.Pulados, 0);
    EXPECT_EQ(m.Rejeitados, 1);
    EXPECT_TRUE(m.Referencias.isEmpty());
    EXPECT_EQ(m.Cortes, (QMap<QString, qint64>{{"CADFABR.DESCRICAO", 1}}));
    EXPECT_EQ(
        Listados(m),
        (std::vector<Listado>{
            {Tipo::Rejeitado, 2, "Ruim", "", "Ruim", ""},
            {Tipo::Cortado, 3, kMarcaLonga, "CADFABR.DESCRICAO", kMarcaLonga, kMarcaLonga.toUpper().left(30)},
        }));
    EXPECT_TRUE(m.Ocorrencias.front().Motivo.contains(QStringLiteral("SEM_RUIM")))
        << m.Ocorrencias.front().Motivo.toStdString();
    EXPECT_GE(m.Milissegundos, 0);
}

// The customer's tax number is its CPF for a person (F as written; the family takes a lower-case f
// for a company) and its CNPJ otherwise: a cut is reported from the one the row wrote, never from the
// other.
TEST_F(RelatorioDaExecucao, CpfOuCnpjCortadoConformeAPessoa) {
    // Twenty digits, as wide as the origin's columns: the destination keeps eighteen.
    const QString cpfLongo = QStringLiteral("12345678901234567890");
    const QString cnpjLongo = QStringLiteral("98765432000199123456");
    const QString cpf = QStringLiteral("123.456.789-09");
    const QString cnpj = QStringLiteral("12.345.678/0001-99");
    Origem(
        {{{"CODCLI", "1"}, {"RAZCLI", "Um"}, {"PESSOACLI", "f"}, {"CPFCLI", cpfLongo}, {"CNPJCLI", cnpj}},
         {{"CODCLI", "2"}, {"RAZCLI", "Dois"}, {"PESSOACLI", "J"}, {"CPFCLI", cpf}, {"CNPJCLI", cnpjLongo}},
         {{"CODCLI", "3"}, {"RAZCLI", "Tres"}, {"PESSOACLI", "F"}, {"CPFCLI", cpf}, {"CNPJCLI", cnpjLongo}},
         {{"CODCLI", "4"}, {"RAZCLI", "Quatro"}, {"PESSOACLI", "J"}, {"CPFCLI", cpfLongo}, {"CNPJCLI", cnpj}},
         {{"CODCLI", "5"},
          {"RAZCLI", "Cinco"},
          {"PESSOACLI", "F"},
          {"CPFCLI", cpfLongo},
          {"CNPJCLI", cnpj}}});
    ASSERT_TRUE(Executa({Familia::Clientes}));
    EXPECT_EQ(Valores(QStringLiteral("CLIENTE"), {QStringLiteral("CODCLIENTE"), QStringLiteral("CGCCPF")},
                      QStringLiteral("CODCLIENTE")),
              (QStringList{"00000001|12345678000199", "00000002|987654320001991234", "00000003|12345678909",
                           "00000004|12345678000199", "00000005|123456789012345678"}));
    const FamiliaRelatorio& c = DaFamilia(QStringLiteral("Clientes"));
    EXPECT_EQ(c.Cortes, (QMap<QString, qint64>{{"CLIENTE.CGCCPF", 2}}));
    EXPECT_EQ(Listados(c), (std::vector<Listado>{
                               {Tipo::Cortado, 2, "2", "CLIENTE.CGCCPF", cnpjLongo, "987654320001991234"},
                               {Tipo::Cortado, 5, "5", "CLIENTE.CGCCPF", cpfLongo, "123456789012345678"},
                           }));
}

TEST_F(RelatorioDaExecucao, ChavesCortadasPelaRegraDaFamiliaSaoListadas) {
    // A key cut by its family's rule is a value changed like any other: listed with what was read and
    // what was stored. Zero-filling a short code or dropping a mask is no cut.
    Origem({{{"CODCLI", "987654321"}, {"RAZCLI", "Longo"}},
            {{"CODCLI", "12-3"}, {"RAZCLI", "Mascara"}},
            {{"CODCLI", "7"}, {"RAZCLI", "Curto"}}});
    {
        db::Query q(origem);
        for (const char* sql : {"INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('1234567', 'Longo')",
                                "INSERT INTO EQPRODUTO (CODPROD, DESCPROD) VALUES ('42', 'Curto')",
                                "INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('7654321', 'Longo')",
                                "INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('O''Neil', 'Apostrofo')",
                                "INSERT INTO CPFORNECED (CODFOR, RAZFOR) VALUES ('9', 'Curto')", "COMMIT"}) {
            q.SetSQL(QString::fromLatin1(sql));
            q.Execute();
        }
    }
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fornecedores, Familia::Produtos}))
        << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(Listados(DaFamilia(QStringLiteral("Clientes"))),
              (std::vector<Listado>{{Tipo::Cortado, 1, "987654321", "CLIENTE.CODCLIENTE", "987654321", "98765432"}}));
    // The supplier's rule drops the apostrophe before it keeps six characters: "ONeil" fits.
    EXPECT_EQ(Listados(DaFamilia(QStringLiteral("Fornecedores"))),
              (std::vector<Listado>{{Tipo::Cortado, 1, "7654321", "FORNECE.CODFORNEC", "7654321", "765432"}}));
    EXPECT_EQ(Listados(DaFamilia(QStringLiteral("Produtos"))),
              (std::vector<Listado>{{Tipo::Cortado, 1, "1234567", "PRODUTO.CODPROD", "1234567", "123456"}}));
}

// A name is one line: a tab or a line break inside it is written as a blank and listed as changed, while
// an address keeps its own. A product's brand looked up by that name finds the manufacturer written
// from it, never a second row.
TEST_F(RelatorioDaExecucao, NomeComTabulacaoOuQuebraDeLinhaGravadoNumaLinhaEListado) {
    Origem({{{"CODCLI", "1"}, {"RAZCLI", "Maria\tda Silva\r\nME"}, {"ENDENT", "Rua A\nfundos"}},
            {{"CODCLI", "2"}, {"RAZCLI", "Sem controle"}}});
    {
        db::Query q(origem);
        for (const char* sql : {"INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('7', 'Tab' || ASCII_CHAR(9) || 'Quebra')",
                                "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODMARCA) VALUES ('1', 'Linha' || ASCII_CHAR(10) || 'Dois', '7')",
                                "COMMIT"}) {
            q.SetSQL(QString::fromLatin1(sql));
            q.Execute();
        }
    }
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes, Familia::Produtos}))
        << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(Valores(QStringLiteral("CLIENTE"), {QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"),
                                                  QStringLiteral("NOMEFANTASIA")},
                      QStringLiteral("CODCLIENTE")),
              (QStringList{"00000001|MARIA DA SILVA  ME|MARIA DA SILVA  ME", "00000002|SEM CONTROLE|SEM CONTROLE"}));
    EXPECT_TRUE(Valores(QStringLiteral("CLIENTE"), {QStringLiteral("ENDERECO")}, QStringLiteral("CODCLIENTE"))
                    .front()
                    .startsWith(QStringLiteral("Rua A\nfundos")));
    EXPECT_EQ(Valores(QStringLiteral("CADFABR"), {QStringLiteral("CODFABRIC"), QStringLiteral("DESCRICAO")},
                      QStringLiteral("CODFABRIC")),
              QStringList{"00001|TAB QUEBRA"});
    EXPECT_EQ(Valores(QStringLiteral("PRODUTO"), {QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"),
                                                  QStringLiteral("CODFABRIC")},
                      QStringLiteral("CODPROD")),
              QStringList{"000001|Linha Dois|00001"});

    const FamiliaRelatorio& c = DaFamilia(QStringLiteral("Clientes"));
    EXPECT_EQ(c.Alterados, (QMap<QString, qint64>{{"CLIENTE.NOME", 1}, {"CLIENTE.NOMEFANTASIA", 1}}));
    EXPECT_EQ(Listados(c), (std::vector<Listado>{
                               {Tipo::Alterado, 1, "1", "CLIENTE.NOME", "MARIA\tDA SILVA\r\nME", "MARIA DA SILVA  ME"},
                               {Tipo::Alterado, 1, "1", "CLIENTE.NOMEFANTASIA", "MARIA\tDA SILVA\r\nME",
                                "MARIA DA SILVA  ME"},
                           }));
    for (const OcorrenciaRelatorio& o : c.Ocorrencias) EXPECT_EQ(o.Motivo, TRelatorioExecucao::kMotivoControle);
    EXPECT_EQ(DaFamilia(QStringLiteral("Fabricantes")).Alterados,
              (QMap<QString, qint64>{{"CADFABR.DESCRICAO", 1}}));
    // The product's brand, looked up by its one-line form, is listed as changed too.
    EXPECT_EQ(DaFamilia(QStringLiteral("Produtos")).Alterados,
              (QMap<QString, qint64>{{"CADFABR.DESCRICAO", 1}, {"PRODUTO.DESCRICAO", 1}}));
}

// The address joins the street and the number. A street a store wrote with blanks after it keeps them
// inside the joined text, so a number pushed past the column's 60 characters is cut: that cut is
// reported like any other, and an address that fits is not.
TEST_F(RelatorioDaExecucao, EnderecoCortadoNoNumeroMesmoComBrancosDepoisDaRua) {
    const QString ruaComBrancos = QStringLiteral("RUA DAS FLORES") + QString(40, QLatin1Char(' '));
    const QString ruaLonga = QStringLiteral("AVENIDA ").leftJustified(58, QLatin1Char('X'));
    Origem({{{"CODCLI", "1"}, {"RAZCLI", "Um"}, {"ENDENT", ruaComBrancos}, {"NUMENT", "1234567890"}},
            {{"CODCLI", "2"}, {"RAZCLI", "Dois"}, {"ENDENT", "RUA A   "}, {"NUMENT", "10"}},
            {{"CODCLI", "3"}, {"RAZCLI", "Tres"}, {"ENDENT", "AVENIDA BRASIL"}, {"NUMENT", "100"}},
            {{"CODCLI", "4"}, {"RAZCLI", "Quatro"}, {"ENDENT", ruaLonga}, {"NUMENT", "12"}},
            {{"CODCLI", "5"}, {"RAZCLI", "Cinco"}, {"ENDENT", ruaComBrancos}, {"NUMENT", "1"}}});
    ASSERT_TRUE(Executa({Familia::Clientes}));
    const QString gravado1 = ruaComBrancos + QStringLiteral(" 12345");
    const QString gravado4 = ruaLonga + QStringLiteral(" 1");
    EXPECT_EQ(
        Valores(QStringLiteral("CLIENTE"), {QStringLiteral("CODCLIENTE"), QStringLiteral("ENDERECO")},
                QStringLiteral("CODCLIENTE")),
        (QStringList{QStringLiteral("00000001|") + gravado1, QStringLiteral("00000002|RUA A    10"),
                     QStringLiteral("00000003|AVENIDA BRASIL 100"), QStringLiteral("00000004|") + gravado4,
                     QStringLiteral("00000005|") + ruaComBrancos + QStringLiteral(" 1")}));
    const FamiliaRelatorio& c = DaFamilia(QStringLiteral("Clientes"));
    EXPECT_EQ(c.Cortes, (QMap<QString, qint64>{{"CLIENTE.ENDERECO", 2}}));
    EXPECT_EQ(Listados(c),
              (std::vector<Listado>{
                  {Tipo::Cortado, 1, "1", "CLIENTE.ENDERECO", ruaComBrancos + QStringLiteral(" 1234567890"),
                   gravado1},
                  {Tipo::Cortado, 4, "4", "CLIENTE.ENDERECO", ruaLonga + QStringLiteral(" 12"), gravado4},
              }));
}

TEST_F(RelatorioDaExecucao, ReferenciasDosProdutosEncontradasECriadasPorTabela) {
    Grupos({{"01", 1, "Ferramentas"}, {"02", 1, "Tintas"}});
    {
        db::Query q(origem);
        for (const char* sql :
             {"INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('7', 'Tramontina')",
              "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODGRUP, CODMARCA, CODFISC) VALUES ('1', 'Martelo', "
              "'01', '7', '82052000')",
              "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODGRUP, CODMARCA, CODFISC) VALUES ('2', 'Alicate', "
              "'01', '7', '82032000')",
              "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODGRUP) VALUES ('3', 'Verniz', '02')", "COMMIT"}) {
            q.SetSQL(QString::fromLatin1(sql));
            q.Execute();
        }
    }
    // The fiscal class of the first product is there already.
    PreparaDestino(
        {QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '82052000')")});
    ASSERT_TRUE(Executa({Familia::GruposProdutos, Familia::Produtos}))
        << TextosDasCaixas().join('\n').toStdString();
    const FamiliaRelatorio& p = DaFamilia(QStringLiteral("Produtos"));
    EXPECT_EQ(p.Gravados, 3) << relatorio::TabelaTexto(*controlador.Relatorio()).toStdString();
    EXPECT_EQ(p.GravadosPorTabela.value(QStringLiteral("PRODUTO")), 3);
    // Each row is counted once: later products meet it among the codes remembered in the run.
    const auto figura = [&p](const char* tabela) {
        const ReferenciaRelatorio r = p.Referencias.value(QString::fromLatin1(tabela));
        return std::pair<qint64, qint64>{r.Encontrados, r.Criados};
    };
    EXPECT_EQ(figura("GRUPROD"), (std::pair<qint64, qint64>{2, 0}));
    EXPECT_EQ(figura("CADFABR"), (std::pair<qint64, qint64>{0, 1}));
    EXPECT_EQ(figura("CLASFISC"), (std::pair<qint64, qint64>{1, 1}));
}

TEST_F(RelatorioDaExecucao, CortesDosProdutosContamAUnidadeEOCodigoFiscal) {
    {
        db::Query q(origem);
        for (const char* sql :
             {"INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODUNID, CODFISC) VALUES ('1', 'Cabo', 'METROS', "
              "'8544.49.00')",
              "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODUNID, CODFISC) VALUES ('2', 'Fio', 'ROLO500M', "
              "' 8544.49.00 ')",
              "INSERT INTO EQPRODUTO (CODPROD, DESCPROD, CODUNID, CODFISC) VALUES ('3', 'Prego', 'KG', '73170090')",
              "COMMIT"}) {
            q.SetSQL(QString::fromLatin1(sql));
            q.Execute();
        }
    }
    ASSERT_TRUE(Executa({Familia::Produtos})) << TextosDasCaixas().join('\n').toStdString();
    const FamiliaRelatorio& p = DaFamilia(QStringLiteral("Produtos"));
    // The unit is cut to the six characters of its column; both dotted codes are stored as their
    // digits, one fiscal class, and each is listed as changed (no digit was left out).
    EXPECT_EQ(p.Cortes.value(QStringLiteral("PRODUTO.UNIDADEENT")), 1);
    EXPECT_EQ(p.Cortes.value(QStringLiteral("CLASFISC.CODIGONCM")), 0);
    EXPECT_EQ(p.Alterados.value(QStringLiteral("CLASFISC.CODIGONCM")), 2);
    EXPECT_EQ(p.Referencias.value(QStringLiteral("CLASFISC")).Criados, 2);
    EXPECT_EQ(Listados(p), (std::vector<Listado>{
                               {Tipo::Alterado, 1, QStringLiteral("1"), QStringLiteral("CLASFISC.CODIGONCM"),
                                QStringLiteral("8544.49.00"), QStringLiteral("85444900")},
                               {Tipo::Alterado, 2, QStringLiteral("2"), QStringLiteral("CLASFISC.CODIGONCM"),
                                QStringLiteral("8544.49.00"), QStringLiteral("85444900")},
                               {Tipo::Cortado, 2, QStringLiteral("2"), QStringLiteral("PRODUTO.UNIDADEENT"),
                                QStringLiteral("ROLO500M"), QStringLiteral("ROLO50")},
                           }));
}

TEST(DeclaracaoDoRelatorio, CadaColunaVerificadaEUmaColunaQueAFamiliaGrava) {
    // A checked column the writer does not declare is never compared, and its cuts go unreported.
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        SCOPED_TRACE(TClassesConversaoController::NomeExibicao(f).toStdString());
        const std::vector<TEscritaDestino> escritas = TClassesConversaoController::EscritasDestino(f);
        const DeclaracaoFamiliaRelatorio d = TClassesConversaoController::DeclaracaoRelatorio(f);
        EXPECT_FALSE(d.Colunas.empty());
        for (const ColunaVerificada& c : d.Colunas) {
            const QString coluna = c.Coluna.mid(c.Coluna.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
            const bool declarada = std::any_of(escritas.begin(), escritas.end(), [&](const TEscritaDestino& e) {
                return e.Tabela.compare(c.Tabela, Qt::CaseInsensitive) == 0 && e.Colunas.contains(coluna);
            });
            EXPECT_TRUE(declarada) << c.Tabela.toStdString() << "." << coluna.toStdString();
        }
    }
}

// Past the report's limits (50 of a kind, 5 cuts a column) the list beside the kept report still has
// every row: 55 brands the destination refuses (a repeated description, which names its column) and 7
// cut, each with its row, key, column, values and the destination's reason.
TEST_F(RelatorioDaExecucao, ListaCadaRegistroAlemDosLimitesDoRelatorio) {
    std::vector<std::optional<QString>> marcas;
    marcas.push_back(QStringLiteral("Repetida"));
    for (int i = 0; i < 55; ++i) marcas.push_back(QStringLiteral("repetida"));
    for (int i = 0; i < 7; ++i) marcas.push_back(QString::number(i) + kMarcaLonga);
    Marcas(marcas);
    PreparaDestino({QStringLiteral("ALTER TABLE CADFABR ADD CONSTRAINT UQ_DESCRICAO UNIQUE (DESCRICAO)")});
    ASSERT_TRUE(Executa({Familia::Fabricantes}));
    const TRelatorioExecucao& r = *controlador.Relatorio();
    const FamiliaRelatorio& m = DaFamilia(QStringLiteral("Fabricantes"));
    EXPECT_EQ(m.Rejeitados, 55);
    EXPECT_EQ(m.Cortes.value(QStringLiteral("CADFABR.DESCRICAO")), 7);
    EXPECT_EQ(m.Ocorrencias.size(), 55u);  // 50 refused and 5 cuts listed in the report

    // Beside the kept reports, readable by its owner only, and named by every form of the report.
    ASSERT_FALSE(r.ArquivoOcorrencias.isEmpty());
    EXPECT_EQ(QFileInfo(r.ArquivoOcorrencias).absolutePath(),
              QFileInfo(relatorio::PastaGuardados()).absoluteFilePath());
    EXPECT_EQ(QFile::permissions(r.ArquivoOcorrencias) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& forma : {relatorio::Html(r), relatorio::Csv(r)})
        EXPECT_TRUE(forma.contains(r.ArquivoOcorrencias));
    QStringList linhas = Le(r.ArquivoOcorrencias).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1 + 55 + 7);
    // UTF-8 with a byte order mark, for a spreadsheet (reading it as UTF-8 leaves the mark out).
    QFile bruto(r.ArquivoOcorrencias);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    EXPECT_EQ(bruto.read(3), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(linhas.takeFirst(),
              QStringLiteral("familia;registro_origem;campo_chave_origem;chave_origem;tipo;coluna;"
                             "valor_lido;valor_gravado;motivo"));
    for (int i = 0; i < 55; ++i) {
        const QStringList campos = linhas[i].split(u';');
        ASSERT_GE(campos.size(), 9) << linhas[i].toStdString();
        EXPECT_EQ(campos.mid(0, 7), (QStringList{"Fabricantes", QString::number(i + 2), "DESCMARCA",
                                                 "repetida", "rejeitado", "CADFABR.DESCRICAO", "repetida"}));
        EXPECT_TRUE(linhas[i].contains(QStringLiteral("UQ_DESCRICAO"))) << linhas[i].toStdString();
    }
    for (int i = 0; i < 7; ++i) {
        const QString lida = QString::number(i) + kMarcaLonga;
        EXPECT_EQ(linhas[55 + i],
                  QStringLiteral("Fabricantes;%1;DESCMARCA;%2;cortado;CADFABR.DESCRICAO;%2;%3;cortado "
                                 "para caber na coluna")
                      .arg(57 + i)
                      .arg(lida, lida.toUpper().left(30)));
    }
}

// Counts as the technician reads them in the table and the page: a dot between thousands and the noun
// in the number's form; the CSV keeps bare numbers for a spreadsheet.
TEST(FormatosDoRelatorio, ContagensComMilharesEPluralNoTextoENaPaginaNuncaNoCsv) {
    TRelatorioExecucao r;
    r.Inicio = QDateTime(QDate(2026, 12, 15), QTime(20, 15, 30));
    r.Confirmada = true;
    FamiliaRelatorio f;
    f.Nome = QStringLiteral("Produtos");
    f.TotalOrigem = f.Lidos = 12345;
    f.Gravados = 12344;
    f.Cortes = {{QStringLiteral("PRODUTO.DESCRICAO"), 1}, {QStringLiteral("PRODUTO.REFERENCIA"), 1234}};
    f.Alterados = {{QStringLiteral("CADFABR.DESCRICAO"), 2}, {QStringLiteral("PRODUTO.DESCRICAO"), 5432}};
    r.Familias.push_back(f);
    r.Falha.RestouNoDestino = {{QStringLiteral("PRODUTO"), 1}};
    r.Falha.Houve = true;

    const QString texto = relatorio::TabelaTexto(r);
    for (const char* esperado :
         {"12.345", "12.344", "Produtos: 1 valor cortado em PRODUTO.DESCRICAO\n",
          "Produtos: 1.234 valores cortados em PRODUTO.REFERENCIA\n", "Ficaram no destino: 1 registro em PRODUTO\n",
          "Produtos: 2 valores alterados em CADFABR.DESCRICAO\n",
          "Produtos: 5.432 valores alterados em PRODUTO.DESCRICAO\n"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The family's line sums the cuts and the changed values over their columns.
    EXPECT_EQ(relatorio::LinhaFamilia(f).mid(5, 2), (QStringList{QStringLiteral("1.235"), QStringLiteral("5.434")}));
    EXPECT_EQ(relatorio::CabecalhoFamilias().mid(5, 2), (QStringList{QStringLiteral("Cortes"), QStringLiteral("Alterados")}));
    const QString html = relatorio::Html(r);
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"n\">12.345</td>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"n\">1.234</td>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Valores alterados</th></tr>\n<tr><td>CADFABR.DESCRICAO</td><td "
                                             "class=\"n\">2</td></tr>")))
        << html.toStdString();
    const QString csv = relatorio::Csv(r);
    // The changed values' count closes the family's line, after the columns a sheet already reads.
    EXPECT_TRUE(csv.contains(QStringLiteral("Produtos;12345;12345;12344;0;0;1235;"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(";5434\r\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("familia;coluna;alterados\r\nProdutos;CADFABR.DESCRICAO;2\r\n"
                                            "Produtos;PRODUTO.DESCRICAO;5432\r\n")))
        << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("12.345")));
}

TEST_F(RelatorioDaExecucao, FalhaNomeiaORegistroAChaveEOQueFicouNoDestino) {
    Origem({{{"CODCLI", "1"}, {"RAZCLI", "Um"}}, {{"CODCLI", "001"}, {"RAZCLI", "Dois"}}});
    Marcas({QStringLiteral("Tramontina")});
    ASSERT_FALSE(Executa({Familia::Fabricantes, Familia::Clientes}));
    const TRelatorioExecucao& r = *controlador.Relatorio();
    EXPECT_FALSE(r.Confirmada);
    ASSERT_TRUE(r.Falha.Houve);
    EXPECT_EQ(r.Falha.Familia, QStringLiteral("Clientes"));
    EXPECT_EQ(r.Falha.Registro, 2);
    EXPECT_EQ(r.Falha.Chave, QStringLiteral("001"));
    EXPECT_TRUE(r.Falha.Mensagem.contains(QStringLiteral("PK_CLIENTE"))) << r.Falha.Mensagem.toStdString();
    // The clearing committed the empty tables, the rollback took the row written since. NCLIENTE is
    // only added to, never emptied: it is not among them.
    EXPECT_EQ(r.Falha.RestouNoDestino, (QMap<QString, qint64>{{"CLIENTE", 0}, {"COMPCLIE", 0}}));
    // Customers run first: the manufacturers never started.
    ASSERT_EQ(r.Familias.size(), 1u);
    const FamiliaRelatorio& c = DaFamilia(QStringLiteral("Clientes"));
    EXPECT_FALSE(c.Concluida);
    EXPECT_EQ(c.Lidos, 2);
    // The first row was written, then undone by the rollback: the figures count what stayed.
    EXPECT_EQ(c.Gravados, 0);
    EXPECT_EQ(c.GravadosPorTabela.value(QStringLiteral("CLIENTE"), -1), 0);
    EXPECT_EQ(c.Pulados, 0);  // the row that ended the run is not a skipped one
    const QString texto = relatorio::TabelaTexto(r);
    EXPECT_TRUE(
        texto.contains(QStringLiteral("A conversão parou em Clientes, registro 2 da origem (chave 001): ")))
        << texto.toStdString();
    // The box tells it as a stop's does: the row, what stayed, what was emptied and not filled again.
    ASSERT_FALSE(caixas.shown.empty());
    const QStringList caixa = caixas.shown.back().text.split(u'\r');
    ASSERT_EQ(caixa.size(), 4) << caixas.shown.back().text.toStdString();
    EXPECT_TRUE(caixa[0].startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")));
    EXPECT_EQ(caixa[1], QStringLiteral("Registro da origem que falhou: Clientes, registro 2 (CODCLI 001)."));
    EXPECT_EQ(caixa[2], QStringLiteral("Nenhuma família ficou convertida no destino."));
    EXPECT_EQ(caixa[3], QStringLiteral("Clientes não chegou ao fim; as suas tabelas foram esvaziadas e não foram "
                                       "preenchidas de novo: CLIENTE (0 registros), COMPCLIE (0 registros)."));
}

TEST_F(RelatorioDaExecucao, HtmlECsvAbremComAsFiguras) {
    OrigemConhecida();
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes}));
    const TRelatorioExecucao& r = *controlador.Relatorio();
    const QString html = Pasta() + QStringLiteral("/r.HTML");
    const QString csv = Pasta() + QStringLiteral("/r.csv");
    QString erro;
    ASSERT_TRUE(relatorio::Grava(r, html, &erro)) << erro.toStdString();
    ASSERT_TRUE(relatorio::Grava(r, csv, &erro)) << erro.toStdString();
    EXPECT_FALSE(relatorio::Grava(r, Pasta() + QStringLiteral("/r.txt"), &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral(".html ou .csv"))) << erro.toStdString();
    EXPECT_FALSE(relatorio::Grava(r, Pasta() + QStringLiteral("/nao/existe/r.csv"), &erro));

    QTextDocument pagina;
    pagina.setHtml(Le(html));
    const QString visto = pagina.toPlainText();
    for (const char* trecho : {"Clientes", "Fabricantes", "CLIENTE.FONE", "CADFABR.DESCRICAO", "sem nome",
                               "SEM_RUIM", "03133334444", "CIDADES"})
        EXPECT_TRUE(visto.contains(QString::fromUtf8(trecho))) << trecho;
    const QString fonte = Le(html);
    // The family table's rows, and the chart beside them.
    EXPECT_TRUE(
        fonte.contains(QStringLiteral("<tr><td>Clientes</td><td class=\"n\">4</td><td class=\"n\">3</td>"
                                      "<td class=\"n\">1</td><td class=\"n\">0</td><td class=\"n\">3</td>")));
    EXPECT_TRUE(
        fonte.contains(QStringLiteral("<tr><td>Fabricantes</td><td class=\"n\">3</td><td class=\"n\">2</td>"
                                      "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">1</td>")));
    EXPECT_TRUE(fonte.contains(QStringLiteral("<svg"))) << "the chart";

    QStringList linhas = Le(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    QFile bruto(csv);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bruto.readAll().startsWith("\xEF\xBB\xBF")) << "a spreadsheet reads it as UTF-8";
    const auto comeca = [&linhas](const QString& inicio) {
        QStringList achadas;
        for (const QString& l : linhas)
            if (l.startsWith(inicio)) achadas << l;
        return achadas;
    };
    EXPECT_EQ(comeca(QStringLiteral("Clientes;4;4;3;1;0;3;")).size(), 1) << Le(csv).toStdString();
    EXPECT_EQ(comeca(QStringLiteral("Fabricantes;3;3;2;0;1;1;")).size(), 1);
    EXPECT_EQ(comeca(QStringLiteral("Clientes;CIDADES;1;1")).size(), 1);
    EXPECT_EQ(comeca(QStringLiteral("Clientes;CLIENTE.FONE;1")).size(), 1);
    EXPECT_EQ(comeca(QStringLiteral("Clientes;3;3;cortado;CLIENTE.FONE;") + kDddLongo + kFoneLongo +
                     QStringLiteral(";03133334444;"))
                  .size(),
              1);
    EXPECT_EQ(comeca(QStringLiteral("Clientes;2;2;pulado;;2;;sem nome")).size(), 1);
    EXPECT_EQ(comeca(QStringLiteral("Fabricantes;2;Ruim;rejeitado;;Ruim;;")).size(), 1);
}

// The conference after the run: the rows the run refused or left out accounted for, its lines in the
// report's HTML and CSV, and kept with it.
TEST_F(RelatorioDaExecucao, AConferenciaDepoisDaExecucaoEstaNoRelatorioEGuardada) {
    OrigemConhecida();
    controlador.ConfereAoFim();
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes}));
    TRelatorioExecucao& r = *controlador.Relatorio();
    ASSERT_GE(r.Conferencia.size(), 4) << r.Conferencia.join('\n').toStdString();
    EXPECT_TRUE(r.Conferencia[0].startsWith(QStringLiteral("Origem: "))) << r.Conferencia[0].toStdString();
    EXPECT_TRUE(r.Conferencia[1].startsWith(QStringLiteral("Destino: "))) << r.Conferencia[1].toStdString();
    EXPECT_TRUE(r.Conferencia.contains(QStringLiteral("Conferência do destino: tudo confere.")))
        << r.Conferencia.join('\n').toStdString();
    EXPECT_TRUE(r.Conferencia.contains(QStringLiteral(
        "Fabricantes: 3 na origem = 2 no destino iguais + 1 recusados na conversão; 0 diferentes, 0 faltando, 0 a mais")))
        << r.Conferencia.join('\n').toStdString();

    const QString html = Pasta() + QStringLiteral("/r.html");
    const QString csv = Pasta() + QStringLiteral("/r.csv");
    QString erro;
    ASSERT_TRUE(relatorio::Grava(r, html, &erro)) << erro.toStdString();
    ASSERT_TRUE(relatorio::Grava(r, csv, &erro)) << erro.toStdString();
    EXPECT_TRUE(Le(html).contains(QStringLiteral("<h2>Conferência do destino</h2>")));
    EXPECT_TRUE(Le(csv).contains(QStringLiteral("\r\nconferencia;Conferência do destino: tudo confere.\r\n")));
    const auto lido = relatorio::Le(relatorio::Guarda(r));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->Conferencia, r.Conferencia);
}

TEST_F(RelatorioDaExecucao, GuardadosDoMaisNovoAoMaisVelhoEIguaisAoQueSeGuardou) {
    EXPECT_TRUE(relatorio::Guardados().isEmpty());
    OrigemConhecida();
    ASSERT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes}));
    TRelatorioExecucao& r = *controlador.Relatorio();
    r.AdicionaNota(QStringLiteral("simulação: o destino real não foi alterado"));
    const QDateTime inicio = r.Inicio;
    r.Inicio = inicio.addSecs(-120);
    const QString velho = relatorio::Guarda(r);
    r.Inicio = inicio.addSecs(60);
    const QString novo = relatorio::Guarda(r);
    r.Inicio = inicio;
    const QString meio = relatorio::Guarda(r);
    ASSERT_FALSE(velho.isEmpty());
    EXPECT_TRUE(velho.startsWith(Pasta())) << velho.toStdString();
    EXPECT_EQ(relatorio::Guardados(), (QStringList{novo, meio, velho}));

    const auto lido = relatorio::Le(meio);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->ParaJson(), r.ParaJson());
    EXPECT_EQ(lido->Notas, QStringList{QStringLiteral("simulação: o destino real não foi alterado")});
    EXPECT_FALSE(relatorio::Le(Pasta() + QStringLiteral("/nada.json")).has_value());
}

// The kept reports hold names and tax numbers: a folder only their owner enters, files only their
// owner reads, and the last 100 runs, each going with its list of rows.
TEST_F(RelatorioDaExecucao, GuardadosSoDoDonoEOsUltimosCem) {
    OrigemConhecida();
    ASSERT_TRUE(Executa({Familia::Fabricantes}));
    TRelatorioExecucao& r = *controlador.Relatorio();
    const QString listaDoPrimeiro = r.ArquivoOcorrencias;
    ASSERT_TRUE(QFileInfo::exists(listaDoPrimeiro));
    const QDateTime inicio = r.Inicio;
    const QString primeiro = relatorio::Guarda(r);
    EXPECT_EQ(QFile::permissions(relatorio::PastaGuardados()) & ~QFileDevice::Permissions(0x0700),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFile::permissions(primeiro) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    r.ArquivoOcorrencias.clear();
    QStringList depois;
    for (int i = 1; i <= relatorio::kMantidos; ++i) {
        r.Inicio = inicio.addSecs(i);
        depois << relatorio::Guarda(r);
    }
    const QStringList guardados = relatorio::Guardados();
    EXPECT_EQ(guardados.size(), relatorio::kMantidos);
    EXPECT_FALSE(guardados.contains(primeiro));
    EXPECT_FALSE(QFileInfo::exists(primeiro));
    EXPECT_FALSE(QFileInfo::exists(listaDoPrimeiro)) << "its list goes with it";
    EXPECT_EQ(guardados.first(), depois.last());
}

TEST_F(RelatorioDaExecucao, SemJanelaOTerminalMostraEORelatorioGrava) {
    OrigemConhecida();
    origem.Disconnect();
    destino.Disconnect();
    const QString csv = Pasta() + QStringLiteral("/saida.csv");
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"),
                             caminhoDestino_, QStringLiteral("--familias"),
                             QStringLiteral("clientes,fabricantes"), QStringLiteral("--relatorio"), csv});
    const QString erros = s.linhasDeErro.join(u'\n');
    EXPECT_EQ(s.codigo, 3) << erros.toStdString();
    // The table at the end: the family's figures lined up under their headings.
    EXPECT_TRUE(s.linhasDeErro.contains(QStringLiteral("Relatório da conversão"))) << erros.toStdString();
    bool linhaClientes = false;
    for (const QString& l : s.linhasDeErro)
        linhaClientes |= l.simplified().startsWith(QStringLiteral("Clientes 4 3 1 0 3 "));
    EXPECT_TRUE(linhaClientes) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Clientes: 1 encontrados e 1 criados em CIDADES")));
    EXPECT_TRUE(Le(csv).contains(QStringLiteral("\r\nFabricantes;3;3;2;0;1;1;")));
    // Kept, too.
    ASSERT_EQ(relatorio::Guardados().size(), 1);
    EXPECT_EQ(relatorio::Le(relatorio::Guardados().front())->Familias.size(), 2u);

    const apoio::Saida ruim =
        apoio::RodaPrograma({QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"),
                             caminhoDestino_, QStringLiteral("--familias"), QStringLiteral("clientes"),
                             QStringLiteral("--relatorio"), Pasta() + QStringLiteral("/r.pdf")});
    EXPECT_EQ(ruim.codigo, 2);
    EXPECT_TRUE(ruim.linhasDeErro.join(u'\n').contains(
        QStringLiteral("--relatorio espera um arquivo .html ou .csv")));
    EXPECT_EQ(relatorio::Guardados().size(), 1) << "bad usage runs nothing";
}

}  // namespace
