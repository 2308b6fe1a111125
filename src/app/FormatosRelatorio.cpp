/*
 * Turns a finished run's TRelatorioExecucao into text, HTML or CSV, and keeps runs as JSON to be
 * read back later. The three formats share the small helpers at the top, so titles, failure
 * sentences and family figures read alike; each format then does its own escaping. Grava picks the
 * format from the file's ending and writes where the caller asks. Guarda writes the JSON into the
 * kept folder and then prunes old reports; Guardados lists that folder and Le reads one file of
 * it. There is no shared state in memory: what links these calls is the folder and the names built
 * from the run's start time.
 */
#include "FormatosRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>

#include "platform/Contagens.h"
#include "platform/Files.h"

namespace relatorio {

namespace {

// Plain digits with no thousands marks, for figures that another program may read;
// platform::Milhares serves the ones meant for people.
QString Numero(qint64 n) { return QString::number(n); }

// QString::number ignores the locale and writes a point, so the replacement gives the comma:
// 1234.56 becomes "1234,6".
QString Taxa(double porSegundo) { return QString::number(porSegundo, 'f', 1).replace(u'.', u','); }

// Text from the run passes through here before it enters HTML or SVG, or a name holding < or &
// would break the markup.
QString Escapa(const QString& t) { return t.toHtmlEscaped(); }

// A CSV field: quoted when it holds the separator, a quote or a line break.
QString Campo(const QString& t) {
    // A line break left bare would end the CSV record early, so it forces quotes just as the
    // separator does.
    if (!t.contains(u';') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r')) return t;
    // Quotes inside are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled too. The field 5" x becomes "5"" x".
    QString r = t;
    r.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

// The order of the tests decides the wording: an interrupted run is called that even when it is
// also unconfirmed, and a kept copy is reported ahead of any errors. The restored suffix is added
// only to the interrupted and failed outcomes.
QString Situacao(const TRelatorioExecucao& r) {
    // Nothing of a run whose backup was put back stayed in the destination.
    const QString restaurado =
        r.Restaurado.isValid() ? QStringLiteral(", destino restaurado como estava") : QString();
    // Checked before Confirmada, or an interrupted run that was not confirmed would be reported as
    // failed.
    if (r.Interrompida) return QStringLiteral("interrompida") + restaurado;
    if (!r.Confirmada) return QStringLiteral("falhou") + restaurado;
    // The rows are in the kept copy, not in the destination.
    if (!r.CopiaRetida.isEmpty()) return QStringLiteral("feita na cópia, destino não substituído");
    // Reached only by a confirmed run whose rows are in the destination, so errors here are those
    // of a run that still went through.
    return r.ComErros ? QStringLiteral("concluída com erros") : QStringLiteral("concluída");
}

// A negative count means the table could not be counted, which is not the same as zero rows left.
QString Restou(qint64 n) { return n < 0 ? QStringLiteral("não foi possível contar") : platform::Milhares(n); }

// Text columns padded for a fixed-width table.
QString Tabela(const QStringList& cabecalho, const std::vector<QStringList>& linhas) {
    // One width per heading cell. A row must not have more cells than the heading, since mede and
    // escreve index this vector by the row's own positions; LinhaFamilia returns nine cells to
    // match CabecalhoFamilias.
    std::vector<qsizetype> largura(static_cast<size_t>(cabecalho.size()));
    auto mede = [&largura](const QStringList& l) {
        for (int i = 0; i < l.size(); ++i)
            largura[static_cast<size_t>(i)] = std::max(largura[static_cast<size_t>(i)], l[i].size());
    };
    mede(cabecalho);
    // Every row is measured before any is written, because one long name further down widens the
    // column from the heading on.
    for (const QStringList& l : linhas) mede(l);
    auto escreve = [&largura](const QStringList& l) {
        QString s;
        for (int i = 0; i < l.size(); ++i) {
            const qsizetype w = largura[static_cast<size_t>(i)];
            // The first column (a name) to the left, the figures to the right.
            s += i == 0 ? l[i].leftJustified(w) : l[i].rightJustified(w);
            // The gap goes between columns only, so the last column adds no trailing blanks.
            if (i + 1 < l.size()) s += QStringLiteral("  ");
        }
        return s + u'\n';
    };
    QString t = escreve(cabecalho);
    for (const QStringList& l : linhas) t += escreve(l);
    return t;
}

// The values cut and the values changed of a family, by column, with their words.
struct ValoresPorColuna {
    // A reference, not a copy: the family must outlive this object. The callers loop over families
    // held by the report, which stays alive throughout.
    const QMap<QString, qint64>& contagens;
    QString singular, plural, titulo;
};
// Lets the text and HTML formats treat cuts and changes with one loop. Cuts come first in both.
std::array<ValoresPorColuna, 2> PorColuna(const FamiliaRelatorio& f) {
    return {ValoresPorColuna{f.Cortes, QStringLiteral("valor cortado"), QStringLiteral("valores cortados"),
                             QStringLiteral("Valores cortados")},
            ValoresPorColuna{f.Alterados, QStringLiteral("valor alterado"), QStringLiteral("valores alterados"),
                             QStringLiteral("Valores alterados")}};
}

// Sums over the columns, so a row with two values cut counts twice; an empty map gives 0.
qint64 Total(const QMap<QString, qint64>& porColuna) {
    qint64 n = 0;
    for (qint64 c : porColuna) n += c;
    return n;
}

// Builds the sentence from whatever is known, leaving out an empty family, an empty key or a
// record number that is not above zero. With family X, record 12 and key 7 it reads "A conversão
// parou em X, registro 12 da origem (chave 7): " and then the message.
QString FalhaTexto(const FalhaRelatorio& f) {
    QString t = QStringLiteral("A conversão parou");
    if (!f.Familia.isEmpty()) t += QStringLiteral(" em ") + f.Familia;
    if (f.Registro > 0) t += QStringLiteral(", registro ") + Numero(f.Registro) + QStringLiteral(" da origem");
    if (!f.Chave.isEmpty()) t += QStringLiteral(" (chave ") + f.Chave + u')';
    return t + QStringLiteral(": ") + f.Mensagem;
}

}  // namespace

// These nine headings and the cells of LinhaFamilia are paired by position alone, so a column
// added, removed or moved here needs the same change there.
QStringList CabecalhoFamilias() {
    return {QStringLiteral("Família"),    QStringLiteral("Lidos"),      QStringLiteral("Gravados"),
            QStringLiteral("Pulados"),    QStringLiteral("Rejeitados"), QStringLiteral("Cortes"),
            QStringLiteral("Alterados"),  QStringLiteral("Tempo"),      QStringLiteral("Registros/s")};
}

// The name must stay first: Tabela aligns cell 0 to the left, and Html gives it a plain cell and
// the later ones the right-aligned class.
QStringList LinhaFamilia(const FamiliaRelatorio& f) {
    return {f.Nome,
            platform::Milhares(f.Lidos),
            platform::Milhares(f.Gravados),
            platform::Milhares(f.Pulados),
            platform::Milhares(f.Rejeitados),
            platform::Milhares(Total(f.Cortes)),
            platform::Milhares(Total(f.Alterados)),
            Segundos(f.Milissegundos),
            Taxa(f.RegistrosPorSegundo())};
}

// Each field is quoted on its own before the join, so a semicolon inside a value cannot pass for a
// separator: the fields a and b;c give a;"b;c".
QString LinhaCsv(const QStringList& Campos) {
    QStringList c;
    c.reserve(Campos.size());
    for (const QString& x : Campos) c << Campo(x);
    return c.join(u';') + QStringLiteral("\r\n");
}

// Cortado leaves the switch for the last return, which gives the function a result on every path.
QString NomeOcorrencia(OcorrenciaRelatorio::Tipo Tipo) {
    switch (Tipo) {
        case OcorrenciaRelatorio::Tipo::Pulado:
            return QStringLiteral("pulado");
        case OcorrenciaRelatorio::Tipo::Rejeitado:
            return QStringLiteral("rejeitado");
        case OcorrenciaRelatorio::Tipo::Alterado:
            return QStringLiteral("alterado");
        case OcorrenciaRelatorio::Tipo::Cortado:
            break;
    }
    return QStringLiteral("cortado");
}

// The division is done in double to keep the tenths; whole-number division would turn 1500 ms into
// 1. Very short times round to "0,0 s".
QString Segundos(qint64 milissegundos) {
    return QString::number(static_cast<double>(milissegundos) / 1000.0, 'f', 1).replace(u'.', u',') +
           QStringLiteral(" s");
}

QString Titulo(const TRelatorioExecucao& r) {
    // A simulation wrote nothing to the destination: its title never reads as a conversion's.
    return (r.Simulacao ? QStringLiteral("Simulação (nada gravado no destino) de ")
                        : QStringLiteral("Conversão de ")) +
           r.Inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(": ") + Situacao(r);
}

// The order is title, notes, aligned table, details by family and last the failure. Nothing is
// escaped, as this is plain text.
QString TabelaTexto(const TRelatorioExecucao& r) {
    QString t = QStringLiteral("Relatório da conversão\n") + Titulo(r) + u'\n';
    for (const QString& n : r.Notas) t += n + u'\n';
    // The run without a window names the list on a line of its own, just before its closing line.
    std::vector<QStringList> linhas;
    for (const FamiliaRelatorio& f : r.Familias) linhas.push_back(LinhaFamilia(f));
    t += Tabela(CabecalhoFamilias(), linhas);
    // A second pass over the families, so their detail lines follow the whole table instead of
    // splitting it. Each line repeats the family's name because it stands apart from its row.
    for (const FamiliaRelatorio& f : r.Familias) {
        for (auto it = f.Referencias.cbegin(); it != f.Referencias.cend(); ++it)
            t += QStringLiteral("%1: %2 encontrados e %3 criados em %4\n")
                     .arg(f.Nome, platform::Milhares(it->Encontrados), platform::Milhares(it->Criados), it.key());
        for (const ValoresPorColuna& v : PorColuna(f))
            for (auto it = v.contagens.cbegin(); it != v.contagens.cend(); ++it)
                t += QStringLiteral("%1: %2 em %3\n")
                         .arg(f.Nome, platform::Contagem(it.value(), v.singular, v.plural), it.key());
    }
    if (r.Falha.Houve) {
        t += FalhaTexto(r.Falha) + u'\n';
        // A table that could not be counted takes its words from Restou; only real counts reach
        // platform::Registros.
        for (auto it = r.Falha.RestouNoDestino.cbegin(); it != r.Falha.RestouNoDestino.cend(); ++it)
            t += QStringLiteral("Ficaram no destino: %1 em %2\n")
                     .arg(it.value() < 0 ? Restou(it.value()) : platform::Registros(it.value()), it.key());
    }
    return t;
}

// Each family takes a slot 120 wide, plus 80 for the margins: three families give 440. A run
// without families still gets one slot, a width of 200.
QString GraficoSvg(const TRelatorioExecucao& r) {
    // Three bars per family (written, skipped, rejected) on one scale, the family's time under them.
    const int largura = 120 * std::max<int>(1, static_cast<int>(r.Familias.size())) + 80;
    const int altura = 260;
    // The y of the axis. SVG's y grows downwards, so a bar of height h starts at base - h, and the
    // labels under the axis add to base.
    const int base = 200;
    // Starts at 1, not 0, so a run in which nothing was counted does not divide by zero when the
    // bars are scaled.
    qint64 maior = 1;
    for (const FamiliaRelatorio& f : r.Familias) maior = std::max({maior, f.Gravados, f.Pulados, f.Rejeitados});
    // Indexed together with valores and legendas; the three arrays must keep the same order or the
    // legend would name the wrong bars.
    static const char* const cores[] = {"#1a9e98", "#f2a33a", "#d9534f"};
    QString s = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                               "font-family=\"sans-serif\" font-size=\"11\">")
                    .arg(largura)
                    .arg(altura);
    // The %1 marker appears twice and a single arg fills both, which keeps the line level.
    s += QStringLiteral("<line x1=\"40\" y1=\"%1\" x2=\"%2\" y2=\"%1\" stroke=\"#555\"/>").arg(base).arg(largura - 20);
    int x = 50;
    for (const FamiliaRelatorio& f : r.Familias) {
        const qint64 valores[] = {f.Gravados, f.Pulados, f.Rejeitados};
        for (int i = 0; i < 3; ++i) {
            // The largest count of all the families gets 170 units, so its bar starts at y 30 and
            // its figure sits at 27, inside the drawing. The fraction is dropped: 1 against 1000
            // gives height 0, but its figure is still written above the axis.
            const int h = static_cast<int>(170.0 * static_cast<double>(valores[i]) / static_cast<double>(maior));
            s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"28\" height=\"%3\" fill=\"%4\"/>"
                                "<text x=\"%5\" y=\"%6\" text-anchor=\"middle\">%7</text>")
                     .arg(x + i * 30)
                     .arg(base - h)
                     .arg(h)
                     .arg(QLatin1String(cores[i]))
                     .arg(x + i * 30 + 14)
                     .arg(base - h - 3)
                     .arg(valores[i]);
        }
        // The bars begin at 0, 30 and 60 within the slot and are 28 wide, so the group spans 88
        // and x + 44 is its middle. Name and time are centred there, 16 and 30 below the axis.
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>"
                            "<text x=\"%1\" y=\"%4\" text-anchor=\"middle\">%5</text>")
                 .arg(x + 44)
                 .arg(base + 16)
                 .arg(Escapa(f.Nome))
                 .arg(base + 30)
                 .arg(Segundos(f.Milissegundos));
        x += 120;
    }
    static const char* const legendas[] = {"gravados", "pulados", "rejeitados"};
    // The legend sits at y 246 to 256, clear of the family times at y 230. Its entries are 100
    // apart, each text starting 14 after its colour square.
    for (int i = 0; i < 3; ++i)
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"10\" height=\"10\" fill=\"%3\"/>"
                            "<text x=\"%4\" y=\"%5\">%6</text>")
                 .arg(50 + i * 100)
                 .arg(altura - 14)
                 .arg(QLatin1String(cores[i]))
                 .arg(64 + i * 100)
                 .arg(altura - 5)
                 .arg(QLatin1String(legendas[i]));
    return s + QStringLiteral("</svg>");
}

