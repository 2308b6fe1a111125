// Reference lookups: turn an origin name into a destination code, creating the reference row with the
// next free code when the name is missing. All of them run on the object's own statement in the
// connection's default transaction (FRetornaMaquina on a statement object of its own), so a row created here
// becomes durable at the run's next commit point, unless the lookup commits by itself.

#include "toolkit/ConsultasReferencia.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/MessageBoxes.h"
#include "toolkit/CapturaConferencia.h"
#include "toolkit/ColunasDeclaradas.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/MensagemErro.h"
#include "valores/TextoValor.h"

namespace {

// The codes the lookups have found or created, per table and search key. It lives in a slot of the
// destination connection rather than in a TConversao: every family creates lookups of its own on the
// one connection of the run, and a code one of them created is there for the next. Whatever may undo
// rows drops it all (a rollback, the attachment going away: the connection tells its slots), and so
// do the run's start and end; emptying a table drops that table's codes.
//
// Some tables are also known whole, within one transaction: every key of theirs is remembered, so a
// key missing here is missing from the table too, and their greatest code. That holds only in the
// snapshot the rows were read in: a commit drops it, since the next transaction sees what others
// committed meanwhile.
class TReferenciasConhecidas final : public db::ConnectionSlot {
public:
    std::optional<QString> Busca(const QString& tabela, const QString& chave) const {
        const auto t = tabelas_.constFind(tabela);
        if (t == tabelas_.constEnd()) return std::nullopt;
        const auto c = t->constFind(chave);
        if (c == t->constEnd()) return std::nullopt;
        return *c;
    }
    void Guarda(const QString& tabela, const QString& chave, const QString& codigo) {
        tabelas_[tabela].insert(chave, codigo);
    }
    // Remembers the code only when the key has none yet: the first row a search meets is the one
    // remembered.
    void GuardaPrimeiro(const QString& tabela, const QString& chave, const QString& codigo) {
        auto& t = tabelas_[tabela];
        if (t.contains(chave)) return;
        t.insert(chave, codigo);
        naoPedidas_[tabela].insert(chave);
    }
    // True the first time a key remembered by a whole-table read answers a search (the run's report
    // counts it as found then, as it counts a row the search itself finds).
    bool PrimeiroUso(const QString& tabela, const QString& chave) {
        const auto t = naoPedidas_.find(tabela);
        return t != naoPedidas_.end() && t->remove(chave);
    }
    void Esquece(const QString& tabela, const QString& chave) {
        const auto t = tabelas_.find(tabela);
        if (t != tabelas_.end()) t->remove(chave);
        const auto n = naoPedidas_.find(tabela);
        if (n != naoPedidas_.end()) n->remove(chave);
        inteiras_.remove(tabela);
    }
    void Esquece(const QString& tabela) {
        tabelas_.remove(tabela);
        naoPedidas_.remove(tabela);
        inteiras_.remove(tabela);
        maiores_.remove(tabela);
    }
    void EsqueceTudo() {
        tabelas_.clear();
        naoPedidas_.clear();
        EsqueceInstantaneo();
    }
    bool Vazio() const { return tabelas_.isEmpty() && inteiras_.isEmpty() && maiores_.isEmpty(); }

    // Every key of the table is remembered (in this transaction).
    bool Inteira(const QString& tabela) const { return inteiras_.contains(tabela); }
    void MarcaInteira(const QString& tabela) { inteiras_.insert(tabela); }
    // The table's greatest code (in this transaction), when known.
    std::optional<QString> Maior(const QString& tabela) const {
        const auto m = maiores_.constFind(tabela);
        if (m == maiores_.constEnd()) return std::nullopt;
        return *m;
    }
    void GuardaMaior(const QString& tabela, const QString& codigo) { maiores_.insert(tabela, codigo); }

    void WorkUndone() override { EsqueceTudo(); }
    void WorkCommitted() override { EsqueceInstantaneo(); }

private:
    void EsqueceInstantaneo() {
        inteiras_.clear();
        maiores_.clear();
    }

