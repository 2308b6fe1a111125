/*
 * Keeps the tally of a conversion run as it happens and turns it to and from JSON. IniciaFamilia
 * opens an entry at the back of Familias, and the recording calls add to that entry until
 * EncerraFamilia; outside that span they record nothing. Within a family, IniciaOrigem supplies
 * the query whose current row gives keys and original values, and InicioRegistro and FimRegistro
 * bracket each row so that a row with no outcome counts as skipped. Gravado counts written rows
 * and compares the text written with the origin row, so it must run while the query still stands
 * on that row. Counters go on without limit, while the listed occurrences stop at fixed limits and
 * the callback still receives those past them.
 */
#include "toolkit/RelatorioExecucao.h"

#include <QJsonArray>
#include <algorithm>
#include <exception>

#include "db/Connection.h"
#include "db/Query.h"
#include "toolkit/LinhaGravada.h"
#include "toolkit/RecusaRegistro.h"
#include "valores/TextoValor.h"

namespace {

// The run's report on a connection it uses.
// Characters of the value with codes up to 32 at both ends left out, without building a text.
qsizetype TamanhoAparado(const QString& v) {
    // For "  AB " inicio stops at 2 and fim at 4, giving 2. A text of blanks only moves inicio up
    // to fim in the first loop, so the second does not run and the result is 0.
    qsizetype inicio = 0;
    qsizetype fim = v.size();
    while (inicio < fim && v[inicio].unicode() <= 32) ++inicio;
    while (fim > inicio && v[fim - 1].unicode() <= 32) --fim;
    return fim - inicio;
}

// These words are what ParaJson stores and TipoDe reads back, so both functions must change
// together: a word TipoDe does not know comes back as Cortado.
const char* NomeTipo(OcorrenciaRelatorio::Tipo t) {
    switch (t) {
        case OcorrenciaRelatorio::Tipo::Pulado:
            return "pulado";
        case OcorrenciaRelatorio::Tipo::Rejeitado:
            return "rejeitado";
        case OcorrenciaRelatorio::Tipo::Alterado:
            return "alterado";
        case OcorrenciaRelatorio::Tipo::Cortado:
            // Leaves the switch for the return below it, so the function has a result on each path
            // and the switch needs no default case.
            break;
    }
    return "cortado";
}

// The reverse of NomeTipo. Cortado is also the answer for a missing or unknown word, so reading a
// report does not fail on it.
OcorrenciaRelatorio::Tipo TipoDe(const QString& nome) {
    if (nome == QLatin1String("pulado")) return OcorrenciaRelatorio::Tipo::Pulado;
    if (nome == QLatin1String("rejeitado")) return OcorrenciaRelatorio::Tipo::Rejeitado;
    if (nome == QLatin1String("alterado")) return OcorrenciaRelatorio::Tipo::Alterado;
    return OcorrenciaRelatorio::Tipo::Cortado;
}

QJsonObject MapaParaJson(const QMap<QString, qint64>& mapa) {
    QJsonObject o;
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) o.insert(it.key(), it.value());
    return o;
}

// toInteger keeps 64-bit counts whole, where toInt would give 0 for one beyond the int range. A
// value that is not a whole number reads as 0, and negative ones, such as the -1 used in
// RestouNoDestino, survive the round trip.
QMap<QString, qint64> MapaDeJson(const QJsonObject& o) {
    QMap<QString, qint64> mapa;
    for (auto it = o.begin(); it != o.end(); ++it) mapa.insert(it.key(), it.value().toInteger());
    return mapa;
}

}  // namespace

// Counts rows read, not rows written: 1500 rows in 2000 ms give 750. The test for zero avoids a
// division by zero for a family too quick to measure or never closed, whose time is still 0.
double FamiliaRelatorio::RegistrosPorSegundo() const {
    if (Milissegundos <= 0) return 0;
    return static_cast<double>(Lidos) * 1000.0 / static_cast<double>(Milissegundos);
}

// Adds the main-table rows of each family; rows written into its other tables appear only in
// GravadosPorTabela.
qint64 TRelatorioExecucao::TotalGravados() const {
    qint64 total = 0;
    for (const FamiliaRelatorio& f : Familias) total += f.Gravados;
    return total;
}

