#include "ConferenciaCarga.h"

#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "OrdenacaoExterna.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/CapturaConferencia.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/MensagemErro.h"
#include "valores/TextoValor.h"

namespace {

// ---- the destination's columns ----

enum class Classe { Texto, Inteiro, Escalado, Real4, Real8, Data, Outro };

struct ColunaMeta {
    Classe classe = Classe::Outro;
    int escala = 0;       // decimals of a scaled integer
    bool padrao = false;  // the column has a default, which an omitted value takes
};

struct TabelaMeta {
    bool existe = false;
    QHash<QString, ColunaMeta> colunas;
    QStringList chave;  // the primary key; else the NOT NULL columns; else empty (the whole row)
};

Classe ClasseDe(int tipo, int escala) {
    switch (tipo) {
        case 7:
        case 8:
        case 16:
            return escala < 0 ? Classe::Escalado : Classe::Inteiro;
        case 10:
            return Classe::Real4;
        case 11:
        case 27:
            return Classe::Real8;
        case 12:
        case 13:
        case 35:
            return Classe::Data;
        case 14:
        case 37:
        case 40:
            return Classe::Texto;
        default:
            return Classe::Outro;
    }
}

TabelaMeta LeTabela(db::Connection& banco, const QString& tabela) {
    TabelaMeta t;
    db::Query q(banco);
    q.SetSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME AS NOME, F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_SCALE AS ESCALA, "
        "RF.RDB$NULL_FLAG AS NAONULO, "
        "CASE WHEN RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL THEN 0 ELSE 1 END AS PADRAO "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :TABELA ORDER BY RF.RDB$FIELD_POSITION"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    q.Open();
    QStringList naoNulas;
    for (; !q.Eof(); q.Next()) {
        const QString nome = valor::FTrim(q.FieldText(QStringLiteral("NOME")));
        ColunaMeta c;
        c.escala = -static_cast<int>(q.FieldFloat(QStringLiteral("ESCALA")));
        c.classe = ClasseDe(static_cast<int>(q.FieldFloat(QStringLiteral("TIPO"))), -c.escala);
        c.padrao = q.FieldFloat(QStringLiteral("PADRAO")) != 0;
        if (q.FieldFloat(QStringLiteral("NAONULO")) != 0) naoNulas << nome;
        t.colunas.insert(nome, c);
    }
    q.Close();
    t.existe = !t.colunas.isEmpty();
    q.SetSQL(QStringLiteral(
        "SELECT S.RDB$FIELD_NAME AS NOME FROM RDB$RELATION_CONSTRAINTS C "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
        "WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    q.Open();
    for (; !q.Eof(); q.Next()) t.chave << valor::FTrim(q.FieldText(QStringLiteral("NOME")));
    q.Close();
    if (t.chave.isEmpty()) t.chave = naoNulas;
    return t;
}

// ---- values in one comparable form ----

// A value the destination holds as NULL (an omitted column, a NULL read).
const QString kNulo = QStringLiteral("\u0001");

QString SemBrancosAoFim(const QString& v) {
    qsizetype n = v.size();
    while (n > 0 && v[n - 1] == u' ') --n;
    return n == v.size() ? v : v.left(n);
}

// n, not negative, as at least `largura` digits with zeros in front, after `fim` (moved on).
char16_t* PoeNumero(char16_t* fim, qint64 n, int largura) {
    char16_t digitos[24];
    int k = 0;
    do {
        digitos[k++] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k < largura) digitos[k++] = u'0';
    while (k > 0) *fim++ = digitos[--k];
    return fim;
}

// "dd/mm/yyyy", with " hh:mm:ss" when the day count has a time of day. Made by hand: it is made for
// every date of every row the conference reads.
QString TextoDeDias(double dias) {
    int a = 0, m = 0, d = 0;
    try {
        platform::DecodeDate(dias, a, m, d);
    } catch (const std::exception&) {
        return QString::number(dias, 'g', 15);
    }
    const double fracao = dias - std::floor(dias);
    const qint64 segundos = std::llround(fracao * 86400.0);
    if (a < 0 || m < 0 || d < 0)
        return QStringLiteral("%1/%2/%3")
            .arg(d, 2, 10, QLatin1Char('0'))
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(a, 4, 10, QLatin1Char('0'));
    char16_t texto[64];
    char16_t* fim = texto;
    fim = PoeNumero(fim, d, 2);
    *fim++ = u'/';
    fim = PoeNumero(fim, m, 2);
    *fim++ = u'/';
    fim = PoeNumero(fim, a, 4);
    if (segundos > 0 && segundos < 86400) {
        *fim++ = u' ';
        fim = PoeNumero(fim, segundos / 3600, 2);
        *fim++ = u':';
        fim = PoeNumero(fim, segundos / 60 % 60, 2);
        *fim++ = u':';
        fim = PoeNumero(fim, segundos % 60, 2);
    }
    return QString(reinterpret_cast<const QChar*>(texto), fim - texto);
}

// The day count the destination makes of a date's statement text: "d.m.y" (points), "y-m-d" (a
// four-digit year first), "m/d/y" (slashes), a two-digit year taken within fifty years of today's;
// a time of day may follow after a blank.
std::optional<double> DiasDoTexto(const QString& texto) {
    // The writers' own form, "dd.mm.yyyy", read at once: it is every date of every derived row.
    if (texto.size() == 10 && texto[2] == u'.' && texto[5] == u'.') {
        const QChar* c = texto.constData();
        int n[8];
        int k = 0;
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            const char16_t u = c[i].unicode();
            if (u < u'0' || u > u'9') break;
            n[k++] = u - u'0';
        }
        if (k == 8) {
            double dias = 0;
            if (!platform::TryEncodeDate(n[4] * 1000 + n[5] * 100 + n[6] * 10 + n[7], n[2] * 10 + n[3],
                                         n[0] * 10 + n[1], dias))
                return std::nullopt;
            return dias;
        }
    }
    const QString t = valor::FTrim(texto);
    const qsizetype espaco = t.indexOf(u' ');
    const QString data = espaco < 0 ? t : t.left(espaco);
    QChar sep;
    for (QChar c : data)
        if (c == u'.' || c == u'-' || c == u'/') {
            sep = c;
            break;
        }
    if (sep.isNull()) return std::nullopt;
    const QStringList p = data.split(sep);
    if (p.size() != 3) return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int x = p[0].toInt(&ok1), y = p[1].toInt(&ok2), z = p[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return std::nullopt;
    int ano = 0, mes = 0, dia = 0;
    if (sep == u'-' && p[0].size() == 4) {
        ano = x, mes = y, dia = z;
    } else if (sep == u'/') {
        mes = x, dia = y, ano = z;
    } else {
        dia = x, mes = y, ano = z;
    }
    const qsizetype digitosAno = (sep == u'-' && p[0].size() == 4) ? 4 : p[2].size();
    if (digitosAno <= 2) {
        int a = 0, m = 0, d = 0;
        platform::DecodeDate(platform::Today(), a, m, d);
        ano += (a / 100) * 100;
        if (ano > a + 50) ano -= 100;
        if (ano < a - 50) ano += 100;
    }
    double dias = 0;
    if (!platform::TryEncodeDate(ano, mes, dia, dias)) return std::nullopt;
    if (espaco >= 0) {
        const QStringList h = t.mid(espaco + 1).split(u':');
        double fracao = 0;
        if (!h.isEmpty()) fracao += h.value(0).toDouble() / 24.0;
        if (h.size() > 1) fracao += h.value(1).toDouble() / 1440.0;
        if (h.size() > 2) fracao += h.value(2).toDouble() / 86400.0;
        dias += fracao;
    }
    return dias;
}

QString NumeroComum(const ColunaMeta& c, double v) {
    switch (c.classe) {
        case Classe::Inteiro:
            return QString::number(std::llround(v));
        case Classe::Escalado: {
            const double f = std::pow(10.0, c.escala);
            return QString::number(std::round(v * f) / f, 'f', c.escala);
        }
        case Classe::Real4:
            return QString::number(static_cast<double>(static_cast<float>(v)), 'g', 7);
        default:
            return QString::number(v, 'g', 15);
    }
}

// A derived value (the statement's text) as the destination would hold it.
QString NormalizaDerivado(const ColunaMeta& c, const QString& v) {
    if (v == kNulo) return v;
    switch (c.classe) {
        case Classe::Texto:
        case Classe::Outro:
            return SemBrancosAoFim(v);
        case Classe::Data:
            if (const auto dias = DiasDoTexto(v)) return TextoDeDias(*dias);
            return v;
        default: {
            bool ok = false;
            const double d = valor::FTrim(v).toDouble(&ok);
            return ok ? NumeroComum(c, d) : v;
        }
    }
}

// What the destination holds, in the same form: the column at `campo` of the query's row.
QString NormalizaDestino(const ColunaMeta& c, const db::Query& q, int campo) {
    if (q.FieldIsNullAt(campo)) return kNulo;
    switch (c.classe) {
        case Classe::Texto:
        case Classe::Outro:
            return SemBrancosAoFim(q.FieldTextAt(campo));
        case Classe::Data:
            return TextoDeDias(q.FieldFloatAt(campo));
        default:
            return NumeroComum(c, q.FieldFloatAt(campo));
    }
}

QString Exibe(const QString& v) { return v == kNulo ? QStringLiteral("(nulo)") : v; }

// ---- references ----

struct DefinicaoReferencia {
    const char* tabela;
    const char* codigo;
    std::vector<const char*> significado;
    const char* prefixo;  // a column of another table whose name starts so refers to it
};

const std::vector<DefinicaoReferencia>& Referencias() {
    static const std::vector<DefinicaoReferencia> r = {
        {"CIDADES", "CODCIDADE", {"CIDADE", "ESTADO"}, "CODCIDADE"},
        {"GRUPROD", "CODGRUPO", {"DESCRICAO"}, "CODGRUPO"},
        {"CADFABR", "CODFABRIC", {"DESCRICAO"}, "CODFABRIC"},
        {"CLASFISC", "CODCLASFIS", {"CODIGONCM", "CODNBM"}, "CODCLASFIS"},
        {"UNIDADES", "UNIDADE", {"UNIDADE"}, "UNIDADE"},
        {"PAISES", "CODPAIS", {"NOMEPAIS"}, "CODPAIS"},
        {"CLASCLI", "CODCLASCLI", {"DESCRICAO"}, "CODCLASCLI"},
        {"CADSEGM", "CODSEGMENTO", {"DESCRICAO"}, "CODSEGMENTO"},
        {"FAMILIA", "CODIGO", {"DESCRICAO"}, "CODFAMILIA"},
    };
    return r;
}

// A reference table as the destination holds it (they are small): code -> meaning.
struct TabelaReferencia {
    const DefinicaoReferencia* def = nullptr;
    QHash<QString, QString> significados;
    // Rows a lookup would have created: code -> the meaning the origin gives.
    QHash<QString, QString> retidas;
};

// The column name as the destination names it: upper case, without the table.
QString NomeColuna(const QString& nome) {
    return valor::FMaiusculo(valor::FTrim(nome.mid(nome.lastIndexOf(QLatin1Char('.')) + 1)));
}

// "INSERT INTO T (A, B) VALUES (:A, 'x')" with its parameters' values in their order of first
// appearance: column -> value. Empty for another statement.
QHash<QString, QString> ValoresDoInsert(const QString& sql, const QStringList& valores, QString* tabela) {
    QHash<QString, QString> r;
    const QString s = sql.simplified();
    if (!s.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive)) return r;
    const qsizetype abre = s.indexOf(u'(');
    const qsizetype fecha = s.indexOf(u')', abre);
    const qsizetype valoresEm = s.indexOf(QLatin1String("VALUES"), fecha, Qt::CaseInsensitive);
    if (abre < 0 || fecha < 0 || valoresEm < 0) return r;
    *tabela = valor::FMaiusculo(s.mid(12, abre - 12).trimmed());
    const QStringList colunas = s.mid(abre + 1, fecha - abre - 1).split(u',');
    const qsizetype abreV = s.indexOf(u'(', valoresEm);
    const qsizetype fechaV = s.lastIndexOf(u')');
    if (abreV < 0 || fechaV < abreV) return r;
    const QStringList itens = s.mid(abreV + 1, fechaV - abreV - 1).split(u',');
    QHash<QString, QString> porNome;
    int proximo = 0;
    for (qsizetype i = 0; i < colunas.size() && i < itens.size(); ++i) {
        QString item = itens[i].trimmed();
        QString v;
        if (item.startsWith(u':')) {
            const QString nome = item.mid(1).toUpper();
            if (!porNome.contains(nome)) porNome.insert(nome, valores.value(proximo++));
            v = porNome.value(nome);
        } else {
            if (item.size() >= 2 && (item.front() == u'\'' || item.front() == u'"')) item = item.mid(1, item.size() - 2);
            v = item;
        }
        r.insert(NomeColuna(colunas[i]), v);
    }
    return r;
}

struct ParadaConferencia {};

// Shows the conference's progress on the run's gauge, and stops it when asked.
class BarraConferencia final : public platform::IProgressGauge {
public:
    BarraConferencia(platform::IProgressGauge& barra, const std::function<bool()>& parada)
        : barra_(barra), parada_(parada) {}
    int Max() const override { return barra_.Max(); }
    void SetMax(int v) override { barra_.SetMax(v); }
    int Position() const override { return barra_.Position(); }
    void SetPosition(int v) override {
        barra_.SetPosition(v);
        if (v > 0 && parada_ && parada_()) throw ParadaConferencia{};
    }

private:
    platform::IProgressGauge& barra_;
    const std::function<bool()>& parada_;
};

// The family's loop says "Convertendo"; a conference converts nothing, nor empties anything.
class RotuloConferencia final : public platform::IStatusLabel {
public:
    explicit RotuloConferencia(platform::IStatusLabel& rotulo) : rotulo_(rotulo) {}
    QString Text() const override { return rotulo_.Text(); }
    void SetText(const QString& texto) override {
        if (texto.startsWith(QLatin1String("Esvaziando"))) return;
        if (texto.startsWith(QLatin1String("Convertendo ")))
            rotulo_.SetText(QStringLiteral("Conferindo ") + texto.mid(12));
        else
            rotulo_.SetText(texto);
    }

private:
    platform::IStatusLabel& rotulo_;
};

ArquivoConferido Arquivo(const QString& caminho) {
    ArquivoConferido a;
    a.Caminho = caminho;
    const QFileInfo info(caminho);
    if (info.isFile()) {
        a.Bytes = info.size();
        a.Modificado = info.lastModified();
    }
    return a;
}

// Each origin row's outcome, as bits.
enum Estado : quint8 {
    Capturado = 1,   // its main row was derived
    Tomada = 2,      // its key an earlier origin row took
    Diverge = 4,     // a column, or a side row, differs
    Falta = 8,       // its main row is not in the destination
};

// What the second run of the step does with a derived row, by its place in the derivation.
enum Marca : quint64 { MarcaFalta = 1, MarcaDiverge = 2 };

}  // namespace

// ---- one family's conference ----
//
// Memory is bounded whatever the number of rows: nothing is kept per origin row for the whole family.
// Each derived row and each destination row becomes a record of a few 64-bit words (its key's hash,
// its place, its values' hash) in a sorted file of bounded memory (TOrdenacaoExterna); a table's two
// sides are then merged by the key's hash. What the merge finds is again written as records: each
// origin row's outcome (sorted by origin row, counted at the end), the derived rows that the second run
// of the step names (sorted by their place in the derivation, which that run repeats), and the places
// of the destination rows that no origin row gives (read again, in the table's own order, by key).

class TConferenciaCarga::Familiar final : public IColetorConferencia {
public:
    Familiar(TConferenciaCarga& dona, Familia f)
        : dona_(dona), familia_(f), tabelas_(TClassesConversaoController::TabelasEsvaziadas(f)) {
        fc_.Nome = TClassesConversaoController::NomeExibicao(f);
        chaveOrigem_ = TClassesConversaoController::DeclaracaoRelatorio(f).ChaveOrigem;
        // The reference tables the family's lookups search: a column that refers to one holds what a
        // lookup gave, by meaning. Any other column is compared as it stands.
        for (const TEscritaDestino& e : TClassesConversaoController::EscritasDestino(f))
            if (!tabelas_.contains(valor::FMaiusculo(e.Tabela))) consultadas_ << valor::FMaiusculo(e.Tabela);
        for (const QString& t : tabelas_) {
            Tabela& tab = porTabela_[t];
            tab.nome = t;
            tab.meta = LeTabela(dona_.destino_, t);
            if (!tab.meta.existe)
                throw std::runtime_error(
                    QStringLiteral("a tabela %1 não existe no destino.").arg(t).toStdString());
        }
    }

