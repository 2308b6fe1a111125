/*
 * Writes rows into one destination table through parameterized INSERT or UPDATE statements built
 * from a list of column descriptions. The caller sets a row's values by column index, then runs
 * it; the run checks that each column has a value, picks or builds the statement for the row's
 * shape, fits the values to the destination's declared columns, binds them and executes.
 * Statements are kept per shape and reused from row to row. Values survive a run, so they have to
 * be cleared before the next row for a forgotten column to be noticed.
 */
#include "toolkit/GravadorRegistro.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "db/DbError.h"
#include "toolkit/CapturaConferencia.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/ConsultasReferencia.h"
#include "valores/TextoValor.h"

// One cached statement together with the map used to bind it. Both come from the same Monta call,
// so the slots always match the statement's text.
struct TGravadorRegistro::Forma {
    std::unique_ptr<db::Query> comando;
    // Per column: the parameter slot that carries its value, or -1 (fixed, absent or NULL).
    std::vector<int> parametro;
};

namespace {

bool Vazio(const QString& v) { return v.isEmpty(); }

// The number in the form a statement text carries it, as the technician reads it: "12345678.9" ->
// "12345678,9".
QString NumeroLegivel(const QString& texto) { return QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

// Numbers the optional columns, giving each one its bit in the shape key. Columns A (always
// present), B (optional), C (fixed) and D (optional) get -1, 0, -1 and 1. A fixed column is never
// optional, since its text is part of the statement.
TGravadorRegistro::TGravadorRegistro(db::Connection& banco, QString tabela,
                                     std::vector<ColunaDestino> colunas, ComandoDestino comando)
    : banco_(&banco), tabela_(std::move(tabela)), colunas_(std::move(colunas)), comando_(comando) {
    int n = 0;
    opcionais_.reserve(colunas_.size());
    for (const ColunaDestino& c : colunas_) {
        const bool opcional = c.presenca == Presenca::SeNaoVazio && c.forma != FormaValor::Fixo;
        opcionais_.push_back(opcional ? n++ : -1);
    }
    // The shape key is a 64-bit integer with one bit per optional column, so a 65th would have no
    // bit to use.
    if (n > 64) throw std::logic_error("Mais de 64 colunas opcionais em " + tabela_.toStdString());
    valores_.resize(colunas_.size());
    LimpaValores();
}

TGravadorRegistro::~TGravadorRegistro() = default;

// Fixed columns count as defined from the start, because nobody sets them and Executa refuses a
// row with any undefined column.
void TGravadorRegistro::LimpaValores() {
    for (size_t i = 0; i < colunas_.size(); ++i) {
        Valor& v = valores_[i];
        v.definido = colunas_[i].forma == FormaValor::Fixo;
        v.inteiro = false;
        v.texto.clear();
    }
}

// An empty text still counts as defined: the caller has to state emptiness, while leaving the
// column unset is an error in Executa. An index outside the column list throws.
void TGravadorRegistro::DefineTexto(int coluna, const QString& valor) {
    Valor& v = valores_.at(static_cast<size_t>(coluna));
    v.texto = valor;
    v.inteiro = false;
    v.definido = true;
}

void TGravadorRegistro::DefineNumero(int coluna, double valor) {
    DefineTexto(coluna, valor::FNumeroSql(valor));
}

// Keeps both forms: the integer is what gets bound, the text serves the emptiness test and the
// messages. As the text is never empty, an optional integer column is always written, even with 0.
void TGravadorRegistro::DefineInteiro(int coluna, qint64 valor) {
    Valor& v = valores_.at(static_cast<size_t>(coluna));
    v.numeroInteiro = valor;
    v.texto = QString::number(valor);
    v.inteiro = true;
    v.definido = true;
}

// With optional columns B (bit 0) and D (bit 1), a row where only D is filled gives key 2, and one
// where both are empty gives 0.
std::uint64_t TGravadorRegistro::ChaveDaForma() const {
    // Only an insert changes shape: an update assigns NULL to an empty optional column instead.
    if (comando_ != ComandoDestino::Insercao) return 0;
    std::uint64_t chave = 0;
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (opcionais_[i] >= 0 && !Vazio(valores_[i].texto)) chave |= std::uint64_t{1} << opcionais_[i];
    return chave;
}

// Parameters are numbered in the order they appear in the text, and the map records each column's
// zero-based slot. In an update the key columns come last, so slots need not follow column order:
// ID (key), NOME, PRECO gives SET NOME = :V1, PRECO = :V2 WHERE ID = :V3, with slots 2, 0 and 1.
QString TGravadorRegistro::Monta(std::uint64_t chave, std::vector<int>* parametro) const {
    if (parametro) parametro->assign(colunas_.size(), -1);
    int proximo = 0;
    auto valor = [&](size_t i) -> QString {
        const ColunaDestino& c = colunas_[i];
        if (c.forma == FormaValor::Fixo) return c.fixo;
        if (parametro) (*parametro)[i] = proximo;
        return QStringLiteral(":V") + QString::number(++proximo);
    };
    auto presente = [&](size_t i) {
        return opcionais_[i] < 0 || (chave & (std::uint64_t{1} << opcionais_[i])) != 0;
    };
    if (comando_ == ComandoDestino::Insercao) {
        QString nomes, valores;
        for (size_t i = 0; i < colunas_.size(); ++i) {
            if (!presente(i)) continue;
            if (!nomes.isEmpty()) {
                nomes += QStringLiteral(", ");
                valores += QStringLiteral(", ");
            }
            nomes += colunas_[i].nome;
            valores += valor(i);
        }
        return QStringLiteral("INSERT INTO ") + tabela_ + QStringLiteral(" (") + nomes +
               QStringLiteral(") VALUES (") + valores + u')';
    }
    QString atribuicoes, condicao;
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].chave) continue;
        if (!atribuicoes.isEmpty()) atribuicoes += QStringLiteral(", ");
        atribuicoes += colunas_[i].nome + QStringLiteral(" = ") + valor(i);
    }
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (!colunas_[i].chave) continue;
        condicao += (condicao.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                    colunas_[i].nome + QStringLiteral(" = ") + valor(i);
    }
    return QStringLiteral("UPDATE ") + tabela_ + QStringLiteral(" SET ") + atribuicoes + condicao;
}