    QHash<QString, QHash<QString, QString>> tabelas_;
    QSet<QString> inteiras_;
    QHash<QString, QString> maiores_;
    // Keys a whole-table read remembered that no search has asked for yet.
    QHash<QString, QSet<QString>> naoPedidas_;
};

TReferenciasConhecidas& Conhecidas(db::Query& q) { return q.Database().Slot<TReferenciasConhecidas>(); }

// The run's report counts the reference rows found in the destination and those created, per table.
void Conta(db::Query& q, const QString& tabela, bool criada) {
    if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(q.Database()))
        relatorio->Referencia(tabela, criada);
}

// The key under which the destination's comparison finds a value: trailing blanks do not count there,
// letter case and leading blanks do.
QString ChaveDestino(const QString& valor) {
    qsizetype n = valor.size();
    while (n > 0 && valor[n - 1] == u' ') --n;
    return n == valor.size() ? valor : valor.left(n);
}

// The key of a search on two columns.
QString ChaveDestino(const QString& primeiro, const QString& segundo) {
    const QString a = ChaveDestino(primeiro);
    return QString::number(a.size()) + u':' + a + ChaveDestino(segundo);
}

struct Parametro {
    const char* nome;
    QString valor;
};

// Closes the query, gives it the statement and binds the parameters by name, as text.
void Prepara(db::Query& q, const QString& sql, std::initializer_list<Parametro> parametros) {
    q.Close();
    q.SetSQL(sql);
    for (const Parametro& p : parametros) q.SetParamText(QLatin1String(p.nome), p.valor);
}

void Executa(db::Query& q, const QString& sql, std::initializer_list<Parametro> parametros = {}) {
    // A conference searches only: what would be created is told, not written.
    if (IColetorConferencia* conferencia = TCapturaConferencia::Da(q.Database())) {
        QStringList valores;
        for (const Parametro& p : parametros) valores << p.valor;
        conferencia->EscritaRetida(sql, valores);
        return;
    }
    Prepara(q, sql, parametros);
    q.Execute();
}

// The column of the first row, or nothing when the search returns no row. The query stays open.
std::optional<QString> Busca(db::Query& q, const QString& sql, const QString& coluna,
                             std::initializer_list<Parametro> parametros = {}) {
    Prepara(q, sql, parametros);
    q.Open();
    if (q.Eof()) return std::nullopt;
    return q.FieldText(coluna);
}

// A value as its reference column can hold it: cut to the column's declared width and, where the
// lookup's own rule keeps fewer characters (`regra`, 0 for none), to that.
QString Cabe(db::Query& q, const QString& tabela, const QString& coluna, const QString& valor,
             int regra = 0) {
    int largura = TColunasDeclaradas::Largura(q.Database(), tabela, coluna);
    if (regra > 0 && (largura <= 0 || regra < largura)) largura = regra;
    if (largura <= 0 || valor.size() <= largura) return valor;
    return valor.left(largura);
}

// The form in which a lookup stores a reference value, and so the form it searches: a search for the
// whole value would never meet the row stored cut, and every call would create another. A cut that
// takes more than blanks is counted in the run's report.
QString FormaGuardada(db::Query& q, const QString& tabela, const QString& coluna, const QString& valor,
                      int regra = 0) {
    const QString guardado = Cabe(q, tabela, coluna, valor, regra);
    if (guardado.size() < valor.size() && !::valor::FTrim(valor.mid(guardado.size())).isEmpty())
        if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(q.Database()))
            relatorio->CorteDeReferencia(tabela + QLatin1Char('.') + coluna, valor, guardado);
    return guardado;
}

