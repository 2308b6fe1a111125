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
#include "platform/Contagens.h"
#include "platform/Files.h"
#include "platform/RunContext.h"
#include "toolkit/ColunasDeclaradas.h"
#include "toolkit/RestricoesDestino.h"
#include "toolkit/classConversao.h"

namespace {

bool Aviso(const platform::RunContext& ambiente, const QString& texto) {
    ambiente.Show(platform::MessageKind::Warning, texto);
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
            banco.Context(),
            QStringLiteral("O banco de dados de %1 %2 tem as tabelas de um banco de %3 (%4), não as "
                           "de um banco de %1. Escolha o arquivo de %1 certo; nada foi alterado.")
                .arg(nomeLado, caminho,
                     TConfiguracaoConexao::NomeLado(origem ? LadoConexao::Destino : LadoConexao::Origem),
                     trocadas.join(QStringLiteral(", "))));
    return Aviso(banco.Context(),
                 QStringLiteral("O banco de dados de %1 %2 não tem as tabelas que as famílias marcadas %3: "
                                "%4. Nada foi alterado.")
                     .arg(nomeLado, caminho, origem ? QStringLiteral("leem") : QStringLiteral("gravam"),
                          faltam.join(QStringLiteral(", "))));
}

// What the ticked families need of one side and the database lacks, in the order they need it, each
// with the families that need it: "TABELA.COLUNA (Família, ...)".
class Faltas {
public:
    void Anota(const QString& item, Familia f) {
        if (!itens_.contains(item)) itens_ << item;
        QStringList& familias = familiasDe_[item];
        const QString nome = TClassesConversaoController::NomeExibicao(f);
        if (!familias.contains(nome)) familias << nome;
    }
    bool Vazia() const { return itens_.isEmpty(); }
    bool Uma() const { return itens_.size() == 1; }
    QString Lista() const {
        QStringList itens;
        for (const QString& item : itens_)
            itens << QStringLiteral("%1 (%2)").arg(item, familiasDe_[item].join(QStringLiteral(", ")));
        return itens.join(QStringLiteral(", "));
    }

private:
    QStringList itens_;
    QHash<QString, QStringList> familiasDe_;
};

// Checks that the origin has every column the ticked families read (their tables are there); true
// after a warning naming each missing column.
bool ColunasNaoServem(const QString& caminho, const FamiliasMarcadas& marcadas, db::Connection& banco) {
    Faltas faltas;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const TLeituraOrigem& leitura : TClassesConversaoController::LeiturasOrigem(f)) {
            const QHash<QString, int>* colunas = TColunasDeclaradas::Da(banco, leitura.Tabela);
            for (const QString& coluna : leitura.Colunas)
                if (!colunas || !colunas->contains(coluna)) faltas.Anota(leitura.Tabela + QLatin1Char('.') + coluna, f);
        }
    }
    if (faltas.Vazia()) return false;
    return Aviso(banco.Context(),
                 QStringLiteral("O banco de dados de origem %1 não tem %2 que as famílias marcadas leem: %3. "
                                "Nada foi alterado.")
                     .arg(caminho, faltas.Uma() ? QStringLiteral("uma coluna") : QStringLiteral("colunas"),
                          faltas.Lista()));
}

// Checks that the destination has every column the ticked families write (their lookups' tables
// included); true after a warning naming each missing column, or a missing lookup table by its name.
bool ColunasDoDestinoNaoServem(const QString& caminho, const FamiliasMarcadas& marcadas, db::Connection& banco) {
    Faltas faltas;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const TEscritaDestino& escrita : TClassesConversaoController::EscritasDestino(f)) {
            const QHash<QString, int>* colunas = TColunasDeclaradas::Da(banco, escrita.Tabela);
            if (!colunas) {
                faltas.Anota(escrita.Tabela, f);
                continue;
            }
            for (const QString& coluna : escrita.Colunas)
                if (!colunas->contains(coluna)) faltas.Anota(escrita.Tabela + QLatin1Char('.') + coluna, f);
        }
    }
    if (faltas.Vazia()) return false;
    return Aviso(
        banco.Context(),
        QStringLiteral("O banco de dados de destino %1 não tem %2 que as famílias marcadas gravam: %3. "
                       "Nada foi alterado.")
            .arg(caminho,
                 faltas.Uma() ? QStringLiteral("uma coluna ou tabela") : QStringLiteral("colunas ou tabelas"),
                 faltas.Lista()));
}

