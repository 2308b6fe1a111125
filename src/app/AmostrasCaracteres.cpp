/*
 * Samples stored texts from the origin and judges how a connection character set would read them.
 * The work has two stages: the ticked families give the tables, whose text columns are read as raw
 * bytes over a connection opened in NONE; then each sample is decoded in memory for a given set.
 * The second stage needs no database, so another set can be tried on the same samples. The
 * suspicion test and the warning lines both rest on that single-value reading and therefore agree.
 */
#include "AmostrasCaracteres.h"

#include <QRegularExpression>
#include <set>

#include "db/Charset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "toolkit/classConversao.h"

namespace {

// The length counts bytes, not characters, and serves as the width of the cast to OCTETS, where
// one character is one byte.
struct ColunaTexto {
    QString nome;
    int bytes;
    QString conjunto;
};

bool ConjuntoSemTransliteracao(const QString& conjunto) {
    return conjunto == QLatin1String("NONE") || conjunto == QLatin1String("OCTETS");
}

// Constructing the codec is the test: it throws for a set it does not know. NONE and OCTETS are
// accepted without asking it.
bool Conhecido(const QString& conjunto) {
    if (ConjuntoSemTransliteracao(conjunto)) return true;
    try {
        db::Charset c(conjunto);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

// CHAR (14) and VARCHAR (37) columns of the table, in their order.
std::vector<ColunaTexto> ColunasDeTexto(db::Connection& banco, const QString& tabela) {
    // The outer join keeps columns without a character set row; their empty set name becomes NONE
    // below. A table absent from the database gives no rows and so an empty list.
    db::Query q(banco);
    q.SetSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME AS NOME, F.RDB$FIELD_LENGTH AS BYTES, CS.RDB$CHARACTER_SET_NAME AS "
        "CONJUNTO "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$FIELD_TYPE IN (14, 37) "
        "ORDER BY RF.RDB$FIELD_POSITION"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    q.Open();
    std::vector<ColunaTexto> colunas;
    // Only such plain names may pass, since they are put unquoted into the SELECT built later.
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    for (; !q.Eof(); q.Next()) {
        const QString nome = TConversao::FTrim(q.FieldText(QStringLiteral("NOME")));
        QString conjunto = TConversao::FTrim(q.FieldText(QStringLiteral("CONJUNTO")));
        if (conjunto.isEmpty()) conjunto = QStringLiteral("NONE");
        // A name that needs quoting is passed over: quotes mean a text in a dialect 1 database.
        if (!simples.match(nome).hasMatch() || !Conhecido(conjunto)) continue;
        colunas.push_back({nome, static_cast<int>(q.FieldFloat(QStringLiteral("BYTES"))), conjunto});
    }
    q.Close();
    return colunas;
}

bool TemAlemDoAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Bytes a legacy set seldom holds in real text, or a sequence that reads as UTF-8.
bool Incomum(const QByteArray& bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) return true;
    }
    return db::Charset::LooksLikeUtf8(bytes.constData(), static_cast<int>(bytes.size()));
}

}  // namespace

// Surrogates are spared because each half of a pair would fail the printable test alone, and
// characters beyond U+FFFF would be lost.
QString TAmostrasCaracteres::Visivel(const QString& Texto) {
    QString s = Texto;
    for (QChar& c : s)
        if (!c.isPrint() && !c.isSurrogate()) c = QChar::ReplacementCharacter;
    return s;
}

// Ticks are looked for in one list of families and tables taken from another. If only families
// outside the second list are ticked, the result is empty, not the tables of all families.
QStringList TAmostrasCaracteres::TabelasDe(const FamiliasMarcadas& Marcadas) {
    bool alguma = false;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) alguma = alguma || Marcadas[f];
    QStringList tabelas;
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis()) {
        if (alguma && !Marcadas[f]) continue;
        for (const QString& t : TClassesConversaoController::TabelasOrigem(f))
            if (!tabelas.contains(t)) tabelas << t;
    }
    return tabelas;
}

void TAmostrasCaracteres::AbreBruta(const TConfiguracaoConexao& Config, const QString& Caminho,
                                    db::Connection& Bruta) {
    // The set is changed in a copy, so the caller's settings keep the one chosen for the run.
    TConfiguracaoConexao bruta = Config;
    bruta.CharsetOrigem = QStringLiteral("NONE");
    bruta.AbreBanco(Bruta, Bruta.DefaultTransaction(), LadoConexao::Origem, Caminho, {});
}

