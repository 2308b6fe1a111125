/*
 * Fixes the nine columns of the occurrence list and turns each occurrence into one row of them,
 * leaving the file and its write errors to TArquivoCsv.
 */
#include "ArquivoOcorrencias.h"

#include "FormatosRelatorio.h"

bool TArquivoOcorrencias::Abre(const QString& Caminho, QString* Erro) {
    return FArquivo.Abre(Caminho,
                         {QStringLiteral("familia"), QStringLiteral("registro_origem"),
                          QStringLiteral("campo_chave_origem"), QStringLiteral("chave_origem"),
                          QStringLiteral("tipo"), QStringLiteral("coluna"), QStringLiteral("valor_lido"),
                          QStringLiteral("valor_gravado"), QStringLiteral("motivo")},
                         Erro);
}

void TArquivoOcorrencias::Escreve(const FamiliaRelatorio& Familia, const QString& CampoChave,
                                  const OcorrenciaRelatorio& o) {
    // The values follow the header's order in Abre by position alone: a column added or moved
    // there needs the same change here.
    FArquivo.Escreve({Familia.Nome, QString::number(o.Registro), CampoChave, o.Chave,
                      relatorio::NomeOcorrencia(o.tipo), o.Coluna, o.Lido, o.Gravado, o.Motivo});
}

bool TArquivoOcorrencias::Fecha() { return FArquivo.Fecha(); }
