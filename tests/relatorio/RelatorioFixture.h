#pragma once
// A small origin whose report is known row by row: four customers (one without a name, one whose
// name, trade name and phone are longer than the destination keeps, two in cities of which one the
// destination already has) and three brands (one the destination refuses through a check the test
// adds, one longer than its column). Each test has a data folder of its own for the kept reports.

#include <QDir>
#include <QTemporaryDir>

#include "ClassesConversaoController.h"
#include "app/Apoio.h"
#include "customers/ClientesFixture.h"

namespace relatorio_teste {

// 65 characters: past the customer's name (60) and trade name (50).
inline const QString kNomeLongo =
    QStringLiteral("Comercio de Ferragens e Materiais de Construcao Irmaos Oliveira Lt");
// 35 characters: past the manufacturer's description (30).
inline const QString kMarcaLonga = QStringLiteral("Fabrica Nacional de Parafusos Finos");
// Area code and number whose digits go on past the 16 characters the phone is read from.
inline const QString kDddLongo = QStringLiteral("(031)");
inline const QString kFoneLongo = QStringLiteral("3333-4444 ramal 56");

class Relatorio : public clientes::Clientes {
protected:
    Relatorio() : dados_(), ambiente_("XDG_DATA_HOME", dados_.path().toUtf8()) {}

    void OrigemConhecida() {
        Origem({{{"CODCLI", "1"}, {"RAZCLI", "Um"}, {"CIDENT", "Betim"}, {"UFENT", "MG"}},
                {{"CODCLI", "2"}, {"RAZCLI", "   "}},
                {{"CODCLI", "3"}, {"RAZCLI", kNomeLongo}, {"DDDFONECOB", kDddLongo}, {"FONECOB", kFoneLongo}},
                {{"CODCLI", "4"},
                 {"RAZCLI", "Quatro"},
                 {"CIDENT", "Contagem"},
                 {"UFENT", "MG"},
                 {"FONECOB", "(31) 3333-4444"}}});
        Marcas({QStringLiteral("Tramontina"), QStringLiteral("Ruim"), kMarcaLonga});
        PreparaDestino({QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', "
                                       "'CONTAGEM', 'MG')"),
                        QStringLiteral("ALTER TABLE CADFABR ADD CONSTRAINT SEM_RUIM CHECK (DESCRICAO <> 'RUIM')")});
    }

    bool Executa(std::initializer_list<Familia> familias) {
        return apoio::ExecutaComoAJanela(familias, origem, destino, barra, progresso, &controlador);
    }

    const FamiliaRelatorio& DaFamilia(const QString& nome) {
        const TRelatorioExecucao& r = *controlador.Relatorio();
        for (const FamiliaRelatorio& f : r.Familias)
            if (f.Nome == nome) return f;
        ADD_FAILURE() << "no family " << nome.toStdString();
        return r.Familias.front();
    }

    QString Pasta() const { return dados_.path(); }

    TClassesConversaoController controlador{ambiente};

private:
    QTemporaryDir dados_;
    apoio::Ambiente ambiente_;
};

}  // namespace relatorio_teste