// A code whose text ordering is its numeric ordering among codes of its width: exactly `largura`
// digits.
bool CodigoDeLargura(const QString& codigo, int largura) {
    if (codigo.size() != largura) return false;
    for (const QChar c : codigo)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The greatest code of the table plus one, padded to the column's width; the first code when the
// table has none yet. The maximum follows the server's own (text) ordering, so a code that is not a
// number can come out on top: the lookup then fails instead of inventing a code.
//
// `acimaDeTodos` tells whether the new code sorts above every code of the table: the maximum was
// absent or blank, or a code of the full width (all digits), and the new one is of the full width
// too. Once its row is in, Criado remembers it as the maximum, and the next call in the same
// transaction does not ask the server.
QString ProximoCodigo(db::Query& q, const QString& tabela, const QString& coluna, int largura,
                      bool& acimaDeTodos) {
    QString maior;
    if (auto conhecido = Conhecidas(q).Maior(tabela))
        maior = *conhecido;
    else
        maior =
            ::valor::FTrim(Busca(q, QStringLiteral("SELECT MAX(%1) AS MAIOR FROM %2").arg(coluna, tabela),
                                    QStringLiteral("MAIOR"))
                                  .value_or(QString()));
    QString novo;
    if (maior.isEmpty()) {
        novo = ::valor::StrZero(QStringLiteral("1"), largura);
    } else {
        bool ok = false;
        const int valor = maior.toInt(&ok, 10);
        if (!ok)
            throw std::runtime_error(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(maior).toUtf8().toStdString());
        novo = ::valor::StrZero(QString::number(static_cast<qint64>(valor) + 1), largura);
    }
    // Past the last code the column can hold the engine would refuse a repeated or a cut key, after
    // the family's tables were emptied: the table and the code that does not fit are named instead.
    const int cabe = TColunasDeclaradas::Largura(q.Database(), tabela, coluna);
    if (cabe > 0 && novo.size() > cabe)
        throw std::runtime_error(
            QStringLiteral("A tabela %1 não tem mais códigos livres: o próximo código, %2, "
                           "não cabe na coluna %3 (%4 posições).")
                .arg(tabela, novo, coluna, QString::number(cabe))
                .toUtf8()
                .toStdString());
    acimaDeTodos = (maior.isEmpty() || CodigoDeLargura(maior, largura)) && CodigoDeLargura(novo, largura);
    return novo;
}

// The row with ProximoCodigo's code is in the table.
void Criado(db::Query& q, const QString& tabela, const QString& novo, bool acimaDeTodos) {
    if (acimaDeTodos) Conhecidas(q).GuardaMaior(tabela, novo);
}

// A reference table searched by one description column with the value written as a literal, and
// created with the next free code of its own code column.
struct TabelaReferencia {
    const char* tabela;
    const char* codigo;
    const char* descricao;
    int largura;
};

// The shape shared by FGrupo, FPais, FClasCli, FLocalProd, FLocProd and FSegmento: the caller has
// already upper-cased and cut the value; errors propagate.
QString BuscaOuCria(db::Query& q, const TabelaReferencia& ref, const QString& pedido) {
    const QString tabela = QLatin1String(ref.tabela);
    const QString codigo = QLatin1String(ref.codigo);
    const QString descricao = QLatin1String(ref.descricao);
    const QString valor = FormaGuardada(q, tabela, descricao, pedido);
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    const QString chave = ChaveDestino(valor);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) return *conhecido;
    if (auto achado = Busca(q,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                .arg(codigo, tabela, descricao, ::valor::FLiteral(valor)),
                            codigo)) {
        conhecidas.Guarda(tabela, chave, *achado);
        Conta(q, tabela, false);
        return *achado;
    }

    bool acimaDeTodos = false;
    const QString novo = ProximoCodigo(q, tabela, codigo, ref.largura, acimaDeTodos);
    Executa(q,
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:PCODIGO, :PDESCRICAO)")
                .arg(tabela, codigo, descricao),
            {{"PCODIGO", novo}, {"PDESCRICAO", valor}});
    Criado(q, tabela, novo, acimaDeTodos);
    Conta(q, tabela, true);
    // The search has just shown that no other row has this key: the new one is what it finds next.
    conhecidas.Guarda(tabela, chave, novo);
    return novo;
}

// A reference table whose lookup commits what it creates and reports its own errors as a warning.
struct TabelaComCommit {
    const char* tabela;
    const char* codigo;
    const char* descricao;
    const char* parametroNome;    // bound name of the description, in the search and the insert
    const char* parametroCodigo;  // bound name of the new code
    int largura;
    const char* aviso;  // the warning's opening sentence; the error's message follows a carriage return
};

