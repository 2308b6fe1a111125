#pragma once
// The yardstick of a family's rate: the raw client writing the very rows the family wrote. After a
// family has converted into a destination, LeLinhasGravadas reads back, from every table the family
// writes (its lookups' tables included), every row in the columns the family writes, in each column's
// own type; RegravaCru then writes them into a fresh destination with the client's own calls: each
// table's INSERT prepared once, the values bound in their native types, one transaction, committed.
// Only the writing is timed (the attachment, the statements' preparation, the inserts and the
// commit), so the raw client spends nothing on building values.
//
// The fair yardstick is CruInteiro: the raw client as a whole process of its own (cru/cru_inteiro.cpp)
// that starts, reads the family's origin tables to their end and writes the same rows, so that the
// engine's start and the origin's read count on both sides.
//
// Beside it, ProgramaInteiro times the whole program converting one family without a window, as a
// technician runs it: the process's start, both attachments, the checks before the clearing, the
// backup of the destination, the family and the final commit.

#include <ibase.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ApoioBench.h"
#include "cru/LinhaCrua.h"
#include "ClassesConversaoController.h"
#include "support/TempDatabase.h"

namespace bench {

// The rows of one table, each column's value kept as the client fetched it.
struct TabelaGravada {
    QByteArray tabela;
    QByteArray insercao;        // "INSERT INTO T (A, B) VALUES (?, ?)"
    std::vector<char> modelo;   // the fetched columns' XSQLDA (types, lengths, character sets)
    std::vector<char> valores;  // per row, per column: the null indicator, then the value, 8-aligned
    long linhas = 0;
};

struct LinhasGravadas {
    std::vector<TabelaGravada> tabelas;
    long Total() const {
        long n = 0;
        for (const TabelaGravada& t : tabelas) n += t.linhas;
        return n;
    }
};

namespace detalhe {

using cru::Alinha;

inline XSQLDA* Descritor(std::vector<char>& bytes) { return reinterpret_cast<XSQLDA*>(bytes.data()); }

// The bytes a fetched value takes: a VARCHAR its length word and its characters, others their length.
inline size_t Tamanho(const XSQLVAR& v) {
    if ((v.sqltype & ~1) == SQL_VARYING) {
        short n;
        std::memcpy(&n, v.sqldata, sizeof n);
        return sizeof(short) + static_cast<size_t>(n);
    }
    return static_cast<size_t>(v.sqllen);
}

inline size_t TamanhoMaximo(const XSQLVAR& v) {
    return static_cast<size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0);
}

// The table's columns among `colunas` (the family's spelling, maybe "TABELA.COLUNA", any case).
inline QStringList ColunasDaTabela(const QStringList& colunas) {
    QStringList nomes;
    for (const QString& c : colunas) {
        const QString nome = c.section(QLatin1Char('.'), -1).trimmed().toUpper();
        if (!nome.isEmpty() && !nomes.contains(nome)) nomes << nome;
    }
    return nomes;
}

}  // namespace detalhe

