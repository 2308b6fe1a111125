/*
 * Backs up a local destination database through the service manager before a conversion, and words
 * the shell command that restores it. Faz drives the work: it settles the cases that need no
 * backup, picks an unused file name, has the service write a partial file, then gives that file
 * its permissions and its real name. The notes are added last, so they speak only of a finished
 * backup. Failures from creating the partial file onward go through one local function, which
 * cleans up, shows the error and makes Faz return false.
 */
#include "CopiaSeguranca.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ConexaoEntreExecucoes.h"
#include "SenhaConexao.h"
#include "db/DbError.h"
#include "db/ServiceManager.h"
#include "platform/RunContext.h"

namespace {

// A path as one shell word.
QString Aspas(const QString& texto) {
    QString s = texto;
    // Nothing is special to a shell inside single quotes except the quote itself, so each one
    // closes the word, adds an escaped quote and opens it again: d'agua becomes 'd'\''agua'.
    s.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

}  // namespace

QString TCopiaSeguranca::NomeArquivo(const QString& Destino, const QString& Pasta, const QDateTime& Quando) {
    const QFileInfo destino(Destino);
    const QDir pasta(Pasta.isEmpty() ? destino.absolutePath() : Pasta);
    // Only the last extension is dropped: loja.2026.fdb gives loja.2026-2026-12-15_201530.
    const QString base =
        destino.completeBaseName() + QLatin1Char('-') + Quando.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    QString nome = pasta.filePath(base + QStringLiteral(".fbk"));
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = pasta.filePath(QStringLiteral("%1-%2.fbk").arg(base).arg(n));
    return nome;
}

QString TCopiaSeguranca::ComandoRestauracao(const QString& Arquivo, const QString& Destino,
                                            const QString& Usuario) {
    // The four values go in with a single arg call, so a "%2" inside a path stays as it is instead
    // of being taken for a marker.
    return QStringLiteral("%1 --restaurar %2 --destino %3 --usuario %4")
        .arg(ProgramaRestauracao(), Aspas(Arquivo), Aspas(Destino), Aspas(Usuario));
}

QString TCopiaSeguranca::NotaServidor(const QString& Destino) {
    return QStringLiteral("O banco de dados de destino está em um servidor (%1): o conversor não fez cópia "
                          "de segurança dele; faça-a no servidor.")
        .arg(Destino);
}

bool TCopiaSeguranca::Faz(const OpcoesCopiaSeguranca& Opcoes, db::Connection& Destino,
                          TNotasDaExecucao& Notas, platform::IStatusLabel& Rotulo, const QDateTime& Quando,
                          QString* Arquivo) {
    if (!Opcoes.Ativa) return true;
    const QString caminho = Destino.DatabaseName();
    // True here lets the run go on without a backup; the note tells the operator to make one on
    // the server.
    if (TConexaoEntreExecucoes::EmServidor(caminho)) {
        Notas.Adiciona(NotaServidor(caminho));
        return true;
    }
    const QString arquivo = NomeArquivo(caminho, Opcoes.Pasta, Quando);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    Rotulo.SetText(QStringLiteral("Fazendo a cópia de segurança do destino em %1...").arg(arquivo));
    const platform::RunContext& ambiente = Destino.Context();
    ambiente.ProcessMessages();
    // Written under a name of its own and renamed only when complete, so that a backup killed midway
    // never stands under the real name. The file is made first, readable by its owner only, so that
    // the data is never open to others while it is written; complete, it takes the destination's own
    // permissions.
    const QString parcial = arquivo + QStringLiteral(".parcial");
    // Also called when the partial file could not be created; the removal then simply does
    // nothing.
    const auto falha = [&](const QString& mensagem) {
        QFile::remove(parcial);
        Rotulo.SetText(QString());
        ambiente.Show(platform::MessageKind::Error,
                      QStringLiteral("Não foi possível fazer a cópia de segurança do banco de dados de "
                                     "destino na pasta %1:\r%2\rA conversão não foi iniciada; nada foi "
                                     "alterado.")
                          .arg(pasta, mensagem));
        return false;
    };
    {
        // The inner block closes the file before the service opens it by name.
        QFile novo(parcial);
        if (!novo.open(QIODevice::WriteOnly | QIODevice::Truncate,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return falha(novo.errorString());
    }
    try {
        const QString usuario = Destino.UserName();
        db::ServiceManager servico(QString(), usuario, TSenhaConexao::Conhecida(usuario).value_or(QString()));
        // Between the service's lines the window keeps answering.
        servico.Backup(QFileInfo(caminho).absoluteFilePath(), parcial,
                       [&ambiente](const QString&) { ambiente.ProcessMessages(); });
    } catch (const db::DbError& e) {
        return falha(e.Message());
    }
    // Done before the rename, so the file already has these permissions when it appears under its
    // real name.
    QFile::setPermissions(parcial, QFileInfo(caminho).permissions());
    // QFile::rename does not overwrite: a file that took this name in the meantime makes the
    // backup fail.
    if (!QFile::rename(parcial, arquivo))
        return falha(QStringLiteral("o arquivo %1 não pôde ser renomeado").arg(parcial));
    // Set only after the rename, so the caller never receives the name of an incomplete backup.
    if (Arquivo) *Arquivo = arquivo;
    Notas.Adiciona(QStringLiteral("Cópia de segurança do destino feita antes da conversão: %1").arg(arquivo));
    Notas.Adiciona(
        QStringLiteral(
            "Para restaurar o destino como estava antes da conversão (com o sistema de gestão fechado): %1")
            .arg(ComandoRestauracao(arquivo, QFileInfo(caminho).absoluteFilePath(), Destino.UserName())));
    return true;
}
