#include "ArquivoOcorrencias.h"

#include "FormatosRelatorio.h"

bool TArquivoOcorrencias::Abre(const QString& Caminho, QString* Erro) {
    FArquivo.setFileName(Caminho);
    FLinhas = 0;
    FFalhou = false;
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A file that already exists keeps its permissions on open: they are narrowed before anything is
    // written into it.
    if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono) ||
        !FArquivo.setPermissions(soDono)) {
        if (Erro) *Erro = FArquivo.errorString();
        FArquivo.close();
        return false;
    }
    // With a byte order mark, so a spreadsheet reads the accents as UTF-8.
    const QString cabecalho =
        QChar(0xFEFF) +
        relatorio::LinhaCsv({QStringLiteral("familia"), QStringLiteral("registro_origem"),
                             QStringLiteral("campo_chave_origem"), QStringLiteral("chave_origem"),
                             QStringLiteral("tipo"), QStringLiteral("coluna"), QStringLiteral("valor_lido"),
                             QStringLiteral("valor_gravado"), QStringLiteral("motivo")});
    if (FArquivo.write(cabecalho.toUtf8()) < 0) {
        if (Erro) *Erro = FArquivo.errorString();
        FArquivo.close();
        return false;
    }
    return true;
}

void TArquivoOcorrencias::Escreve(const FamiliaRelatorio& Familia, const QString& CampoChave,
                                  const OcorrenciaRelatorio& o) {
    if (!FArquivo.isOpen()) return;
    const QString linha =
        relatorio::LinhaCsv({Familia.Nome, QString::number(o.Registro), CampoChave, o.Chave,
                             relatorio::NomeOcorrencia(o.tipo), o.Coluna, o.Lido, o.Gravado, o.Motivo});
    if (FArquivo.write(linha.toUtf8()) < 0) FFalhou = true;
    ++FLinhas;
}

bool TArquivoOcorrencias::Fecha() {
    if (!FArquivo.isOpen()) return false;
    const bool gravou = FArquivo.flush() && !FFalhou;
    FArquivo.close();
    return gravou;
}