    FamiliaConferida Executa(platform::IProgressGauge& barra, platform::IStatusLabel& rotulo) {
        BarraConferencia b(barra, dona_.parada_);
        RotuloConferencia r(rotulo);
        {
            // The destination's tables are read on a thread of their own, each as soon as the step
            // has given its first row (which says its columns), while the step derives the rest.
            Leitor leitor(*this);
            RodaPasso(b, r);
            leitor.PassoTerminou();
            leitor.Espera();
            // Each table in turn: its destination rows merged with the derived ones, its extra rows
            // named in the table's own order; a table the step gave no row is read here.
            for (const QString& t : tabelas_) {
                Tabela& tab = porTabela_[t];
                if (tab.colunas.empty()) {
                    PercorreSemColunas(tab);
                } else {
                    Junta(tab);
                    NomeiaAMais(tab, leitor.banco);
                }
                tab.derivadas.reset();
                tab.lidas.reset();
            }
        }
        // The rows that differ or are missing are named in a second run of the step: only their places
        // were kept.
        if (!marcas_.Vazia()) {
            detalhando_ = true;
            proximaMarca_[0] = 0;
            temMarca_ = marcas_.Proximo(proximaMarca_);
            RodaPasso(b, r);
        }
        Conta();
        return std::move(fc_);
    }