// Checks that every reference table the ticked families' lookups may add rows to (and that no ticked
// family empties first) can give a next code that fits its code column; true after a warning naming
// the table and the code. Without it the run would stop at the first new row, after the family's
// tables were emptied.
bool CodigosNaoServem(const FamiliasMarcadas& marcadas, db::Connection& banco) {
    QStringList esvaziadas;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (marcadas[f]) esvaziadas << TClassesConversaoController::TabelasEsvaziadas(f);
    QStringList vistas;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const TEscritaDestino& escrita : TClassesConversaoController::EscritasDestino(f)) {
            if (vistas.contains(escrita.Tabela) || esvaziadas.contains(escrita.Tabela)) continue;
            vistas << escrita.Tabela;
            const QString recusa = TConversao::ProximoCodigoQueNaoCabe(banco, escrita.Tabela);
            if (!recusa.isEmpty())
                return Aviso(banco.Context(), QStringLiteral("O banco de dados de destino %1: %2 Nada foi alterado.")
                                                  .arg(banco.DatabaseName(), recusa));
        }
    }
    return false;
}

QString Registros(qint64 n) {
    return n == 1 ? QStringLiteral("1 registro") : QString::number(n) + QStringLiteral(" registros");
}

// The tables the ticked families empty, in the order the run empties them.
QStringList EsvaziadasNaOrdem(const FamiliasMarcadas& marcadas) {
    QStringList tabelas;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (marcadas[f])
            for (const QString& t : TClassesConversaoController::TabelasEsvaziadas(f))
                if (!tabelas.contains(t)) tabelas << t;
    return tabelas;
}

// The ticked families that empty a table, as the operator reads them.
QString FamiliasQueEsvaziam(const FamiliasMarcadas& marcadas, const QString& tabela) {
    QStringList nomes;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (marcadas[f] && TClassesConversaoController::TabelasEsvaziadas(f).contains(tabela))
            nomes << TClassesConversaoController::NomeExibicao(f);
    return nomes.join(QStringLiteral(", "));
}

// What emptying the table pointed to would do to the rows that point to it, by the key's rule.
QString EfeitoDaLimpeza(const TChaveEstrangeira& c, qint64 linhas) {
    const QString estes = linhas == 1 ? QStringLiteral("esse registro") : QStringLiteral("esses registros");
    const QString colunas = c.Colunas.join(QStringLiteral(", "));
    if (c.RegraExclusao == QLatin1String("CASCADE"))
        return QStringLiteral("esvaziar %1 apagaria %2 de %3").arg(c.Referenciada, estes, c.Tabela);
    if (c.RegraExclusao == QLatin1String("SET NULL"))
        return QStringLiteral("esvaziar %1 deixaria %2 sem a referência (%3.%4 ficaria vazia)")
            .arg(c.Referenciada, estes, c.Tabela, colunas);
    if (c.RegraExclusao == QLatin1String("SET DEFAULT"))
        return QStringLiteral("esvaziar %1 trocaria a referência de %2 pelo valor padrão de %3.%4")
            .arg(c.Referenciada, estes, c.Tabela, colunas);
    return QStringLiteral("o destino não deixaria esvaziar %1 e a conversão pararia no meio").arg(c.Referenciada);
}

// Checks every foreign key, of any table, into a table the run empties: the clearing would delete the
// rows that point (CASCADE), take their reference (SET NULL) or fail half way (NO ACTION, RESTRICT).
// A key from a table the run itself empties first, or whose rows go anyway, costs nothing. True after
// a warning naming each key with its rule, table and rows.
bool ChavesImpedemALimpeza(const QString& caminho, const FamiliasMarcadas& marcadas, db::Connection& banco) {
    const QStringList esvaziadas = EsvaziadasNaOrdem(marcadas);
    QStringList linhas;
    for (const TChaveEstrangeira& c : TRestricoesDestino::ChavesPara(banco, esvaziadas)) {
        const qsizetype daTabela = esvaziadas.indexOf(c.Tabela);
        const qsizetype daReferenciada = esvaziadas.indexOf(c.Referenciada);
        if (daTabela >= 0) {
            // Emptied before the table it points to: nothing points any more when that one is emptied.
            if (daTabela < daReferenciada) continue;
            // Emptied with it or after it: rows deleted or changed now are deleted by the run anyway.
            if (c.RegraExclusao == QLatin1String("CASCADE") || c.RegraExclusao == QLatin1String("SET NULL") ||
                c.RegraExclusao == QLatin1String("SET DEFAULT"))
                continue;
        }
        const qint64 n = TRestricoesDestino::LinhasQueApontam(banco, c);
        if (n == 0) continue;
        const QString regra = QStringLiteral("ON DELETE ") + c.RegraExclusao;
        linhas << QStringLiteral("%1 (%2): %3 de %4 %5 para %6 pela chave %7 (%8, coluna %9): %10.")
                      .arg(c.Referenciada, FamiliasQueEsvaziam(marcadas, c.Referenciada),
                           n < 0 ? QStringLiteral("registros que não foi possível contar") : Registros(n), c.Tabela,
                           n == 1 ? QStringLiteral("aponta") : QStringLiteral("apontam"), c.Referenciada,
                           c.Restricao, regra, c.Colunas.join(QStringLiteral(", ")))
                      .arg(EfeitoDaLimpeza(c, n));
    }
    if (linhas.isEmpty()) return false;
    return Aviso(banco.Context(),
                 QStringLiteral("O banco de dados de destino %1 tem registros de outras tabelas que apontam para "
                                "as tabelas que a conversão esvazia:\r%2\rA conversão não foi iniciada, para "
                                "não perder esses registros. Converta num destino em que essas tabelas estejam "
                                "vazias, ou desmarque as famílias que esvaziam as tabelas apontadas. Nada foi "
                                "alterado.")
                     .arg(caminho, linhas.join(QLatin1Char('\r'))));
}