// ---- recording ----

FamiliaRelatorio* TRelatorioExecucao::Atual() { return emFamilia_ ? &Familias.back() : nullptr; }

// Starts a family and forgets the per-writer and per-column state of the one before. Adding to
// Familias may move its elements, so a pointer obtained from Atual before this call must not be
// used after it.
void TRelatorioExecucao::IniciaFamilia(const QString& Nome, DeclaracaoFamiliaRelatorio Declaracao) {
    FamiliaRelatorio f;
    f.Nome = Nome;
    // Kept in capitals because Gravado compares it with the writer's table name, which DoGravador
    // puts in capitals too.
    f.TabelaPrincipal = valor::FMaiusculo(Declaracao.TabelaPrincipal);
    f.MotivoPulo = Declaracao.MotivoPulo;
    Familias.push_back(std::move(f));
    // Moved only after its fields were copied into the entry above; moved earlier, those copies
    // would find emptied texts.
    declaracao_ = std::move(Declaracao);
    emFamilia_ = true;
    porGravador_.clear();
    // The limit on listed cuts is per column within one family, so each family starts again from
    // zero.
    listadosPorColuna_.clear();
    origem_ = nullptr;
    registro_ = 0;
    registroAberto_ = false;
    cronometro_.start();
}

// Fixes the elapsed time and closes the entry to further recording. A second call finds no open
// family and leaves the first result as it was.
void TRelatorioExecucao::EncerraFamilia(bool Concluida) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    f->Milissegundos = cronometro_.elapsed();
    f->Concluida = Concluida;
    emFamilia_ = false;
    origem_ = nullptr;
    porGravador_.clear();
}

// Can be called with the family still open or after EncerraFamilia(false). When the last family
// reached its end, the failure is tied to no family.
void TRelatorioExecucao::Falhou(const QString& Motivo) {
    Falha.Houve = true;
    Falha.Mensagem = Motivo;
    if (!Familias.empty() && (emFamilia_ || !Familias.back().Concluida)) Falha.Familia = Familias.back().Nome;
    // The interrupted row is used only when it belongs to the family blamed above, so a row
    // remembered from an earlier family is not shown as the culprit. The isEmpty test keeps two
    // blank names from matching; otherwise Registro stays at 0.
    if (!familiaInterrompida_.isEmpty() && familiaInterrompida_ == Falha.Familia) {
        Falha.Registro = registroInterrompido_;
        Falha.Chave = chaveInterrompida_;
    }
}

// Outside a family the result carries only the type and the reason, and nothing is counted.
// Raising Rejeitados also tells FimRegistro that this row had an outcome, so it is not counted as
// skipped as well.
OcorrenciaRelatorio TRelatorioExecucao::Rejeitado(const RecusaRegistro& Recusa) {
    OcorrenciaRelatorio o;
    o.tipo = OcorrenciaRelatorio::Tipo::Rejeitado;
    o.Motivo = Recusa.Motivo;
    FamiliaRelatorio* f = Atual();
    if (!f) return o;
    ++f->Rejeitados;
    o.Registro = registro_;
    o.Chave = ChaveAtual();
    o.Coluna = Recusa.Coluna;
    // The value shown as read is the row's key, not the content of the refused column.
    o.Lido = o.Chave;
    Ocorreu(o);
    // The counter already includes this row, so the 50th is listed and the 51st reaches only the
    // callback. The record is copied here because it is also returned.
    if (f->Rejeitados <= kListadosPorTipo) Lista(o);
    return o;
}

void TRelatorioExecucao::IniciaOrigem(db::Query& Origem, qint64 Total) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    // Only the address is kept: the query must stay alive until EncerraOrigem, EncerraFamilia or
    // the next IniciaFamilia drops it.
    origem_ = &Origem;
    // The origin columns' places belong to this origin's statement.
    porGravador_.clear();
    f->TotalOrigem = Total;
}

