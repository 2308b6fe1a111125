/*
 * Sorts fixed-size records with an external merge sort. Poe gathers them in memoria_ and
 * GravaTrecho writes each full chunk to the temporary file as a sorted run. The first Proximo
 * calls IniciaLeitura, which closes the putting phase for good and sets up a heap over the heads
 * of the runs. When no chunk ever filled, no file is made and Proximo walks the sorted index over
 * memoria_ instead.
 */
#include "OrdenacaoExterna.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Reads errno, so it must come right after the failing call.
[[noreturn]] void Falha(const char* oque) {
    throw std::runtime_error(std::string("arquivo temporário da conferência: ") + oque + ": " +
                             std::strerror(errno));
}

// Words after the second are payload and never affect the order.
bool Menor(const quint64* a, const quint64* b) { return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1]; }

}  // namespace

// A sorted run in the temporary file, read a few records at a time.
struct TOrdenacaoExterna::Trecho {
    quint64 inicio = 0;     // its first record's place in the file, in records
    quint64 restantes = 0;  // records not yet taken into the buffer
    std::vector<quint64> buffer;
    size_t noBuffer = 0;  // records in the buffer
    size_t atual = 0;     // the buffer's record at the head of the run
};

// With four words a record takes 32 bytes, so a chunk holds 262144 / 32 = 8192 records. The
// minimum of one lets a record larger than a chunk through.
TOrdenacaoExterna::TOrdenacaoExterna(size_t Palavras)
    : palavras_(Palavras), porTrecho_(std::max<size_t>(1, kBytesPorTrecho / (Palavras * 8))) {
    if (Palavras < 2) throw std::logic_error("TOrdenacaoExterna: a record has at least two words");
}

TOrdenacaoExterna::~TOrdenacaoExterna() {
    if (arquivo_) std::fclose(arquivo_);
}

void TOrdenacaoExterna::Poe(const quint64* Registro) {
    if (lendo_) throw std::logic_error("TOrdenacaoExterna: a record put after the reading started");
    if (memoria_.empty()) memoria_.reserve(porTrecho_ * palavras_);
    memoria_.insert(memoria_.end(), Registro, Registro + palavras_);
    ++total_;
    if (memoria_.size() / palavras_ >= porTrecho_) GravaTrecho();
}

// Sorts indices and leaves the records where they are, so wide records are not moved. A chunk has
// at most 16384 records of two words, which fits uint32_t.
void TOrdenacaoExterna::OrdenaMemoria() {
    const size_t n = memoria_.size() / palavras_;
    ordem_.resize(n);
    for (size_t i = 0; i < n; ++i) ordem_[i] = static_cast<uint32_t>(i);
    const quint64* base = memoria_.data();
    const size_t p = palavras_;
    // Stable: records with equal words keep the order they were put in.
    std::stable_sort(ordem_.begin(), ordem_.end(),
                     [base, p](uint32_t a, uint32_t b) { return Menor(base + a * p, base + b * p); });
}

void TOrdenacaoExterna::GravaTrecho() {
    if (memoria_.empty()) return;
    if (!arquivo_) {
        arquivo_ = std::tmpfile();
        if (!arquivo_) Falha("criar");
    }
    OrdenaMemoria();
    auto t = std::make_unique<Trecho>();
    quint64 antes = 0;
    // The sum gives the new run's place only while restantes still holds whole runs, that is,
    // before any reading. After two runs of 8192 the third starts at 16384.
    for (const auto& x : trechos_) antes += x->restantes;
    t->inicio = antes;
    t->restantes = ordem_.size();
    for (uint32_t i : ordem_)
        if (std::fwrite(memoria_.data() + static_cast<size_t>(i) * palavras_, 8, palavras_, arquivo_) !=
            palavras_)
            Falha("gravar");
    trechos_.push_back(std::move(t));
    // clear keeps the capacity, so the next chunk fills without a new allocation.
    memoria_.clear();
    ordem_.clear();
}

