#pragma once
// ColunaDeclarada<W>: one destination column of a record writer, said once.
//
// A line of a writer's declaration names the column, the writer's field that holds its value, the
// setter that is its rule and width, which statements carry it (insert, update), what the field holds
// after a reset, the origin column or constant it is made from, and whether the run's report checks it
// for a cut. Everything else is made from the lines:
//
//     ColunasDoComando(d, NaInsercao)   the insert's columns, in the lines' order
//     ColunasDoComando(d, NaAtualizacao) the update's (the key is the writer's to add)
//     Reinicia(writer, d)                the fields after a write
//     DefineDaOrigem(writer, d, campo)   every column read as it stands or given as a constant
//     ColunasDeOrigem(d)                 the origin columns the family reads
//     ColunasVerificadas(tabela, d)      the report's cut checks
//
//     using D = Declara<TMeuEscritor>;
//     D::Texto("DESCRICAO", &W::FDescricao, &W::SetDescricao).De("DESCPROD").Verificada(),
//     D::Numero("PRECO", &W::FPreco).FeitaDe({"PRECOBASEPROD"}),
//     D::Texto("TIPOPROD", &W::FTipoProd, &W::SetTipoProd).Inicial("R").Constante("R"),

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "toolkit/RegistroDestino.h"
#include "toolkit/RelatorioExecucao.h"
#include "valores/RegrasValor.h"

enum UsoColuna : unsigned { NaInsercao = 1u, NaAtualizacao = 2u };

template <class W>
struct ColunaDeclarada {
    using Setter = void (W::*)(const QString&);
    enum class Reinicio { PeloSetter, Zero, Mantido, Vazio };

    CampoDestino<W> campo;
    unsigned usos = NaInsercao | NaAtualizacao;
    Setter define = nullptr;  // text columns: the setter, which holds the column's rule and width
    Reinicio reinicio = Reinicio::PeloSetter;
    QString inicial;                   // the value the setter is given on a reset
    bool sempreNaAtualizacao = false;  // a date the update assigns even while it holds none
    QStringList origem;                // the origin columns the value is made from
    bool direta = false;               // the setter takes the text of the one origin column as read
    QString constante;                 // the value the family gives it (set while `temConstante`)
    bool temConstante = false;
    QString fixoNaAtualizacao;  // the update writes this literal instead of the field (when not empty)
    bool verificada = false;    // the report compares what was written with the origin's value
    QString separador;          // the report: between joined origin columns
    bool primeiroNaoVazio = false;
    QString (*normaliza)(const QString&) = nullptr;
    QStringList (*origemDoRegistro)(const ILinhaGravada&) = nullptr;

    ColunaDeclarada SoNaInsercao() const {
        return Com([](ColunaDeclarada& c) { c.usos = NaInsercao; });
    }
    ColunaDeclarada Inicial(const char* v) const {
        return Com([v](ColunaDeclarada& c) { c.inicial = QString::fromLatin1(v); });
    }
    // A reset empties the text without its setter (whose rule would pad an empty code).
    ColunaDeclarada Esvaziada() const {
        return Com([](ColunaDeclarada& c) { c.reinicio = Reinicio::Vazio; });
    }
    // A reset leaves the field as it is.
    ColunaDeclarada Mantida() const {
        return Com([](ColunaDeclarada& c) { c.reinicio = Reinicio::Mantido; });
    }
    ColunaDeclarada SempreNaAtualizacao() const {
        return Com([](ColunaDeclarada& c) { c.sempreNaAtualizacao = true; });
    }
    ColunaDeclarada FixoNaAtualizacao(const char* literal) const {
        return Com([literal](ColunaDeclarada& c) { c.fixoNaAtualizacao = QString::fromLatin1(literal); });
    }
    // Read from one origin column, its text as it stands given to the setter.
    ColunaDeclarada De(const char* coluna) const {
        return Com([coluna](ColunaDeclarada& c) {
            c.origem = QStringList{QString::fromLatin1(coluna)};
            c.direta = true;
        });
    }
    // Made by the family's step from these origin columns (a lookup, a computed value).
    ColunaDeclarada FeitaDe(std::initializer_list<const char*> colunas) const {
        return Com([colunas](ColunaDeclarada& c) {
            c.origem.clear();
            for (const char* o : colunas) c.origem << QString::fromLatin1(o);
        });
    }
    ColunaDeclarada Constante(const char* v) const {
        return Com([v](ColunaDeclarada& c) {
            c.constante = QString::fromLatin1(v);
            c.temConstante = true;
        });
    }
    // The report checks it for a cut against its origin columns, joined by `sep` (or the first that is
    // not blank), through `norm` (the rule without its width; nullptr: trimmed).
    ColunaDeclarada Verificada(QString (*norm)(const QString&) = nullptr, const char* sep = "",
                               bool primeiro = false) const {
        return Com([=](ColunaDeclarada& c) {
            c.verificada = true;
            c.normaliza = norm;
            c.separador = QString::fromLatin1(sep);
            c.primeiroNaoVazio = primeiro;
        });
    }
    // A name: a control character inside it is written as a blank and listed as changed.
    ColunaDeclarada UmaLinha() const {
        return Com([](ColunaDeclarada& c) { c.campo.coluna.umaLinha = true; });
    }
    // The report compares with the origin columns the row as written names (see ColunaVerificada).
    ColunaDeclarada PorRegistro(QStringList (*origem)(const ILinhaGravada&)) const {
        return Com([origem](ColunaDeclarada& c) { c.origemDoRegistro = origem; });
    }

private:
    template <class F>
    ColunaDeclarada Com(F muda) const {
        ColunaDeclarada c = *this;
        muda(c);
        return c;
    }
};

