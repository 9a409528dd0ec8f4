// Disk faults on demand, for the tests of every path that writes a user's file. The library
// stands in front of the C library's write, pwrite, fsync/fdatasync, rename and close (and the
// stdio fwrite/fclose some writers use): linked into a test program it sees the calls of the
// program and of every library it uses (SQLite, Qt, libxlsxwriter's zip writer), and it can as
// well be preloaded into another program (LD_PRELOAD, armed through QORH_FALHA, below).
//
// Only files whose path starts with the watched prefix count (a folder opened to be synced
// counts as its path); the N-th call of the chosen kind fails with the chosen errno, and with
// `persistente` every later call of that kind too, as a disk that is full stays full. A failed
// write writes nothing; a failed close still closes the descriptor, as the system does. A stdio
// writer is seen at its fwrite and fclose calls (a failed fwrite writes nothing and sets the
// stream's error); the writes the C library makes inside them are its own and not seen.
#pragma once

#include <string>

namespace falhas {

enum class Operacao { Write = 0, Pwrite, Fsync, Rename, Close };
inline constexpr int NumeroOperacoes = 5;
const char *nome(Operacao op);

struct Contagem {
    long porOperacao[NumeroOperacoes] = {};
    long operator[](Operacao op) const { return porOperacao[int(op)]; }
};

// Watches the paths under prefixo and fails the n-th call (1-based) of op with erro.
void arma(const std::string &prefixo, Operacao op, long n, int erro, bool persistente = false);
// Watches the paths under prefixo and only counts.
void conta(const std::string &prefixo);
// Stops watching; what was counted stays readable.
void desarma();
// The calls seen on watched paths since the last arma/conta.
Contagem contagem();
// How many calls were made to fail since the last arma.
long falhas();

// The same fault for every child process this one starts from now on, each counting its own
// calls (the library preloaded into it through the environment and armed there by QORH_FALHA,
// below): for the files a program leaves to its children to write, as the Jet tables' copies.
// desarmaFilhos gives the environment back as it was.
void armaFilhos(const std::string &prefixo, Operacao op, long n, int erro, bool persistente = false);
void desarmaFilhos();

} // namespace falhas

// QORH_FALHA="prefixo|operacao|n|errno[|persistente]" (operacao: write, pwrite, fsync, rename or
// close; errno as a number) arms the library when it is preloaded into a program.