// After this, keys come back empty and Gravado still counts rows but no longer checks them for
// cuts.
void TRelatorioExecucao::EncerraOrigem() {
    origem_ = nullptr;
    registroAberto_ = false;
}

void TRelatorioExecucao::InicioRegistro(int Registro) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    registro_ = Registro;
    registroAberto_ = true;
    // Counted on arrival, so a row that later ends in an exception is still among those read.
    ++f->Lidos;
    // These two snapshots are what FimRegistro compares to learn whether the row had an outcome.
    gravadosNoInicio_ = f->Gravados;
    rejeitadosNoInicio_ = f->Rejeitados;
}

void TRelatorioExecucao::FimRegistro() {
    FamiliaRelatorio* f = Atual();
    // A row closed by RegistroInterrompido or EncerraOrigem is ignored here; without the flag it
    // would be counted as skipped, since it changed neither counter.
    if (!f || !registroAberto_) return;
    registroAberto_ = false;
    // A row that wrote no main row and raised nothing was left out by the family's own rule.
    if (f->Gravados != gravadosNoInicio_ || f->Rejeitados != rejeitadosNoInicio_) return;
    // Reached when, for example, Gravados was 10 and Rejeitados 2 at the start and both are
    // unchanged. Had Rejeitados gone to 3, the test above would have returned.
    ++f->Pulados;
    // Past the limit and with no callback nobody would receive the record, so reading the key and
    // building the texts is spared.
    if (f->Pulados > kListadosPorTipo && !aoOcorrer_) return;
    OcorrenciaRelatorio o;
    o.tipo = OcorrenciaRelatorio::Tipo::Pulado;
    o.Registro = registro_;
    o.Chave = ChaveAtual();
    o.Lido = o.Chave;
    o.Motivo = f->MotivoPulo;
    // The callback comes first because the listing below moves the record away.
    Ocorreu(o);
    if (f->Pulados <= kListadosPorTipo) Lista(std::move(o));
}

void TRelatorioExecucao::RegistroInterrompido(bool Lendo) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    // Remembered here and used only if Falhou follows. When the failure came while reading, the
    // row blamed is the one after the last started: with 7 rows begun it is row 8, and before the
    // first it is row 1.
    familiaInterrompida_ = f->Nome;
    // A row that could not be read has no key to show.
    registroInterrompido_ = Lendo ? registro_ + 1 : registro_;
    chaveInterrompida_ = Lendo ? QString() : ChaveAtual();
    registroAberto_ = false;
}

// Reads the key from the row the query stands on now, so it must be called before the cursor
// moves. Without an open origin or a declared key column it returns an empty text.
QString TRelatorioExecucao::ChaveAtual() const {
    if (!origem_ || declaracao_.ChaveOrigem.isEmpty()) return QString();
    try {
        return origem_->FieldText(declaracao_.ChaveOrigem);
    } catch (const std::exception&) {
        // The row is gone with its cursor (the transaction ended): the row number still names it.
        return QString();
    }
}

// Called once per row a writer has written. Only rows of the main table raise Gravados, so a
// source row that wrote only to other tables still counts as skipped.
void TRelatorioExecucao::Gravado(const ILinhaGravada& Gravador) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    NoGravador& g = DoGravador(Gravador);
    // Counted under the table's name in capitals, whatever the writer's spelling.
    auto it = f->GravadosPorTabela.find(g.tabela);
    if (it == f->GravadosPorTabela.end()) it = f->GravadosPorTabela.insert(g.tabela, 0);
    ++*it;
    if (g.tabela == f->TabelaPrincipal) ++f->Gravados;
    // Needs an open row: the comparison reads the origin's current row, and a write made between
    // rows has none to be compared with.
    if (origem_ && registroAberto_) VerificaCortes(Gravador, g);
}

// Entries are keyed by the writer's address and keep the table name found at first sight. The
// reference returned holds only until another writer is added or porGravador_ is cleared.
TRelatorioExecucao::NoGravador& TRelatorioExecucao::DoGravador(const ILinhaGravada& Gravador) {
    auto it = porGravador_.find(&Gravador);
    if (it == porGravador_.end())
        it = porGravador_.insert(&Gravador, NoGravador{valor::FMaiusculo(Gravador.Tabela()), false, {}});
    return *it;
}