// Checks that every column of the tables the ticked families write that refuses a row without a
// value is one the family fills; true after a warning naming each "TABELA.COLUNA (Família, ...)".
bool ObrigatoriasNaoPreenchidas(const QString& caminho, const FamiliasMarcadas& marcadas, db::Connection& banco) {
    Faltas faltas;
    QHash<QString, QStringList> obrigatorias;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        for (const TEscritaDestino& escrita : TClassesConversaoController::EscritasDestino(f)) {
            auto it = obrigatorias.find(escrita.Tabela);
            if (it == obrigatorias.end())
                it = obrigatorias.insert(escrita.Tabela,
                                         TRestricoesDestino::ObrigatoriasSemPadrao(banco, escrita.Tabela));
            for (const QString& coluna : *it)
                if (!escrita.Colunas.contains(coluna)) faltas.Anota(escrita.Tabela + QLatin1Char('.') + coluna, f);
        }
    }
    if (faltas.Vazia()) return false;
    return Aviso(
        banco.Context(),
        QStringLiteral("O banco de dados de destino %1 tem %2 (NOT NULL, sem valor padrão) que as famílias "
                       "marcadas não preenchem: %3. O destino recusaria cada "
                       "registro dessas tabelas. Dê um valor padrão à coluna no destino (ALTER TABLE ... ALTER "
                       "... SET DEFAULT ...) ou desmarque a família. Nada foi alterado.")
            .arg(caminho, faltas.Uma() ? QStringLiteral("uma coluna obrigatória") : QStringLiteral("colunas obrigatórias"),
                 faltas.Lista()));
}

// The engine's code of a failed read of the database file (isc_io_error).
constexpr long kErroDeLeitura = 335544344;

// How many origin rows of the repeated keys a refusal names; the rest are counted.
constexpr int kRepetidosListados = 20;

// The refusal's lines for the keys a family would repeat, adding to `listados` the rows named.
QStringList LinhasRepetidas(const QString& familia, const TRegraChave& regra, const TVerificacaoChaves& v,
                            int& listados, qint64& restantes) {
    QStringList linhas;
    for (const TChaveRepetida& r : v.Repetidas) {
        QStringList codigos;
        for (int i = 0; i < r.Codigos.size(); ++i) {
            if (listados >= kRepetidosListados) {
                restantes += r.Codigos.size() - i;
                break;
            }
            ++listados;
            codigos << QStringLiteral("%1 '%2' (registro %3)")
                           .arg(regra.ColunaCodigo, r.Codigos[i], QString::number(r.Registros[i]));
        }
        if (!codigos.isEmpty())
            linhas << QStringLiteral("%1, %2 %3: %4")
                          .arg(familia, regra.Destino, r.Chave, codigos.join(QStringLiteral(", ")));
    }
    return linhas;
}