// Every row of every table the family writes, except those in `Ignorar` (tables filled before the
// family ran), read from the destination the family converted into.
inline LinhasGravadas LeLinhasGravadas(const QString& destino, Familia familia,
                                       const QStringList& Ignorar = {}) {
    using namespace detalhe;
    LinhasGravadas lidas;
    Raw raw(destino);
    for (const TEscritaDestino& escrita : TClassesConversaoController::EscritasDestino(familia)) {
        const QString tabela = escrita.Tabela.toUpper();
        const QStringList colunas = ColunasDaTabela(escrita.Colunas);
        if (colunas.isEmpty() || Ignorar.contains(tabela)) continue;
        bool repetida = false;
        for (const TabelaGravada& t : lidas.tabelas) repetida = repetida || t.tabela == tabela.toLatin1();
        if (repetida) continue;
        TabelaGravada t;
        t.tabela = tabela.toLatin1();
        QStringList marcas;
        for (int k = 0; k < colunas.size(); ++k) marcas << QStringLiteral("?");
        t.insercao = (QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(", ") +
                      QStringLiteral(") VALUES (") + marcas.join(", ") + u')')
                         .toLatin1();
        const QByteArray select =
            (QStringLiteral("SELECT ") + colunas.join(", ") + QStringLiteral(" FROM ") + tabela).toLatin1();

        const int n = static_cast<int>(colunas.size());
        t.modelo.assign(XSQLDA_LENGTH(n), 0);
        XSQLDA* saida = Descritor(t.modelo);
        saida->version = SQLDA_VERSION1;
        saida->sqln = static_cast<ISC_SHORT>(n);
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(raw.status, &raw.db, &stmt);
        Check(raw.status);
        isc_dsql_prepare(raw.status, &raw.tr, &stmt, 0, select.constData(), 1, saida);
        Check(raw.status);
        std::vector<std::vector<char>> buffers(static_cast<size_t>(n));
        std::vector<short> nulos(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            XSQLVAR& v = saida->sqlvar[k];
            buffers[static_cast<size_t>(k)].assign(TamanhoMaximo(v), 0);
            v.sqldata = buffers[static_cast<size_t>(k)].data();
            v.sqlind = &nulos[static_cast<size_t>(k)];
        }
        isc_dsql_execute(raw.status, &raw.tr, &stmt, SQLDA_VERSION1, nullptr);
        Check(raw.status);
        while (isc_dsql_fetch(raw.status, &stmt, SQLDA_VERSION1, saida) == 0) {
            for (int k = 0; k < n; ++k) {
                const XSQLVAR& v = saida->sqlvar[k];
                const size_t indicador = t.valores.size();
                t.valores.resize(indicador + 8, 0);
                std::memcpy(t.valores.data() + indicador, v.sqlind, sizeof(short));
                if (*v.sqlind < 0) continue;
                const size_t tamanho = Tamanho(v);
                const size_t valor = t.valores.size();
                t.valores.resize(valor + Alinha(tamanho), 0);
                std::memcpy(t.valores.data() + valor, v.sqldata, tamanho);
            }
            ++t.linhas;
        }
        Check(raw.status);
        isc_dsql_free_statement(raw.status, &stmt, DSQL_drop);
        // The fetched descriptor is the insert's: every column bindable as NULL.
        for (int k = 0; k < n; ++k) {
            saida->sqlvar[k].sqltype |= 1;
            saida->sqlvar[k].sqldata = nullptr;
            saida->sqlvar[k].sqlind = nullptr;
        }
        saida->sqld = static_cast<ISC_SHORT>(n);
        if (t.linhas > 0) lidas.tabelas.push_back(std::move(t));
    }
    return lidas;
}

// Seconds for the raw client to write the rows into `destino` (a fresh destination): attach, one
// prepared INSERT per table, every row executed with its values bound where they lie, one commit.
inline double RegravaCru(LinhasGravadas& linhas, const QString& destino) {
    using namespace detalhe;
    QElapsedTimer t;
    t.start();
    Raw raw(destino);
    for (TabelaGravada& tabela : linhas.tabelas) {
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(raw.status, &raw.db, &stmt);
        Check(raw.status);
        isc_dsql_prepare(raw.status, &raw.tr, &stmt, 0, tabela.insercao.constData(), 1, nullptr);
        Check(raw.status);
        XSQLDA* entrada = Descritor(tabela.modelo);
        char* p = tabela.valores.data();
        for (long linha = 0; linha < tabela.linhas; ++linha) {
            p = cru::LigaLinha(entrada, p);
            isc_dsql_execute(raw.status, &raw.tr, &stmt, SQLDA_VERSION1, entrada);
            Check(raw.status);
        }
        isc_dsql_free_statement(raw.status, &stmt, DSQL_drop);
    }
    raw.Commit();
    return t.nsecsElapsed() / 1e9;
}

// The rows kept in a file for the raw whole process: per table the INSERT, the descriptor and the
// values, each as a 64-bit length and its bytes, then the row count.
inline void GravaArquivo(const LinhasGravadas& linhas, const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("rows file");
    const auto bytes = [&f](const char* dados, size_t n) {
        const uint64_t tamanho = n;
        f.write(reinterpret_cast<const char*>(&tamanho), sizeof tamanho);
        if (n) f.write(dados, static_cast<qint64>(n));
    };
    for (const TabelaGravada& t : linhas.tabelas) {
        bytes(t.insercao.constData(), static_cast<size_t>(t.insercao.size()));
        bytes(t.modelo.data(), t.modelo.size());
        bytes(t.valores.data(), t.valores.size());
        const uint64_t n = static_cast<uint64_t>(t.linhas);
        f.write(reinterpret_cast<const char*>(&n), sizeof n);
    }
}