// Pairs the family's declared columns with this writer's text columns, once per writer and origin.
// It resolves places through origem_, so callers make sure an origin is open first.
std::vector<TRelatorioExecucao::ColunaNoGravador>& TRelatorioExecucao::ColunasDe(
    const ILinhaGravada& Gravador, NoGravador& g) {
    // A flag of its own, because an empty list is a valid result: a writer with no checked column
    // would otherwise be searched again for each row.
    if (g.colunasProntas) return g.colunas;
    std::vector<ColunaNoGravador>& colunas = g.colunas;
    for (int d = 0; d < static_cast<int>(declaracao_.Colunas.size()); ++d) {
        const ColunaVerificada& c = declaracao_.Colunas[static_cast<size_t>(d)];
        if (valor::FMaiusculo(c.Tabela) != g.tabela) continue;
        const QString nome = NomeNaTabela(c.Coluna);
        for (int i = 0; i < Gravador.Colunas(); ++i)
            if (Gravador.Coluna(i).forma == FormaValor::Texto && NomeNaTabela(Gravador.Coluna(i).nome) == nome) {
                ColunaNoGravador cg{d, i, {}, {}};
                // Adds one place per name even when it is -1, so the index here stays the same as
                // in the declaration's Origem; VerificaCortes relies on that.
                for (const QString& o : c.Origem) cg.origem.push_back(LugarNaOrigem(o));
                colunas.push_back(std::move(cg));
            }
    }
    g.colunasProntas = true;
    return colunas;
}

int TRelatorioExecucao::LugarNaOrigem(const QString& Coluna) const {
    try {
        return origem_->FieldIndex(Coluna);
    } catch (const std::exception&) {
        // Read by name, which says what is wrong when the check comes to it.
        return -1;
    }
}