// FFabricante, FFamilia and FAplicacao: search by the bound name; when its code is null and the name
// is not empty, insert the name with the next free code and commit (a commit point of the run).
// `depois` runs further statements after that commit (FAplicacao's product link). Any error becomes a
// warning, and whatever code was chosen before it is still returned.
template <typename Depois>
QString BuscaOuCriaComCommit(db::Query& q, const TabelaComCommit& ref, const QString& pedido, Depois depois) {
    const QString tabela = QLatin1String(ref.tabela);
    const QString codigo = QLatin1String(ref.codigo);
    const QString descricao = QLatin1String(ref.descricao);
    const QString nome = FormaGuardada(q, tabela, descricao, pedido);
    QString resultado;
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    const QString chave = ChaveDestino(nome);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) return *conhecido;
    try {
        Prepara(q,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4")
                    .arg(codigo, tabela, descricao, QLatin1String(ref.parametroNome)),
                {{ref.parametroNome, nome}});
        q.Open();
        const bool semLinha = q.Eof();
        const bool semCodigo = semLinha || q.FieldIsNull(codigo);
        if (!q.Eof()) resultado = q.FieldText(codigo);
        if (!semCodigo) {
            conhecidas.Guarda(tabela, chave, resultado);
            Conta(q, tabela, false);
        }
        if (semCodigo && !nome.isEmpty()) {
            bool acimaDeTodos = false;
            resultado = ProximoCodigo(q, tabela, codigo, ref.largura, acimaDeTodos);
            Executa(q,
                    QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%4, :%5)")
                        .arg(tabela, codigo, descricao, QLatin1String(ref.parametroCodigo),
                             QLatin1String(ref.parametroNome)),
                    {{ref.parametroCodigo, resultado}, {ref.parametroNome, nome}});
            Criado(q, tabela, resultado, acimaDeTodos);
            Conta(q, tabela, true);
            // A row without code may still match the name (the search stops at the first row), so
            // only a name no row had is remembered with its new code.
            if (semLinha) conhecidas.Guarda(tabela, chave, resultado);
            Executa(q, QStringLiteral("COMMIT"));
            depois(resultado);
        }
    } catch (const std::exception& erro) {
        q.Database().Context().Show(platform::MessageKind::Warning,
                                    QString::fromUtf8(ref.aviso) + QLatin1Char('\r') + MensagemDoErro(erro));
    }
    return resultado;
}

const TabelaComCommit kFabricante{"CADFABR",
                                  "CODFABRIC",
                                  "DESCRICAO",
                                  "PFABRIC",
                                  "PCODFABRIC",
                                  5,
                                  "Erro ao converter Fabricante. Motivo: "};
const TabelaComCommit kFamilia{
    "FAMILIA", "CODIGO", "DESCRICAO", "PFAMILIA", "PCODIGO", 2, "Erro ao converter Família. Motivo: "};
const TabelaComCommit kAplicacao{"APLICACOES",
                                 "CODAPLIC",
                                 "APLICACAO",
                                 "PAPLICACAO",
                                 "PCODAPLIC",
                                 4,
                                 "Erro ao converter Aplicações. Motivo: "};

}  // namespace

TConsultasReferencia::TConsultasReferencia(db::Connection& Banco) : banco_(&Banco), consulta_(Banco) {}

TEscritaDestino TConsultasReferencia::EscritaDaConsulta(const QString& Tabela) {
    static const QHash<QString, QStringList> colunas = {
        {QStringLiteral("CIDADES"), {"CODCIDADE", "CIDADE", "CODMUNICIPIO", "ESTADO"}},
        {QStringLiteral("GRUPROD"), {"CODGRUPO", "DESCRICAO"}},
        {QStringLiteral("SUBGRUP"), {"CODGRUPO", "CODSUBGRUPO", "DESCRICAO"}},
        {QStringLiteral("CADFABR"), {"CODFABRIC", "DESCRICAO"}},
        {QStringLiteral("FAMILIA"), {"CODIGO", "DESCRICAO"}},
        {QStringLiteral("APLICACOES"), {"CODAPLIC", "APLICACAO"}},
        {QStringLiteral("PRODAPLIC"), {"CODAPLIC", "CODPROD"}},
        {QStringLiteral("PAISES"), {"CODPAIS", "NOMEPAIS"}},
        {QStringLiteral("CLASCLI"), {"CODCLASCLI", "DESCRICAO"}},
        {QStringLiteral("CLASFISC"), {"CODCLASFIS", "CODIGONCM", "CODNBM", "CODNATRECEITA"}},
        {QStringLiteral("LOCALPROD"), {"CODLOCAL", "DESCRICAO"}},
        {QStringLiteral("LOCPROD"), {"CODLOCAL", "DESCRICAO"}},
        {QStringLiteral("CADSEGM"), {"CODSEGMENTO", "DESCRICAO"}},
        {QStringLiteral("UNIDADES"), {"UNIDADE"}},
    };
    return {Tabela, colunas.value(Tabela)};
}

