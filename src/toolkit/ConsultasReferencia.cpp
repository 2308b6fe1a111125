// Reference lookups: turn an origin name into a destination code, creating the reference row with the
// next free code when the name is missing. All of them run on the object's own statement in the
// connection's default transaction (FRetornaMaquina on a statement object of its own), so a row created here
// becomes durable at the run's next commit point, unless the lookup commits by itself.

#include "toolkit/ConsultasReferencia.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "db/Connection.h"
#include "db/DbError.h"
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
        instantaneoAntigo_ = false;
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
    // What was known of whole tables belongs to the committed transaction's snapshot; whether it still
    // holds is decided at the next lookup, which knows the connection (see Conhecidas).
    void WorkCommitted() override { instantaneoAntigo_ = true; }
    // At a lookup after a commit: others may have committed rows meanwhile unless only this run writes
    // the file.
    void DepoisDoCommit(bool soDaExecucao) {
        if (!instantaneoAntigo_) return;
        instantaneoAntigo_ = false;
        if (!soDaExecucao) EsqueceInstantaneo();
    }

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
    bool instantaneoAntigo_ = false;
};

TReferenciasConhecidas& Conhecidas(db::Query& q) {
    TReferenciasConhecidas& conhecidas = q.Database().Slot<TReferenciasConhecidas>();
    conhecidas.DepoisDoCommit(db::FindPointer<const TDestinoSoDaExecucao>(q.Database()) != nullptr);
    return conhecidas;
}

// The run's report counts the reference rows found in the destination and those created, per table.
void Conta(db::Query& q, const QString& tabela, bool criada) {
    if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(q.Database()))
        relatorio->Referencia(tabela, criada);
}

// The key under which the destination's comparison finds a value: trailing blanks do not count there,
// letter case and leading blanks do.
QString ChaveDestino(const QString& valor) { return ::valor::FSemBrancosAoFim(valor); }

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
void Prepara(db::Query& q, const QString& sql, const std::vector<Parametro>& parametros) {
    q.Close();
    q.SetSQL(sql);
    for (const Parametro& p : parametros) q.SetParamText(QLatin1String(p.nome), p.valor);
}

