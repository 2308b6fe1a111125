// The character-set codec: decoding never fails; what encodes decodes back to the same text; bytes
// decoded then encoded come back unchanged, except WIN1252 bytes the set leaves undefined, which are
// refused with the codec's error.
#include <QByteArray>
#include <QString>

#include "Entrada.h"
#include "db/Charset.h"
#include "db/DbError.h"

using fuzz::Exige;

namespace {

// One hit anywhere decides, and an empty array gives false. The caller needs this answer only
// after Encode has refused text decoded from these bytes.
bool IndefinidoEmWin1252(const QByteArray& b) {
    for (char c : b) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) return true;
    }
    return false;
}

}  // namespace

// The first byte picks the set modulo 4, so 6 gives index 2, UTF8. The remaining bytes are used
// twice: as encoded data to decode, then as UTF-16 text to encode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho < 1) return 0;
    static const char* const nomes[] = {"WIN1252", "ISO8859_1", "UTF8", "NONE"};
    const char* nome = nomes[dados[0] % 4];
    const db::Charset codec{QString::fromLatin1(nome)};
    const QByteArray bytes(reinterpret_cast<const char*>(dados + 1), static_cast<qsizetype>(tamanho - 1));

    // Decode stands outside the try block, so an error thrown here ends the run instead of passing
    // for a refusal.
    const QString lido = codec.Decode(bytes.constData(), static_cast<int>(bytes.size()));
    try {
        const QByteArray deVolta = codec.Encode(lido);
        // UTF8 is left out because malformed sequences have no text that encodes back to them.
        if (codec.Name() != QLatin1String("UTF8"))
            Exige(deVolta == bytes, "single-byte sets give the bytes back");
    } catch (const db::DbError&) {
        Exige(codec.Name() == QLatin1String("WIN1252") && IndefinidoEmWin1252(bytes),
              "only undefined WIN1252 bytes are refused");
    }

    const QString texto = fuzz::Texto(dados + 1, tamanho - 1);
    try {
        const QByteArray codificado = codec.Encode(texto);
        const QString decodificado =
            codec.Decode(codificado.constData(), static_cast<int>(codificado.size()));
        // A lone surrogate has no UTF-8 form, so UTF8 must return only valid UTF-16 unchanged.
        if (codec.Name() != QLatin1String("UTF8") || texto.isValidUtf16())
            Exige(decodificado == texto, "what encodes decodes back to the same text");
    } catch (const db::DbError& e) {
        Exige(!e.Message().isEmpty(), "a refusal says why");
        Exige(codec.Name() != QLatin1String("UTF8"), "UTF8 holds every character");
    }
    return 0;
}
