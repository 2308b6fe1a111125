#pragma once
// One kept row of fetched values bound as an insert's parameters, where they lie: per column the null
// indicator (8 bytes), then the value (a VARCHAR its length word and its characters), 8-aligned. The
// raw client's writers, the bench's and the whole process's, read their rows this way. Client library
// only.

#include <ibase.h>

#include <cstddef>
#include <cstring>

namespace cru {

inline size_t Alinha(size_t n) { return (n + 7) & ~size_t{7}; }

// Points every parameter of `entrada` at the row that starts at `p`; returns where the next row starts.
inline char* LigaLinha(XSQLDA* entrada, char* p) {
    for (int k = 0; k < entrada->sqld; ++k) {
        XSQLVAR& v = entrada->sqlvar[k];
        v.sqlind = reinterpret_cast<short*>(p);
        p += 8;
        if (*v.sqlind < 0) continue;
        v.sqldata = p;
        size_t tamanho = static_cast<size_t>(v.sqllen);
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short n;
            std::memcpy(&n, p, sizeof n);
            tamanho = sizeof(short) + static_cast<size_t>(n);
        }
        p += Alinha(tamanho);
    }
    return p;
}

}  // namespace cru