    // ---- IColetorConferencia ----
    void OrigemLida(int Registro, const db::Query& Origem) override {
        registro_ = Registro;
        ultimoRegistro_ = std::max(ultimoRegistro_, Registro);
        // The origin code names a difference, which only the second run lists.
        if (detalhando_)
            codigo_ = chaveOrigem_.isEmpty() || !Origem.HasField(chaveOrigem_) ? QString()
                                                                               : Origem.FieldText(chaveOrigem_);
    }

    void LinhaRetida(const ILinhaGravada& Linha) override {
        if (!erro_.isEmpty()) return;
        try {
            Retida(Linha);
        } catch (const std::exception& e) {
            // The writer would show it and go on with the next row: the conference cannot go on.
            erro_ = MensagemDoErro(e);
        }
    }

    void Retida(const ILinhaGravada& Linha) {
        Tabela* achada = UltimaTabela(Linha.Tabela());
        if (!achada) return;
        for (int i = 0; i < Linha.Colunas(); ++i)
            if (Linha.Coluna(i).chave) return;  // an update: the row's own insert is what is compared
        Tabela& tab = *achada;
        PreparaColunas(tab, Linha);
        const quint64 lugar = ++lugar_;
        if (!detalhando_) {
            Derivada d = Deriva(tab, Linha, false);
            if (!tab.derivadas) tab.derivadas = std::make_unique<TOrdenacaoExterna>(5);
            const quint64 registro[5] = {HashDaChave(d.chave), lugar, static_cast<quint64>(registro_), d.hash,
                                         d.hoje};
            tab.derivadas->Poe(registro);
            return;
        }
        while (temMarca_ && proximaMarca_[0] < lugar) temMarca_ = marcas_.Proximo(proximaMarca_);
        if (!temMarca_ || proximaMarca_[0] != lugar) return;
        Derivada d = Deriva(tab, Linha, true);
        if (proximaMarca_[1] == MarcaFalta) {
            DiferencaConferencia f;
            f.Registro = registro_;
            f.CodigoOrigem = codigo_;
            f.Tabela = tab.nome;
            f.Chave = Exibe(d.chave);
            f.ValorOrigem = QStringLiteral("(registro da origem)");
            f.Tipo = TipoDiferenca::FaltandoNoDestino;
            Encontrada(std::move(f));
            return;
        }
        Detalha(tab, d);
    }

