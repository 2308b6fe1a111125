#pragma once
// Turns a fuzzer's bytes into the values the functions under test take.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// UTF-16 code units straight from the bytes (lone surrogates and controls included), so every QString
// a legacy origin could hand over is reachable.
inline QString Texto(const uint8_t* dados, size_t tamanho) {
    QString s(static_cast<qsizetype>(tamanho / 2), Qt::Uninitialized);
    if (!s.isEmpty()) std::memcpy(s.data(), dados, static_cast<size_t>(s.size()) * 2);
    return s;
}

// Stops with the property that broke; the fuzzer keeps the input that broke it.
[[noreturn]] inline void Falha(const char* propriedade) {
    std::fprintf(stderr, "propriedade violada: %s\n", propriedade);
    std::abort();
}

inline void Exige(bool condicao, const char* propriedade) {
    if (!condicao) Falha(propriedade);
}

}  // namespace fuzz
