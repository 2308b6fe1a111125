// The conference's sorted file of bounded memory: every record back once, in the order of its first
// two words, equal ones in the order they were put, across the runs written to its temporary file.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "OrdenacaoExterna.h"

namespace {

void Confere(size_t palavras, size_t quantos, quint64 chaves) {
    SCOPED_TRACE(testing::Message() << palavras << " words, " << quantos << " records");
    std::mt19937_64 sorteio(quantos * 31 + palavras);
    std::vector<std::vector<quint64>> dados;
    TOrdenacaoExterna o(palavras);
    for (size_t i = 0; i < quantos; ++i) {
        std::vector<quint64> r(palavras);
        r[0] = sorteio() % chaves;
        r[1] = sorteio() % 3;                            // many ties on both words
        for (size_t j = 2; j < palavras; ++j) r[j] = i;  // the order it was put
        dados.push_back(r);
        o.Poe(r.data());
    }
    EXPECT_EQ(o.Quantos(), quantos);
    std::stable_sort(dados.begin(), dados.end(),
                     [](const auto& a, const auto& b) { return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1]; });
    std::vector<quint64> r(palavras);
    for (size_t i = 0; i < quantos; ++i) {
        ASSERT_TRUE(o.Proximo(r.data())) << i;
        ASSERT_EQ(r, dados[i]) << i;
    }
    EXPECT_FALSE(o.Proximo(r.data()));
    EXPECT_FALSE(o.Proximo(r.data()));
}

TEST(OrdenacaoExterna, DevolveCadaRegistroUmaVezEmOrdemDentroEForaDaMemoria) {
    for (size_t palavras : {size_t{2}, size_t{3}, size_t{5}, size_t{67}}) {
        const size_t porTrecho = TOrdenacaoExterna::kBytesPorTrecho / (palavras * 8);
        for (size_t quantos :
             {size_t{0}, size_t{1}, porTrecho - 1, porTrecho, porTrecho + 1, 7 * porTrecho + 13})
            Confere(palavras, quantos, quantos / 2 + 1);
    }
}

TEST(OrdenacaoExterna, UmRegistroPostoDepoisDaLeituraEUmErro) {
    TOrdenacaoExterna o(2);
    const quint64 r[2] = {1, 2};
    o.Poe(r);
    quint64 lido[2];
    ASSERT_TRUE(o.Proximo(lido));
    EXPECT_THROW(o.Poe(r), std::logic_error);
}

}  // namespace