void Executa(db::Query& q, const QString& sql, const std::vector<Parametro>& parametros = {}) {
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
                             const std::vector<Parametro>& parametros = {}) {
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
// whole value would never meet the row stored cut, and every call would create another. A control
// character is made a blank. A character the connection's character set cannot hold would fail the
// search and the insert alike: it is replaced by its letter without the accent, or left out, first. A
// cut that takes more than blanks, and a changed character, are counted in the run's report.
QString FormaGuardada(db::Query& q, const QString& tabela, const QString& coluna, const QString& valor,
                      int regra = 0) {
    TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(q.Database());
    const QString nome = tabela + QLatin1Char('.') + coluna;
    // A reference row's name is one line, as the families write their names: the same name is then
    // the same row, whichever family met it first.
    const QString linha = ::valor::FSemControle(valor);
    if (relatorio && linha.constData() != valor.constData())
        relatorio->AlteradoDeReferencia(nome, valor, linha, TRelatorioExecucao::kMotivoControle);
    const QString cabivel = q.Database().FitText(linha);
    if (relatorio && cabivel.constData() != linha.constData())
        relatorio->AlteradoDeReferencia(nome, linha, cabivel);
    const QString guardado = Cabe(q, tabela, coluna, cabivel, regra);
    if (relatorio && guardado.size() < cabivel.size() && !::valor::FTrim(cabivel.mid(guardado.size())).isEmpty())
        relatorio->CorteDeReferencia(nome, cabivel, guardado);
    return guardado;
}

// Where a lookup takes a new code from: the table's code column and the width of its codes.
struct CodigoDaTabela {
    const char* tabela;
    const char* coluna;
    int largura;
};

// Every reference table a lookup creates rows in with a next free code.
constexpr CodigoDaTabela kCodigos[] = {
    {"CIDADES", "CODCIDADE", 5}, {"GRUPROD", "CODGRUPO", 3},   {"CADFABR", "CODFABRIC", 5},
    {"FAMILIA", "CODIGO", 2},    {"APLICACOES", "CODAPLIC", 4}, {"PAISES", "CODPAIS", 4},
    {"CLASCLI", "CODCLASCLI", 3}, {"CLASFISC", "CODCLASFIS", 4}, {"LOCALPROD", "CODLOCAL", 8},
    {"LOCPROD", "CODLOCAL", 8},  {"CADSEGM", "CODSEGMENTO", 3},
};

const CodigoDaTabela* CodigoDe(const QString& tabela) {
    for (const CodigoDaTabela& c : kCodigos)
        if (tabela == QLatin1String(c.tabela)) return &c;
    return nullptr;
}

// A code made of digits only (blanks around it aside), as a number; nothing for any other code.
std::optional<qint64> CodigoNumerico(const QString& codigo) {
    const QString aparado = ::valor::FTrim(codigo);
    if (aparado.isEmpty() || aparado.size() > 18) return std::nullopt;
    for (const QChar c : aparado)
        if (c < u'0' || c > u'9') return std::nullopt;
    return aparado.toLongLong();
}

// The greatest numeric code of the table (0 when it has none). Codes with a letter ("0001A") are not
// counted: the business system's own rows may carry them, and no next code follows from them. The
// number is remembered for the transaction; every row the lookups create raises it (InsereDevolvendo).
qint64 MaiorCodigo(db::Query& q, const QString& tabela, const QString& coluna) {
    if (auto conhecido = Conhecidas(q).Maior(tabela)) return conhecido->toLongLong();
    Prepara(q,
            QStringLiteral("SELECT %1 AS CODIGO FROM %2 WHERE TRIM(%1) SIMILAR TO '[0-9]+'").arg(coluna, tabela),
            {});
    qint64 maior = 0;
    for (q.Open(); !q.Eof(); q.Next())
        if (auto n = CodigoNumerico(q.FieldText(QStringLiteral("CODIGO")))) maior = std::max(maior, *n);
    q.Close();
    Conhecidas(q).GuardaMaior(tabela, QString::number(maior));
    return maior;
}

// The greatest numeric code of the table plus one, padded to the column's width ("00001" for a table
// with none). Past the last code the column can hold, the engine would refuse a repeated or a cut key
// after the family's tables were emptied: the table and the code that does not fit are named instead
// (and the run's check before anything is touched asks the same, ProximoCodigoQueNaoCabe).
QString ProximoCodigo(db::Query& q, const QString& tabela, const QString& coluna, int largura) {
    const QString novo = ::valor::StrZero(QString::number(MaiorCodigo(q, tabela, coluna) + 1), largura);
    const int cabe = TColunasDeclaradas::Largura(q.Database(), tabela, coluna);
    if (cabe > 0 && novo.size() > cabe)
        throw std::runtime_error(
            QStringLiteral("A tabela %1 não tem mais códigos livres: o próximo código, %2, "
                           "não cabe na coluna %3 (%4 posições).")
                .arg(tabela, novo, coluna, QString::number(cabe))
                .toUtf8()
                .toStdString());
    return novo;
}

// Runs an INSERT whose RETURNING clause gives back `coluna`, and returns the code the row was stored
// under: a trigger or generator of the destination that numbers the table has the last word, and the
// record must point at the row it made. The greatest code known for the transaction follows both the
// code asked for and the one stored.
QString InsereDevolvendo(db::Query& q, const QString& tabela, const QString& coluna, const QString& sql,
                         const std::vector<Parametro>& parametros, const QString& pedido) {
    Executa(q, sql + QStringLiteral(" RETURNING %1").arg(coluna), parametros);
    // A conference wrote nothing: the row would have been stored under the code asked for.
    if (TCapturaConferencia::Da(q.Database())) return pedido;
    const QString guardado = q.FieldText(coluna);
    q.Close();
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    if (auto maior = conhecidas.Maior(tabela)) {
        qint64 n = maior->toLongLong();
        for (const QString& c : {pedido, guardado})
            if (auto v = CodigoNumerico(c)) n = std::max(n, *v);
        conhecidas.GuardaMaior(tabela, QString::number(n));
    }
    return guardado;
}

// Creates a reference row with the table's next free code (its code column and width from kCodigos),
// bound as `parametroCodigo` beside the other values, and returns the code it was stored under; the
// run's report counts it as created.
QString CriaComProximoCodigo(db::Query& q, const QString& tabela, const QString& sql, const char* parametroCodigo,
                             std::vector<Parametro> valores) {
    const CodigoDaTabela* c = CodigoDe(tabela);
    if (!c) throw std::logic_error(("no next code is known for " + tabela).toStdString());
    const QString coluna = QLatin1String(c->coluna);
    const QString pedido = ProximoCodigo(q, tabela, coluna, c->largura);
    valores.push_back({parametroCodigo, pedido});
    const QString novo = InsereDevolvendo(q, tabela, coluna, sql, valores, pedido);
    Conta(q, tabela, true);
    return novo;
}

// The key under which a row of a table the run does not empty is found: full upper case with the
// accented letters (the business system stores "SÃO PAULO"; the origin writes "São Paulo"), trailing
// blanks not counted.
QString ChaveSemCaixa(const QString& valor) { return ChaveDestino(::valor::FMaiusculoComAcentos(valor)); }
QString ChaveSemCaixa(const QString& primeiro, const QString& segundo) {
    return ChaveDestino(::valor::FMaiusculoComAcentos(primeiro), ::valor::FMaiusculoComAcentos(segundo));
}

// The code of the row whose key columns (one, or two as a city and its state) give `chave`, in a
// table the run does not empty. The engine's comparison does not fold accented letters in every
// character set and collation, so the table is read whole once per transaction (small tables, and
// thousands of searches) and every search is answered here; a row the read remembered counts as found
// the first time it answers. The first row of a key is the one kept; a NULL key or code is no row.
std::optional<QString> BuscaSemCaixa(db::Query& q, const QString& tabela, const QString& codigo,
                                     const QStringList& colunas, const QString& chave) {
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) {
        if (conhecidas.PrimeiroUso(tabela, chave)) Conta(q, tabela, false);
        return conhecido;
    }
    if (conhecidas.Inteira(tabela)) return std::nullopt;
    QStringList lidas{codigo};
    for (const QString& c : colunas)
        if (!lidas.contains(c)) lidas << c;
    Prepara(q, QStringLiteral("SELECT %1 FROM %2").arg(lidas.join(QStringLiteral(", ")), tabela), {});
    for (q.Open(); !q.Eof(); q.Next()) {
        if (q.FieldIsNull(codigo) ||
            std::any_of(colunas.cbegin(), colunas.cend(), [&q](const QString& c) { return q.FieldIsNull(c); }))
            continue;
        conhecidas.GuardaPrimeiro(tabela,
                                  colunas.size() == 1
                                      ? ChaveSemCaixa(q.FieldText(colunas[0]))
                                      : ChaveSemCaixa(q.FieldText(colunas[0]), q.FieldText(colunas[1])),
                                  q.FieldText(codigo));
    }
    q.Close();
    conhecidas.MarcaInteira(tabela);
    if (auto achado = conhecidas.Busca(tabela, chave)) {
        conhecidas.PrimeiroUso(tabela, chave);
        Conta(q, tabela, false);
        return achado;
    }
    return std::nullopt;
}