// Builds the page from top to bottom, with the failure ahead of the figures and the details of
// each family after the summary table. Text taken from the run is escaped where it is inserted;
// fixed words and formatted counts are not always.
QString Html(const TRelatorioExecucao& r, bool ComGrafico) {
    // The styles are written into the page itself, so the saved file can be moved or sent alone.
    QString h = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Relatório da "
        "conversão</title><style>body{font-family:sans-serif}table{border-collapse:collapse;margin:8px 0}"
        "td,th{border:1px solid #999;padding:2px 6px}td.n{text-align:right}th{background:#dfeeee}"
        "</style></head><body>\n");
    h += QStringLiteral("<h1>Relatório da conversão</h1>\n<p>") + Escapa(Titulo(r)) + QStringLiteral("</p>\n");
    for (const QString& n : r.Notas) h += QStringLiteral("<p class=\"nota\"><b>") + Escapa(n) + QStringLiteral("</b></p>\n");
    if (!r.ArquivoOcorrencias.isEmpty())
        h += QStringLiteral("<p class=\"ocorrencias\">") +
             Escapa(LinhaArquivoOcorrencias(r.ArquivoOcorrencias)) + QStringLiteral("</p>\n");
    h += QStringLiteral("<p>Origem: ") + Escapa(r.Origem) + QStringLiteral("<br>Destino: ") + Escapa(r.Destino) +
         QStringLiteral("</p>\n");
    if (r.Falha.Houve) {
        h += QStringLiteral("<p class=\"falha\"><b>") + Escapa(FalhaTexto(r.Falha)) + QStringLiteral("</b></p>\n");
        // No table is drawn when no leftover counts were recorded, as a heading over nothing could
        // be read as an empty destination.
        if (!r.Falha.RestouNoDestino.isEmpty()) {
            h += QStringLiteral("<table><tr><th>Tabela</th><th>Registros no destino depois da falha</th></tr>\n");
            for (auto it = r.Falha.RestouNoDestino.cbegin(); it != r.Falha.RestouNoDestino.cend(); ++it)
                h += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td></tr>\n")
                         .arg(Escapa(it.key()), Restou(it.value()));
            h += QStringLiteral("</table>\n");
        }
    }
    h += QStringLiteral("<table id=\"familias\"><tr>");
    for (const QString& c : CabecalhoFamilias()) h += QStringLiteral("<th>") + Escapa(c) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    for (const FamiliaRelatorio& f : r.Familias) {
        // The row comes from the same function as the text table, so both show identical figures.
        const QStringList l = LinhaFamilia(f);
        h += QStringLiteral("<tr><td>") + Escapa(l[0]) + QStringLiteral("</td>");
        for (int i = 1; i < l.size(); ++i) h += QStringLiteral("<td class=\"n\">") + Escapa(l[i]) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n");
    if (ComGrafico) h += GraficoSvg(r) + u'\n';
    for (const FamiliaRelatorio& f : r.Familias) {
        h += QStringLiteral("<h2>") + Escapa(f.Nome) + QStringLiteral("</h2>\n<p>");
        h += QStringLiteral("Registros na origem: %1; gravados por tabela: ").arg(platform::Milhares(f.TotalOrigem));
        QStringList porTabela;
        for (auto it = f.GravadosPorTabela.cbegin(); it != f.GravadosPorTabela.cend(); ++it)
            porTabela << it.key() + QStringLiteral(" ") + platform::Milhares(it.value());
        // The names and counts are joined first and escaped once as a whole; escaping the parts as
        // well would show entities such as &amp;amp; to the reader.
        h += Escapa(porTabela.isEmpty() ? QStringLiteral("nenhum") : porTabela.join(QStringLiteral(", ")));
        if (!f.Concluida) h += QStringLiteral(" (a família não chegou ao fim)");
        h += QStringLiteral("</p>\n");
        if (!f.Referencias.isEmpty()) {
            h += QStringLiteral("<table><tr><th>Tabela de referência</th><th>Encontrados</th><th>Criados</th></tr>\n");
            for (auto it = f.Referencias.cbegin(); it != f.Referencias.cend(); ++it)
                h += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td></tr>\n")
                         .arg(Escapa(it.key()), platform::Milhares(it->Encontrados),
                              platform::Milhares(it->Criados));
            h += QStringLiteral("</table>\n");
        }
        for (const ValoresPorColuna& v : PorColuna(f)) {
            // Without this, a family with no cuts or no changes would show a table with only its
            // heading.
            if (v.contagens.isEmpty()) continue;
            h += QStringLiteral("<table><tr><th>Coluna</th><th>%1</th></tr>\n").arg(v.titulo);
            for (auto it = v.contagens.cbegin(); it != v.contagens.cend(); ++it)
                h += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td></tr>\n")
                         .arg(Escapa(it.key()), platform::Milhares(it.value()));
            h += QStringLiteral("</table>\n");
        }
        if (!f.Ocorrencias.empty()) {
            h += QStringLiteral("<table><tr><th>Registro</th><th>Chave na origem</th><th>O quê</th><th>Coluna</th>"
                                "<th>Valor lido</th><th>Valor gravado</th><th>Por quê</th></tr>\n");
            // The seven texts go to one arg call, which fills the markers in a single pass: a
            // value read from the source that itself holds "%5" is shown as it is. Chained calls
            // would replace it with a later value.
            for (const OcorrenciaRelatorio& o : f.Ocorrencias)
                h += QStringLiteral(
                         "<tr><td class=\"n\">%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td>"
                         "<td>%6</td><td>%7</td></tr>\n")
                         .arg(Numero(o.Registro), Escapa(o.Chave), NomeOcorrencia(o.tipo), Escapa(o.Coluna),
                              Escapa(o.Lido), Escapa(o.Gravado), Escapa(o.Motivo));
            h += QStringLiteral("</table>\n");
        }
    }
    if (!r.Conferencia.isEmpty()) {
        h += QStringLiteral("<h2>Conferência do destino</h2>\n<p class=\"conferencia\">");
        // The break goes before each line except the first, so none trails at the end.
        for (qsizetype i = 0; i < r.Conferencia.size(); ++i)
            h += (i > 0 ? QStringLiteral("<br>") : QString()) + Escapa(r.Conferencia[i]);
        h += QStringLiteral("</p>\n");
    }
    return h + QStringLiteral("</body></html>\n");
}

