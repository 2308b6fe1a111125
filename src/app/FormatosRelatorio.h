#pragma once
// The run's report as the technician takes it away: an HTML page (its tables and a bar chart of the
// rows written, skipped and rejected per family, drawn as inline SVG so the page needs nothing beside
// it), a CSV file (semicolon-separated, UTF-8, for a spreadsheet), and a plain table for standard
// error. Every run's report is also kept, as JSON, in the user's data folder
// (QStandardPaths::AppDataLocation, folder "relatorios"), to be opened again later.
//
// Qt Core only: the run without a window writes them too.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "toolkit/RelatorioExecucao.h"

namespace relatorio {

// The title line: "Conversão de <start>: concluída | concluída com erros | falhou".
QString Titulo(const TRelatorioExecucao& r);
// Seconds with one decimal and a comma ("1,5 s").
QString Segundos(qint64 milissegundos);
// One line of a CSV file: the fields separated by semicolons, a field quoted when it holds a semicolon,
// a quote or a line break; ends in CR LF.
QString LinhaCsv(const QStringList& Campos);
// The table of the families, as the technician reads it: its heading, and one family's line (counts
// with their thousands marked; cuts and changed values summed over their columns).
QStringList CabecalhoFamilias();
QStringList LinhaFamilia(const FamiliaRelatorio& f);
// "pulado", "rejeitado", "cortado" or "alterado".
QString NomeOcorrencia(OcorrenciaRelatorio::Tipo Tipo);

// After a failed or stopped run, its backup was put back in the destination's place at Quando: the
// report keeps it (its title says so, and a note names the backup).
void RegistraRestauracao(TRelatorioExecucao& r, const QDateTime& Quando, const QString& Copia);

// "Todos os registros não gravados, pulados e valores cortados ou alterados, um por linha: <Arquivo>".
QString LinhaArquivoOcorrencias(const QString& Arquivo);

// ComGrafico false leaves the chart out (a viewer that draws its own).
QString Html(const TRelatorioExecucao& r, bool ComGrafico = true);
QString Csv(const TRelatorioExecucao& r);
QString TabelaTexto(const TRelatorioExecucao& r);
// The chart of the HTML page alone.
QString GraficoSvg(const TRelatorioExecucao& r);

// Writes the report to Caminho, as HTML when it ends in .html or .htm, as CSV when it ends in .csv
// (any letter case). False, with the reason in Erro, for another ending or a file that cannot be
// written.
bool Grava(const TRelatorioExecucao& r, const QString& Caminho, QString* Erro);

// ---- kept reports ----
// The folder they are kept in.
QString PastaGuardados();
// Keeps the report (readable by its owner only, in a folder only its owner may enter) and lets go of
// the oldest past the last kMantidos, with their lists of rows; returns its file, or an empty text when
// it could not be written.
inline constexpr int kMantidos = 100;
QString Guarda(const TRelatorioExecucao& r);
// Where the run that started at Inicio lists every skipped, rejected and cut row: beside the report
// it keeps ("relatorio-<start>-rejeitados.csv"); the folder is made when missing.
QString CaminhoOcorrencias(const QDateTime& Inicio);
// The kept reports' files, newest first.
QStringList Guardados();
std::optional<TRelatorioExecucao> Le(const QString& Arquivo);

}  // namespace relatorio