// A reference table searched by one description column and created with the next free code of its
// own code column. `semCaixa` for a table no run empties (see BuscaSemCaixa): the value is stored in
// full upper case and found whatever the case of its accented letters. The others (GRUPROD, CADFABR)
// are searched as stored, by the engine, when the run fills them itself, and as the business system's
// own otherwise (SemCaixa).
struct TabelaReferencia {
    const char* tabela;
    const char* codigo;
    const char* descricao;
    bool semCaixa;
};

bool SemCaixa(db::Query& q, const QString& tabela, bool semCaixa) {
    if (semCaixa) return true;
    const TTabelasEsvaziadas* esvaziadas = db::FindPointer<const TTabelasEsvaziadas>(q.Database());
    return esvaziadas && !esvaziadas->Tabelas.contains(tabela);
}

// The shape shared by FGrupo, FPais, FClasCli, FLocalProd, FLocProd and FSegmento: the caller has
// already upper-cased and cut the value; errors propagate.
QString BuscaOuCria(db::Query& q, const TabelaReferencia& ref, const QString& pedido) {
    const QString tabela = QLatin1String(ref.tabela);
    const QString codigo = QLatin1String(ref.codigo);
    const QString descricao = QLatin1String(ref.descricao);
    const bool semCaixa = SemCaixa(q, tabela, ref.semCaixa);
    const QString valor =
        FormaGuardada(q, tabela, descricao, semCaixa ? ::valor::FMaiusculoComAcentos(pedido) : pedido);
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    const QString chave = semCaixa ? ChaveSemCaixa(valor) : ChaveDestino(valor);
    if (semCaixa) {
        if (auto achado = BuscaSemCaixa(q, tabela, codigo, {descricao}, chave)) return *achado;
    } else {
        if (auto conhecido = conhecidas.Busca(tabela, chave)) return *conhecido;
        if (auto achado = Busca(q,
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                    .arg(codigo, tabela, descricao, ::valor::FLiteral(valor)),
                                codigo)) {
            conhecidas.Guarda(tabela, chave, *achado);
            Conta(q, tabela, false);
            return *achado;
        }
    }

    const QString novo = CriaComProximoCodigo(
        q, tabela,
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:PCODIGO, :PDESCRICAO)").arg(tabela, codigo, descricao),
        "PCODIGO", {{"PDESCRICAO", valor}});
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
    const char* aviso;  // the warning's opening sentence; the error's message follows a carriage return
    bool semCaixa;      // as in TabelaReferencia
};