TGravadorRegistro::Forma& TGravadorRegistro::FormaAtual() {
    const std::uint64_t chave = ChaveDaForma();
    auto it = formas_.find(chave);
    if (it == formas_.end()) {
        auto forma = std::make_unique<Forma>();
        forma->comando = std::make_unique<db::Query>(*banco_);
        forma->comando->SetSQL(Monta(chave, &forma->parametro));
        it = formas_.emplace(chave, std::move(forma)).first;
    }
    return *it->second;
}

QString TGravadorRegistro::TextoDoComando() const { return Monta(ChaveDaForma(), nullptr); }

// Runs once, on the writer's first execution. Width 0 and an empty number mean there is no limit
// to check, which is how fixed columns stay.
void TGravadorRegistro::LeDeclaradas() {
    larguras_.assign(colunas_.size(), 0);
    numeros_.assign(colunas_.size(), std::nullopt);
    for (size_t i = 0; i < colunas_.size(); ++i) {
        const QString nome = NomeNaTabela(colunas_[i].nome);
        switch (colunas_[i].forma) {
            case FormaValor::Texto:
                larguras_[i] = TColunasDeclaradas::Largura(*banco_, tabela_, nome);
                break;
            case FormaValor::Numero:
            case FormaValor::Inteiro:
                numeros_[i] = TColunasDeclaradas::Numero(*banco_, tabela_, nome);
                break;
            default:
                break;
        }
    }
    declaradas_ = true;
}