std::vector<AmostraCaracteres> TAmostrasCaracteres::Le(db::Connection& OrigemBruta,
                                                       const QStringList& Tabelas) {
    std::vector<AmostraCaracteres> todas;
    for (const QString& tabela : Tabelas) {
        const std::vector<ColunaTexto> colunas = ColunasDeTexto(OrigemBruta, tabela);
        if (colunas.empty()) continue;
        QStringList campos;
        // The fields' names are made once: up to 20,000 rows are read by them.
        QStringList nomes;
        // Column 0 of 40 bytes named RAZCLI becomes CAST(RAZCLI AS VARCHAR(40) CHARACTER SET
        // OCTETS) AS C0. The lower bound of 1 prevents a VARCHAR(0).
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            nomes << QStringLiteral("C%1").arg(i);
            campos << QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS) AS %3")
                          .arg(colunas[i].nome)
                          .arg(std::max(colunas[i].bytes, 1))
                          .arg(nomes.back());
        }
        db::Query q(OrigemBruta);
        q.SetSQL(
            QStringLiteral("SELECT FIRST %1 %2 FROM %3").arg(kLinhasLidas).arg(campos.join(u','), tabela));
        q.Open();
        std::vector<AmostraCaracteres> incomuns;
        std::vector<AmostraCaracteres> comuns;
        // Shared by all columns of one table: bytes found in two columns are kept once, under the
        // column met first. The next table starts with an empty set.
        std::set<QByteArray> vistos;
        const auto cheia = [](const std::vector<AmostraCaracteres>& lista, int limite) {
            return static_cast<int>(lista.size()) >= limite;
        };
        // Reading ends early only when both lists are full, 5 unusual and 3 ordinary values; a
        // table with few accented texts is read up to the row limit.
        for (; !q.Eof() && !(cheia(incomuns, kIncomunsPorTabela) && cheia(comuns, kComunsPorTabela));
             q.Next()) {
            for (std::size_t i = 0; i < colunas.size(); ++i) {
                // Read in NONE, a text is its bytes one character each.
                QByteArray bytes = q.FieldText(nomes[static_cast<qsizetype>(i)]).toLatin1();
                while (bytes.endsWith(' ')) bytes.chop(1);
                // Trailing blanks are already gone, so a padded CHAR value and the same text in a
                // VARCHAR count as one.
                if (!TemAlemDoAscii(bytes) || !vistos.insert(bytes).second) continue;
                const bool incomum = Incomum(bytes);
                auto& lista = incomum ? incomuns : comuns;
                if (!cheia(lista, incomum ? kIncomunsPorTabela : kComunsPorTabela))
                    lista.push_back({tabela, colunas[i].nome, colunas[i].conjunto, bytes});
            }
        }
        q.Close();
        todas.insert(todas.end(), incomuns.begin(), incomuns.end());
        todas.insert(todas.end(), comuns.begin(), comuns.end());
    }
    return todas;
}

LeituraCaracteres TAmostrasCaracteres::Le(const AmostraCaracteres& Amostra, const QString& Conjunto) {
    // Decides whose set decodes the bytes. A WIN1252 column over a UTF8 connection is decoded as
    // WIN1252, as the engine would do; a NONE column over the same connection is decoded as UTF8.
    // An unknown Conjunto makes the codec throw.
    const bool bytesComoEstao = ConjuntoSemTransliteracao(Amostra.ConjuntoColuna) ||
                                db::Charset(Conjunto).Name() == QLatin1String("NONE");
    const db::Charset leitura(bytesComoEstao ? Conjunto : Amostra.ConjuntoColuna);
    const char* dados = Amostra.Bytes.constData();
    const int n = static_cast<int>(Amostra.Bytes.size());
    LeituraCaracteres l;
    l.Texto = leitura.Decode(dados, n);
    // The order matters, as only the first problem found is reported: invalid bytes come before
    // the UTF-8 look, and that before the fit into the connection's set.
    if (leitura.FirstInvalidByte(dados, n) >= 0) {
        l.Problema = ProblemaCaracteres::BytesInvalidos;
        // Restricted to single-byte sets, because for text read as UTF8 looking like UTF-8 is what
        // it should do.
        l.Aviso = QStringLiteral("tem bytes que não são caracteres de %1").arg(leitura.Name());
    } else if (leitura.SingleByte() && db::Charset::LooksLikeUtf8(dados, n)) {
        l.Problema = ProblemaCaracteres::PareceUtf8;
        l.Aviso =
            QStringLiteral("parece texto UTF-8 lido como %1 (\"Ã©\" no lugar de \"é\")").arg(leitura.Name());
        // A column without a set of its own hands its bytes over as they are: through a UTF8 connection
        // they read as the text that was meant.
        if (bytesComoEstao)
            l.Aviso += QStringLiteral("; a coluna não declara conjunto de caracteres (NONE): escolha UTF8 como "
                                      "conjunto de caracteres da origem nas configurações de conexão para lê-lo "
                                      "como \"%1\"")
                           .arg(Visivel(db::Charset(QStringLiteral("UTF8")).Decode(dados, n)));
    } else if (!bytesComoEstao) {
        // The encoded result is dropped; only the refusal counts. A "€" in a WIN1252 column has no
        // place in ISO8859_1, so that connection set gives ForaDoConjunto. Bytes handed over as
        // they are skip this, having been decoded in Conjunto itself.
        try {
            db::Charset(Conjunto).Encode(l.Texto);
        } catch (const db::DbError&) {
            l.Problema = ProblemaCaracteres::ForaDoConjunto;
            l.Aviso = QStringLiteral(
                          "tem caracteres que o conjunto %1 da conexão não tem: a conversão pararia "
                          "neste valor")
                          .arg(db::Charset(Conjunto).Name());
        }
    }
    return l;
}

// Stops at the first sample with a problem and gives false for an empty list.
bool TAmostrasCaracteres::HaSuspeita(const std::vector<AmostraCaracteres>& Amostras,
                                     const QString& Conjunto) {
    for (const AmostraCaracteres& a : Amostras)
        if (Le(a, Conjunto).Problema != ProblemaCaracteres::Nenhum) return true;
    return false;
}

QStringList TAmostrasCaracteres::Avisos(const std::vector<AmostraCaracteres>& Amostras,
                                        const QString& Conjunto) {
    QStringList linhas;
    for (const AmostraCaracteres& a : Amostras) {
        // Lines follow the order of the samples, so within a table the unusual values come first.
        // The raw text goes through Visivel only here, after it has been judged.
        const LeituraCaracteres l = Le(a, Conjunto);
        if (l.Problema != ProblemaCaracteres::Nenhum)
            linhas << QStringLiteral("%1.%2: \"%3\" %4").arg(a.Tabela, a.Coluna, Visivel(l.Texto), l.Aviso);
    }
    return linhas;
}
