// The checks made before a run touches anything: a family that empties its destination tables commits
// that emptying at once, so every problem that would stop the run later must stop it here instead.

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Files.h"
#include "platform/MessageBoxes.h"
#include "toolkit/classConversao.h"

namespace {

bool Aviso(const QString& texto) {
    platform::ShowMessage(platform::MessageKind::Warning, texto);
    return true;
}

// "a, b e c"
QString Enumera(const QStringList& itens) {
    if (itens.size() < 2) return itens.join(QString());
    return itens.mid(0, itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

// The user tables of a database, upper case.
QStringList Tabelas(db::Connection& banco) {
    db::Query q(banco);
    q.SetSQL(
        QStringLiteral("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS "
                       "WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL"));
    q.Open();
    QStringList nomes;
    for (; !q.Eof(); q.Next())
        nomes << TConversao::FMaiusculo(TConversao::FTrim(q.FieldText(QStringLiteral("NOME"))));
    q.Close();
    return nomes;
}

// The tables of every family on one side, to recognise a database of the other side.
QStringList TodasAsTabelas(QStringList (*deUmaFamilia)(Familia)) {
    QStringList todas;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        for (const QString& t : deUmaFamilia(f))
            if (!todas.contains(t)) todas << t;
    return todas;
}

// What the ticked families need of one side and the database lacks, as "TABELA (Família)".
QStringList Faltando(const FamiliasMarcadas& marcadas, const QStringList& existentes,
                     QStringList (*deUmaFamilia)(Familia)) {
    QStringList faltam;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const QString& t : deUmaFamilia(f)) {
            const QString item =
                QStringLiteral("%1 (%2)").arg(t, TClassesConversaoController::NomeExibicao(f));
            if (!existentes.contains(t) && !faltam.contains(item)) faltam << item;
        }
    }
    return faltam;
}

QStringList Presentes(const QStringList& procuradas, const QStringList& existentes) {
    QStringList achadas;
    for (const QString& t : procuradas)
        if (existentes.contains(t)) achadas << t;
    return achadas;
}

// Checks the tables of one side; true after a warning when they do not fit.
bool TabelasNaoServem(LadoConexao lado, const QString& caminho, const FamiliasMarcadas& marcadas,
                      db::Connection& banco) {
    const bool origem = lado == LadoConexao::Origem;
    const auto desteLado =
        origem ? &TClassesConversaoController::TabelasOrigem : &TClassesConversaoController::TabelasDestino;
    const auto doOutroLado =
        origem ? &TClassesConversaoController::TabelasDestino : &TClassesConversaoController::TabelasOrigem;
    const QStringList existentes = Tabelas(banco);
    const QStringList faltam = Faltando(marcadas, existentes, desteLado);
    if (faltam.isEmpty()) return false;
    const QString nomeLado = TConfiguracaoConexao::NomeLado(lado);
    const QStringList trocadas = Presentes(TodasAsTabelas(doOutroLado), existentes);
    if (!trocadas.isEmpty())
        return Aviso(
            QStringLiteral("O banco de dados de %1 %2 tem as tabelas de um banco de %3 (%4), não as "
                           "de um banco de %1. Escolha o arquivo de %1 certo; nada foi alterado.")
                .arg(nomeLado, caminho,
                     TConfiguracaoConexao::NomeLado(origem ? LadoConexao::Destino : LadoConexao::Origem),
                     trocadas.join(QStringLiteral(", "))));
    return Aviso(QStringLiteral("O banco de dados de %1 %2 não tem as tabelas que as famílias marcadas %3: "
                                "%4. Nada foi alterado.")
                     .arg(nomeLado, caminho, origem ? QStringLiteral("leem") : QStringLiteral("gravam"),
                          faltam.join(QStringLiteral(", "))));
}

// Checks that the origin has every column the ticked families read (their tables are there); true
// after a warning naming each missing column as "TABELA.COLUNA (Família, ...)".
bool ColunasNaoServem(const QString& caminho, const FamiliasMarcadas& marcadas, db::Connection& banco) {
    db::Query q(banco);
    q.SetSQL(
        QStringLiteral("SELECT RDB$FIELD_NAME AS NOME FROM RDB$RELATION_FIELDS "
                       "WHERE RDB$RELATION_NAME = :TABELA"));
    QHash<QString, QStringList> colunasDe;  // each table read once
    QStringList faltam;                     // "TABELA.COLUNA", in the order the families read them
    QHash<QString, QStringList> familiasDe;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const TLeituraOrigem& leitura : TClassesConversaoController::LeiturasOrigem(f)) {
            if (!colunasDe.contains(leitura.Tabela)) {
                QStringList existentes;
                q.SetParamText(QStringLiteral("TABELA"), leitura.Tabela);
                for (q.Open(); !q.Eof(); q.Next())
                    existentes << TConversao::FMaiusculo(
                        TConversao::FTrim(q.FieldText(QStringLiteral("NOME"))));
                q.Close();
                colunasDe.insert(leitura.Tabela, existentes);
            }
            const QStringList& existentes = colunasDe[leitura.Tabela];
            for (const QString& coluna : leitura.Colunas) {
                if (existentes.contains(coluna)) continue;
                const QString item = leitura.Tabela + QLatin1Char('.') + coluna;
                if (!faltam.contains(item)) faltam << item;
                QStringList& familias = familiasDe[item];
                const QString nome = TClassesConversaoController::NomeExibicao(f);
                if (!familias.contains(nome)) familias << nome;
            }
        }
    }
    if (faltam.isEmpty()) return false;
    QStringList itens;
    for (const QString& item : faltam)
        itens << QStringLiteral("%1 (%2)").arg(item, familiasDe[item].join(QStringLiteral(", ")));
    return Aviso(QStringLiteral("O banco de dados de origem %1 não tem %2 que as famílias marcadas leem: %3. "
                                "Nada foi alterado.")
                     .arg(caminho,
                          faltam.size() == 1 ? QStringLiteral("uma coluna") : QStringLiteral("colunas"),
                          itens.join(QStringLiteral(", "))));
}

}  // namespace

