#pragma once
// The way back in one step: the backup made before a run put back in place of the destination, and
// the destination's tables counted after. The backup is the file a run's working copy replaced
// ("destino.fb.antes-AAAAMMDD-HHMMSS", copied back whole), or a ".fbk" of the service manager (restored
// through it: no other tool needed).
//
// A local destination is restored into a new file beside it and put in the destination's place only
// when the restore is complete (with the destination's permissions), so a restore that fails leaves
// the destination as it was. A destination another program holds open (the business system, isql,
// a window of this program) is refused before anything is done: its file would be replaced under it.
// A destination on a server is restored there by the server's service manager, over the database,
// which the server refuses while anyone is attached to it.
//
// Qt Core only: the window and the run without a window (--restaurar) use it.

#include <QMap>
#include <QString>

class TRestauracaoDestino {
public:
    // True when an attach refused the file because another process holds it (the embedded engine's
    // "lock" error); Motivo is the engine's message.
    static bool OcupadoPorOutroPrograma(const QString& Motivo);
    // What a held destination tells: the file, the reason, and to close the program that uses it.
    static QString TextoOcupado(const QString& Destino, const QString& Motivo);

    // True when Copia is the service manager's backup (".fbk"), not a database file.
    static bool EBackupDoServico(const QString& Copia);
    // Restores Copia in place of Destino as Usuario (password: the one known for that user). False,
    // with the text for the operator in Erro, when it was refused or failed; the destination is then
    // as it was.
    static bool Restaura(const QString& Copia, const QString& Destino, const QString& Usuario, QString& Erro);

    // The rows of every table the families write, as the destination holds them now; -1 for a table
    // that could not be counted. Throws db::DbError when the destination cannot be opened.
    static QMap<QString, qint64> ContaTabelas(const QString& Destino, const QString& Usuario);
    // "Tabelas do destino: CADFABR 12 registros, CLIENTE 0 registros, ...".
    static QString TextoContagem(const QMap<QString, qint64>& Contagem);
};
