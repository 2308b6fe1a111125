#pragma once
// What the customer tests start from: the catalogue fixture's origin and destination (connected as the
// window connects them, progress and boxes recorded), origin customers, and stored rows read back
// column by column, dates as year-month-day hour:minute whatever the locale.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "catalogue/CatalogoFixture.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"

namespace clientes {

// One origin VDCLIENTE row: column -> value; a column not named is NULL.
using LinhaCliente = std::map<QString, QString>;

// A stored date as "yyyy-m-d h:m", or <null>.
inline QString Dia(const QString& coluna) {
    return QStringLiteral(
               "COALESCE(EXTRACT(YEAR FROM %1) || '-' || EXTRACT(MONTH FROM %1) || '-' || EXTRACT(DAY FROM "
               "%1) "
               "|| ' ' || EXTRACT(HOUR FROM %1) || ':' || EXTRACT(MINUTE FROM %1), '<null>')")
        .arg(coluna);
}

class Clientes : public catalogo::Catalogo {
public:
    Clientes() {
        // A day-month-year locale with the clock pinned to 5 December 2026 (a day below 13, so a swap
        // of day and month would show).
        platform::Formats() = platform::FormatSettings{};
        platform::Formats().decimalSeparator = QLatin1Char(',');
    }

    void Origem(const std::vector<LinhaCliente>& linhas) {
        db::Query q(origem);
        for (const LinhaCliente& l : linhas) {
            QStringList nomes, marcas;
            for (const auto& [nome, valor] : l) {
                nomes << nome;
                marcas << QLatin1Char(':') + nome;
            }
            q.SetSQL(QStringLiteral("INSERT INTO VDCLIENTE (") + nomes.join(", ") +
                     QStringLiteral(") VALUES (") + marcas.join(", ") + QLatin1Char(')'));
            for (const auto& [nome, valor] : l) q.SetParamText(nome, valor);
            q.Execute();
        }
        q.SetSQL(QStringLiteral("COMMIT"));
        q.Execute();
    }

    // One text per row: the given column expressions joined by '|', NULL as <null>.
    QStringList Valores(const QString& tabela, const QStringList& expressoes, const QString& ordem) {
        QStringList partes;
        for (const QString& e : expressoes) partes << QStringLiteral("COALESCE(%1, '<null>')").arg(e);
        return Linhas(QStringLiteral("SELECT ") + partes.join(QStringLiteral(" || '|' || ")) +
                      QStringLiteral(" AS L FROM ") + tabela + QStringLiteral(" ORDER BY ") + ordem);
    }

    static double Hoje() { return platform::EncodeDate(2026, 12, 5); }
    platform::ScopedFormats formatos;
    platform::ScopedClockPin relogio{Hoje()};
};

}  // namespace clientes