bool TClassesConversaoController::VerificaMesmoBanco(const QString& CaminhoOrigem,
                                                     const QString& CaminhoDestino) {
    if (CaminhoOrigem.trimmed().isEmpty()) return false;
    const QFileInfo origem(CaminhoOrigem);
    const QFileInfo destino(CaminhoDestino);
    // Two existing files are compared as the system resolves them (a relative path, a link); a path with
    // no local file behind it (a server's, a file not there) by its absolute, cleaned text.
    const bool mesmo =
        origem.exists() && destino.exists()
            ? origem.canonicalFilePath() == destino.canonicalFilePath()
            : !origem.exists() && !destino.exists() &&
                  QDir::cleanPath(origem.absoluteFilePath()) == QDir::cleanPath(destino.absoluteFilePath());
    if (!mesmo) return false;
    return Aviso(
        QStringLiteral("O banco de dados de origem %1 é o mesmo arquivo do banco de dados de destino. "
                       "Escolha o arquivo de origem; nada foi alterado.")
            .arg(CaminhoOrigem));
}

bool TClassesConversaoController::VerificaAntesDeConverter(const FamiliasMarcadas& Marcadas,
                                                           db::Connection& BDOrigem,
                                                           db::Connection& BDDestino) {
    const std::vector<Familia> disponiveis = FamiliasDisponiveis();
    QStringList indisponiveis;
    bool algumaMarcada = false;
    for (Familia f : OrdemFamilias()) {
        if (!Marcadas[f]) continue;
        algumaMarcada = true;
        if (std::find(disponiveis.begin(), disponiveis.end(), f) == disponiveis.end())
            indisponiveis << NomeExibicao(f);
    }
    if (!indisponiveis.isEmpty())
        return Aviso(QStringLiteral("A conversão de %1 ainda não está disponível nesta versão. Desmarque %2 "
                                    "para converter as outras; nada foi alterado.")
                         .arg(Enumera(indisponiveis), indisponiveis.size() == 1
                                                          ? QStringLiteral("essa família")
                                                          : QStringLiteral("essas famílias")));
    // Nothing ticked: the run touches nothing and needs no origin.
    if (!algumaMarcada) return false;

    const QString origem = BDOrigem.DatabaseName();
    const QString destino = BDDestino.DatabaseName();
    if (origem.trimmed().isEmpty())
        return Aviso(
            QStringLiteral("O banco de dados de origem não foi escolhido. Escolha o arquivo de origem "
                           "antes de converter; nada foi alterado."));

    if (VerificaMesmoBanco(origem, destino)) return true;

    const QFileInfo arquivoOrigem(origem);
    if (arquivoOrigem.exists()) {
        if (arquivoOrigem.isDir())
            return Aviso(QStringLiteral("O banco de dados de origem %1 é uma pasta, não um arquivo de banco "
                                        "de dados. Nada foi alterado.")
                             .arg(origem));
        // The engine writes to every database file it opens (its header changes with each attachment),
        // so it cannot work on a read-only one; refused even where the process could write anyway (the
        // superuser), since the file was marked so that nothing would change it.
        if (platform::IsReadOnlyFile(arquivoOrigem.filePath()))
            return Aviso(QStringLiteral("O banco de dados de origem %1 está somente para leitura. O Firebird "
                                        "precisa gravar no arquivo que abre, mesmo só para ler: dê permissão "
                                        "de escrita ao arquivo ou converta a partir de uma cópia dele. Nada "
                                        "foi alterado.")
                             .arg(origem));
    }

    if (!BDOrigem.TestConnected()) {
        try {
            BDOrigem.Connect();
        } catch (const db::DbError& e) {
            return Aviso(TConfiguracaoConexao::MensagemErroConexao(LadoConexao::Origem, origem, e.Message()) +
                         QStringLiteral("\rNada foi alterado."));
        }
    }
    try {
        if (TabelasNaoServem(LadoConexao::Origem, origem, Marcadas, BDOrigem)) return true;
        if (ColunasNaoServem(origem, Marcadas, BDOrigem)) return true;
        if (TabelasNaoServem(LadoConexao::Destino, destino, Marcadas, BDDestino)) return true;
    } catch (const db::DbError& e) {
        return Aviso(QStringLiteral("Não foi possível ler as tabelas dos bancos de dados: ") + e.Message() +
                     QStringLiteral("\rNada foi alterado."));
    }
    return false;
}