// Reads each ticked family's origin rows to their end and looks at the keys they become; true after a
// warning when the run must not start. With the technician's leave (Opcoes) the repeated keys are kept
// for the run, which leaves their later rows out.
bool OrigemNaoServe(const QString& origem, const QString& destino, const FamiliasMarcadas& marcadas,
                    db::Connection& bdOrigem, db::Connection& bdDestino, const OpcoesVerificacao& opcoes) {
    struct Repetidas {
        QString destino;
        QHash<QString, QString> primeiros;  // each key with the origin code of its first row
    };
    std::vector<Repetidas> repetidas;
    QStringList linhas;
    int listados = 0;
    qint64 restantes = 0;
    qint64 deFora = 0;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        if (!marcadas[f]) continue;
        const QString nome = TClassesConversaoController::NomeExibicao(f);
        TRegraChave regra = TClassesConversaoController::RegraChave(f);
        // A description is a key only for the families that look it up by it: two brands described
        // alike make two manufacturers, and only the products' lookup would then file them under one;
        // two groups alike, only the subgroups' and the products'. Otherwise the rows are just read to
        // their end.
        const bool buscada = f == Familia::Fabricantes ? marcadas[Familia::Produtos]
                             : f == Familia::GruposProdutos
                                 ? marcadas[Familia::SubGruposProdutos] || marcadas[Familia::Produtos]
                                 : true;
        if (!buscada && !regra.SelectSemChave.isEmpty()) {
            regra.Select = regra.SelectSemChave;
            regra.Chave = nullptr;
        }
        TVerificacaoChaves v;
        try {
            v = VerificaChaves(bdOrigem, nome, regra);
        } catch (const db::DbError& e) {
            // A page past the end of the file: the copy stopped half way, or the disk filled up.
            const bool incompleto = e.GdsCode() == kErroDeLeitura || e.Message().contains(QLatin1String("I/O error"));
            return Aviso(
                bdDestino.Context(),
                QStringLiteral("Não foi possível ler até o fim a tabela %1 do banco de dados de origem %2. "
                               "%3\r%4Nada foi alterado.")
                    .arg(regra.TabelaOrigem, origem, e.Message(),
                         incompleto ? QStringLiteral("O arquivo está incompleto ou danificado (copiado pela "
                                                     "metade, disco cheio): faça uma nova cópia do banco "
                                                     "de origem, ou verifique-o com o gfix. ")
                                    : QString()));
        }
        if (f == Familia::GruposProdutos) {
            const int largura = TColunasDeclaradas::Largura(bdDestino, QStringLiteral("GRUPROD"),
                                                            QStringLiteral("CODGRUPO"));
            qint64 limite = 1;
            for (int i = 0; i < largura && limite <= v.Linhas; ++i) limite *= 10;
            --limite;
            if (largura > 0 && v.Linhas > limite)
                return Aviso(
                    bdDestino.Context(),
                    QStringLiteral("O banco de dados de origem %1 tem %2 grupos de produtos (EQGRUPO, nível "
                                   "1), e o código de um grupo no destino %3 tem %4 posições "
                                   "(GRUPROD.CODGRUPO): no máximo %5 grupos. Reúna grupos na origem ou "
                                   "alargue a coluna no destino. Nada foi alterado.")
                        .arg(origem, QString::number(v.Linhas), destino, QString::number(largura),
                             QString::number(limite)));
        }
        if (v.Repetidas.empty()) continue;
        linhas << LinhasRepetidas(nome, regra, v, listados, restantes);
        deFora += v.DeFora();
        Repetidas r{regra.Destino, {}};
        for (const TChaveRepetida& c : v.Repetidas) r.primeiros.insert(c.Chave, c.Codigos.value(0));
        repetidas.push_back(std::move(r));
    }
    if (repetidas.empty()) return false;
    if (!opcoes.PularRepetidos) {
        QString texto =
            QStringLiteral("O banco de dados de origem %1 tem registros que a conversão gravaria com o mesmo código "
                           "no destino, que não aceita um código repetido (%2 %3 de fora se convertidos sem os "
                           "repetidos):\r%4")
                .arg(origem, platform::Milhares(deFora),
                     deFora == 1 ? QStringLiteral("registro ficaria") : QStringLiteral("registros ficariam"),
                     linhas.join(QStringLiteral("\r")));
        if (restantes > 0)
            texto += QStringLiteral("\re mais %1.").arg(platform::Contagem(restantes, QStringLiteral("registro repetido"),
                                                                          QStringLiteral("registros repetidos")));
        texto += QStringLiteral(
            "\rCorrija os códigos na origem, ou converta sem os repetidos (na janela, \"Converter sem os "
            "repetidos\"; sem janela, --pular-repetidos): cada registro cujo código um registro anterior já "
            "tomou fica de fora e é contado como não gravado. Nada foi alterado.");
        if (!opcoes.PerguntaRepetidos) return Aviso(bdDestino.Context(), texto);
        if (!opcoes.PerguntaRepetidos(texto)) return true;
    }
    for (Repetidas& r : repetidas) TChavesRepetidas::DefineRepetidas(bdOrigem, r.destino, std::move(r.primeiros));
    return false;
}

}  // namespace