// The order matters: control characters go first, then characters the destination cannot hold, and
// the width is measured last, on the text that will really be stored. Text is altered and the
// change reported; a number that does not fit raises an error instead.
void TGravadorRegistro::AjustaAoDeclarado(size_t i) {
    Valor& v = valores_[i];
    if (colunas_[i].forma == FormaValor::Texto && colunas_[i].umaLinha) {
        QString linha = valor::FSemControle(v.texto);
        // Compares buffers, not contents: an unchanged QString handed back shares its data, so
        // equal pointers mean nothing was altered.
        if (linha.constData() != v.texto.constData()) {
            if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(*banco_))
                relatorio->AlteradoNaGravacao(*this, static_cast<int>(i), v.texto, linha,
                                              TRelatorioExecucao::kMotivoControle);
            v.texto = std::move(linha);
        }
    }
    if (colunas_[i].forma == FormaValor::Texto) {
        // A character the destination's set cannot hold would fail the row: its letter, or nothing.
        QString cabe = banco_->FitText(v.texto);
        if (cabe.constData() != v.texto.constData()) {
            if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(*banco_))
                relatorio->AlteradoNaGravacao(*this, static_cast<int>(i), v.texto, cabe);
            v.texto = std::move(cabe);
        }
    }
    if (const int largura = larguras_[i]; largura > 0 && v.texto.size() > largura && !v.inteiro) {
        const QString lido = v.texto;
        // A character outside the basic plane is never split in two.
        const qsizetype corte = v.texto[largura - 1].isHighSurrogate() ? largura - 1 : largura;
        v.texto.truncate(corte);
        if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(*banco_))
            relatorio->CorteNaGravacao(*this, static_cast<int>(i), lido, v.texto);
        return;
    }
    const std::optional<TNumeroDeclarado>& n = numeros_[i];
    if (!n) return;
    const double numero = v.inteiro ? static_cast<double>(v.numeroInteiro) : v.texto.toDouble();
    // The destination rounds to the column's scale before it stores.
    const double fator = std::pow(10.0, n->Escala);
    // For a scale of 2 and a maximum of 999.99, 999.994 rounds to 999.99 and passes, while 999.996
    // rounds to 1000.00 and is refused.
    if (std::abs(std::round(numero * fator) / fator) <= n->Maximo) return;
    const QString coluna = valor::FMaiusculo(tabela_) + QLatin1Char('.') + NomeNaTabela(colunas_[i].nome);
    const QString declarado = n->Precisao > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(n->Precisao).arg(n->Escala)
                                              : QStringLiteral("número inteiro");
    throw db::DbError(QStringLiteral("o valor %1 não cabe na coluna %2 do destino (%3: no máximo %4).")
                          .arg(NumeroLegivel(v.texto), coluna, declarado,
                               NumeroLegivel(QString::number(n->Maximo, 'f', n->Escala))),
                      0, 0, QString(), TextoDoComando(), coluna);
}

void TGravadorRegistro::Executa() {
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (!valores_[i].definido)
            throw std::logic_error(QStringLiteral("Gravação em %1: a coluna %2 está sem valor.")
                                       .arg(tabela_, colunas_[i].nome)
                                       .toStdString());
    if (!declaradas_) LeDeclaradas();
    // A conference takes the row as it would have been written (fitted to the destination's columns),
    // and writes nothing.
    IColetorConferencia* conferencia = TCapturaConferencia::Da(*banco_);
    // The shape is chosen before the values are fitted. An optional text that fitting leaves empty
    // therefore keeps its slot and is bound as NULL.
    Forma& forma = FormaAtual();
    db::Query& q = *forma.comando;
    for (size_t i = 0; i < colunas_.size(); ++i) {
        const int slot = forma.parametro[i];
        if (slot < 0) continue;
        AjustaAoDeclarado(i);
        if (conferencia) continue;
        const Valor& v = valores_[i];
        if (v.inteiro)
            q.SetParamIntegerAt(slot, v.numeroInteiro);
        else if (colunas_[i].presenca == Presenca::SeNaoVazio && Vazio(v.texto))
            q.SetParamNullAt(slot);  // only an update gets here: an insert leaves the column out
        else
            q.SetParamTextAt(slot, v.texto);
    }
    if (conferencia) {
        conferencia->LinhaRetida(*this);
        return;
    }
    // A row written here may repeat a key whose code a lookup remembers for this table.
    TConsultasReferencia::PEsqueceReferencias(*banco_, tabela_);
    try {
        q.Execute();
    } catch (db::DbError& e) {
        // A unique index's refusal names the index only: the table is this writer's.
        if (e.GetRefusal().kind != db::RefusalKind::None && e.GetRefusal().table.isEmpty()) {
            db::Refusal r = e.GetRefusal();
            r.table = valor::FMaiusculo(tabela_);
            e.SetRefusal(std::move(r));
        }
        // Rethrows the same exception object, so the caller sees the table name filled in above.
        throw;
    }
    // Reached only when the statement succeeded, so a refused row is never reported as written.
    if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(*banco_)) relatorio->Gravado(*this);
}
