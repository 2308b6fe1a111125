#include "toolkit/MensagemErro.h"

#include "db/DbError.h"
#include "platform/FormatSettings.h"

QString MensagemDoErro(const std::exception& Erro) {
    if (const auto* erroBanco = dynamic_cast<const db::DbError*>(&Erro)) return erroBanco->Message();
    if (const auto* erroConversao = dynamic_cast<const platform::ConvertError*>(&Erro))
        return erroConversao->Message();
    return QString::fromUtf8(Erro.what());
}