// Looks for cuts in two stages: first an upper bound on the original length, taken from the row's
// buffer, then the real text only when the bound exceeds what was written. Only lengths are
// compared, so a value changed without becoming shorter is not noticed here.
void TRelatorioExecucao::VerificaCortes(const ILinhaGravada& Gravador, NoGravador& g) {
    for (ColunaNoGravador& cg : ColunasDe(Gravador, g)) {
        const ColunaVerificada& c = declaracao_.Colunas[static_cast<size_t>(cg.declarada)];
        // The origin columns to compare: the declared ones, or those the row as written chooses, each
        // with its place in the row found once. A place not found (-1) is read by name, which says what
        // is wrong.
        QStringList escolhidas;
        if (c.OrigemDoRegistro) escolhidas = c.OrigemDoRegistro(Gravador);
        // Refers to whichever list applies without copying it; escolhidas is declared outside the
        // test so that it lives as long as this reference.
        const QStringList& nomes = c.OrigemDoRegistro ? escolhidas : c.Origem;
        const qsizetype quantas = nomes.size();
        const auto Lugar = [&](qsizetype i) {
            if (!c.OrigemDoRegistro) return cg.origem[static_cast<size_t>(i)];
            // The chosen names can differ from row to row, so places are remembered by name and
            // not by position. A -1 is remembered too, which avoids repeating a failed search.
            for (const auto& [nome, lugar] : cg.escolhidas)
                if (nome == nomes[i]) return lugar;
            cg.escolhidas.emplace_back(nomes[i], LugarNaOrigem(nomes[i]));
            return cg.escolhidas.back().second;
        };
        // A column joined before another keeps its trailing blanks inside the joined text: its bound
        // is all its bytes. Elsewhere the blanks at the end are trimmed with the text.
        const auto Limite = [&](qsizetype i, bool comBrancosNoFim) {
            const int lugar = Lugar(i);
            if (lugar < 0) return origem_->FieldTextSizeBound(nomes[i]);
            const char* bytes = nullptr;
            int n = 0;
            // The column's own rule takes precedence over the two general bounds. It must not
            // answer too low, or a real cut would be passed over at the comparison below.
            if (c.LimiteNosBytes && origem_->FieldBytesAt(lugar, bytes, n)) return c.LimiteNosBytes(bytes, n);
            if (comBrancosNoFim && origem_->FieldBytesAt(lugar, bytes, n)) return n;
            return origem_->FieldTextSizeBoundAt(lugar);
        };
        const auto Texto = [&](qsizetype i) {
            const int lugar = Lugar(i);
            return lugar >= 0 ? origem_->FieldTextAt(lugar) : origem_->FieldText(nomes[i]);
        };
        const QString& gravado = Gravador.TextoDe(cg.coluna);
        // Blanks at the ends are left out of both sides of the comparison, so padding is neither a
        // cut nor a cover for one.
        const qsizetype escrito = TamanhoAparado(gravado);
        // The origin's bytes bound its characters: most rows stop here, without a text built.
        qsizetype limite = 0;
        // Which column is the first non-blank one is unknown before decoding, so the largest bound
        // is taken. Joined columns add up: bounds of 10 and 15 with a one-character separator give
        // 26.
        for (qsizetype i = 0; i < quantas; ++i) {
            if (c.PrimeiroNaoVazio)
                limite = std::max<qsizetype>(limite, Limite(i, false));
            else
                limite += Limite(i, i + 1 < quantas) + (i > 0 ? c.Separador.size() : 0);
        }
        // With a bound of 40 and 40 characters written nothing can be missing; with 30 written the
        // text is read to decide. An empty list of origin columns gives 0 and always stops here.
        if (limite <= escrito) continue;
        QString lido;
        // If all the columns are blank, lido ends as the last of them.
        if (c.PrimeiroNaoVazio) {
            for (qsizetype i = 0; i < quantas; ++i) {
                lido = Texto(i);
                if (TamanhoAparado(lido) > 0) break;
            }
        } else {
            for (qsizetype i = 0; i < quantas; ++i) {
                if (i > 0) lido += c.Separador;
                lido += Texto(i);
            }
        }
        // The family's rule is applied before measuring, so characters it removes are not taken
        // for a cut: "12.345-6" reduced to digits is 6 long, and 6 written characters are
        // complete. The occurrence still shows lido, the value before the rule.
        const QString inteiro = c.Normaliza ? c.Normaliza(lido) : valor::FTrim(lido);
        if (TamanhoAparado(inteiro) <= escrito) continue;
        RegistraCorte(valor::FMaiusculo(c.Tabela) + QLatin1Char('.') + NomeNaTabela(c.Coluna), lido, gravado);
    }
}

// Common end of the cut and change paths. It uses Familias.back() directly, so a caller must have
// checked that a family is open.
void TRelatorioExecucao::RegistraCorte(const QString& Coluna, const QString& Lido, const QString& Gravado,
                                       OcorrenciaRelatorio::Tipo Tipo, const QString& Motivo) {
    FamiliaRelatorio& f = Familias.back();
    const bool alterado = Tipo == OcorrenciaRelatorio::Tipo::Alterado;
    // Picks the map by type and creates the column's counter at 0 on first use. This comes before
    // the limit below, so the count covers unlisted occurrences too.
    ++(alterado ? f.Alterados : f.Cortes)[Coluna];
    // The "~" gives changes a separate allowance: one column can list 5 cuts and 5 changes.
    int& listados = listadosPorColuna_[alterado ? QStringLiteral("~") + Coluna : Coluna];
    // Past the report's limit a cut is still told to whoever lists every row.
    if (listados >= kCortesListadosPorColuna && !aoOcorrer_) return;
    OcorrenciaRelatorio o;
    o.tipo = Tipo;
    o.Registro = registro_;
    o.Chave = ChaveAtual();
    o.Coluna = Coluna;
    o.Lido = Lido;
    o.Gravado = Gravado;
    o.Motivo = !Motivo.isEmpty() ? Motivo
               : alterado    ? QStringLiteral("caracteres que o conjunto de caracteres do destino não tem, trocados "
                                              "pela letra sem acento ou retirados")
                             : QStringLiteral("cortado para caber na coluna");
    // Told before the limit is tested, so the callback gets the sixth and later ones, which the
    // report itself only counts.
    Ocorreu(o);
    if (listados >= kCortesListadosPorColuna) return;
    ++listados;
    Lista(std::move(o));
}

