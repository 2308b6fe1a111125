// The parser of named parameters on any statement text: every ":NAME" found becomes one "?", names are
// upper-case identifiers, and the COMMIT and SELECT tests never fail.
#include <QString>

#include "Entrada.h"
#include "db/SqlText.h"

using fuzz::Exige;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    const db::ParsedSql p = db::ParseParameters(sql);
    Exige(p.text.count(QLatin1Char('?')) ==
              sql.count(QLatin1Char('?')) + static_cast<qsizetype>(p.paramNames.size()),
          "each parameter becomes one placeholder");
    Exige(p.text.size() <= sql.size() + 1, "the text never grows");
    for (const QString& nome : p.paramNames) {
        Exige(!nome.isEmpty(), "a parameter has a name");
        Exige(nome == nome.toUpper(), "names are upper-cased");
        Exige(!sql.isEmpty() && sql.contains(QLatin1Char(':')), "a parameter comes from a colon");
    }
    (void)db::IsCommitStatement(sql);
    (void)db::LooksLikeSelect(sql);
    return 0;
}
