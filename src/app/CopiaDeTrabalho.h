#pragma once
// The working copy of a local destination: the run converts it, and it takes the destination's place
// in one rename only when the run finished; a simulation converts it and throws it away. From the
// copy to the replacement the destination is held with the lock the database engine itself takes, so
// that no other program (the business system, isql, a server) opens it meanwhile, and before the
// replacement the destination is compared with what was copied: a destination that changed anyway is
// not replaced, and the converted copy is kept and named.
//
// The working file is "<destination's name>.kelvora-<pid>.trabalho": beside the destination for a run
// (same file system, so the replacement is one rename), in the temporary folder for a simulation. A
// process killed before it removed its copy leaves the file behind; ApagaAbandonadas removes it at
// the next start. Until the rename the destination is never written, so a failure, a stop, a crash or
// a power cut leaves it exactly as it was.

#include <QDateTime>
#include <QString>

#include "platform/Files.h"

class TCopiaDeTrabalho {
public:
    TCopiaDeTrabalho() = default;
    // Removes the working file unless it took the destination's place or was kept (Guarda).
    ~TCopiaDeTrabalho();
    TCopiaDeTrabalho(const TCopiaDeTrabalho&) = delete;
    TCopiaDeTrabalho& operator=(const TCopiaDeTrabalho&) = delete;

    // The working file for a destination, in Pasta (empty: the destination's folder), for the process
    // Pid; "-2", "-3"... after the pid when that file exists already.
    static QString NomeArquivo(const QString& Destino, const QString& Pasta, qint64 Pid);
    // The name the replaced destination keeps beside the new one:
    // "<destination>.antes-AAAAMMDD-HHMMSS", with "-2", "-3"... when that file exists already.
    static QString NomeAnterior(const QString& Destino, const QDateTime& Quando);
    // The name a converted copy that did not take the destination's place is kept under:
    // "<destination>.convertido-AAAAMMDD-HHMMSS", with "-2", "-3"... when that file exists already.
    static QString NomeConvertido(const QString& Destino, const QDateTime& Quando);

    // Holds the destination (a local file this process must not have attached) and copies it into a
    // new working file in Pasta (empty: beside it), written through to the disk. Beside the destination the copy
    // has its permissions, with its owner's write added (the engine writes it); in another folder (a
    // simulation's, in the temporary folder) it is its owner's only. False with the
    // reason in Erro (Ocupado() when another program holds the destination); nothing is left behind.
    bool Faz(const QString& Destino, const QString& Pasta, QString& Erro);
    bool Ocupado() const { return FOcupado; }
    const QString& Caminho() const { return FCaminho; }
    const QString& Destino() const { return FDestino; }

    // Puts the working file (detached by now) in the destination's place in one rename, written
    // through to the disk, the replaced file kept under Anterior with the destination's permissions.
    // Refused, with the reason in Erro, when the destination changed since the copy (the working file
    // is then kept, see Guarda) or the rename failed; the destination is then as it was.
    bool Substitui(const QString& Anterior, QString& Erro);
    // The working file (detached by now) is kept beside the destination under NomeConvertido, so that
    // the next start does not take it for a leftover (under its own name when that rename fails);
    // Caminho() names it. A run whose replacement was refused or held names it.
    void Guarda();
    // Lets the destination go and removes the working file (unless kept or put in place).
    void Encerra();

    // Removes the working files that processes of this user left in Pasta: those whose process is gone,
    // or older than the machine's start (a power cut, the pid since given to another process). Returns
    // how many.
    static int ApagaAbandonadas(const QString& Pasta);

private:
    platform::HeldFile FDestinoPreso;
    platform::FileIdentity FIdentidade;
    QString FDestino;
    QString FCaminho;
    bool FOcupado = false;
    bool FGuardada = false;
    bool FNoLugar = false;
};
