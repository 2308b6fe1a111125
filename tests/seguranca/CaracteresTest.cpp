// The character-set check: values read as stored and shown as each connection set reads them, with
// the warnings that matter (UTF-8 read as WIN1252, bytes that are no characters of the set, characters
// the connection set lacks); in the window the dialog that holds a run only when something looks
// wrong, and the set chosen there used by the run; without a window a warning that holds nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "AmostrasCaracteres.h"
#include "Bancos.h"
#include "ConfiguracaoConexao.h"
#include "DialogoCaracteres.h"
#include "TelaPrincipal.h"

namespace {

using seguranca::Conteudo;
using seguranca::Copias;

// Writes brands with these stored bytes, through a connection that hands bytes over as they are.
void GravaMarcas(const QString& banco, const std::vector<QByteArray>& valores,
                 const QString& conjunto = "NONE") {
    db::Connection c;
    c.SetDatabaseName(banco);
    c.SetCharacterSet(conjunto);
    db::Query q(c);
    q.SetSQL(QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)"));
    int codigo = 100;
    for (const QByteArray& v : valores) {
        q.SetParamText(QStringLiteral("C"), QString::number(++codigo));
        // In NONE a text is its bytes, one character each; in UTF8 the bytes are the text's encoding.
        q.SetParamText(QStringLiteral("D"),
                       conjunto == QLatin1String("NONE") ? QString::fromLatin1(v) : QString::fromUtf8(v));
        q.Execute();
    }
    c.DefaultTransaction().Commit();
}

std::vector<AmostraCaracteres> Amostras(const QString& banco) {
    db::Connection bruta;
    TAmostrasCaracteres::AbreBruta(TConfiguracaoConexao(), banco, bruta);
    return TAmostrasCaracteres::Le(bruta, TAmostrasCaracteres::TabelasDe(FamiliasMarcadas{}));
}

class Caracteres : public seguranca::Bancos {};

TEST_F(Caracteres, CadaConjuntoLeOsBytesGuardadosEAvisaDoQueEstaErrado) {
    // A legacy origin declared WIN1252 that received UTF-8, one without any set (NONE), and a UTF8 one.
    GravaMarcas(origem, {QByteArray("Jos\xC3\xA9"), QByteArray("Ab\x81"), QByteArray("Caf\xE9"),
                         QByteArray("Ascii")});
    const QString semConjunto = Arquivo(QStringLiteral("origem-none.fdb"));
    support::BuildDatabase(semConjunto, 3, support::SchemaFile(QStringLiteral("origem.sql")),
                           QStringLiteral("NONE"));
    GravaMarcas(semConjunto, {QByteArray("Jos\xC3\xA9"), QByteArray("Caf\xE9")});
    const QString utf8 = bancos.Create(support::Schema::OrigemUtf8, QStringLiteral("origem-utf8.fdb"));
    GravaMarcas(utf8,
                {QByteArray("\xC5\x81\xC3\xB3"
                            "d\xC5\xBA"),
                 QByteArray("S\xC3\xA3o")},
                QStringLiteral("UTF8"));

    using P = ProblemaCaracteres;
    const struct {
        QString banco;
        QByteArray bytes;
        const char* conjunto;
        QString texto;
        ProblemaCaracteres problema;
    } casos[] = {
        {origem, "Jos\xC3\xA9", "WIN1252", QStringLiteral("JosÃ©"), P::PareceUtf8},
        {origem, "Jos\xC3\xA9", "UTF8", QStringLiteral("JosÃ©"), P::PareceUtf8},  // the column's set reads it
        {origem, "Ab\x81", "WIN1252", QStringLiteral("Ab") + QChar(0x81), P::BytesInvalidos},
        {origem, "Caf\xE9", "WIN1252", QStringLiteral("Café"), P::Nenhum},
        {origem, "Caf\xE9", "UTF8", QStringLiteral("Café"), P::Nenhum},
        {semConjunto, "Jos\xC3\xA9", "WIN1252", QStringLiteral("JosÃ©"), P::PareceUtf8},
        {semConjunto, "Jos\xC3\xA9", "UTF8", QStringLiteral("José"), P::Nenhum},
        {semConjunto, "Caf\xE9", "UTF8", QStringLiteral("Caf") + QChar(0xFFFD), P::BytesInvalidos},
        {semConjunto, "Caf\xE9", "ISO8859_1", QStringLiteral("Café"), P::Nenhum},
        {utf8,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "WIN1252", QStringLiteral("Łódź"), P::ForaDoConjunto},
        {utf8,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "UTF8", QStringLiteral("Łódź"), P::Nenhum},
        {utf8, "S\xC3\xA3o", "WIN1252", QStringLiteral("São"), P::Nenhum},
    };
    std::map<QString, std::vector<AmostraCaracteres>> lidas;
    for (const QString& banco : {origem, semConjunto, utf8}) lidas[banco] = Amostras(banco);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " " + c.conjunto);
        const auto& amostras = lidas[c.banco];
        const auto a = std::find_if(amostras.begin(), amostras.end(),
                                    [&](const AmostraCaracteres& x) { return x.Bytes == c.bytes; });
        ASSERT_NE(a, amostras.end());
        EXPECT_EQ(a->Tabela, QStringLiteral("EQMARCA"));
        EXPECT_EQ(a->Coluna, QStringLiteral("DESCMARCA"));
        const LeituraCaracteres l = TAmostrasCaracteres::Le(*a, QString::fromLatin1(c.conjunto));
        EXPECT_EQ(l.Texto, c.texto);
        EXPECT_EQ(l.Problema, c.problema) << l.Aviso.toStdString();
        EXPECT_EQ(l.Aviso.isEmpty(), c.problema == P::Nenhum);
    }
    // Only values beyond ASCII are samples, the unusual ones first.
    const auto& win = lidas[origem];
    ASSERT_EQ(win.size(), 3u);
    EXPECT_EQ(win[2].Bytes, QByteArray("Caf\xE9"));
    EXPECT_EQ(win[0].ConjuntoColuna, QStringLiteral("WIN1252"));
    EXPECT_EQ(lidas[semConjunto][0].ConjuntoColuna, QStringLiteral("NONE"));
    // The warning lines never carry a control character from the origin.
    EXPECT_EQ(TAmostrasCaracteres::Avisos(win, QStringLiteral("WIN1252")),
              (QStringList{QStringLiteral("EQMARCA.DESCMARCA: \"JosÃ©\" parece texto UTF-8 lido como WIN1252 "
                                          "(\"Ã©\" no lugar de \"é\")"),
                           QStringLiteral("EQMARCA.DESCMARCA: \"Ab") + QChar(0xFFFD) +
                               QStringLiteral("\" tem bytes que não são caracteres de WIN1252")}));
    // UTF-8 bytes in a column without a set: the warning says how to read them.
    EXPECT_EQ(TAmostrasCaracteres::Avisos(lidas[semConjunto], QStringLiteral("WIN1252")).value(0),
              QStringLiteral("EQMARCA.DESCMARCA: \"JosÃ©\" parece texto UTF-8 lido como WIN1252 (\"Ã©\" no lugar de "
                             "\"é\"); a coluna não declara conjunto de caracteres (NONE): escolha UTF8 como conjunto "
                             "de caracteres da origem nas configurações de conexão para lê-lo como \"José\""));
    EXPECT_FALSE(TAmostrasCaracteres::HaSuspeita(lidas[utf8], QStringLiteral("UTF8")));
    EXPECT_TRUE(TAmostrasCaracteres::HaSuspeita(lidas[utf8], QStringLiteral("WIN1252")));
}

