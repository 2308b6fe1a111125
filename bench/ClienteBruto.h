#pragma once
// The client library's own calls, without the database layer: the yardstick the benchmarks measure the
// layer and the writers against.

#include <ibase.h>

#include "ApoioBench.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bruto {

// The raw attachment and the status check are the benchmarks' shared ones.
using bench::Check;
using bench::Raw;

// One value of a row: a text (sent as WIN1252 text) or an integer.
struct Valor {
    QByteArray texto;
    ISC_INT64 inteiro = 0;
    bool ehInteiro = false;
};

// Seconds to insert `linhas` rows through one statement prepared once and re-executed with the values
// `linha(i, valores)` fills in (one per "?" of `sql`), then commit. The row generation is timed too, as
// a writer's is.
inline double InsercaoPreparada(const QString& path, const char* sql, int linhas,
                                const std::function<void(int, std::vector<Valor>&)>& linha) {
    Raw raw(path);
    QElapsedTimer t;
    t.start();
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(raw.status, &raw.db, &stmt);
    Check(raw.status);
    isc_dsql_prepare(raw.status, &raw.tr, &stmt, 0, sql, 1, nullptr);
    Check(raw.status);
    std::vector<Valor> valores;
    std::vector<char> daBytes;
    std::vector<short> flags;
    for (int i = 0; i < linhas; ++i) {
        linha(i, valores);
        const int n = static_cast<int>(valores.size());
        if (daBytes.size() < XSQLDA_LENGTH(n)) daBytes.assign(XSQLDA_LENGTH(n), 0);
        flags.assign(n, 0);
        XSQLDA* in = reinterpret_cast<XSQLDA*>(daBytes.data());
        in->version = SQLDA_VERSION1;
        in->sqln = in->sqld = static_cast<ISC_SHORT>(n);
        for (int k = 0; k < n; ++k) {
            XSQLVAR& v = in->sqlvar[k];
            Valor& x = valores[k];
            v.sqlscale = 0;
            v.sqlind = &flags[k];
            if (x.ehInteiro) {
                v.sqltype = SQL_INT64 | 1;
                v.sqlsubtype = 0;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&x.inteiro);
            } else {
                v.sqltype = SQL_TEXT | 1;
                v.sqlsubtype = 53;  // WIN1252
                v.sqllen = static_cast<short>(x.texto.size());
                v.sqldata = x.texto.data();
            }
        }
        isc_dsql_execute(raw.status, &raw.tr, &stmt, SQLDA_VERSION1, in);
        Check(raw.status);
    }
    isc_dsql_free_statement(raw.status, &stmt, DSQL_drop);
    raw.Commit();
    return t.nsecsElapsed() / 1e9;
}

}  // namespace bruto