    void EscritaRetida(const QString& Sql, const QStringList& Valores) override {
        QString tabela;
        const QHash<QString, QString> valores = ValoresDoInsert(Sql, Valores, &tabela);
        if (valores.isEmpty()) return;
        TabelaReferencia* ref = Referencia(tabela);
        if (!ref) return;
        QStringList significado;
        for (const char* c : ref->def->significado)
            significado << SemBrancosAoFim(valores.value(QString::fromLatin1(c)));
        ref->retidas.insert(SemBrancosAoFim(valores.value(QString::fromLatin1(ref->def->codigo))),
                            significado.join(QStringLiteral(" / ")));
    }

private:
    struct Coluna {
        QString nome;
        int linha = -1;          // its place in the writer's row
        ColunaDestino destino;
        ColunaMeta meta;
        bool chave = false;
        bool comparada = true;
        int data = -1;           // its bit among the table's date columns (the clock's), else -1
        TabelaReferencia* referencia = nullptr;
    };
    struct Tabela {
        QString nome;
        TabelaMeta meta;
        std::vector<Coluna> colunas;  // the writer's, in its order; empty until its first row
        int datas = 0;                // date columns with a bit
        bool pronta = false;          // its columns are known (under the reader's lock)
        // The derived rows: the key's hash, the place in the derivation, the origin row, the values'
        // hash, the date columns left out (today's).
        std::unique_ptr<TOrdenacaoExterna> derivadas;
        // The destination rows: the key's hash, the place in the table's order, the hash of the
        // values but the dates with a bit, then each of those dates' hash.
        std::unique_ptr<TOrdenacaoExterna> lidas;
        // The places of the destination rows no origin row gives.
        std::unique_ptr<TOrdenacaoExterna> aMais;
        std::unique_ptr<db::Query> porChave;
    };
    // The reader of the destination's tables: a thread with an attachment of its own (this layer's
    // objects are not shared between threads), in a read-only snapshot of its own, which also reads
    // the extra rows again in the same order. It takes a table once PreparaColunas has said its
    // columns, and leaves a table the step gave no row. Only tab.lidas is written there; what it
    // reads of the family (the columns, the reference meanings) no longer changes once published.
    struct Leitor {
        explicit Leitor(Familiar& f) : familia(f) {
            banco.SetParametersOf(f.dona_.destino_);
            banco.DefaultTransaction().SetSomenteLeitura(true);
            f.leitor_ = this;
            linha = std::thread([this] { Roda(); });
        }
        ~Leitor() {
            Para();
            familia.leitor_ = nullptr;
        }
        Leitor(const Leitor&) = delete;
        Leitor& operator=(const Leitor&) = delete;

        void PassoTerminou() {
            const std::lock_guard<std::mutex> trava(m);
            passoTerminou = true;
            cv.notify_all();
        }
        // Until every table is read; the operator's stop request is asked meanwhile.
        void Espera() {
            std::unique_lock<std::mutex> trava(m);
            while (!terminou) {
                cv.wait_for(trava, std::chrono::milliseconds(50));
                if (terminou) break;
                trava.unlock();
                const bool pedida = familia.dona_.parada_ && familia.dona_.parada_();
                trava.lock();
                if (pedida) {
                    trava.unlock();
                    Para();
                    throw ParadaConferencia{};
                }
            }
            trava.unlock();
            linha.join();
            if (erro) std::rethrow_exception(erro);
        }
        void Para() {
            parar = true;
            {
                const std::lock_guard<std::mutex> trava(m);
                cv.notify_all();
            }
            if (linha.joinable()) linha.join();
        }
        void Roda() {
            try {
                for (const QString& nome : familia.tabelas_) {
                    Tabela& tab = familia.porTabela_.at(nome);
                    {
                        std::unique_lock<std::mutex> trava(m);
                        cv.wait(trava, [&] { return parar || passoTerminou || tab.pronta; });
                        if (parar) break;
                        if (!tab.pronta) continue;
                    }
                    familia.PercorreDestino(tab, banco, parar);
                }
            } catch (const ParadaConferencia&) {
            } catch (...) {
                erro = std::current_exception();
            }
            // The snapshot stays for the extra rows read again: the attachment is the caller's
            // thread's from now on.
            const std::lock_guard<std::mutex> trava(m);
            terminou = true;
            cv.notify_all();
        }