class CaracteresNaJanela : public seguranca::JanelaComBancos {
protected:
    // The tests of this process share one settings folder: the origin's set goes back to the default.
    ~CaracteresNaJanela() override {
        TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
        config.CharsetOrigem = QStringLiteral("WIN1252");
        config.Grava();
    }
};

TEST_F(CaracteresNaJanela, OAvisoAntesDaConversaoPodeParaLaEOConjuntoEscolhidoValeParaAConversao) {
    // An origin without a character set that a newer system filled with UTF-8.
    const QString semConjunto = Arquivo(QStringLiteral("origem-none.fdb"));
    support::BuildDatabase(semConjunto, 3, support::SchemaFile(QStringLiteral("origem.sql")),
                           QStringLiteral("NONE"));
    GravaMarcas(semConjunto, {QByteArray("Jos\xC3\xA9")});
    Escolhe("btnAbrirOrigem", semConjunto);
    Escolhe("btnAbrirQuintor", destino);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);

    // Cancelled: nothing happens.
    QStringList vistos;
    apoio::Responde<TDialogoCaracteres>([&](TDialogoCaracteres& d) {
        auto* tabela = d.findChild<QTableWidget*>(QStringLiteral("tblAmostras"));
        vistos << tabela->item(0, 1)->text() << tabela->item(0, 2)->text();
        d.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(vistos.value(0), QStringLiteral("JosÃ©"));
    EXPECT_TRUE(vistos.value(1).contains(QStringLiteral("UTF-8"))) << vistos.value(1).toStdString();
    EXPECT_TRUE(caixas.mostradas.empty());
    EXPECT_EQ(Conteudo(destino), antes);
    EXPECT_TRUE(Copias(Pasta()).isEmpty());

    // UTF8 chosen there: the warning goes, and the run reads the origin in it.
    QString resumo;
    apoio::Responde<TDialogoCaracteres>([&](TDialogoCaracteres& d) {
        d.findChild<QComboBox*>(QStringLiteral("cbxConjunto"))->setCurrentText(QStringLiteral("UTF8"));
        resumo = d.findChild<QLabel*>(QStringLiteral("lblResumo"))->text();
        d.findChild<QPushButton*>(QStringLiteral("btnContinuar"))->click();
    });
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(resumo, QStringLiteral("Os valores abaixo, lidos como UTF8, parecem corretos."));
    EXPECT_EQ(caixas.Vereditos(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    EXPECT_TRUE(Conteudo(destino)[QStringLiteral("CADFABR")].contains(
        QStringLiteral("CODFABRIC=00001|DESCRICAO=JOSé")))
        << Conteudo(destino)[QStringLiteral("CADFABR")].join('\n').toStdString();
    EXPECT_EQ(TConfiguracaoConexao::Carrega().CharsetOrigem, QStringLiteral("UTF8"));

    // Nothing looks wrong now: the next run starts without the dialog (one would fail the test by
    // blocking; a box recorder sees only the closing box).
    caixas.mostradas.clear();
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Vereditos(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});

    // The button beside the path shows the values even when they look right.
    QString lido;
    apoio::Responde<TDialogoCaracteres>([&](TDialogoCaracteres& d) {
        lido = d.findChild<QTableWidget*>(QStringLiteral("tblAmostras"))->item(0, 1)->text();
        d.reject();
    });
    Controle<QPushButton>("btnCaracteresOrigem")->click();
    EXPECT_EQ(lido, QStringLiteral("José"));
}

TEST_F(Caracteres, SemJanelaOAvisoSaiEAConversaoSegue) {
    GravaMarcas(origem, {QByteArray("Jos\xC3\xA9")});
    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
         QStringLiteral("--familias"), QStringLiteral("fabricantes"), QStringLiteral("--sem-backup")});
    EXPECT_EQ(s.codigo, 0) << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(s.linhasDeErro.contains(QStringLiteral(
        "Aviso: caracteres da origem lidos como WIN1252: EQMARCA.DESCMARCA: \"JosÃ©\" parece texto "
        "UTF-8 lido como WIN1252 (\"Ã©\" no lugar de \"é\")")))
        << s.linhasDeErro.join('\n').toStdString();
    EXPECT_TRUE(s.linhasDeErro.contains(QStringLiteral("Conversão concluída com sucesso!")));
}

}  // namespace