// Wall seconds of the raw client as a whole process: its start, the origin read to the end through
// each statement of `leituras`, the rows of `arquivo` written into `destino` (none for an empty path),
// one commit, its end.
inline double CruInteiro(const QString& origem, const QString& arquivo, const QString& destino,
                         const QStringList& leituras) {
    QProcess cru;
    cru.setStandardOutputFile(QProcess::nullDevice());
    cru.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    cru.start(QStringLiteral(KELVORA_CRU_INTEIRO), QStringList{origem, arquivo, destino} + leituras);
    if (!cru.waitForFinished(-1) || cru.exitStatus() != QProcess::NormalExit || cru.exitCode() != 0)
        throw std::runtime_error("the raw client's process failed");
    return t.nsecsElapsed() / 1e9;
}

// The statements that read the family's origin tables, every column it reads.
inline QStringList LeiturasDaFamilia(Familia familia) {
    QStringList leituras;
    for (const TLeituraOrigem& l : TClassesConversaoController::LeiturasOrigem(familia)) leituras << l.Select();
    return leituras;
}

// The tables and rows as one line: "CLIENTE 100000, COMPCLIE 100000, CIDADES 5000".
inline QString Resumo(const LinhasGravadas& linhas) {
    QStringList partes;
    for (const TabelaGravada& t : linhas.tabelas)
        partes << QString::fromLatin1(t.tabela) + u' ' + QString::number(t.linhas);
    return partes.join(QStringLiteral(", "));
}

// Wall seconds of the program converting the families named as --familias takes them, without a
// window (its backup before the clearing included, as by default), in a home folder of its own so its
// settings and kept reports are not the user's. Exit status 0, or 3 when a family went on after
// refused rows, is a run that was committed.
inline double ProgramaInteiro(const QString& familias, const QString& origem, const QString& destino,
                              const QStringList& extras = {}) {
    static QTemporaryDir casa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), casa.path());
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path() + QStringLiteral("/config"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), casa.path() + QStringLiteral("/data"));
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.setStandardOutputFile(QProcess::nullDevice());
    programa.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    programa.start(QStringLiteral(KELVORA_PROGRAMA),
                   QStringList{QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                               QStringLiteral("--familias"), familias, QStringLiteral("--pular-repetidos")} +
                       extras);
    if (!programa.waitForFinished(-1) || programa.exitStatus() != QProcess::NormalExit ||
        (programa.exitCode() != 0 && programa.exitCode() != 3))
        throw std::runtime_error(("the program converting " + familias + " failed with status " +
                                  QString::number(programa.exitCode()))
                                     .toStdString());
    return t.nsecsElapsed() / 1e9;
}

inline double ProgramaInteiro(Familia familia, const QString& origem, const QString& destino,
                              const QStringList& extras = {}) {
    return ProgramaInteiro(TClassesConversaoController::NomeComando(familia), origem, destino, extras);
}

// "min m, median m, max m" of a few measurements.
inline QString MinMedianaMax(std::vector<double> v, int casas = 3) {
    if (v.empty()) return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return QStringLiteral("min %1, median %2, max %3")
        .arg(v.front(), 0, 'f', casas)
        .arg(mediana, 0, 'f', casas)
        .arg(v.back(), 0, 'f', casas);
}

// The family's whole program against the raw client writing the same rows, one round per call,
// measured in turns with whatever else a bench measures, then summed up.
struct MesmasLinhas {
    explicit MesmasLinhas(Familia f) : familia(f) {}
    Familia familia;
    std::vector<double> programa, cru, razao;
    // The raw client as a whole process reading the origin and writing the same rows, and the
    // program's time against it.
    std::vector<double> cruInteiro, razaoInteiro;
    std::vector<double> familiaSo;  // the family's own call in a process of the bench's, when timed
    // The program as a technician runs it by default: the conversion, then the conference of the load
    // (the family's step run again against what the destination holds).
    std::vector<double> conferido;
    long linhasOrigem = 0;
    QString tabelas;

