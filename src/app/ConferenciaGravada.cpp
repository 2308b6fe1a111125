/*
 * Runs a conference while streaming each difference into a CSV file, then copies the closed file
 * where asked. A file failure is reported through ErroArquivo and never stops the conference,
 * whose result names only a file that was completely written.
 */
#include "ConferenciaGravada.h"

#include <QFile>

#include "ArquivoCsv.h"

ResultadoConferencia ConfereComArquivo(TConferenciaCarga& Conferencia, const FamiliasMarcadas& Marcadas,
                                       platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo,
                                       const QString& Copia, QString* ErroArquivo) {
    TArquivoCsv arquivo;
    const QString guardado = conferencia::CaminhoGuardado(QDateTime::currentDateTime());
    QString erro;
    if (!arquivo.Abre(guardado, conferencia::CabecalhoCsv(), &erro))
        erro = QStringLiteral("Não foi possível gravar a lista das diferenças em %1: %2").arg(guardado, erro);
    Conferencia.AoEncontrar([&arquivo](const DiferencaConferencia& d) { arquivo.Escreve(conferencia::CamposCsv(d)); });
    ResultadoConferencia r = Conferencia.Confere(Marcadas, Barra, lblInfo);
    // The callback holds a reference to the local arquivo, so it must be taken off before this
    // function returns.
    Conferencia.AoEncontrar({});
    if (arquivo.Aberto()) {
        if (arquivo.Fecha())
            r.ArquivoDiferencas = guardado;
        else
            erro = QStringLiteral("Não foi possível gravar a lista das diferenças em %1.").arg(guardado);
    }
    if (!Copia.isEmpty()) {
        // QFile::copy refuses to overwrite, so an earlier list at that path has to go first.
        QFile::remove(Copia);
        QFile de(guardado);
        if (r.ArquivoDiferencas.isEmpty() || !de.copy(Copia)) {
            // When the kept file failed, its own reason is carried into this message.
            erro = QStringLiteral("Não foi possível gravar a lista das diferenças em %1: %2")
                       .arg(Copia, r.ArquivoDiferencas.isEmpty() ? erro : de.errorString());
        } else {
            QFile::setPermissions(Copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            r.ArquivoDiferencas = Copia;
        }
    }
    if (ErroArquivo) *ErroArquivo = erro;
    return r;
}