// FFabricante, FFamilia and FAplicacao: search by the name; when no row with a code has it and the
// name is not empty, insert the name with the next free code and commit (a commit point of the run).
// `depois` runs further statements after that commit (FAplicacao's product link). Any error becomes a
// warning. The code returned is always one a row has: empty when the row could not be created, and
// `falhou` then tells the caller so.
template <typename Depois>
QString BuscaOuCriaComCommit(db::Query& q, const TabelaComCommit& ref, const QString& pedido, Depois depois,
                             bool* falhou = nullptr) {
    const QString tabela = QLatin1String(ref.tabela);
    const QString codigo = QLatin1String(ref.codigo);
    const QString descricao = QLatin1String(ref.descricao);
    if (falhou) *falhou = false;
    const bool semCaixa = SemCaixa(q, tabela, ref.semCaixa);
    const QString nome =
        FormaGuardada(q, tabela, descricao, semCaixa ? ::valor::FMaiusculoComAcentos(pedido) : pedido);
    QString resultado;
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    const QString chave = semCaixa ? ChaveSemCaixa(nome) : ChaveDestino(nome);
    if (auto conhecido = conhecidas.Busca(tabela, chave)) {
        if (semCaixa && conhecidas.PrimeiroUso(tabela, chave)) Conta(q, tabela, false);
        return *conhecido;
    }
    bool criado = false;
    try {
        bool semLinha = true;
        bool semCodigo = true;
        if (semCaixa) {
            if (auto achado = BuscaSemCaixa(q, tabela, codigo, {descricao}, chave)) {
                resultado = *achado;
                semLinha = semCodigo = false;
            }
        } else {
            Prepara(q,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4")
                        .arg(codigo, tabela, descricao, QLatin1String(ref.parametroNome)),
                    {{ref.parametroNome, nome}});
            q.Open();
            semLinha = q.Eof();
            semCodigo = semLinha || q.FieldIsNull(codigo);
            if (!semCodigo) {
                resultado = q.FieldText(codigo);
                conhecidas.Guarda(tabela, chave, resultado);
                Conta(q, tabela, false);
            }
        }
        if (semCodigo && !nome.isEmpty()) {
            const QString novo = CriaComProximoCodigo(
                q, tabela,
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%4, :%5)")
                    .arg(tabela, codigo, descricao, QLatin1String(ref.parametroCodigo),
                         QLatin1String(ref.parametroNome)),
                ref.parametroCodigo, {{ref.parametroNome, nome}});
            Executa(q, QStringLiteral("COMMIT"));
            criado = true;
            resultado = novo;
            // A row without code may still match the name (the search stops at the first row), so
            // only a name no row had is remembered with its new code.
            if (semLinha) conhecidas.Guarda(tabela, chave, resultado);
            depois(resultado);
        }
    } catch (const std::exception& erro) {
        q.Database().Context().Show(platform::MessageKind::Warning,
                                    QString::fromUtf8(ref.aviso) + QLatin1Char('\r') + MensagemDoErro(erro));
        // A row that was not created (or whose creation was not made durable) is no code to point
        // at; a row created and committed keeps its code when only what follows failed.
        if (!criado) {
            resultado.clear();
            if (falhou) *falhou = true;
        }
    }
    return resultado;
}