// Writes several tables one after another in a single file, each under its own heading line and
// with its own number of columns. The leading lines and the failure lines have no heading and are
// told apart by the word in their first field. Line quoting is left to LinhaCsv.
QString Csv(const TRelatorioExecucao& r) {
    QString c = LinhaCsv({QStringLiteral("relatorio"), Titulo(r)});
    for (const QString& n : r.Notas) c += LinhaCsv({QStringLiteral("nota"), n});
    for (const QString& n : r.Conferencia) c += LinhaCsv({QStringLiteral("conferencia"), n});
    if (!r.ArquivoOcorrencias.isEmpty())
        c += LinhaCsv({QStringLiteral("arquivo_registros"), r.ArquivoOcorrencias});
    // This heading and the row built in the loop below are matched by position. Counts go out as
    // plain digits and time in whole milliseconds, while the rate keeps a decimal comma.
    c += LinhaCsv({QStringLiteral("familia"), QStringLiteral("origem"), QStringLiteral("lidos"),
                   QStringLiteral("gravados"), QStringLiteral("pulados"), QStringLiteral("rejeitados"),
                   QStringLiteral("cortes"), QStringLiteral("milissegundos"),
                   QStringLiteral("registros_por_segundo"), QStringLiteral("alterados")});
    // The changed values' count comes last: a sheet that reads the earlier columns by place still does.
    for (const FamiliaRelatorio& f : r.Familias)
        c += LinhaCsv({f.Nome, Numero(f.TotalOrigem), Numero(f.Lidos), Numero(f.Gravados), Numero(f.Pulados),
                       Numero(f.Rejeitados), Numero(Total(f.Cortes)), Numero(f.Milissegundos),
                       Taxa(f.RegistrosPorSegundo()), Numero(Total(f.Alterados))});
    // From here on, a heading is written even when no family has rows for it, so these tables
    // appear in the same order in every file.
    c += LinhaCsv({QStringLiteral("familia"), QStringLiteral("tabela_referencia"),
                   QStringLiteral("encontrados"), QStringLiteral("criados")});
    for (const FamiliaRelatorio& f : r.Familias)
        for (auto it = f.Referencias.cbegin(); it != f.Referencias.cend(); ++it)
            c += LinhaCsv({f.Nome, it.key(), Numero(it->Encontrados), Numero(it->Criados)});
    c += LinhaCsv({QStringLiteral("familia"), QStringLiteral("coluna"), QStringLiteral("cortados")});
    for (const FamiliaRelatorio& f : r.Familias)
        for (auto it = f.Cortes.cbegin(); it != f.Cortes.cend(); ++it)
            c += LinhaCsv({f.Nome, it.key(), Numero(it.value())});
    c += LinhaCsv({QStringLiteral("familia"), QStringLiteral("coluna"), QStringLiteral("alterados")});
    for (const FamiliaRelatorio& f : r.Familias)
        for (auto it = f.Alterados.cbegin(); it != f.Alterados.cend(); ++it)
            c += LinhaCsv({f.Nome, it.key(), Numero(it.value())});
    // One row for each occurrence held in the report, with the family's name repeated so the rows
    // can be filtered without their surroundings.
    c += LinhaCsv({QStringLiteral("familia"), QStringLiteral("registro"), QStringLiteral("chave"),
                   QStringLiteral("tipo"), QStringLiteral("coluna"), QStringLiteral("valor_lido"),
                   QStringLiteral("valor_gravado"), QStringLiteral("motivo")});
    for (const FamiliaRelatorio& f : r.Familias)
        for (const OcorrenciaRelatorio& o : f.Ocorrencias)
            c += LinhaCsv({f.Nome, Numero(o.Registro), o.Chave, NomeOcorrencia(o.tipo), o.Coluna, o.Lido,
                           o.Gravado, o.Motivo});
    if (r.Falha.Houve) {
        c += LinhaCsv({QStringLiteral("falha"), r.Falha.Familia, Numero(r.Falha.Registro), r.Falha.Chave,
                       r.Falha.Mensagem});
        // A count that could not be made stays a negative number here, where the text and HTML
        // formats put words.
        for (auto it = r.Falha.RestouNoDestino.cbegin(); it != r.Falha.RestouNoDestino.cend(); ++it)
            c += LinhaCsv({QStringLiteral("restou_no_destino"), it.key(), Numero(it.value())});
    }
    return c;
}

