#pragma once
// TOrdenacaoExterna: records of a fixed size (a multiple of eight bytes, at least sixteen), given in
// any order and read back once, sorted by their first two 64-bit words (the first, then the second).
// Memory is bounded whatever the count: the records are kept in one chunk of at most
// kBytesPorTrecho bytes; a full chunk is sorted and written to a temporary file as a run, and the
// reading merges the runs, holding a few records of each. A conference of a million rows holds the
// same as one of ten thousand.
//
// Use: Poe every record, then Proximo until it gives false. Poe after the first Proximo is a logic
// error. The temporary file is unnamed (gone when the process ends, however it ends). A failing write
// or read throws std::runtime_error. One thread.

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class TOrdenacaoExterna {
public:
    static constexpr size_t kBytesPorTrecho = 256 * 1024;

    explicit TOrdenacaoExterna(size_t Palavras);
    ~TOrdenacaoExterna();
    TOrdenacaoExterna(const TOrdenacaoExterna&) = delete;
    TOrdenacaoExterna& operator=(const TOrdenacaoExterna&) = delete;

    size_t Palavras() const { return palavras_; }
    // Copies Palavras() words from Registro.
    void Poe(const quint64* Registro);
    // The next record in order, copied into Registro (Palavras() words); false when none is left.
    bool Proximo(quint64* Registro);
    bool Vazia() const { return total_ == 0; }
    quint64 Quantos() const { return total_; }

private:
    struct Trecho;
    void GravaTrecho();
    void OrdenaMemoria();
    void IniciaLeitura();

    size_t palavras_;
    size_t porTrecho_;
    quint64 total_ = 0;
    std::vector<quint64> memoria_;
    std::vector<uint32_t> ordem_;
    std::FILE* arquivo_ = nullptr;
    std::vector<std::unique_ptr<Trecho>> trechos_;
    std::vector<size_t> heap_;
    std::function<void(Trecho&)> enche_;
    std::function<bool(size_t, size_t)> maior_;
    bool lendo_ = false;
    size_t lidoDaMemoria_ = 0;
};