const TabelaComCommit kFabricante{
    "CADFABR", "CODFABRIC", "DESCRICAO", "PFABRIC", "PCODFABRIC", "Erro ao converter Fabricante. Motivo: ",
    false};
const TabelaComCommit kFamilia{
    "FAMILIA", "CODIGO", "DESCRICAO", "PFAMILIA", "PCODIGO", "Erro ao converter Família. Motivo: ", true};
const TabelaComCommit kAplicacao{"APLICACOES", "CODAPLIC", "APLICACAO", "PAPLICACAO", "PCODAPLIC",
                                 "Erro ao converter Aplicações. Motivo: ", true};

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

QString TConsultasReferencia::ProximoCodigoQueNaoCabe(db::Connection& Banco, const QString& Tabela) {
    const CodigoDaTabela* c = CodigoDe(Tabela);
    if (!c) return QString();
    // A lookup that takes its own failure row by row (the row that needed a new one is refused and
    // listed, the run goes on): a full table stops nothing that needs no new row, so it is not
    // refused before.
    for (const TabelaComCommit* porRegistro : {&kFabricante, &kFamilia, &kAplicacao})
        if (Tabela == QLatin1String(porRegistro->tabela)) return QString();
    db::Query q(Banco);
    try {
        ProximoCodigo(q, Tabela, QLatin1String(c->coluna), c->largura);
    } catch (const db::DbError&) {
        throw;
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

QString TConsultasReferencia::FCidade(const QString& Cidade, const QString& Estado,
                                      const QString& CodMunicipio) {
    db::Query& q = consulta_;
    const QString codigo = QStringLiteral("CODCIDADE");
    const QString tabela = QStringLiteral("CIDADES");
    // Stored, and so searched, cut to the columns' declared widths (a real city name can be longer
    // than the column), in full upper case as the business system keeps its cities.
    const QString cidade =
        FormaGuardada(q, tabela, QStringLiteral("CIDADE"), valor::FMaiusculoComAcentos(Cidade));
    const QString estado =
        FormaGuardada(q, tabela, QStringLiteral("ESTADO"), valor::FMaiusculoComAcentos(Estado));
    const QString chave = ChaveSemCaixa(cidade, estado);
    // A run looks up thousands of cities, most of them new: one read of the whole table answers
    // every later search in this transaction without the server.
    if (auto achado = BuscaSemCaixa(q, tabela, codigo, {QStringLiteral("CIDADE"), QStringLiteral("ESTADO")},
                                    chave))
        return *achado;

    // The origin abbreviates the capital; only this exact spelling stands for it, in any state.
    if (Cidade == QLatin1String("BHTE")) {
        if (auto capital = Busca(
                q, QStringLiteral("SELECT CODCIDADE FROM CIDADES WHERE CIDADE = 'BELO HORIZONTE'"), codigo)) {
            Conta(q, tabela, false);
            return *capital;
        }
    }

    const QString novo = CriaComProximoCodigo(
        q, tabela,
        QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, CODMUNICIPIO, ESTADO) "
                       "VALUES (:CODCIDADE, :CIDADE, :CODMUNICIPIO, :ESTADO)"),
        "CODCIDADE",
        {{"CIDADE", cidade},
         {"CODMUNICIPIO", FormaGuardada(q, tabela, QStringLiteral("CODMUNICIPIO"), CodMunicipio)},
         {"ESTADO", estado}});
    Conhecidas(q).Guarda(tabela, chave, novo);
    return novo;
}