// The ending is checked before any file is opened, so a refused one leaves nothing on the disk.
// Erro may be null when the caller does not want the reason.
bool Grava(const TRelatorioExecucao& r, const QString& Caminho, QString* Erro) {
    // Only the part after the last dot counts, in lower case: "a.b.HTML" is taken as html.
    const QString sufixo = QFileInfo(Caminho).suffix().toLower();
    QString texto;
    if (sufixo == QLatin1String("html") || sufixo == QLatin1String("htm")) {
        texto = Html(r);
    } else if (sufixo == QLatin1String("csv")) {
        // With a byte order mark, so a spreadsheet reads the accents as UTF-8.
        texto = QChar(0xFEFF) + Csv(r);
    } else {
        if (Erro) *Erro = QStringLiteral("O relatório é gravado como .html ou .csv: %1").arg(Caminho);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at
    // any step leaves an earlier report at Caminho as it was. The steps below depend on their
    // order: the permissions are narrowed before the first write, and commit comes last.
    QSaveFile arquivo(Caminho);
    // It lists names and tax numbers: its owner's alone, as the kept reports are, from its first byte.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        arquivo.write(texto.toUtf8()) < 0 || !arquivo.commit()) {
        if (Erro)
            *Erro = QStringLiteral("Não foi possível gravar o relatório em %1: %2.")
                        .arg(Caminho, platform::WhyNotWritable(Caminho));
        return false;
    }
    return true;
}

