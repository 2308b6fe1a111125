#pragma once
// TArquivoCsv: a list of rows written as it grows, one CSV line each (semicolon-separated, UTF-8 with a
// byte order mark so a spreadsheet reads the accents), readable by its owner only (0600), as the data
// in it. No limit on the lines; what was written before a failure or a stop is on disk.

#include <QFile>
#include <QString>
#include <QStringList>

class TArquivoCsv {
public:
    // Creates (or empties) the file and writes the header. False, with the reason in Erro.
    bool Abre(const QString& Caminho, const QStringList& Cabecalho, QString* Erro);
    // One line; nothing when the file is not open.
    void Escreve(const QStringList& Campos);
    // Writes what is buffered and closes; false when a write failed along the way.
    bool Fecha();
    bool Aberto() const { return FArquivo.isOpen(); }
    QString Caminho() const { return FArquivo.fileName(); }
    qint64 Linhas() const { return FLinhas; }

private:
    QFile FArquivo;
    qint64 FLinhas = 0;
    bool FFalhou = false;
};