        Familiar& familia;
        db::Connection banco;
        std::thread linha;
        std::mutex m;
        std::condition_variable cv;
        bool passoTerminou = false;
        bool terminou = false;
        std::atomic<bool> parar{false};
        std::exception_ptr erro;
    };

    struct Derivada {
        QString chave;
        quint64 hash = 0;
        quint64 hoje = 0;
        std::vector<QString> valores;
    };

    static quint64 HashDaChave(const QString& chave) { return HashDe(0x4b4559, chave); }

    static quint64 HashDe(size_t coluna, const QString& v) {
        // Summed over the columns, so that a column left out of one row is taken out of the sum alone.
        quint64 h = qHash(v, 0x9e3779b97f4a7c15ULL + coluna * 0x100000001b3ULL);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

    // The family's table a writer's row goes to; the last one found answers the next row first.
    Tabela* UltimaTabela(const QString& nome) {
        if (ultima_ && ultimoNome_ == nome) return ultima_;
        const QString nomeTabela = valor::FMaiusculo(valor::FTrim(nome));
        auto it = porTabela_.find(nomeTabela);
        if (it == porTabela_.end()) return nullptr;
        ultimoNome_ = nome;
        ultima_ = &it->second;
        return ultima_;
    }

    TabelaReferencia* Referencia(const QString& tabela) {
        auto it = referencias_.find(tabela);
        if (it != referencias_.end()) return it->second.get();
        const DefinicaoReferencia* def = nullptr;
        for (const DefinicaoReferencia& r : Referencias())
            if (tabela == QLatin1String(r.tabela)) def = &r;
        if (!def) return nullptr;
        auto ref = std::make_unique<TabelaReferencia>();
        ref->def = def;
        const TabelaMeta meta = LeTabela(dona_.destino_, tabela);
        if (!meta.existe) return nullptr;
        QStringList campos{QString::fromLatin1(def->codigo)};
        for (const char* c : def->significado) campos << QString::fromLatin1(c);
        for (const QString& c : campos)
            if (!meta.colunas.contains(c)) return nullptr;
        db::Query q(dona_.destino_);
        QStringList selecao;
        for (int i = 0; i < campos.size(); ++i) selecao << campos[i] + QStringLiteral(" AS R") + QString::number(i);
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(selecao.join(QStringLiteral(", ")), tabela));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QStringList significado;
            for (int i = 1; i < campos.size(); ++i)
                significado << SemBrancosAoFim(q.FieldText(QStringLiteral("R") + QString::number(i)));
            ref->significados.insert(SemBrancosAoFim(q.FieldText(QStringLiteral("R0"))),
                                     significado.join(QStringLiteral(" / ")));
        }
        return referencias_.emplace(tabela, std::move(ref)).first->second.get();
    }

    void PreparaColunas(Tabela& tab, const ILinhaGravada& linha) {
        if (!tab.colunas.empty()) return;
        int datas = 0;
        for (int i = 0; i < linha.Colunas(); ++i) {
            Coluna c;
            c.destino = linha.Coluna(i);
            c.nome = NomeColuna(c.destino.nome);
            c.linha = i;
            const auto meta = tab.meta.colunas.constFind(c.nome);
            if (meta == tab.meta.colunas.constEnd())
                throw std::runtime_error(QStringLiteral("a coluna %1.%2, que a conversão grava, não existe no "
                                                        "destino.")
                                             .arg(tab.nome, c.nome)
                                             .toStdString());
            c.meta = *meta;
            c.chave = tab.meta.chave.isEmpty() || tab.meta.chave.contains(c.nome);
            // An omitted value takes the column's default, which the run does not give.
            if (c.destino.presenca == Presenca::SeNaoVazio && c.meta.padrao) {
                c.comparada = false;
                fc_.NaoComparadas << tab.nome + u'.' + c.nome + QStringLiteral(" (o valor padrão do destino)");
            }
            if (c.meta.classe == Classe::Data && datas < 64) c.data = datas++;
            for (const DefinicaoReferencia& r : Referencias())
                if (tab.nome != QLatin1String(r.tabela) && consultadas_.contains(QLatin1String(r.tabela)) &&
                    c.nome.startsWith(QLatin1String(r.prefixo)))
                    c.referencia = Referencia(QString::fromLatin1(r.tabela));
            tab.colunas.push_back(std::move(c));
        }
        tab.datas = datas;
        if (leitor_) {
            const std::lock_guard<std::mutex> trava(leitor_->m);
            tab.pronta = true;
            leitor_->cv.notify_all();
        }
    }

    // The comparable value of a derived reference: a code the destination lacks never equals.
    static QString ValorReferencia(const TabelaReferencia& ref, const QString& codigo, bool derivado) {
        if (codigo.isEmpty() || codigo == kNulo || ref.significados.contains(codigo)) return codigo;
        return (derivado ? QStringLiteral("\u0002") : QStringLiteral("\u0003")) + codigo;
    }

    // The row's values as the destination would hold them, its key and its hash. `todos`: every value
    // (to name the columns that differ); else only the key's and the hash.
    Derivada Deriva(Tabela& tab, const ILinhaGravada& linha, bool todos) {
        Derivada d;
        if (todos) d.valores.resize(tab.colunas.size());
        if (hoje_.isEmpty()) hoje_ = TextoDeDias(std::floor(platform::Today()));
        bool primeira = true;
        for (size_t i = 0; i < tab.colunas.size(); ++i) {
            const Coluna& c = tab.colunas[i];
            if (!todos && !c.chave && !c.comparada) continue;
            QString v;
            if (c.destino.forma == FormaValor::Fixo) {
                v = c.destino.fixo;
                if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                    v = v.mid(1, v.size() - 2);
            } else {
                v = linha.TextoDe(c.linha);
                if (c.destino.presenca == Presenca::SeNaoVazio && v.isEmpty()) v = kNulo;
            }
            v = NormalizaDerivado(c.meta, v);
            if (c.chave) {
                if (!primeira) d.chave += QStringLiteral(" / ");
                d.chave += v;
                primeira = false;
            } else if (c.comparada) {
                if (c.data >= 0 && !dona_.aposExecucao_ && v == hoje_) {
                    d.hoje |= quint64{1} << c.data;
                    const QString nome = tab.nome + u'.' + c.nome + QStringLiteral(" (a data do dia da conversão)");
                    if (!fc_.NaoComparadas.contains(nome)) fc_.NaoComparadas << nome;
                } else {
                    d.hash += HashDe(i, c.referencia ? ValorReferencia(*c.referencia, v, true) : v);
                }
            }
            if (todos) d.valores[i] = std::move(v);
        }
        return d;
    }