// Guarda, Guardados and CaminhoOcorrencias all take the folder from here. Changing it would leave
// the reports already kept out of the list.
QString PastaGuardados() {
    // The folder of the settings' own organisation and program names, whatever the process is called.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Kelvora/ConversorKelvora/relatorios");
}

namespace {

// The kept reports hold names and tax numbers: the folder is its owner's alone.
bool CriaPastaGuardados() {
    const QString pasta = PastaGuardados();
    // mkpath also succeeds when the folder already exists, so this can be called before every
    // write.
    if (!QDir().mkpath(pasta)) return false;
    // Set on each call, so a folder that was already there is narrowed too. A folder needs the
    // execute permission to be entered on Unix.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// The common stem of a report and its list of rows: the same valid start time gives both, which
// puts them side by side. The date parts run from year to milliseconds at fixed width, so sorting
// by name sorts by time. An invalid start falls back to the current time.
QString Base(const QDateTime& inicio) {
    const QDateTime quando = inicio.isValid() ? inicio : QDateTime::currentDateTime();
    return PastaGuardados() + QStringLiteral("/relatorio-") +
           quando.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// The oldest kept reports past the last kMantidos go, each with its list of rows.
void ApagaAntigos() {
    // Newest first, so the positions from kMantidos on are the oldest: with 103 reports, 100 to
    // 102 are removed.
    const QStringList guardados = Guardados();
    const QDir pasta(PastaGuardados());
    for (qsizetype i = kMantidos; i < guardados.size(); ++i) {
        // The report is read before it is removed, because the path of its list of rows is taken
        // from it. The list is deleted only when it lies directly in the kept folder; a path
        // pointing elsewhere is left alone.
        if (const std::optional<TRelatorioExecucao> antigo = Le(guardados[i]);
            antigo && !antigo->ArquivoOcorrencias.isEmpty() &&
            QFileInfo(antigo->ArquivoOcorrencias).absolutePath() == pasta.absolutePath())
            QFile::remove(antigo->ArquivoOcorrencias);
        QFile::remove(guardados[i]);
    }
}

}  // namespace

// Changes only the report in memory. A valid Restaurado is what makes Situacao add the restoration
// to the title, and the note reaches every format through Notas.
void RegistraRestauracao(TRelatorioExecucao& r, const QDateTime& Quando, const QString& Copia) {
    r.Restaurado = Quando;
    r.CopiaRestaurada = Copia;
    r.AdicionaNota(QStringLiteral("Destino restaurado como estava antes da conversão em %1, a partir da cópia "
                                  "de segurança %2: nada desta conversão ficou nele.")
                       .arg(Quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Copia));
}

QString LinhaArquivoOcorrencias(const QString& Arquivo) {
    return QStringLiteral("Todos os registros não gravados, pulados e valores cortados ou alterados, um por linha: ") +
           Arquivo;
}

// Usable before the report itself exists, as the name depends only on the start time. The path is
// returned whether or not the folder could be made.
QString CaminhoOcorrencias(const QDateTime& Inicio) {
    CriaPastaGuardados();
    return Base(Inicio) + QStringLiteral("-rejeitados.csv");
}

QString Guarda(const TRelatorioExecucao& r) {
    if (!CriaPastaGuardados()) return QString();
    const QString base = Base(r.Inicio);
    QString caminho = base + QStringLiteral(".json");
    // Never writes over a kept report: when the name is taken it tries -2, then -3 and so on, as
    // when the same run is kept twice.
    for (int i = 2; QFileInfo::exists(caminho); ++i) caminho = base + u'-' + QString::number(i) + QStringLiteral(".json");
    QSaveFile arquivo(caminho);
    // An early return here drops the temporary file, so no half-written JSON ends up among the
    // kept reports.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        arquivo.write(QJsonDocument(r.ParaJson()).toJson(QJsonDocument::Indented)) < 0 || !arquivo.commit())
        return QString();
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Pruning comes after the commit, so the new report counts towards kMantidos and a failed
    // write costs no old one.
    ApagaAntigos();
    return caminho;
}

// The pattern matches the JSON reports only, leaving out the lists of rows beside them. A folder
// that does not exist yet gives an empty list.
QStringList Guardados() {
    const QDir pasta(PastaGuardados());
    QStringList arquivos;
    // The names carry the start time, so their order is the runs' order.
    for (const QString& nome : pasta.entryList({QStringLiteral("relatorio-*.json")}, QDir::Files, QDir::Name | QDir::Reversed))
        arquivos << pasta.filePath(nome);
    return arquivos;
}

// The reverse of Guarda. A file that cannot be opened, is not valid JSON or holds something other
// than an object gives nullopt; a failed parse yields a null document, which the isObject test
// also catches.
std::optional<TRelatorioExecucao> Le(const QString& Arquivo) {
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject()) return std::nullopt;
    return TRelatorioExecucao::DeJson(doc.object());
}

}  // namespace relatorio
