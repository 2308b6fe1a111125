#pragma once
// TArquivoOcorrencias: every skipped, rejected and cut row of a run, one line each, as it happens, in a
// CSV file (semicolon-separated, UTF-8) beside the run's kept report: family, origin row, the origin
// column that names the row and its value, what happened, the column, the value as read and as
// written, and the reason as the destination gave it. Unlike the report, which lists the first few of
// each kind, the file has no limit, and it is written as the run goes so that it holds what happened
// up to a failure or a stop. The file is readable by its owner only (0600), as the data in it.

#include <QString>

#include "ArquivoCsv.h"

#include "toolkit/RelatorioExecucao.h"

class TArquivoOcorrencias {
public:
    // Creates (or empties) the file and writes its header. False, with the reason in Erro, when it
    // cannot be written.
    bool Abre(const QString& Caminho, QString* Erro);
    // One line for one row; nothing when the file is not open.
    void Escreve(const FamiliaRelatorio& Familia, const QString& CampoChave, const OcorrenciaRelatorio& o);
    // Writes what is buffered and closes; false when a write failed along the way.
    bool Fecha();
    bool Aberto() const { return FArquivo.Aberto(); }
    QString Caminho() const { return FArquivo.Caminho(); }
    qint64 Linhas() const { return FArquivo.Linhas(); }

private:
    TArquivoCsv FArquivo;
};
