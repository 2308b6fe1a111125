// The fair yardstick of a family's run: the raw client as a whole process of its own, doing what the
// family must do and nothing more. It starts, attaches the origin (which starts the embedded engine in
// the process), reads the family's origin tables to their end, attaches the destination, writes every
// row the family wrote (read beforehand from the family's own conversion and kept in a file, see
// MesmasLinhas.h), each table's INSERT prepared once and its values bound in their own types, commits in
// one transaction, detaches and ends. It links the client library alone: no Qt, nothing of the program.
//
//   cru_inteiro ORIGEM LINHAS DESTINO "SELECT ..." ["SELECT ..." ...]
//
// LINHAS is the rows file; an empty path (or a file with no table) writes nothing, which times the raw
// client's own start: attach both, commit, detach.

#include <ibase.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "LinhaCrua.h"

namespace {

[[noreturn]] void Falha(const ISC_STATUS* status, const char* onde) {
    char texto[512];
    const ISC_STATUS* v = status;
    std::fprintf(stderr, "cru_inteiro: %s:", onde);
    while (fb_interpret(texto, sizeof texto, &v)) std::fprintf(stderr, " %s", texto);
    std::fprintf(stderr, "\n");
    std::exit(1);
}

void Confere(const ISC_STATUS* status, const char* onde) {
    if (status[0] == 1 && status[1]) Falha(status, onde);
}

struct Banco {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    explicit Banco(const char* caminho) {
        const std::vector<char> dpb{isc_dpb_version1, isc_dpb_user_name, 6,   'S', 'Y', 'S', 'D', 'B', 'A',
                                    isc_dpb_lc_ctype, 7,                 'W', 'I', 'N', '1', '2', '5', '2'};
        isc_attach_database(status, 0, caminho, &db, static_cast<short>(dpb.size()), dpb.data());
        Confere(status, caminho);
        isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
        Confere(status, "start transaction");
    }
    ~Banco() {
        if (tr) isc_commit_transaction(status, &tr);
        isc_detach_database(status, &db);
    }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;
};

// Reads every row of the statement, each value into its own buffer, and drops it.
long LeAteOFim(Banco& b, const char* select) {
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(b.status, &b.db, &stmt);
    Confere(b.status, "allocate");
    std::vector<char> bytes(XSQLDA_LENGTH(1), 0);
    auto* saida = reinterpret_cast<XSQLDA*>(bytes.data());
    saida->version = SQLDA_VERSION1;
    saida->sqln = 1;
    isc_dsql_prepare(b.status, &b.tr, &stmt, 0, select, 3, saida);
    Confere(b.status, select);
    if (saida->sqld > saida->sqln) {
        const int n = saida->sqld;
        bytes.assign(XSQLDA_LENGTH(n), 0);
        saida = reinterpret_cast<XSQLDA*>(bytes.data());
        saida->version = SQLDA_VERSION1;
        saida->sqln = static_cast<ISC_SHORT>(n);
        isc_dsql_describe(b.status, &stmt, SQLDA_VERSION1, saida);
        Confere(b.status, "describe");
    }
    std::vector<std::vector<char>> buffers(static_cast<size_t>(saida->sqld));
    std::vector<short> nulos(static_cast<size_t>(saida->sqld));
    for (int k = 0; k < saida->sqld; ++k) {
        XSQLVAR& v = saida->sqlvar[k];
        buffers[static_cast<size_t>(k)].assign(static_cast<size_t>(v.sqllen) + sizeof(short), 0);
        v.sqldata = buffers[static_cast<size_t>(k)].data();
        v.sqlind = &nulos[static_cast<size_t>(k)];
    }
    isc_dsql_execute(b.status, &b.tr, &stmt, SQLDA_VERSION1, nullptr);
    Confere(b.status, "execute");
    long linhas = 0;
    while (isc_dsql_fetch(b.status, &stmt, SQLDA_VERSION1, saida) == 0) ++linhas;
    Confere(b.status, "fetch");
    isc_dsql_free_statement(b.status, &stmt, DSQL_drop);
    return linhas;
}

struct Tabela {
    std::string insercao;
    std::vector<char> modelo;
    std::vector<char> valores;
    uint64_t linhas = 0;
};

template <class T>
bool Le(std::ifstream& f, T& valor) {
    return static_cast<bool>(f.read(reinterpret_cast<char*>(&valor), sizeof valor));
}

bool LeBytes(std::ifstream& f, std::vector<char>& bytes) {
    uint64_t n = 0;
    if (!Le(f, n)) return false;
    bytes.resize(n);
    return n == 0 || static_cast<bool>(f.read(bytes.data(), static_cast<std::streamsize>(n)));
}

std::vector<Tabela> LeTabelas(const char* arquivo) {
    std::vector<Tabela> tabelas;
    if (!*arquivo) return tabelas;
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cru_inteiro: %s cannot be read\n", arquivo);
        std::exit(1);
    }
    for (;;) {
        Tabela t;
        std::vector<char> insercao;
        if (!LeBytes(f, insercao)) break;
        t.insercao.assign(insercao.begin(), insercao.end());
        if (!LeBytes(f, t.modelo) || !LeBytes(f, t.valores) || !Le(f, t.linhas)) {
            std::fprintf(stderr, "cru_inteiro: %s is cut short\n", arquivo);
            std::exit(1);
        }
        tabelas.push_back(std::move(t));
    }
    return tabelas;
}

void Grava(Banco& b, Tabela& t) {
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(b.status, &b.db, &stmt);
    Confere(b.status, "allocate");
    isc_dsql_prepare(b.status, &b.tr, &stmt, 0, t.insercao.c_str(), 1, nullptr);
    Confere(b.status, t.insercao.c_str());
    auto* entrada = reinterpret_cast<XSQLDA*>(t.modelo.data());
    char* p = t.valores.data();
    for (uint64_t linha = 0; linha < t.linhas; ++linha) {
        p = cru::LigaLinha(entrada, p);
        isc_dsql_execute(b.status, &b.tr, &stmt, SQLDA_VERSION1, entrada);
        Confere(b.status, "insert");
    }
    isc_dsql_free_statement(b.status, &stmt, DSQL_drop);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cru_inteiro ORIGEM LINHAS DESTINO \"SELECT ...\" ...\n");
        return 2;
    }
    std::vector<Tabela> tabelas = LeTabelas(argv[2]);
    long lidas = 0;
    {
        Banco origem(argv[1]);
        for (int i = 4; i < argc; ++i) lidas += LeAteOFim(origem, argv[i]);
        Banco destino(argv[3]);
        for (Tabela& t : tabelas) Grava(destino, t);
    }
    std::printf("%ld\n", lidas);
    return 0;
}
