/*
 * Abre starts the file with its header, Escreve appends rows and remembers a failed write, and
 * Fecha reports that failure at the end.
 */
#include "ArquivoCsv.h"

#include "FormatosRelatorio.h"

bool TArquivoCsv::Abre(const QString& Caminho, const QStringList& Cabecalho, QString* Erro) {
    FArquivo.setFileName(Caminho);
    FLinhas = 0;
    FFalhou = false;
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A file that already exists keeps its permissions on open: they are narrowed before anything is
    // written into it.
    if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono) ||
        !FArquivo.setPermissions(soDono)) {
        // The reason is read before close(), which clears it.
        if (Erro) *Erro = FArquivo.errorString();
        FArquivo.close();
        return false;
    }
    if (FArquivo.write((QChar(0xFEFF) + relatorio::LinhaCsv(Cabecalho)).toUtf8()) < 0) {
        if (Erro) *Erro = FArquivo.errorString();
        FArquivo.close();
        return false;
    }
    return true;
}

void TArquivoCsv::Escreve(const QStringList& Campos) {
    if (!FArquivo.isOpen()) return;
    if (FArquivo.write(relatorio::LinhaCsv(Campos).toUtf8()) < 0) FFalhou = true;
    // The row counts even when its write failed; the header never does.
    ++FLinhas;
}

bool TArquivoCsv::Fecha() {
    if (!FArquivo.isOpen()) return false;
    // Flushed before close(), which returns nothing: an error in the last buffered rows would go
    // unseen.
    const bool gravou = FArquivo.flush() && !FFalhou;
    FArquivo.close();
    return gravou;
}