QString TConsultasReferencia::FCidade(const QString& Cidade, const QString& Estado,
                                      const QString& CodMunicipio) {
    db::Query& q = consulta_;
    const QString codigo = QStringLiteral("CODCIDADE");
    const QString tabela = QStringLiteral("CIDADES");
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    // Stored, and so searched, cut to the columns' declared widths: a real city name can be longer
    // than the column.
    const QString cidade = FormaGuardada(q, tabela, QStringLiteral("CIDADE"), valor::FMaiusculo(Cidade));
    const QString estado = FormaGuardada(q, tabela, QStringLiteral("ESTADO"), valor::FMaiusculo(Estado));
    const QString chave = ChaveDestino(cidade, estado);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) {
        // A row the whole-table read brought counts as found the first time it answers.
        if (conhecidas.PrimeiroUso(tabela, chave)) Conta(q, tabela, false);
        return *conhecido;
    }
    // A run looks up thousands of cities, most of them new: one read of the whole table, in the
    // order the search below meets the rows, answers every later search in this transaction without
    // the server (the first row of a key is the one the search returns; a NULL never matches).
    if (!conhecidas.Inteira(tabela)) {
        Prepara(q, QStringLiteral("SELECT CODCIDADE, CIDADE, ESTADO FROM CIDADES"), {});
        for (q.Open(); !q.Eof(); q.Next())
            if (!q.FieldIsNull(QStringLiteral("CIDADE")) && !q.FieldIsNull(QStringLiteral("ESTADO")))
                conhecidas.GuardaPrimeiro(tabela,
                                          ChaveDestino(q.FieldText(QStringLiteral("CIDADE")),
                                                       q.FieldText(QStringLiteral("ESTADO"))),
                                          q.FieldText(codigo));
        q.Close();
        conhecidas.MarcaInteira(tabela);
        if (auto achado = conhecidas.Busca(tabela, chave)) {
            conhecidas.PrimeiroUso(tabela, chave);
            Conta(q, tabela, false);
            return *achado;
        }
    }

    // The origin abbreviates the capital; only this exact spelling stands for it, in any state.
    if (Cidade == QLatin1String("BHTE")) {
        if (auto capital = Busca(
                q, QStringLiteral("SELECT CODCIDADE FROM CIDADES WHERE CIDADE = 'BELO HORIZONTE'"), codigo)) {
            Conta(q, tabela, false);
            return *capital;
        }
    }

    bool acimaDeTodos = false;
    const QString novo = ProximoCodigo(q, tabela, codigo, 5, acimaDeTodos);
    Executa(q,
            QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, CODMUNICIPIO, ESTADO) "
                           "VALUES (:CODCIDADE, :CIDADE, :CODMUNICIPIO, :ESTADO)"),
            {{"CODCIDADE", novo},
             {"CIDADE", cidade},
             {"CODMUNICIPIO", Cabe(q, tabela, QStringLiteral("CODMUNICIPIO"), CodMunicipio)},
             {"ESTADO", estado}});
    Criado(q, tabela, novo, acimaDeTodos);
    Conta(q, tabela, true);
    conhecidas.Guarda(tabela, chave, novo);
    return novo;
}

QString TConsultasReferencia::FGrupo(const QString& Grupo) {
    // Searched and inserted in the form the column holds (see FormaGuardada).
    return BuscaOuCria(consulta_, {"GRUPROD", "CODGRUPO", "DESCRICAO", 3}, valor::FMaiusculo(Grupo));
}

QString TConsultasReferencia::FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao) {
    db::Query& q = consulta_;
    const QString codigo = valor::StrZero(CodGrupo, 3);
    if (!Busca(q, QStringLiteral("SELECT CODGRUPO FROM GRUPROD WHERE CODGRUPO = :CODGRUPO"),
               QStringLiteral("CODGRUPO"), {{"CODGRUPO", codigo}})) {
        // The new row may repeat a description FGrupo remembers under another code.
        PEsqueceReferencias(*banco_, QStringLiteral("GRUPROD"));
        Executa(q, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:CODGRUPO, :DESCRICAO)"),
                {{"CODGRUPO", codigo},
                 {"DESCRICAO", FormaGuardada(q, QStringLiteral("GRUPROD"), QStringLiteral("DESCRICAO"),
                                             valor::FMaiusculo(Descricao).left(30))}});
        Conta(q, QStringLiteral("GRUPROD"), true);
    } else {
        Conta(q, QStringLiteral("GRUPROD"), false);
    }
    return CodGrupo;
}

