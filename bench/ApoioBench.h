#pragma once
// What the benchmark programs share: the process's peak and current resident size, a measurement run
// in a child process of the same program, the engine's page cache pinned for a database file, and a
// raw client attachment with one transaction (the yardstick the layer is measured against), and a
// status label that counts the rows a family converts.

#include <ibase.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "platform/Progress.h"

namespace bench {

// Rounds of a family and its raw yardstick measured in turns, the best of each kept. On the shared
// machine the same work sometimes takes half as long again for several seconds at a time (the
// process's own CPU time grows with the wall time, for the family and the raw client alike), so two
// rounds often compared a slow family with a fast raw client or the reverse.
constexpr int kRodadas = 5;

// A line of /proc/self/status ("VmRSS", "VmHWM"), in KiB.
inline long StatusKiB(const char* campo) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(prefixo)) return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Peak resident size of this process's own memory (VmHWM), in KiB. Not getrusage's ru_maxrss: Linux
// carries that over fork and exec, so a measurement process would report at least the resident size
// of the bench that started it (which holds the rows the raw client writes again).
inline long PicoKiB() { return StatusKiB("VmHWM"); }

// The resident size now (VmRSS), in KiB.
inline long ResidenteKiB() { return StatusKiB("VmRSS"); }

// A status label that counts the rows a family reports ("Convertendo ... - Registro N de M"); the
// family's other texts (a table being emptied, the empty one at the end) are no rows.
struct RotuloQueContaLinhas : platform::IStatusLabel {
    QString Text() const override { return texto; }
    void SetText(const QString& t) override {
        texto = t;
        if (t.startsWith(QLatin1String("Convertendo "))) ++linhas;
    }
    QString texto;
    long linhas = 0;
};

// What a child process reports: "rows seconds peak-KiB resident-after-connecting-KiB
// resident-at-end-KiB" on one line.
struct Medida {
    long linhas = 0;
    double segundos = 0;
    long picoKiB = 0;
    long residenteInicialKiB = 0;
    long residenteFinalKiB = 0;
};

// Runs this program again with the given arguments and returns its standard output's fields
// (separated by blanks), so each peak resident size belongs to that measurement alone.
inline QStringList SaidaDeOutroProcesso(const QStringList& argumentos) {
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!filho.waitForFinished(-1) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0)
        throw std::runtime_error(("the measurement " + argumentos.join(u' ') + " failed").toStdString());
    return QString::fromLatin1(filho.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

// The same, read as the one line of figures of a Medida.
inline Medida MedeEmOutroProcesso(const QStringList& argumentos) {
    const QStringList campos = SaidaDeOutroProcesso(argumentos);
    if (campos.size() != 5) throw std::runtime_error("unexpected output of the measurement process");
    return {campos[0].toLong(), campos[1].toDouble(), campos[2].toLong(), campos[3].toLong(),
            campos[4].toLong()};
}

// Runs gfix (which lives beside isql) on the database.
inline void Gfix(const QStringList& argumentos) {
    const QString isql = QStringLiteral(KELVORA_ISQL);
    const QString gfix = isql.endsWith(QLatin1String("NOTFOUND")) || isql.isEmpty()
                             ? QStringLiteral("gfix")
                             : QFileInfo(isql).dir().filePath(QStringLiteral("gfix"));
    if (QProcess::execute(gfix, argumentos) != 0)
        throw std::runtime_error(("gfix " + argumentos.join(u' ') + " failed").toStdString());
}

// Sets the page cache the engine keeps for the database.
inline void LimitaCache(const QString& caminho, int paginas) {
    Gfix({QStringLiteral("-buffers"), QString::number(paginas), caminho});
}

// Turns forced writes off: a commit no longer waits for the disk.
inline void EscritaAssincrona(const QString& caminho) {
    Gfix({QStringLiteral("-write"), QStringLiteral("async"), caminho});
}

inline void Check(ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0) {
        char buffer[512];
        const ISC_STATUS* p = status;
        fb_interpret(buffer, sizeof buffer, &p);
        throw std::runtime_error(buffer);
    }
}

// Binds `valor` (kept alive by the caller until the execution) as a WIN1252 text that may be NULL.
inline void LigaTexto(XSQLVAR& v, QByteArray& valor, short* indicador) {
    v.sqltype = SQL_TEXT | 1;
    v.sqlsubtype = 53;
    v.sqlscale = 0;
    v.sqllen = static_cast<short>(valor.size());
    v.sqldata = valor.data();
    v.sqlind = indicador;
}

// A raw client attachment (SYSDBA, WIN1252) with one transaction, rolled back unless committed.
struct Raw {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    explicit Raw(const QString& path) {
        const QByteArray name = path.toLocal8Bit();
        std::vector<char> dpb{isc_dpb_version1,
                              isc_dpb_user_name,
                              6,
                              'S',
                              'Y',
                              'S',
                              'D',
                              'B',
                              'A',
                              isc_dpb_lc_ctype,
                              7,
                              'W',
                              'I',
                              'N',
                              '1',
                              '2',
                              '5',
                              '2'};
        isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()), dpb.data());
        Check(status);
        isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
        Check(status);
    }
    ~Raw() {
        if (tr) isc_rollback_transaction(status, &tr);
        isc_detach_database(status, &db);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void Commit() {
        isc_commit_transaction(status, &tr);
        Check(status);
    }
};

}  // namespace bench