    QString Selecao(const Tabela& tab) const {
        QStringList campos;
        for (size_t i = 0; i < tab.colunas.size(); ++i)
            campos << tab.colunas[i].nome + QStringLiteral(" AS C") + QString::number(i);
        return campos.join(QStringLiteral(", "));
    }

    // A destination row's key, as it is shown, from the key columns at `campos` of the query's row.
    static QString ChaveLida(const db::Query& q, const std::vector<std::pair<ColunaMeta, int>>& campos) {
        QString chave;
        for (size_t i = 0; i < campos.size(); ++i) {
            if (i > 0) chave += QStringLiteral(" / ");
            chave += NormalizaDestino(campos[i].first, q, campos[i].second);
        }
        return chave;
    }

    // A table no origin row gave a row: every row it holds is extra. Its key is enough.
    void PercorreSemColunas(Tabela& tab) {
        db::Query q(dona_.destino_);
        QStringList chave = tab.meta.chave;
        if (chave.isEmpty()) chave = tab.meta.colunas.keys();
        QStringList campos;
        for (int i = 0; i < chave.size(); ++i) campos << chave[i] + QStringLiteral(" AS K") + QString::number(i);
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(campos.join(QStringLiteral(", ")), tab.nome));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QStringList valores;
            for (int i = 0; i < chave.size(); ++i)
                valores << Exibe(NormalizaDestino(tab.meta.colunas.value(chave[i]), q, i));
            AMais(tab, valores.join(QStringLiteral(" / ")));
        }
    }

    // One pass over a destination table, in its own order (an ORDER BY would have the engine sort the
    // whole table in this process's memory): each row's record is sorted by its key's hash, to be
    // merged with the derived rows. On the reader's thread and attachment.
    void PercorreDestino(Tabela& tab, db::Connection& banco, const std::atomic<bool>& parar) {
        db::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(Selecao(tab), tab.nome));
        q.Open();
        const size_t palavras = 3 + static_cast<size_t>(tab.datas);
        tab.lidas = std::make_unique<TOrdenacaoExterna>(palavras);
        std::vector<quint64> registro(palavras);
        std::vector<std::pair<ColunaMeta, int>> camposChave;
        for (size_t i = 0; i < tab.colunas.size(); ++i)
            if (tab.colunas[i].chave) camposChave.emplace_back(tab.colunas[i].meta, static_cast<int>(i));
        quint64 lugar = 0;
        for (; !q.Eof(); q.Next()) {
            if (++lugar % 1000 == 0 && parar) throw ParadaConferencia{};
            std::fill(registro.begin(), registro.end(), 0);
            registro[0] = HashDaChave(ChaveLida(q, camposChave));
            registro[1] = lugar;
            for (size_t i = 0; i < tab.colunas.size(); ++i) {
                const Coluna& c = tab.colunas[i];
                if (c.chave || !c.comparada) continue;
                const QString v = NormalizaDestino(c.meta, q, static_cast<int>(i));
                const quint64 h = HashDe(i, c.referencia ? ValorReferencia(*c.referencia, v, false) : v);
                registro[c.data >= 0 ? 3 + static_cast<size_t>(c.data) : 2] += h;
            }
            tab.lidas->Poe(registro.data());
        }
    }

    // The derived rows and the destination rows of a table, both in the order of the key's hash.
    void Junta(Tabela& tab) {
        const bool principal = tab.nome == tabelas_.front();
        const QSet<int>& naoGravados = dona_.naoGravados_[static_cast<size_t>(familia_)];
        std::array<quint64, 5> vazio{};
        TOrdenacaoExterna semDerivadas(5);
        TOrdenacaoExterna& derivadas = tab.derivadas ? *tab.derivadas : semDerivadas;
        TOrdenacaoExterna semLidas(3 + static_cast<size_t>(tab.datas));
        TOrdenacaoExterna& lidas = tab.lidas ? *tab.lidas : semLidas;
        std::array<quint64, 5> d = vazio;
        std::vector<quint64> l(lidas.Palavras());
        bool temD = derivadas.Proximo(d.data());
        bool temL = lidas.Proximo(l.data());
        while (temD || temL) {
            const quint64 chave = temD && (!temL || d[0] <= l[0]) ? d[0] : l[0];
            // The first derived row of the key is the one compared; a later one had its key taken.
            bool haDerivada = false;
            std::array<quint64, 5> primeira{};
            for (; temD && d[0] == chave; temD = derivadas.Proximo(d.data())) {
                const int registro = static_cast<int>(d[2]);
                if (!haDerivada) {
                    primeira = d;
                    haDerivada = true;
                    if (principal) Evento(registro, Capturado);
                } else if (principal) {
                    Evento(registro, Tomada);
                }
            }
            // The first destination row of the key is its row; another (a key no primary key guards,
            // held twice) is extra.
            bool haLida = false;
            for (; temL && l[0] == chave; temL = lidas.Proximo(l.data())) {
                if (!haDerivada || haLida) {
                    if (!tab.aMais) tab.aMais = std::make_unique<TOrdenacaoExterna>(2);
                    const quint64 a[2] = {l[1], 0};
                    tab.aMais->Poe(a);
                    continue;
                }
                haLida = true;
                quint64 hash = l[2];
                for (int j = 0; j < tab.datas; ++j)
                    if (!(primeira[4] & (quint64{1} << j))) hash += l[3 + static_cast<size_t>(j)];
                if (hash != primeira[3]) {
                    Marca(primeira[1], MarcaDiverge);
                    Evento(static_cast<int>(primeira[2]), Diverge);
                }
            }
            if (haDerivada && !haLida) {
                const int registro = static_cast<int>(primeira[2]);
                if (naoGravados.contains(registro)) continue;
                Marca(primeira[1], MarcaFalta);
                Evento(registro, principal ? Falta : Diverge);
            }
        }
    }

    void Evento(int registro, quint8 estado) {
        const quint64 e[2] = {static_cast<quint64>(registro), estado};
        eventos_.Poe(e);
    }

    void Marca(quint64 lugar, quint64 marca) {
        const quint64 m[2] = {lugar, marca};
        marcas_.Poe(m);
    }

    // The destination rows no origin row gives, read again in the table's own order (the same
    // snapshot gives the same order) to show their keys.
    void NomeiaAMais(Tabela& tab, db::Connection& banco) {
        if (!tab.aMais) return;
        std::unique_ptr<TOrdenacaoExterna> aMais = std::move(tab.aMais);
        quint64 proximo[2] = {0, 0};
        if (!aMais->Proximo(proximo)) return;
        db::Query q(banco);
        QStringList campos;
        std::vector<std::pair<ColunaMeta, int>> camposChave;
        for (const Coluna& c : tab.colunas)
            if (c.chave) {
                camposChave.emplace_back(c.meta, static_cast<int>(campos.size()));
                campos << c.nome + QStringLiteral(" AS K") + QString::number(campos.size());
            }
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(campos.join(QStringLiteral(", ")), tab.nome));
        q.Open();
        quint64 lugar = 0;
        for (bool ha = true; ha && !q.Eof(); q.Next()) {
            if (++lugar != proximo[0]) continue;
            AMais(tab, Exibe(ChaveLida(q, camposChave)));
            ha = aMais->Proximo(proximo);
        }
    }

    void Encontrada(DiferencaConferencia d) {
        d.Familia = fc_.Nome;
        if (!d.Coluna.isEmpty()) ++fc_.PorColuna[d.Coluna];
        if (fc_.Primeiras.size() < static_cast<size_t>(kPrimeiras)) fc_.Primeiras.push_back(d);
        if (dona_.aoEncontrar_) dona_.aoEncontrar_(d);
    }

    void AMais(Tabela& tab, const QString& chave) {
        ++fc_.AMais;
        DiferencaConferencia d;
        d.Tabela = tab.nome;
        d.Chave = chave;
        d.ValorDestino = QStringLiteral("(registro sem origem)");
        d.Tipo = TipoDiferenca::AMaisNoDestino;
        Encontrada(std::move(d));
    }

    QString Significado(const TabelaReferencia& ref, const QString& codigo) const {
        if (codigo.isEmpty() || codigo == kNulo) return Exibe(codigo);
        if (auto it = ref.significados.constFind(codigo); it != ref.significados.constEnd())
            return *it + QStringLiteral(" (") + codigo + u')';
        if (auto it = ref.retidas.constFind(codigo); it != ref.retidas.constEnd()) return *it;
        return QStringLiteral("(código %1 sem registro em %2)").arg(codigo, QString::fromLatin1(ref.def->tabela));
    }

    // The derived row whose hash differed, against its destination row read again by its key.
    void Detalha(Tabela& tab, const Derivada& d) {
        if (!tab.porChave) {
            QStringList condicao;
            for (const Coluna& c : tab.colunas)
                if (c.chave) condicao << c.nome + QStringLiteral(" = :K") + QString::number(condicao.size());
            tab.porChave = std::make_unique<db::Query>(dona_.destino_);
            tab.porChave->SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                     .arg(Selecao(tab), tab.nome, condicao.join(QStringLiteral(" AND "))));
        }
        db::Query& q = *tab.porChave;
        q.Close();
        int k = 0;
        for (size_t i = 0; i < tab.colunas.size(); ++i)
            if (tab.colunas[i].chave) q.SetParamText(QStringLiteral("K") + QString::number(k++), d.valores[i]);
        q.Open();
        if (q.Eof()) return;
        for (size_t i = 0; i < tab.colunas.size(); ++i) {
            const Coluna& c = tab.colunas[i];
            if (c.chave || !c.comparada) continue;
            if (c.data >= 0 && (d.hoje & (quint64{1} << c.data))) continue;
            const QString achado = NormalizaDestino(c.meta, q, static_cast<int>(i));
            const QString& dado = d.valores[i];
            DiferencaConferencia dif;
            dif.Tipo = TipoDiferenca::Diferente;
            if (c.referencia) {
                const TabelaReferencia& ref = *c.referencia;
                if (ValorReferencia(ref, dado, true) == ValorReferencia(ref, achado, false)) continue;
                dif.ValorOrigem = Significado(ref, dado);
                dif.ValorDestino = Significado(ref, achado);
                if (!achado.isEmpty() && achado != kNulo && !ref.significados.contains(achado))
                    dif.Tipo = TipoDiferenca::ReferenciaAusente;
            } else {
                if (dado == achado) continue;
                dif.ValorOrigem = Exibe(dado);
                dif.ValorDestino = Exibe(achado);
            }
            dif.Registro = registro_;
            dif.CodigoOrigem = codigo_;
            dif.Tabela = tab.nome;
            dif.Chave = Exibe(d.chave);
            dif.Coluna = tab.nome + u'.' + c.nome;
            Encontrada(std::move(dif));
        }
        q.Close();
    }

    void RodaPasso(platform::IProgressGauge& barra, platform::IStatusLabel& rotulo) {
        // Each pass searches the references afresh: the codes a lookup would have created are
        // remembered for this pass only.
        TConsultasReferencia::PEsqueceReferencias(dona_.destino_, QString());
        for (auto& [nome, ref] : referencias_) ref->retidas.clear();
        registro_ = 0;
        lugar_ = 0;
        const TCapturaConferencia::Instalacao captura(*this, {&dona_.origem_, &dona_.destino_});
        TClassesConversaoController::PassoDaFamilia(familia_)(dona_.origem_, dona_.destino_, barra, rotulo);
        TConsultasReferencia::PEsqueceReferencias(dona_.destino_, QString());
        if (!erro_.isEmpty()) throw std::runtime_error(erro_.toStdString());
    }

    // Every origin row counted once, by what happened to it: the merge's outcomes in origin order,
    // a row with none being one the family's rules wrote nothing for.
    void Conta() {
        const QSet<int>& naoGravados = dona_.naoGravados_[static_cast<size_t>(familia_)];
        fc_.NaOrigem = ultimoRegistro_;
        quint64 evento[2] = {0, 0};
        bool ha = eventos_.Proximo(evento);
        for (int r = 1; r <= ultimoRegistro_; ++r) {
            quint8 e = 0;
            for (; ha && evento[0] <= static_cast<quint64>(r); ha = eventos_.Proximo(evento))
                if (evento[0] == static_cast<quint64>(r)) e |= static_cast<quint8>(evento[1]);
            if (naoGravados.contains(r) && !(e & Diverge))
                ++fc_.Recusados;
            else if (e & Tomada && !(e & Capturado))
                ++fc_.ChaveTomada;
            else if (!(e & Capturado))
                ++fc_.SemRegistro;
            else if (e & Falta)
                ++fc_.Faltando;
            else if (e & Diverge)
                ++fc_.Diferentes;
            else
                ++fc_.Iguais;
        }
        fc_.NaoComparadas.removeDuplicates();
    }

    TConferenciaCarga& dona_;
    Familia familia_;
    QStringList tabelas_;
    QString chaveOrigem_;
    QSet<QString> consultadas_;
    FamiliaConferida fc_;
    std::map<QString, Tabela> porTabela_;
    std::map<QString, std::unique_ptr<TabelaReferencia>> referencias_;
    Tabela* ultima_ = nullptr;
    Leitor* leitor_ = nullptr;  // while the destination's tables are read
    QString ultimoNome_;
    QString hoje_;
    // Each origin row's outcomes: its number and a bit of Estado.
    TOrdenacaoExterna eventos_{2};
    // The derived rows the second run names: their place in the derivation and a Marca.
    TOrdenacaoExterna marcas_{2};
    quint64 proximaMarca_[2] = {0, 0};
    bool temMarca_ = false;
    quint64 lugar_ = 0;  // the derived row's place in this run of the step
    int registro_ = 0;
    int ultimoRegistro_ = 0;
    QString codigo_;
    QString erro_;
    bool detalhando_ = false;
};