void TRelatorioExecucao::CorteDeReferencia(const QString& Coluna, const QString& Lido,
                                           const QString& Gravado, const QString& Motivo) {
    if (Atual()) RegistraCorte(Coluna, Lido, Gravado, OcorrenciaRelatorio::Tipo::Cortado, Motivo);
}

void TRelatorioExecucao::AlteradoDeReferencia(const QString& Coluna, const QString& Lido, const QString& Gravado,
                                              const QString& Motivo) {
    if (Atual()) RegistraCorte(Coluna, Lido, Gravado, OcorrenciaRelatorio::Tipo::Alterado, Motivo);
}

void TRelatorioExecucao::CorteNaGravacao(const ILinhaGravada& Gravador, int Coluna, const QString& Lido,
                                         const QString& Gravado) {
    if (!Atual()) return;
    NoGravador& g = DoGravador(Gravador);
    // For a column compared with the origin, VerificaCortes records the cut when Gravado is
    // called, so counting it here would count it twice. With no open row that comparison does not
    // happen, and the cut is recorded below.
    if (origem_ && registroAberto_)
        for (const ColunaNoGravador& cg : ColunasDe(Gravador, g))
            if (cg.coluna == Coluna) return;
    RegistraCorte(g.tabela + QLatin1Char('.') + NomeNaTabela(Gravador.Coluna(Coluna).nome), Lido, Gravado);
}

// Unlike CorteNaGravacao, this does not pass over checked columns: the comparison with the origin
// records only cuts, so a change would otherwise go unrecorded.
void TRelatorioExecucao::AlteradoNaGravacao(const ILinhaGravada& Gravador, int Coluna, const QString& Lido,
                                            const QString& Gravado, const QString& Motivo) {
    if (!Atual()) return;
    RegistraCorte(DoGravador(Gravador).tabela + QLatin1Char('.') + NomeNaTabela(Gravador.Coluna(Coluna).nome), Lido,
                  Gravado, OcorrenciaRelatorio::Tipo::Alterado, Motivo);
}

void TRelatorioExecucao::Referencia(const QString& Tabela, bool Criada) {
    FamiliaRelatorio* f = Atual();
    if (!f) return;
    // The first mention of a table creates its entry with both counts at 0. The name is used as
    // given, so two spellings would make two entries.
    ReferenciaRelatorio& r = f->Referencias[Tabela];
    if (Criada)
        ++r.Criados;
    else
        ++r.Encontrados;
}

void TRelatorioExecucao::Lista(OcorrenciaRelatorio o) { Familias.back().Ocorrencias.push_back(std::move(o)); }

// Callers update the counter first, so the callback sees a family whose totals already include
// this occurrence.
void TRelatorioExecucao::Ocorreu(const OcorrenciaRelatorio& o) {
    if (aoOcorrer_) aoOcorrer_(Familias.back(), o);
}

// ---- kept as JSON ----

