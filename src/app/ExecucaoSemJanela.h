#pragma once
// The conversion run without a window, for technicians who script migrations or work over a remote
// shell:
//
//   conversor-kelvora --origem FILE --destino FILE --familias LIST [--usuario NAME]
//                     [--espera-bloqueio SECONDS] [--simular] [--sem-backup] [--pular-repetidos]
//                     [--relatorio FILE.html|FILE.csv] [--rejeitados FILE.csv]
//   conversor-kelvora --restaurar BACKUP.fbk --destino FILE [--usuario NAME]
//   conversor-kelvora --conferir --origem FILE --destino FILE --familias LIST [--diferencas FILE.csv]
//
// It performs the window's run: the same opening of both databases, the same checks, order, commit
// points and texts. Message-box texts and progress go to standard error, and at the end the run's
// report as a table; --relatorio also writes it to a file, and every run's report is kept in the
// user's data folder (see FormatosRelatorio.h). Exit status: 0 when the run
// was committed without errors, 1 when it failed or a check stopped it (nothing touched), 2 for bad
// usage, 3 when it was committed but a family went on after errors. A local destination is converted in
// a working copy that takes its place at the end (TCopiaDeTrabalho); --simular removes the copy instead
// and exits as the run on the copy did; --sem-backup removes the file the copy replaced whatever the
// settings say. The run's notes (the simulation, the backup and the command that
// restores it) go to standard error as they are made, before the families; the character-set
// warnings before the run.

#include <QString>
#include <QStringList>
#include <optional>

#include "ClassesConversaoController.h"

// 4: the run ended as 0 or 3 would say, but a file asked for (--relatorio, --rejeitados) could not be
// written. 5: the conference of the load (after a run, or --conferir alone) found a row that differs,
// is missing or is extra; --conferir exits 0 when everything reconciles and 1 when it could not check. 130 and 143: stopped by SIGINT or SIGTERM (the run rolled back to its last commit point).
enum class CodigoSaida : int {
    Sucesso = 0,
    Falha = 1,
    UsoIncorreto = 2,
    ConcluidaComErros = 3,
    ArquivoNaoGravado = 4,
    DestinoDiferente = 5,
    InterrompidaSigint = 130,
    InterrompidaSigterm = 143
};

struct ArgumentosSemJanela {
    bool Ajuda = false;
    QString Erro;  // non-empty: bad usage, with the reason
    QString Origem;
    QString Destino;
    QString Usuario;
    // --espera-bloqueio: seconds, for this run only; nothing when not given (the saved setting).
    std::optional<int> EsperaBloqueio;
    bool Simular = false;
    bool SemBackup = false;
    // --pular-repetidos: convert without the origin rows whose destination key an earlier row took.
    bool PularRepetidos = false;
    // --relatorio: where the report is written (.html or .csv); empty when not given.
    QString Relatorio;
    // --rejeitados: where the list of every skipped, rejected and cut row is copied (.csv); empty when
    // not given (it is kept beside the run's kept report in any case).
    QString Rejeitados;
    // --restaurar: a backup to put back in place of --destino (nothing is converted then).
    QString Restaurar;
    // --conferir: only the conference of the load, nothing converted; --sem-conferencia: a run without
    // its conference at the end; --diferencas: where the list of every difference is copied (.csv).
    bool Conferir = false;
    bool SemConferencia = false;
    QString Diferencas;
    // --aceitar-diferencas: the converted copy replaces the destination even when the conference finds
    // differences (without it the destination stays and the copy is kept beside it).
    bool AceitarDiferencas = false;
    FamiliasMarcadas Familias;
};

// The usage text of --help.
QString TextoAjuda();

// Reads the arguments (without the program name). Options take their value as the next argument or
// after "=". LIST is a comma-separated subset of the family names, or "todas" (every family this
// build converts), in any letter case; a family this build does not convert is bad usage, and so is a
// LIST that names no family (",,", ""). --familias is required.
ArgumentosSemJanela AnalisaArgumentos(const QStringList& Argumentos);

// Runs the whole thing with standard output and standard error; returns the exit status.
int ExecutaSemJanela(const QStringList& Argumentos);
