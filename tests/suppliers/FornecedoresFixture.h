#pragma once
// An origin and a destination database as the catalogue tests have them, with origin suppliers
// written into CPFORNECED and the stored FORNECE rows read back column by column.

#include <QString>
#include <QStringList>
#include <vector>

#include "catalogue/CatalogoFixture.h"

namespace fornecedores {

// One origin row of CPFORNECED. A null QString (the default) is written as NULL, QStringLiteral("")
// as the empty text.
struct LinhaFornecedor {
    QString CODFOR{};
    QString RAZFOR{};
    QString NOMEFOR{};
    QString CONTFOR{};
    QString ENDFOR{};
    QString NUMFOR{};
    QString BAIRFOR{};
    QString CIDFOR{};
    QString UFFOR{};
    QString CEPFOR{};
    QString CNPJFOR{};
    QString INSCFOR{};
    QString PESSOAFOR{};
    QString DDDFONEFOR{};
    QString FONEFOR{};
    QString DDDFAXFOR{};
    QString FAXFOR{};
    QString OBSFOR{};
    QString SITEFOR{};
    QString EMAILFOR{};
    QString ATIVOFOR{};
};

// Every stored column of FORNECE in its declared order, NULL shown as <null>, one text per row.
const QString kFornece = QStringLiteral(
    "SELECT CODFORNEC || '|' || COALESCE(NOME, '<null>') || '|' || COALESCE(NOMEFANTASIA, '<null>') || '|' "
    "|| "
    "COALESCE(CONTATO, '<null>') || '|' || COALESCE(ENDERECO, '<null>') || '|' || COALESCE(BAIRRO, '<null>') "
    "|| '|' || COALESCE(CEP, '<null>') || '|' || COALESCE(CODCIDADE, '<null>') || '|' || "
    "COALESCE(NUMERO, '<null>') || '|' || COALESCE(COMPLEMENTO, '<null>') || '|' || COALESCE(ESTADO, "
    "'<null>') "
    "|| '|' || COALESCE(INSCMUNICIPAL, '<null>') || '|' || COALESCE(PESSOA_FJ, '<null>') || '|' || "
    "COALESCE(CGCCPF, '<null>') || '|' || COALESCE(INSCEST, '<null>') || '|' || COALESCE(OBSERVACAO, "
    "'<null>') "
    "|| '|' || COALESCE(FONE, '<null>') || '|' || COALESCE(FAX, '<null>') || '|' || COALESCE(CELULAR, "
    "'<null>') "
    "|| '|' || COALESCE(EMAIL, '<null>') || '|' || COALESCE(HOMEPAGE, '<null>') || '|' || "
    "COALESCE(CAMPOLIVRE1, '<null>') || '|' || COALESCE(CAMPOLIVRE2, '<null>') || '|' || "
    "COALESCE(CODCLIENTE, '<null>') || '|' || COALESCE(ATIVO, '<null>') || '|' || COALESCE(TIPOFORNECE, "
    "'<null>') || '|' || COALESCE(CODTIPO, '<null>') || '|' || COALESCE(CONTACX, '<null>') || '|' || "
    "COALESCE(CTCTBRED, '<null>') AS L FROM FORNECE ORDER BY CODFORNEC");

const QString kCidades = QStringLiteral(
    "SELECT CODCIDADE || '|' || COALESCE(CIDADE, '<null>') || '|' || COALESCE(ESTADO, '<null>') || '|' || "
    "COALESCE(CODMUNICIPIO, '<null>') AS L FROM CIDADES ORDER BY CODCIDADE");

// A stored FORNECE row from its 29 values in column order.
inline QString Linha(const QStringList& valores) { return valores.join(QLatin1Char('|')); }

class Fornecedores : public catalogo::Catalogo {
public:
    // Origin rows, committed as a legacy database holds them.
    void Origem(const std::vector<LinhaFornecedor>& linhas) {
        db::Query q(origem);
        q.SetSQL(QStringLiteral(
            "INSERT INTO CPFORNECED (CODFOR, RAZFOR, NOMEFOR, CONTFOR, ENDFOR, NUMFOR, BAIRFOR, CIDFOR, "
            "UFFOR, "
            "CEPFOR, CNPJFOR, INSCFOR, PESSOAFOR, DDDFONEFOR, FONEFOR, DDDFAXFOR, FAXFOR, OBSFOR, SITEFOR, "
            "EMAILFOR, ATIVOFOR) VALUES (:CODFOR, :RAZFOR, :NOMEFOR, :CONTFOR, :ENDFOR, :NUMFOR, :BAIRFOR, "
            ":CIDFOR, :UFFOR, :CEPFOR, :CNPJFOR, :INSCFOR, :PESSOAFOR, :DDDFONEFOR, :FONEFOR, :DDDFAXFOR, "
            ":FAXFOR, :OBSFOR, :SITEFOR, :EMAILFOR, :ATIVOFOR)"));
        for (const LinhaFornecedor& l : linhas) {
            const std::pair<const char*, const QString*> colunas[] = {
                {"CODFOR", &l.CODFOR},       {"RAZFOR", &l.RAZFOR},         {"NOMEFOR", &l.NOMEFOR},
                {"CONTFOR", &l.CONTFOR},     {"ENDFOR", &l.ENDFOR},         {"NUMFOR", &l.NUMFOR},
                {"BAIRFOR", &l.BAIRFOR},     {"CIDFOR", &l.CIDFOR},         {"UFFOR", &l.UFFOR},
                {"CEPFOR", &l.CEPFOR},       {"CNPJFOR", &l.CNPJFOR},       {"INSCFOR", &l.INSCFOR},
                {"PESSOAFOR", &l.PESSOAFOR}, {"DDDFONEFOR", &l.DDDFONEFOR}, {"FONEFOR", &l.FONEFOR},
                {"DDDFAXFOR", &l.DDDFAXFOR}, {"FAXFOR", &l.FAXFOR},         {"OBSFOR", &l.OBSFOR},
                {"SITEFOR", &l.SITEFOR},     {"EMAILFOR", &l.EMAILFOR},     {"ATIVOFOR", &l.ATIVOFOR}};
            for (const auto& [nome, valor] : colunas) {
                if (valor->isNull())
                    q.SetParamNull(QString::fromLatin1(nome));
                else
                    q.SetParamText(QString::fromLatin1(nome), *valor);
            }
            q.Execute();
        }
        q.SetSQL(QStringLiteral("COMMIT"));
        q.Execute();
    }
};

}  // namespace fornecedores