    // One round: the program converts the family from `origem` into a fresh destination (or a copy of
    // `modelo`, a destination holding what the family needs before it, whose tables are named in
    // Ignorar) without its conference, then the raw client writes the same rows into another fresh
    // destination; forced writes off on both, both removed afterwards; then the program once more
    // with its conference, as by default. Prints the round's line.
    void Rodada(support::TempDatabases& bancos, const QString& origem, long linhas,
                const QString& modelo = QString(), const QStringList& Ignorar = {}) {
        linhasOrigem = linhas;
        const QString destino = bancos.Folder() + QStringLiteral("/mesmas-programa.fb");
        QFile::remove(destino);
        if (modelo.isEmpty())
            bancos.Create(support::Schema::Destino, QStringLiteral("mesmas-programa.fb"));
        else if (!QFile::copy(modelo, destino))
            throw std::runtime_error("copying the destination failed");
        const QString destinoCru = bancos.Create(support::Schema::Destino, QStringLiteral("mesmas-cru.fb"));
        const QString destinoCruInteiro =
            bancos.Create(support::Schema::Destino, QStringLiteral("mesmas-cru-inteiro.fb"));
        for (const QString& f : {destino, destinoCru, destinoCruInteiro}) EscritaAssincrona(f);
        const double p = ProgramaInteiro(familia, origem, destino, {QStringLiteral("--sem-conferencia")});
        LinhasGravadas gravadas = LeLinhasGravadas(destino, familia, Ignorar);
        const QString arquivo = bancos.Folder() + QStringLiteral("/mesmas-linhas.bin");
        GravaArquivo(gravadas, arquivo);
        const double c = RegravaCru(gravadas, destinoCru);
        const double ci = CruInteiro(origem, arquivo, destinoCruInteiro, LeiturasDaFamilia(familia));
        QFile::remove(arquivo);
        QFile::remove(destino);
        QFile::remove(destinoCru);
        QFile::remove(destinoCruInteiro);
        if (modelo.isEmpty())
            bancos.Create(support::Schema::Destino, QStringLiteral("mesmas-programa.fb"));
        else if (!QFile::copy(modelo, destino))
            throw std::runtime_error("copying the destination failed");
        EscritaAssincrona(destino);
        const double pc = ProgramaInteiro(familia, origem, destino);
        QFile::remove(destino);
        conferido.push_back(pc);
        tabelas = Resumo(gravadas);
        programa.push_back(p);
        cru.push_back(c);
        razao.push_back(c / p);
        cruInteiro.push_back(ci);
        razaoInteiro.push_back(ci / p);
        std::printf("  whole program %.3f s (%.0f origin rows/s); raw client, the same %ld rows (%s): %.3f s; "
                    "program/raw %.3f; raw client's whole process reading the origin and writing them %.3f s; "
                    "program/raw whole %.3f; the program with its conference %.3f s\n",
                    p, linhas / p, gravadas.Total(), qPrintable(tabelas), c, c / p, ci, ci / p, pc);
        std::fflush(stdout);
    }

    // The seconds of the family's own call (PreencheDados... and the commit) in the same round.
    void AnotaFamilia(double segundos) { familiaSo.push_back(segundos); }

    void Imprime() const {
        std::vector<double> taxaPrograma, taxaCru;
        for (double s : programa) taxaPrograma.push_back(linhasOrigem / s);
        for (double s : cru) taxaCru.push_back(linhasOrigem / s);
        std::printf("%s, %zu rounds, the same rows (%s):\n", qPrintable(TClassesConversaoController::NomeComando(familia)),
                    programa.size(), qPrintable(tabelas));
        std::printf("  whole program, origin rows/s: %s\n", qPrintable(MinMedianaMax(taxaPrograma, 0)));
        std::printf("  raw client writing the same rows, origin rows/s: %s\n", qPrintable(MinMedianaMax(taxaCru, 0)));
        std::printf("  program / raw, round by round: %s; best against best %.3f\n",
                    qPrintable(MinMedianaMax(razao)),
                    *std::min_element(cru.begin(), cru.end()) / *std::min_element(programa.begin(), programa.end()));
        std::printf("  raw client's whole process (start, origin read, the same rows written), s: %s\n",
                    qPrintable(MinMedianaMax(cruInteiro)));
        std::printf("  program / raw whole process, round by round: %s; best against best %.3f\n",
                    qPrintable(MinMedianaMax(razaoInteiro)),
                    *std::min_element(cruInteiro.begin(), cruInteiro.end()) /
                        *std::min_element(programa.begin(), programa.end()));
        std::vector<double> razaoConferido;
        for (size_t i = 0; i < conferido.size(); ++i) razaoConferido.push_back(cruInteiro[i] / conferido[i]);
        std::printf("  the program with its conference (the default), s: %s; raw whole process / it: %s\n",
                    qPrintable(MinMedianaMax(conferido)), qPrintable(MinMedianaMax(razaoConferido)));
        if (familiaSo.size() == cru.size()) {
            std::vector<double> so;
            for (size_t i = 0; i < cru.size(); ++i) so.push_back(cru[i] / familiaSo[i]);
            std::printf("  the family's own call (no start, attachments, checks or backup) / raw: %s\n",
                        qPrintable(MinMedianaMax(so)));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
};

}  // namespace bench