QJsonObject TRelatorioExecucao::ParaJson() const {
    QJsonObject r;
    r.insert(QStringLiteral("inicio"), Inicio.toString(Qt::ISODateWithMs));
    r.insert(QStringLiteral("fim"), Fim.toString(Qt::ISODateWithMs));
    r.insert(QStringLiteral("origem"), Origem);
    r.insert(QStringLiteral("destino"), Destino);
    r.insert(QStringLiteral("confirmada"), Confirmada);
    r.insert(QStringLiteral("comErros"), ComErros);
    r.insert(QStringLiteral("simulacao"), Simulacao);
    r.insert(QStringLiteral("interrompida"), Interrompida);
    if (Restaurado.isValid()) {
        r.insert(QStringLiteral("restaurado"), Restaurado.toString(Qt::ISODateWithMs));
        r.insert(QStringLiteral("copiaRestaurada"), CopiaRestaurada);
    }
    if (!CopiaRetida.isEmpty()) r.insert(QStringLiteral("copiaRetida"), CopiaRetida);
    r.insert(QStringLiteral("arquivoOcorrencias"), ArquivoOcorrencias);
    r.insert(QStringLiteral("notas"), QJsonArray::fromStringList(Notas));
    r.insert(QStringLiteral("conferencia"), QJsonArray::fromStringList(Conferencia));
    QJsonArray familias;
    for (const FamiliaRelatorio& f : Familias) {
        QJsonObject o;
        o.insert(QStringLiteral("nome"), f.Nome);
        o.insert(QStringLiteral("tabelaPrincipal"), f.TabelaPrincipal);
        o.insert(QStringLiteral("motivoPulo"), f.MotivoPulo);
        o.insert(QStringLiteral("totalOrigem"), f.TotalOrigem);
        o.insert(QStringLiteral("lidos"), f.Lidos);
        o.insert(QStringLiteral("gravados"), f.Gravados);
        o.insert(QStringLiteral("pulados"), f.Pulados);
        o.insert(QStringLiteral("rejeitados"), f.Rejeitados);
        o.insert(QStringLiteral("milissegundos"), f.Milissegundos);
        o.insert(QStringLiteral("concluida"), f.Concluida);
        o.insert(QStringLiteral("gravadosPorTabela"), MapaParaJson(f.GravadosPorTabela));
        o.insert(QStringLiteral("cortes"), MapaParaJson(f.Cortes));
        if (!f.Alterados.isEmpty()) o.insert(QStringLiteral("alterados"), MapaParaJson(f.Alterados));
        QJsonObject referencias;
        for (auto it = f.Referencias.cbegin(); it != f.Referencias.cend(); ++it)
            referencias.insert(it.key(), QJsonObject{{QStringLiteral("encontrados"), it->Encontrados},
                                                     {QStringLiteral("criados"), it->Criados}});
        o.insert(QStringLiteral("referencias"), referencias);
        QJsonArray ocorrencias;
        for (const OcorrenciaRelatorio& x : f.Ocorrencias)
            ocorrencias.append(QJsonObject{{QStringLiteral("tipo"), QLatin1String(NomeTipo(x.tipo))},
                                           {QStringLiteral("registro"), x.Registro},
                                           {QStringLiteral("chave"), x.Chave},
                                           {QStringLiteral("coluna"), x.Coluna},
                                           {QStringLiteral("lido"), x.Lido},
                                           {QStringLiteral("gravado"), x.Gravado},
                                           {QStringLiteral("motivo"), x.Motivo}});
        o.insert(QStringLiteral("ocorrencias"), ocorrencias);
        familias.append(o);
    }
    r.insert(QStringLiteral("familias"), familias);
    // The presence of this object is itself the mark of a failure, as Houve is not stored.
    if (Falha.Houve)
        r.insert(QStringLiteral("falha"),
                 QJsonObject{{QStringLiteral("familia"), Falha.Familia},
                             {QStringLiteral("registro"), Falha.Registro},
                             {QStringLiteral("chave"), Falha.Chave},
                             {QStringLiteral("mensagem"), Falha.Mensagem},
                             {QStringLiteral("restouNoDestino"), MapaParaJson(Falha.RestouNoDestino)}});
    return r;
}