// ---- the conference ----

QString NomeTipoDiferenca(TipoDiferenca Tipo) {
    switch (Tipo) {
        case TipoDiferenca::Diferente:
            return QStringLiteral("diferente");
        case TipoDiferenca::FaltandoNoDestino:
            return QStringLiteral("faltando no destino");
        case TipoDiferenca::AMaisNoDestino:
            return QStringLiteral("a mais no destino");
        case TipoDiferenca::ReferenciaAusente:
            return QStringLiteral("referência ausente");
    }
    return QString();
}

bool ResultadoConferencia::TudoConfere() const {
    if (!Concluida()) return false;
    for (const FamiliaConferida& f : Familias)
        if (!f.Confere()) return false;
    return true;
}

qint64 ResultadoConferencia::TotalDiferencas() const {
    qint64 n = 0;
    for (const FamiliaConferida& f : Familias) n += f.Diferentes + f.Faltando + f.AMais;
    return n;
}

TConferenciaCarga::TConferenciaCarga(db::Connection& Origem, db::Connection& Destino)
    : origem_(Origem), destino_(Destino) {}

void TConferenciaCarga::AposExecucao(std::array<QSet<int>, kQuantasFamilias> NaoGravados) {
    aposExecucao_ = true;
    naoGravados_ = std::move(NaoGravados);
}

