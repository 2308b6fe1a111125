#pragma once
// The backup of a local destination made before a run that converts it in place empties its first
// table, through the Firebird service manager (the format of the standard backup tool), next to the
// destination or in a folder the technician chose, named after the destination with the date and time:
// destino-2026-12-15_201530.fbk. The window and the run without a window convert a local destination
// in a working copy instead (TCopiaDeTrabalho), whose replaced file is the backup; whether it is kept is
// what these options' Ativa says. A destination on a server is not backed up here (the file would be
// written on the server, out of the technician's sight): the run's notes say so.

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include "NotasDaExecucao.h"
#include "db/Connection.h"
#include "platform/Progress.h"

// What the window and the run without a window ask of a run. A run given nothing makes no backup:
// the default "on" lives in the settings they read.
struct OpcoesCopiaSeguranca {
    bool Ativa = false;
    QString Pasta;  // empty: the destination's own folder
};

class TCopiaSeguranca {
public:
    // The program that restores the file: this program (--restaurar), by its path when it runs under
    // its own name, else as the install puts it on the PATH.
    static QString ProgramaRestauracao() {
        const QString proprio = QCoreApplication::applicationFilePath();
        return QFileInfo(proprio).fileName() == QLatin1String("conversor-kelvora")
                   ? proprio
                   : QStringLiteral("conversor-kelvora");
    }

    // The backup file for a destination at a moment: in Pasta (or the destination's folder),
    // "<destination's name without extension>-yyyy-MM-dd_HHmmss.fbk", with "-2", "-3"... before the
    // extension when that file exists already.
    static QString NomeArquivo(const QString& Destino, const QString& Pasta, const QDateTime& Quando);

    // The command line that puts the backup back in place of the destination (which no other program
    // may have open then): conversor-kelvora --restaurar 'FILE' --destino 'DESTINATION' --usuario
    // 'USER', paths quoted for a shell. No password: the embedded engine asks none for a local file.
    static QString ComandoRestauracao(const QString& Arquivo, const QString& Destino, const QString& Usuario);
    // The note a run on a destination on a server makes in place of a backup.
    static QString NotaServidor(const QString& Destino);

    // Makes the backup when asked and the destination is a local file; the notes name the file and
    // the command that restores it. True when done or not asked for. False after an error box that
    // names the folder and the problem, shown through the destination connection's context: the run
    // must then not start (nothing was touched; a partial file is removed). The password is the one
    // known for the destination's user (see TSenhaConexao). Arquivo, when given, gets the backup's file
    // (left empty when none was made).
    static bool Faz(const OpcoesCopiaSeguranca& Opcoes, db::Connection& Destino, TNotasDaExecucao& Notas,
                    platform::IStatusLabel& Rotulo, const QDateTime& Quando, QString* Arquivo = nullptr);
};