bool TClassesConversaoController::VerificaMesmoBanco(const QString& CaminhoOrigem,
                                                     const QString& CaminhoDestino,
                                                     const platform::RunContext& Ambiente) {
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
        Ambiente,
        QStringLiteral("O banco de dados de origem %1 é o mesmo arquivo do banco de dados de destino. "
                       "Escolha o arquivo de origem; nada foi alterado.")
            .arg(CaminhoOrigem));
}

bool TClassesConversaoController::VerificaAntesDeConverter(const FamiliasMarcadas& Marcadas,
                                                           db::Connection& BDOrigem,
                                                           db::Connection& BDDestino,
                                                           const OpcoesVerificacao& Opcoes) {
    // The boxes of the run the destination connection serves.
    const platform::RunContext& ambiente = BDDestino.Context();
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
        return Aviso(
            ambiente,
            QStringLiteral("A conversão de %1 ainda não está disponível nesta versão. Desmarque %2 "
                           "para converter as outras; nada foi alterado.")
                .arg(Enumera(indisponiveis), indisponiveis.size() == 1 ? QStringLiteral("essa família")
                                                                       : QStringLiteral("essas famílias")));
    // Nothing ticked: the run touches nothing and needs no origin.
    if (!algumaMarcada) return false;

    const QString origem = BDOrigem.DatabaseName();
    const QString destino = BDDestino.DatabaseName();
    if (origem.trimmed().isEmpty())
        return Aviso(
            ambiente,
            QStringLiteral("O banco de dados de origem não foi escolhido. Escolha o arquivo de origem "
                           "antes de converter; nada foi alterado."));

    if (VerificaMesmoBanco(origem, destino, ambiente)) return true;

    const QFileInfo arquivoOrigem(origem);
    if (arquivoOrigem.exists()) {
        if (arquivoOrigem.isDir())
            return Aviso(ambiente,
                         QStringLiteral("O banco de dados de origem %1 é uma pasta, não um arquivo de banco "
                                        "de dados. Nada foi alterado.")
                             .arg(origem));
        // The engine writes to every database file it opens (its header changes with each attachment),
        // so it cannot work on a read-only one; refused even where the process could write anyway (the
        // superuser), since the file was marked so that nothing would change it.
        if (platform::IsReadOnlyFile(arquivoOrigem.filePath()))
            return Aviso(ambiente,
                         QStringLiteral("O banco de dados de origem %1 está somente para leitura. O Firebird "
                                        "precisa gravar no arquivo que abre, mesmo só para ler: dê permissão "
                                        "de escrita ao arquivo ou converta a partir de uma cópia dele. Nada "
                                        "foi alterado.")
                             .arg(origem));
    }

    if (!BDOrigem.TestConnected()) {
        try {
            BDOrigem.Connect();
        } catch (const db::DbError& e) {
            return Aviso(ambiente,
                         TConfiguracaoConexao::MensagemErroConexao(LadoConexao::Origem, origem, e.Message()) +
                             QStringLiteral("\rNada foi alterado."));
        }
    }
    // Both databases are read afresh: between two runs either may have been altered.
    for (db::Connection* banco : {&BDOrigem, &BDDestino})
        if (TColunasDeclaradas* colunas = banco->FindSlot<TColunasDeclaradas>()) colunas->Esquece();
    try {
        if (TabelasNaoServem(LadoConexao::Origem, origem, Marcadas, BDOrigem)) return true;
        if (ColunasNaoServem(origem, Marcadas, BDOrigem)) return true;
        if (TabelasNaoServem(LadoConexao::Destino, destino, Marcadas, BDDestino)) return true;
        if (ColunasDoDestinoNaoServem(destino, Marcadas, BDDestino)) return true;
        if (CodigosNaoServem(Marcadas, BDDestino)) return true;
        if (ChavesImpedemALimpeza(destino, Marcadas, BDDestino)) return true;
        if (ObrigatoriasNaoPreenchidas(destino, Marcadas, BDDestino)) return true;
    } catch (const db::DbError& e) {
        return Aviso(ambiente, QStringLiteral("Não foi possível ler as tabelas dos bancos de dados: ") +
                                   e.Message() + QStringLiteral("\rNada foi alterado."));
    }
    TChavesRepetidas::Esquece(BDOrigem);
    return OrigemNaoServe(origem, destino, Marcadas, BDOrigem, BDDestino, Opcoes);
}