void TOrdenacaoExterna::IniciaLeitura() {
    lendo_ = true;
    if (trechos_.empty()) {
        OrdenaMemoria();
        return;
    }
    // The last, partly filled chunk becomes a run too; nothing is written if the count was an
    // exact multiple of the chunk.
    GravaTrecho();
    // Fresh vectors give the memory back, which clear would not; the run buffers take its place.
    memoria_ = std::vector<quint64>();
    ordem_ = std::vector<uint32_t>();
    // pread goes to the descriptor and does not see what stdio still holds in its buffer.
    if (std::fflush(arquivo_) != 0) Falha("gravar");
    // The buffers of all the runs together take one chunk.
    const size_t porBuffer = std::max<size_t>(1, porTrecho_ / trechos_.size());
    const int fd = fileno(arquivo_);
    auto enche = [this, porBuffer, fd](Trecho& t) {
        const size_t n = static_cast<size_t>(std::min<quint64>(porBuffer, t.restantes));
        t.buffer.resize(n * palavras_);
        const size_t bytes = n * palavras_ * 8;
        size_t lidos = 0;
        const off_t em = static_cast<off_t>(t.inicio * palavras_ * 8);
        // pread may give fewer bytes than asked, so it is repeated from where it stopped.
        while (lidos < bytes) {
            const ssize_t r = ::pread(fd, reinterpret_cast<char*>(t.buffer.data()) + lidos, bytes - lidos,
                                      em + static_cast<off_t>(lidos));
            if (r <= 0) Falha("ler");
            lidos += static_cast<size_t>(r);
        }
        // inicio moves on to the next record not yet read. With four runs and 8192 records per
        // chunk, each fill takes up to 2048.
        t.inicio += n;
        t.restantes -= n;
        t.noBuffer = n;
        t.atual = 0;
    };
    // Each run's first records; the heap holds the runs by their head record.
    for (auto& t : trechos_) enche(*t);
    heap_.clear();
    for (size_t i = 0; i < trechos_.size(); ++i)
        if (trechos_[i]->noBuffer > 0) heap_.push_back(i);
    // The standard heap keeps its largest element on top, so the comparison is reversed to bring
    // up the smallest record.
    auto maior = [this](size_t a, size_t b) {
        const Trecho& x = *trechos_[a];
        const Trecho& y = *trechos_[b];
        const quint64* rx = x.buffer.data() + x.atual * palavras_;
        const quint64* ry = y.buffer.data() + y.atual * palavras_;
        // Equal records come from the earlier run first, as they were put.
        if (Menor(rx, ry)) return false;
        if (Menor(ry, rx)) return true;
        return a > b;
    };
    std::make_heap(heap_.begin(), heap_.end(), maior);
    enche_ = enche;
    maior_ = maior;
}

bool TOrdenacaoExterna::Proximo(quint64* Registro) {
    if (!lendo_) IniciaLeitura();
    if (trechos_.empty()) {
        if (lidoDaMemoria_ >= ordem_.size()) return false;
        std::memcpy(Registro, memoria_.data() + static_cast<size_t>(ordem_[lidoDaMemoria_++]) * palavras_,
                    palavras_ * 8);
        return true;
    }
    if (heap_.empty()) return false;
    // The run leaves the heap before its head changes; advancing it in place would break the heap
    // order. It is pushed back only if it still has records.
    std::pop_heap(heap_.begin(), heap_.end(), maior_);
    const size_t i = heap_.back();
    Trecho& t = *trechos_[i];
    std::memcpy(Registro, t.buffer.data() + t.atual * palavras_, palavras_ * 8);
    if (++t.atual >= t.noBuffer) {
        if (t.restantes > 0)
            enche_(t);
        else
            t.noBuffer = 0;
    }
    if (t.noBuffer > 0)
        std::push_heap(heap_.begin(), heap_.end(), maior_);
    else
        heap_.pop_back();
    return true;
}
