// What the conference says: the families' lines, the columns that differ, the CSV of the differences.

#include "ConferenciaCarga.h"
#include "FormatosRelatorio.h"

namespace conferencia {

// Groups from the right: 1234567 gets a point at index 4, then at index 1, giving 1.234.567. The
// loop stops before index 0, so 123456 becomes 123.456 with no leading point. The sign is added
// last, since counted as a character it would turn -123456 into -.123.456.
QString Numero(qint64 n) {
    QString digitos = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, u'.');
    return n < 0 ? u'-' + digitos : digitos;
}

QString LinhaFamilia(const FamiliaConferida& f) {
    QString soma = QStringLiteral("%1: %2 na origem = %3 no destino iguais")
                       .arg(f.Nome, Numero(f.NaOrigem), Numero(f.Iguais));
    // These terms, with the equal rows, account for the origin's count, and a zero term is left
    // out. AMais is not among them because those rows exist only in the destination. With 100
    // origin rows, 97 equal, 2 different and 1 refused, the sum reads 97 + 2 + 1, then "; 2
    // diferentes, 0 faltando, 0 a mais".
    const struct {
        qint64 n;
        const char* texto;
    } parcelas[] = {
        {f.Diferentes, "diferentes"},
        {f.Faltando, "faltando"},
        {f.Recusados, "recusados na conversão"},
        {f.ChaveTomada, "com a chave de um registro anterior"},
        {f.SemRegistro, "que a conversão não grava"},
    };
    for (const auto& p : parcelas)
        if (p.n > 0) soma += QStringLiteral(" + %1 %2").arg(Numero(p.n), QString::fromUtf8(p.texto));
    // The closing counts are shown even when zero, so the differences are in the same place on
    // each family's line.
    return soma + QStringLiteral("; %1 diferentes, %2 faltando, %3 a mais")
                      .arg(Numero(f.Diferentes), Numero(f.Faltando), Numero(f.AMais));
}

QStringList Linhas(const ResultadoConferencia& r) {
    QStringList linhas;
    if (!r.Erro.isEmpty()) {
        linhas << QStringLiteral("Conferência do destino: não foi possível conferir. ") + r.Erro;
        return linhas;
    }
    // Tested before TudoConfere, so that a conference cut short is never titled as fully matching;
    // the families it has are still listed below.
    if (r.Interrompida)
        linhas << QStringLiteral("Conferência do destino interrompida a pedido do operador.");
    else if (r.TudoConfere())
        linhas << QStringLiteral("Conferência do destino: tudo confere.");
    else
        linhas << QStringLiteral("Conferência do destino: %1 diferenças entre o destino e a origem.")
                      .arg(Numero(r.TotalDiferencas()));
    for (const FamiliaConferida& f : r.Familias) {
        linhas << LinhaFamilia(f);
        // A row that differs in two columns is counted under both, so these counts can add up to
        // more than Diferentes.
        for (auto it = f.PorColuna.cbegin(); it != f.PorColuna.cend(); ++it)
            linhas << QStringLiteral("  %1: %2").arg(it.key(), Numero(it.value()));
        if (!f.NaoComparadas.isEmpty())
            linhas << QStringLiteral("  Não comparadas: ") + f.NaoComparadas.join(QStringLiteral(", "));
    }
    if (!r.ArquivoDiferencas.isEmpty() && r.TotalDiferencas() > 0)
        linhas << QStringLiteral("Todas as diferenças, uma por linha: ") + r.ArquivoDiferencas;
    return linhas;
}

QStringList LinhasArquivos(const ResultadoConferencia& r) {
    const auto linha = [](const char* lado, const ArquivoConferido& a) {
        QString t = QString::fromLatin1(lado) + QStringLiteral(": ") + a.Caminho;
        // A size of 0 is a real, empty file and is still described; only the -1 of a path that is
        // not a local file leaves the path alone.
        if (a.Bytes >= 0)
            t += QStringLiteral(" (%1 bytes, alterado em %2)")
                     .arg(Numero(a.Bytes), a.Modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return t;
    };
    QStringList nomes;
    for (const FamiliaConferida& f : r.Familias) nomes << f.Nome;
    return {linha("Origem", r.Origem), linha("Destino", r.Destino),
            QStringLiteral("Conferido em %1: %2")
                .arg(r.Inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), nomes.join(QStringLiteral(", ")))};
}

QStringList CabecalhoCsv() {
    return {QStringLiteral("familia"),        QStringLiteral("registro_origem"),   QStringLiteral("codigo_origem"),
            QStringLiteral("tabela_destino"), QStringLiteral("chave_destino"),     QStringLiteral("coluna"),
            QStringLiteral("valor_pela_origem"), QStringLiteral("valor_no_destino"), QStringLiteral("tipo")};
}

// The nine fields follow the order of CabecalhoCsv, so a column added to one must be added to the
// other at the same place. A Registro of 0 becomes an empty field, not a row number.
QStringList CamposCsv(const DiferencaConferencia& d) {
    return {d.Familia, d.Registro > 0 ? QString::number(d.Registro) : QString(),
            d.CodigoOrigem, d.Tabela, d.Chave, d.Coluna, d.ValorOrigem, d.ValorDestino,
            NomeTipoDiferenca(d.Tipo)};
}

QString CaminhoGuardado(const QDateTime& Inicio) {
    QString caminho = relatorio::CaminhoOcorrencias(Inicio);
    // Relies on CaminhoOcorrencias giving a name with this ending: replace leaves other text
    // untouched, and the path would then be that of the occurrences file itself.
    caminho.replace(QStringLiteral("-rejeitados.csv"), QStringLiteral("-conferencia.csv"));
    return caminho;
}

}  // namespace conferencia