QString TConsultasReferencia::FSubGrupoComCodigoPredefinido(const QString& CodGrupo,
                                                            const QString& CodSubgrupo,
                                                            const QString& Descricao) {
    db::Query& q = consulta_;
    if (!Busca(
            q,
            QStringLiteral(
                "SELECT CODSUBGRUPO FROM SUBGRUP WHERE CODGRUPO = :CODGRUPO AND CODSUBGRUPO = :CODSUBGRUPO"),
            QStringLiteral("CODSUBGRUPO"),
            {{"CODGRUPO", valor::StrZero(CodGrupo, 3)}, {"CODSUBGRUPO", valor::StrZero(CodSubgrupo, 3)}})) {
        // The search pads the codes as given, the insert keeps only their last three characters: where
        // the columns take a longer code, it is never found again and is inserted on every call.
        Executa(q,
                QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) "
                               "VALUES (:CODGRUPO, :CODSUBGRUPO, :DESCRICAO)"),
                {{"CODGRUPO", valor::StrZero(CodGrupo.right(3), 3)},
                 {"CODSUBGRUPO", valor::StrZero(CodSubgrupo.right(3), 3)},
                 {"DESCRICAO", FormaGuardada(q, QStringLiteral("SUBGRUP"), QStringLiteral("DESCRICAO"),
                                             valor::FMaiusculo(Descricao).left(30))}});
        Conta(q, QStringLiteral("SUBGRUP"), true);
    } else {
        Conta(q, QStringLiteral("SUBGRUP"), false);
    }
    return CodSubgrupo;
}

QString TConsultasReferencia::FFabricante(const QString& Fabricante) {
    return BuscaOuCriaComCommit(consulta_, kFabricante, Fabricante.left(30), [](const QString&) {});
}

QString TConsultasReferencia::FFamilia(const QString& Familia) {
    return BuscaOuCriaComCommit(consulta_, kFamilia, Familia.left(30), [](const QString&) {});
}

QString TConsultasReferencia::FAplicacao(const QString& Aplicacao, const QString& CodProd) {
    db::Query& q = consulta_;
    // Only a newly created application is linked to the product.
    return BuscaOuCriaComCommit(q, kAplicacao, Aplicacao.left(15), [&q, &CodProd](const QString& codigo) {
        Executa(q, QStringLiteral("INSERT INTO PRODAPLIC (CODAPLIC, CODPROD) VALUES (:PCODAPLIC, :PCODPROD)"),
                {{"PCODAPLIC", codigo}, {"PCODPROD", CodProd}});
        Executa(q, QStringLiteral("COMMIT"));
    });
}

QString TConsultasReferencia::FPais(const QString& Pais) {
    return BuscaOuCria(consulta_, {"PAISES", "CODPAIS", "NOMEPAIS", 4}, valor::FMaiusculo(Pais.left(60)));
}

QString TConsultasReferencia::FClasCli(const QString& ClasCli) {
    return BuscaOuCria(consulta_, {"CLASCLI", "CODCLASCLI", "DESCRICAO", 3},
                       valor::FMaiusculo(ClasCli.left(20)));
}

