#pragma once
// What the benchmark programs share: memory readings, the page cache setting, a raw client attachment
// and the family-in-a-child-process measurement.

#include <ibase.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace bench {

// Peak resident size of this process (getrusage ru_maxrss), in KiB.
inline long PicoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The resident size now (VmRSS), in KiB.
inline long ResidenteKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:")) return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sets the page cache the engine keeps for the database (gfix lives beside isql).
inline void LimitaCache(const QString& caminho, int paginas) {
    const QString isql = QStringLiteral(KELVORA_ISQL);
    const QString gfix = isql.endsWith(QLatin1String("NOTFOUND")) || isql.isEmpty()
                             ? QStringLiteral("gfix")
                             : QFileInfo(isql).dir().filePath(QStringLiteral("gfix"));
    if (QProcess::execute(gfix, {QStringLiteral("-buffers"), QString::number(paginas), caminho}) != 0)
        throw std::runtime_error("gfix -buffers failed");
}

// Runs this program again with the given arguments and returns its standard output's fields
// (separated by blanks); throws when it fails.
inline QStringList SaidaDeOutroProcesso(const QStringList& argumentos) {
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!filho.waitForFinished(-1) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0)
        throw std::runtime_error(("the child process failed: " + argumentos.join(' ')).toStdString());
    return QString::fromLatin1(filho.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

inline void Confere(ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0) {
        char buffer[512];
        const ISC_STATUS* p = status;
        fb_interpret(buffer, sizeof buffer, &p);
        throw std::runtime_error(buffer);
    }
}

// The client's own calls: an attachment as SYSDBA in WIN1252 with one transaction.
struct Cru {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    explicit Cru(const QString& caminho) {
        const QByteArray nome = caminho.toLocal8Bit();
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
        isc_attach_database(status, 0, nome.constData(), &db, static_cast<short>(dpb.size()), dpb.data());
        Confere(status);
        isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
        Confere(status);
    }
    ~Cru() {
        if (tr) isc_rollback_transaction(status, &tr);
        isc_detach_database(status, &db);
    }
    Cru(const Cru&) = delete;
    Cru& operator=(const Cru&) = delete;
    void Confirma() {
        isc_commit_transaction(status, &tr);
        Confere(status);
    }
};

}  // namespace bench