ResultadoConferencia TConferenciaCarga::Confere(const FamiliasMarcadas& Marcadas, platform::IProgressGauge& Barra,
                                                platform::IStatusLabel& lblInfo) {
    ResultadoConferencia r;
    r.Inicio = QDateTime::currentDateTime();
    r.AposExecucao = aposExecucao_;
    r.Origem = Arquivo(origem_.DatabaseName());
    r.Destino = Arquivo(destinoNomeado_.isEmpty() ? destino_.DatabaseName() : destinoNomeado_);
    int total = 0;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (Marcadas[f]) ++total;
    // Both read in read-only snapshots: whatever the families' steps would write fails in the engine
    // before it could touch a row (and the capture holds every write back before that).
    struct SoLeitura {
        db::Connection& banco;
        explicit SoLeitura(db::Connection& b) : banco(b) {
            db::Transaction& t = banco.DefaultTransaction();
            if (t.Active()) t.Commit();
            t.SetSomenteLeitura(true);
        }
        ~SoLeitura() {
            db::Transaction& t = banco.DefaultTransaction();
            try {
                if (t.Active()) t.Rollback();
            } catch (...) {
                // Nothing was written; the connection may be gone.
            }
            t.SetSomenteLeitura(false);
        }
    };
    int lugar = 0;
    // The lookups search as the run that filled the destination searched.
    const TTabelasEsvaziadas esvaziadas{TClassesConversaoController::TabelasEsvaziadas(Marcadas)};
    const TConsultasReferencia::EsvaziadasNaExecucao esvaziadasNoDestino(esvaziadas, {&destino_});
    try {
        const SoLeitura origem(origem_);
        const SoLeitura destino(destino_);
        origem_.DefaultTransaction().Start();
        destino_.DefaultTransaction().Start();
        for (Familia f : TClassesConversaoController::OrdemFamilias()) {
            if (!Marcadas[f]) continue;
            if (aoIniciar_) aoIniciar_(f, ++lugar, total);
            try {
                Familiar familia(*this, f);
                r.Familias.push_back(familia.Executa(Barra, lblInfo));
            } catch (const ParadaConferencia&) {
                throw;
            } catch (const std::exception& e) {
                r.Erro = QStringLiteral("Não foi possível conferir %1: %2")
                             .arg(TClassesConversaoController::NomeExibicao(f), MensagemDoErro(e));
                break;
            }
        }
    } catch (const ParadaConferencia&) {
        r.Interrompida = true;
    } catch (const std::exception& e) {
        r.Erro = QStringLiteral("Não foi possível conferir o destino: ") + MensagemDoErro(e);
    }
    lblInfo.SetText(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
    r.Fim = QDateTime::currentDateTime();
    return r;
}