QString TConsultasReferencia::FGrupo(const QString& Grupo) {
    // Searched and inserted in the form the column holds (see FormaGuardada).
    return BuscaOuCria(consulta_, {"GRUPROD", "CODGRUPO", "DESCRICAO", false}, valor::FMaiusculo(Grupo));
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

QString TConsultasReferencia::FFabricante(const QString& Fabricante, bool* Falhou) {
    return BuscaOuCriaComCommit(consulta_, kFabricante, Fabricante.left(30), [](const QString&) {}, Falhou);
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
    return BuscaOuCria(consulta_, {"PAISES", "CODPAIS", "NOMEPAIS", true}, valor::FMaiusculo(Pais.left(60)));
}

QString TConsultasReferencia::FClasCli(const QString& ClasCli) {
    return BuscaOuCria(consulta_, {"CLASCLI", "CODCLASCLI", "DESCRICAO", true},
                       valor::FMaiusculo(ClasCli.left(20)));
}

QString TConsultasReferencia::FClassificacaoFiscal(const QString& NCM, const QString& NBM) {
    if (valor::FTrim(NCM).isEmpty()) return QString();
    db::Query& q = consulta_;
    const QString codigo = QStringLiteral("CODCLASFIS");
    const QString tabela = QStringLiteral("CLASFISC");
    TReferenciasConhecidas& conhecidas = Conhecidas(q);
    // Stores write their codes dotted, with blanks or dashes: the code is kept as its digits, the
    // first eight, and searched in that same form, so one stored code answers all its spellings. A
    // code written otherwise is listed in the run's report: as changed when every digit stayed (or it
    // had none, which is no fiscal class), as cut when digits past the eighth were left out.
    const QString lido = valor::FTrim(NCM);
    const QString ncm = FormaGuardada(q, tabela, QStringLiteral("CODIGONCM"), valor::FCodigoFiscal(NCM));
    if (ncm != lido)
        if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(q.Database())) {
            const QString coluna = QStringLiteral("CLASFISC.CODIGONCM");
            const auto digitos = std::count_if(lido.cbegin(), lido.cend(),
                                               [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (ncm.isEmpty())
                relatorio->AlteradoDeReferencia(
                    coluna, lido, ncm, QStringLiteral("código fiscal sem nenhum dígito: sem classificação fiscal"));
            else if (digitos > ncm.size())
                relatorio->CorteDeReferencia(coluna, lido, ncm,
                                             QStringLiteral("código fiscal gravado só com os seus 8 primeiros dígitos"));
            else
                relatorio->AlteradoDeReferencia(coluna, lido, ncm,
                                                QStringLiteral("código fiscal gravado só com os seus dígitos"));
        }
    if (ncm.isEmpty()) return QString();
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

    const QString novo = CriaComProximoCodigo(
        q, tabela,
        QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM, CODNBM, CODNATRECEITA) "
                       "VALUES (:CODCLASFIS, :CODIGONCM, :CODNBM, :CODNATRECEITA)"),
        "CODCLASFIS",
        {{"CODIGONCM", ncm},
         {"CODNBM", Cabe(q, tabela, QStringLiteral("CODNBM"), valor::FCodigoFiscal(NBM))},
         {"CODNATRECEITA", QStringLiteral("999")}});
    conhecidas.Guarda(tabela, chave, novo);
    return novo;
}

QString TConsultasReferencia::FRetornaCodClasFis(const QString& ClasFis) {
    return FClassificacaoFiscal(ClasFis, ClasFis);
}

QString TConsultasReferencia::FLocalProd(const QString& LocalProd) {
    return BuscaOuCria(consulta_, {"LOCALPROD", "CODLOCAL", "DESCRICAO", true},
                       valor::FMaiusculo(LocalProd.left(20)));
}

QString TConsultasReferencia::FLocProd(const QString& LocProd) {
    return BuscaOuCria(consulta_, {"LOCPROD", "CODLOCAL", "DESCRICAO", true},
                       valor::FMaiusculo(LocProd.left(20)));
}

QString TConsultasReferencia::FSegmento(const QString& Segmento) {
    return BuscaOuCria(consulta_, {"CADSEGM", "CODSEGMENTO", "DESCRICAO", true}, valor::FMaiusculo(Segmento));
}

QString TConsultasReferencia::FUnidade(const QString& VFUNID) {
    db::Query& q = consulta_;
    const QString tabela = QStringLiteral("UNIDADES");
    const QString coluna = QStringLiteral("UNIDADE");
    const QString unidade =
        FormaGuardada(q, tabela, coluna, valor::FMaiusculoComAcentos(VFUNID.left(6)));
    const QString chave = ChaveSemCaixa(unidade);
    try {
        // The unit is its own code: the product points at the row as the destination holds it.
        if (auto achada = BuscaSemCaixa(q, tabela, coluna, {coluna}, chave)) return *achada;
        const QString nova = InsereDevolvendo(
            q, tabela, coluna, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES (:PUNIDADE)"),
            {{"PUNIDADE", unidade}}, QString());
        Conta(q, tabela, true);
        Conhecidas(q).Guarda(tabela, chave, nova);
        return nova;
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
