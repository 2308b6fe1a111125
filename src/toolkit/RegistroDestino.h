#pragma once
// TRegistroDestino<W>: a record writer's destination row declared once, as a table of columns each
// tied to the writer's field that holds its value.
//
//     static const std::vector<CampoDestino<TMeuEscritor>> colunas = {
//         Colunas<TMeuEscritor>::Texto("CODIGO", &TMeuEscritor::FCodigo),
//         Colunas<TMeuEscritor>::Numero("PRECO", &TMeuEscritor::FPreco),
//         Colunas<TMeuEscritor>::Data("DT_CADASTRO", &TMeuEscritor::FDt_Cadastro),  // only when set
//         Colunas<TMeuEscritor>::Fixo("ATIVO", "\"S\""),
//     };
//
// Executa(writer) copies every field into the statement's values and runs the prepared statement of
// that row's shape (see TGravadorRegistro). The writer owns this object; the connection is borrowed.

#include <QString>
#include <QStringList>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/GravadorRegistro.h"
#include "valores/TextoValor.h"

template <class W>
struct CampoDestino {
    ColunaDestino coluna;
    std::variant<std::monostate, QString W::*, double W::*, int W::*> campo;
};

template <class W>
struct Colunas {
    static CampoDestino<W> Texto(const char* nome, QString W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Texto, Presenca::Sempre, {}, false}, campo};
    }
    // A date in its statement text form, in the statement only while it holds one (an update assigns
    // NULL instead).
    static CampoDestino<W> Data(const char* nome, QString W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Data, Presenca::SeNaoVazio, {}, false}, campo};
    }
    // A date always present: its text as it stands.
    static CampoDestino<W> DataSempre(const char* nome, QString W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Data, Presenca::Sempre, {}, false}, campo};
    }
    static CampoDestino<W> Numero(const char* nome, double W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Numero, Presenca::Sempre, {}, false}, campo};
    }
    static CampoDestino<W> Inteiro(const char* nome, int W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Inteiro, Presenca::Sempre, {}, false}, campo};
    }
    // A literal written into the statement as it stands ("\"N\"" is a text literal in dialect 1).
    static CampoDestino<W> Fixo(const char* nome, const char* literal) {
        return {{QString::fromLatin1(nome), FormaValor::Fixo, Presenca::Sempre, QString::fromLatin1(literal),
                 false},
                std::monostate{}};
    }
    // The key of an update ("WHERE nome = value"), a text.
    static CampoDestino<W> Chave(const char* nome, QString W::*campo) {
        return {{QString::fromLatin1(nome), FormaValor::Texto, Presenca::Sempre, {}, true}, campo};
    }
};

// The columns a declaration writes, as the destination names them: upper case, without the table
// ("cadfabr.Descricao" is DESCRICAO).
template <class W>
QStringList NomesDasColunas(const std::vector<CampoDestino<W>>& campos) {
    QStringList nomes;
    for (const auto& c : campos) nomes << NomeNaTabela(c.coluna.nome);
    return nomes;
}

template <class W>
class TRegistroDestino {
public:
    TRegistroDestino(db::Connection& banco, const QString& tabela, std::vector<CampoDestino<W>> campos,
                     ComandoDestino comando = ComandoDestino::Insercao)
        : campos_(std::move(campos)), gravador_(banco, tabela, ColunasDe(campos_), comando) {}

    // Writes the row the writer's fields hold. Errors propagate; the fields are not touched.
    void Executa(const W& registro) {
        Preenche(registro);
        gravador_.Executa();
    }
    // The statement text the writer's fields would run (its parameters unbound).
    QString TextoDoComando(const W& registro) {
        Preenche(registro);
        return gravador_.TextoDoComando();
    }

private:
    static std::vector<ColunaDestino> ColunasDe(const std::vector<CampoDestino<W>>& campos) {
        std::vector<ColunaDestino> colunas;
        colunas.reserve(campos.size());
        for (const auto& c : campos) colunas.push_back(c.coluna);
        return colunas;
    }
    void Preenche(const W& registro) {
        gravador_.LimpaValores();
        for (size_t i = 0; i < campos_.size(); ++i) {
            const int coluna = static_cast<int>(i);
            std::visit(
                [&](auto campo) {
                    using T = decltype(campo);
                    if constexpr (std::is_same_v<T, QString W::*>)
                        gravador_.DefineTexto(coluna, registro.*campo);
                    else if constexpr (std::is_same_v<T, double W::*>)
                        gravador_.DefineNumero(coluna, registro.*campo);
                    else if constexpr (std::is_same_v<T, int W::*>)
                        gravador_.DefineInteiro(coluna, registro.*campo);
                },
                campos_[i].campo);
        }
    }

    std::vector<CampoDestino<W>> campos_;
    TGravadorRegistro gravador_;
};