// A missing key reads as an empty text, 0, false or an invalid date instead of an error, so a
// partial document still gives a report. Only the model is restored: the result has no open
// family, origin or callback.
TRelatorioExecucao TRelatorioExecucao::DeJson(const QJsonObject& r) {
    TRelatorioExecucao t;
    t.Inicio = QDateTime::fromString(r.value(QStringLiteral("inicio")).toString(), Qt::ISODateWithMs);
    t.Fim = QDateTime::fromString(r.value(QStringLiteral("fim")).toString(), Qt::ISODateWithMs);
    t.Origem = r.value(QStringLiteral("origem")).toString();
    t.Destino = r.value(QStringLiteral("destino")).toString();
    t.Confirmada = r.value(QStringLiteral("confirmada")).toBool();
    t.ComErros = r.value(QStringLiteral("comErros")).toBool();
    t.Simulacao = r.value(QStringLiteral("simulacao")).toBool();
    t.Interrompida = r.value(QStringLiteral("interrompida")).toBool();
    t.Restaurado = QDateTime::fromString(r.value(QStringLiteral("restaurado")).toString(), Qt::ISODateWithMs);
    t.CopiaRestaurada = r.value(QStringLiteral("copiaRestaurada")).toString();
    t.CopiaRetida = r.value(QStringLiteral("copiaRetida")).toString();
    t.ArquivoOcorrencias = r.value(QStringLiteral("arquivoOcorrencias")).toString();
    for (const QJsonValue& n : r.value(QStringLiteral("notas")).toArray()) t.Notas << n.toString();
    for (const QJsonValue& n : r.value(QStringLiteral("conferencia")).toArray()) t.Conferencia << n.toString();
    for (const QJsonValue& v : r.value(QStringLiteral("familias")).toArray()) {
        const QJsonObject o = v.toObject();
        FamiliaRelatorio f;
        f.Nome = o.value(QStringLiteral("nome")).toString();
        f.TabelaPrincipal = o.value(QStringLiteral("tabelaPrincipal")).toString();
        f.MotivoPulo = o.value(QStringLiteral("motivoPulo")).toString();
        f.TotalOrigem = o.value(QStringLiteral("totalOrigem")).toInteger();
        f.Lidos = o.value(QStringLiteral("lidos")).toInteger();
        f.Gravados = o.value(QStringLiteral("gravados")).toInteger();
        f.Pulados = o.value(QStringLiteral("pulados")).toInteger();
        f.Rejeitados = o.value(QStringLiteral("rejeitados")).toInteger();
        f.Milissegundos = o.value(QStringLiteral("milissegundos")).toInteger();
        f.Concluida = o.value(QStringLiteral("concluida")).toBool();
        f.GravadosPorTabela = MapaDeJson(o.value(QStringLiteral("gravadosPorTabela")).toObject());
        f.Cortes = MapaDeJson(o.value(QStringLiteral("cortes")).toObject());
        f.Alterados = MapaDeJson(o.value(QStringLiteral("alterados")).toObject());
        const QJsonObject referencias = o.value(QStringLiteral("referencias")).toObject();
        for (auto it = referencias.begin(); it != referencias.end(); ++it) {
            const QJsonObject x = it.value().toObject();
            f.Referencias.insert(it.key(), {x.value(QStringLiteral("encontrados")).toInteger(),
                                            x.value(QStringLiteral("criados")).toInteger()});
        }
        for (const QJsonValue& xv : o.value(QStringLiteral("ocorrencias")).toArray()) {
            const QJsonObject x = xv.toObject();
            OcorrenciaRelatorio oc;
            // An occurrence without a known type is kept, as a cut, and not dropped.
            oc.tipo = TipoDe(x.value(QStringLiteral("tipo")).toString());
            oc.Registro = x.value(QStringLiteral("registro")).toInt();
            oc.Chave = x.value(QStringLiteral("chave")).toString();
            oc.Coluna = x.value(QStringLiteral("coluna")).toString();
            oc.Lido = x.value(QStringLiteral("lido")).toString();
            oc.Gravado = x.value(QStringLiteral("gravado")).toString();
            oc.Motivo = x.value(QStringLiteral("motivo")).toString();
            f.Ocorrencias.push_back(std::move(oc));
        }
        t.Familias.push_back(std::move(f));
    }
    if (r.contains(QStringLiteral("falha"))) {
        const QJsonObject x = r.value(QStringLiteral("falha")).toObject();
        t.Falha.Houve = true;
        t.Falha.Familia = x.value(QStringLiteral("familia")).toString();
        t.Falha.Registro = x.value(QStringLiteral("registro")).toInt();
        t.Falha.Chave = x.value(QStringLiteral("chave")).toString();
        t.Falha.Mensagem = x.value(QStringLiteral("mensagem")).toString();
        t.Falha.RestouNoDestino = MapaDeJson(x.value(QStringLiteral("restouNoDestino")).toObject());
    }
    return t;
}