QString TConsultasReferencia::FClassificacaoFiscal(const QString& NCM, const QString& NBM) {
    if (valor::FTrim(NCM).isEmpty()) return QString();
    db::Query& q = consulta_;
    const QString codigo = QStringLiteral("CODCLASFIS");
    const QString tabela = QStringLiteral("CLASFISC");
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    // Stores write their codes dotted or with blanks around them: the code is kept trimmed and cut to
    // eight, and searched in that same form, so one stored code answers all its spellings.
    const QString ncm = FormaGuardada(q, tabela, QStringLiteral("CODIGONCM"), valor::FTrim(NCM), 8);
    const QString chave = ChaveDestino(ncm);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) return *conhecido;
    if (auto achado = Busca(
            q,
            QStringLiteral("SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM = %1").arg(valor::FLiteral(ncm)),
            codigo)) {
        conhecidas.Guarda(tabela, chave, *achado);
        Conta(q, tabela, false);
        return *achado;
    }

    bool acimaDeTodos = false;
    const QString novo = ProximoCodigo(q, tabela, codigo, 4, acimaDeTodos);
    // The column keeps four characters even when the existing codes are longer; the caller still
    // gets the whole new code.
    Executa(q,
            QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM, CODNBM, CODNATRECEITA) "
                           "VALUES (:CODCLASFIS, :CODIGONCM, :CODNBM, :CODNATRECEITA)"),
            {{"CODCLASFIS", valor::StrZero(novo.left(4), 4)},
             {"CODIGONCM", ncm},
             {"CODNBM", Cabe(q, tabela, QStringLiteral("CODNBM"), valor::FTrim(NBM), 8)},
             {"CODNATRECEITA", QStringLiteral("999")}});
    Criado(q, tabela, novo, acimaDeTodos);
    Conta(q, tabela, true);
    conhecidas.Guarda(tabela, chave, valor::StrZero(novo.left(4), 4));
    return novo;
}

QString TConsultasReferencia::FRetornaCodClasFis(const QString& ClasFis) {
    return FClassificacaoFiscal(ClasFis, ClasFis);
}

QString TConsultasReferencia::FLocalProd(const QString& LocalProd) {
    return BuscaOuCria(consulta_, {"LOCALPROD", "CODLOCAL", "DESCRICAO", 8},
                       valor::FMaiusculo(LocalProd.left(20)));
}

QString TConsultasReferencia::FLocProd(const QString& LocProd) {
    return BuscaOuCria(consulta_, {"LOCPROD", "CODLOCAL", "DESCRICAO", 8},
                       valor::FMaiusculo(LocProd.left(20)));
}

QString TConsultasReferencia::FSegmento(const QString& Segmento) {
    return BuscaOuCria(consulta_, {"CADSEGM", "CODSEGMENTO", "DESCRICAO", 3}, valor::FMaiusculo(Segmento));
}

QString TConsultasReferencia::FUnidade(const QString& VFUNID) {
    db::Query& q = consulta_;
    const QString tabela = QStringLiteral("UNIDADES");
    const QString unidade =
        FormaGuardada(q, tabela, QStringLiteral("UNIDADE"), valor::FMaiusculo(VFUNID.left(6)));
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    const QString chave = ChaveDestino(unidade);
    if (conhecidas.Busca(tabela, chave)) return unidade;
    try {
        const bool existe = Busca(q, QStringLiteral("SELECT UNIDADE FROM UNIDADES WHERE UNIDADE = :PUNIDADE"),
                                  QStringLiteral("UNIDADE"), {{"PUNIDADE", unidade}})
                                .has_value();
        if (!existe)
            Executa(q, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES (:PUNIDADE)"),
                    {{"PUNIDADE", unidade}});
        Conta(q, tabela, !existe);
        conhecidas.Guarda(tabela, chave, unidade);
    } catch (const std::exception&) {
        q.Database().Context().Show(platform::MessageKind::Warning,
                                    QStringLiteral("Erro ao converter Unidade."));
    }
    return unidade;
}

QString TConsultasReferencia::FRetornaMaquina(const QString& pNumSerie) {
    // A statement object of its own, so that a caller's open QAuxiliar is left alone.
    db::Query q(*banco_);
    return Busca(q, QStringLiteral("SELECT MAQUINA FROM PDVFISC WHERE NUMSERIE = :PNUMSERIE"),
                 QStringLiteral("MAQUINA"), {{"PNUMSERIE", pNumSerie}})
        .value_or(QString());
}

void TConsultasReferencia::PEsqueceReferencias(db::Connection& Banco, const QString& NomeTabela) {
    TReferenciasConhecidas* conhecidas = Banco.FindSlot<TReferenciasConhecidas>();
    // The declared widths belong to one run too: between runs the destination may be altered.
    if (NomeTabela.isEmpty())
        if (TColunasDeclaradas* colunas = Banco.FindSlot<TColunasDeclaradas>()) colunas->Esquece();
    if (!conhecidas || conhecidas->Vazio()) return;
    if (NomeTabela.isEmpty())
        conhecidas->EsqueceTudo();
    else
        conhecidas->Esquece(valor::FMaiusculo(valor::FTrim(NomeTabela)));
}