template <class W>
struct Declara {
    using Reinicio = typename ColunaDeclarada<W>::Reinicio;

    static ColunaDeclarada<W> Texto(const char* nome, QString W::*campo, void (W::*define)(const QString&)) {
        return Linha(Colunas<W>::Texto(nome, campo), Reinicio::PeloSetter, define);
    }
    // A text set by the family through the writer's own setters (a side row's), emptied on a reset.
    static ColunaDeclarada<W> Texto(const char* nome, QString W::*campo) {
        return Linha(Colunas<W>::Texto(nome, campo), Reinicio::Vazio);
    }
    static ColunaDeclarada<W> Numero(const char* nome, double W::*campo) {
        return Linha(Colunas<W>::Numero(nome, campo), Reinicio::Zero);
    }
    static ColunaDeclarada<W> Inteiro(const char* nome, int W::*campo) {
        return Linha(Colunas<W>::Inteiro(nome, campo), Reinicio::Zero);
    }
    // A date in its statement text form, in the insert only while it holds one; the writer makes the
    // text from its own date fields, so a reset leaves it to the writer.
    static ColunaDeclarada<W> Data(const char* nome, QString W::*campo) {
        return Linha(Colunas<W>::Data(nome, campo), Reinicio::Mantido);
    }
    // A date whose setter makes its text, reset through that setter.
    static ColunaDeclarada<W> Data(const char* nome, QString W::*campo, void (W::*define)(const QString&)) {
        return Linha(Colunas<W>::Data(nome, campo), Reinicio::PeloSetter, define);
    }
    // A date always in the statement, its text as it stands; the writer makes it, a reset keeps it.
    static ColunaDeclarada<W> DataSempre(const char* nome, QString W::*campo) {
        return Linha(Colunas<W>::DataSempre(nome, campo), Reinicio::Mantido);
    }
    // A literal written into both statements as it stands ("\"N\"" is a text literal in dialect 1).
    static ColunaDeclarada<W> Fixo(const char* nome, const char* literal) {
        return Linha(Colunas<W>::Fixo(nome, literal), Reinicio::Mantido);
    }

private:
    static ColunaDeclarada<W> Linha(CampoDestino<W> campo, Reinicio reinicio,
                                    void (W::*define)(const QString&) = nullptr) {
        ColunaDeclarada<W> c;
        c.campo = std::move(campo);
        c.reinicio = reinicio;
        c.define = define;
        return c;
    }
};

// The columns of one statement, in the declaration's order.
template <class W>
std::vector<CampoDestino<W>> ColunasDoComando(const std::vector<ColunaDeclarada<W>>& d, UsoColuna uso) {
    std::vector<CampoDestino<W>> campos;
    for (const auto& c : d) {
        if (!(c.usos & uso)) continue;
        CampoDestino<W> campo = c.campo;
        if (uso == NaAtualizacao && c.sempreNaAtualizacao) campo.coluna.presenca = Presenca::Sempre;
        if (uso == NaAtualizacao && !c.fixoNaAtualizacao.isEmpty())
            campo = {{campo.coluna.nome, FormaValor::Fixo, Presenca::Sempre, c.fixoNaAtualizacao, false}, {}};
        campos.push_back(campo);
    }
    return campos;
}

// The fields as a new row starts: each text through its setter with its initial value, each number 0,
// the kept ones untouched.
template <class W>
void Reinicia(W& w, const std::vector<ColunaDeclarada<W>>& d) {
    using R = typename ColunaDeclarada<W>::Reinicio;
    for (const auto& c : d) {
        if (c.reinicio == R::Mantido) continue;
        if (c.reinicio == R::PeloSetter) {
            (w.*c.define)(c.inicial);
            continue;
        }
        if (c.reinicio == R::Vazio) {
            if (const auto* t = std::get_if<QString W::*>(&c.campo.campo)) (w.**t).clear();
            continue;
        }
        if (const auto* n = std::get_if<double W::*>(&c.campo.campo)) w.** n = 0;
        if (const auto* i = std::get_if<int W::*>(&c.campo.campo)) w.** i = 0;
    }
}

// Every column read from the origin as it stands or given as a constant, set through its setter in
// the declaration's order. `campo` reads an origin column of the current row.
template <class W>
void DefineDaOrigem(W& w, const std::vector<ColunaDeclarada<W>>& d,
                    const std::function<QString(const QString&)>& campo) {
    for (const auto& c : d) {
        if (c.direta)
            (w.*c.define)(campo(c.origem.front()));
        else if (c.temConstante)
            (w.*c.define)(c.constante);
    }
}

// The origin columns the declaration reads, each once, in the order they first appear.
template <class W>
QStringList ColunasDeOrigem(const std::vector<ColunaDeclarada<W>>& d) {
    QStringList colunas;
    for (const auto& c : d)
        for (const QString& o : c.origem)
            if (!colunas.contains(o)) colunas << o;
    return colunas;
}

// The report's cut checks of the declared columns it checks.
template <class W>
std::vector<ColunaVerificada> ColunasVerificadas(const QString& tabela,
                                                 const std::vector<ColunaDeclarada<W>>& d) {
    std::vector<ColunaVerificada> colunas;
    for (const auto& c : d) {
        if (!c.verificada) continue;
        ColunaVerificada v;
        v.Tabela = tabela;
        v.Coluna = c.campo.coluna.nome;
        v.Origem = c.origem;
        v.Separador = c.separador;
        v.PrimeiroNaoVazio = c.primeiroNaoVazio;
        v.Normaliza = c.normaliza;
        v.OrigemDoRegistro = c.origemDoRegistro;
        v.LimiteNosBytes = regra::inteiro::LimiteDe(c.normaliza);
        colunas.push_back(std::move(v));
    }
    return colunas;
}
