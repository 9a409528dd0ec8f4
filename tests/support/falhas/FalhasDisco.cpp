// The calls of the C library the fault injection stands in front of. Each one finds the real
// function once (dlsym RTLD_NEXT) and hands every call on unchanged unless the descriptor or
// path is watched and the call is the one chosen to fail.
#include "FalhasDisco.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace falhas {

namespace {

// Descriptors from 65536 up have no slot in the table and are never watched.
constexpr int MaxDescritores = 1 << 16;

// Every field below is read and written with m held; the atomics further down are what the
// wrappers look at without it.
struct Estado {
    std::mutex m;
    bool ativo = false;
    std::string prefixo;
    int operacao = -1; // -1: only counting
    long n = 0;
    int erro = 0;
    bool persistente = false;
    // Indexed by the value of Operacao; fsync and fdatasync share one slot, as do write, writev
    // and fwrite.
    long vistos[NumeroOperacoes] = {};
    long falhou = 0;
};

// A local static is built at its first use, so a call intercepted while other static objects are
// still being constructed finds it ready.
Estado &estado()
{
    static Estado e;
    return e;
}

// One flag per descriptor number, set when a file is opened and read by each write, sync and close
// without taking the lock.
std::atomic<bool> vigiado[MaxDescritores];
std::atomic<bool> algumAtivo{false};
// Only the process that armed the faults has them: children it starts (the Jet table copies)
// count calls of their own, which a sweep of this process's points cannot number; armaFilhos
// arms them apart.
std::atomic<pid_t> processoArmado{0};

// A forked child inherits the parent's processoArmado, but its own getpid() differs, so this is
// false there.
bool nesteProcesso() { return processoArmado.load(std::memory_order_relaxed) == ::getpid(); }

// Compares the leading bytes of the path as the caller spelled it: "/tmp/a" also matches
// "/tmp/ab", and a relative path is not resolved first. The atomic checks come before the lock, so
// an unarmed program pays little.
bool casa(const char *caminho)
{
    if (!caminho || !algumAtivo.load(std::memory_order_relaxed) || !nesteProcesso()) return false;
    Estado &e = estado();
    std::lock_guard g(e.m);
    return e.ativo && std::strncmp(caminho, e.prefixo.c_str(), e.prefixo.size()) == 0;
}

bool descritorVigiado(int fd) { return fd >= 0 && fd < MaxDescritores && vigiado[fd].load(std::memory_order_relaxed); }

void marca(int fd, bool sim)
{
    if (fd >= 0 && fd < MaxDescritores) vigiado[fd].store(sim, std::memory_order_relaxed);
}

// Counts one call of op on a watched file; the errno to fail it with, or 0.
int contaChamada(Operacao op)
{
    if (!nesteProcesso()) return 0;
    Estado &e = estado();
    std::lock_guard g(e.m);
    if (!e.ativo) return 0;
    // Counted before the kind is looked at, so contagem() covers all five kinds whichever one is
    // set to fail.
    const long k = ++e.vistos[int(op)];
    if (e.operacao != int(op)) return 0;
    // With n = 3 the third call fails and the fourth goes through; with persistente the fourth and
    // later ones fail too. As k starts at 1, n = 0 without persistente matches no call.
    if (k == e.n || (e.persistente && k > e.n)) {
        ++e.falhou;
        return e.erro;
    }
    return 0;
}

template <class F> F real(const char *nome)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

// The static is filled once per wrapper, at its first call. REAL(open, ...) declares real_open and
// looks up "open"; the closing (void)0 takes the caller's semicolon.
#define REAL(nome, tipo)                                  \
    static const auto real_##nome = falhas::real<tipo>(#nome); \
    (void)0

// Splits at the first four bars, so the prefix cannot hold one. "/tmp/x|fsync|2|5|1" makes the
// second fsync under /tmp/x, and each one after it, fail with errno 5. An operation name not in
// the list leaves the library unarmed.
void armaDoAmbiente()
{
    const char *texto = std::getenv("QORH_FALHA");
    if (!texto || !*texto) return;
    std::string s(texto);
    std::string partes[5];
    int k = 0;
    for (char c : s) {
        if (c == '|' && k < 4) ++k;
        else partes[k] += c;
    }
    // Same order as Operacao, since the index found is cast to it.
    static const char *nomes[] = {"write", "pwrite", "fsync", "rename", "close"};
    for (int op = 0; op < NumeroOperacoes; ++op)
        if (partes[1] == nomes[op])
            arma(partes[0], Operacao(op), std::atol(partes[2].c_str()), std::atoi(partes[3].c_str()), partes[4] == "1");
}

// Its initializer runs as the library is loaded, which arms a preloaded program before its main().
[[maybe_unused]] const bool armadoDoAmbiente = (armaDoAmbiente(), true);

} // namespace

const char *nome(Operacao op)
{
    static const char *nomes[] = {"write", "pwrite", "fsync", "rename", "close"};
    return nomes[int(op)];
}

// Starts the counts again from zero. Marks are set as files are opened, so a file opened before
// this call is not watched for its writes, syncs or close unless an earlier arming marked it.
void arma(const std::string &prefixo, Operacao op, long n, int erro, bool persistente)
{
    Estado &e = estado();
    std::lock_guard g(e.m);
    e.ativo = true;
    e.prefixo = prefixo;
    e.operacao = int(op);
    e.n = n;
    e.erro = erro;
    e.persistente = persistente;
    for (long &v : e.vistos) v = 0;
    e.falhou = 0;
    processoArmado = ::getpid();
    algumAtivo = true;
}

// arma runs first and releases the mutex, which is not recursive. Its n = 0 matches no call, so
// nothing can fail before operacao becomes -1.
void conta(const std::string &prefixo)
{
    arma(prefixo, Operacao::Write, 0, 0);
    std::lock_guard g(estado().m);
    estado().operacao = -1;
}

// Descriptors keep their marks, but contaChamada answers 0 and counts nothing while ativo is
// false.
void desarma()
{
    Estado &e = estado();
    std::lock_guard g(e.m);
    e.ativo = false;
    algumAtivo = false;
}

Contagem contagem()
{
    Estado &e = estado();
    std::lock_guard g(e.m);
    Contagem c;
    for (int i = 0; i < NumeroOperacoes; ++i) c.porOperacao[i] = e.vistos[i];
    return c;
}

long falhas()
{
    Estado &e = estado();
    std::lock_guard g(e.m);
    return e.falhou;
}

namespace {

// What armaFilhos changes in the environment, and the values it found there.
const char *const variaveisFilhos[] = {"LD_PRELOAD", "QORH_FALHA", "ASAN_OPTIONS"};
// An empty optional means the variable was not set, which desarmaFilhos restores by unsetting it.
std::optional<std::string> anteriores[std::size(variaveisFilhos)];
bool filhosArmados = false;

} // namespace

void armaFilhos(const std::string &prefixo, Operacao op, long n, int erro, bool persistente)
{
    // Saved only on the first of several calls in a row; a second save would take the armed values
    // for the original ones.
    if (!filhosArmados)
        for (size_t i = 0; i < std::size(variaveisFilhos); ++i) {
            const char *v = std::getenv(variaveisFilhos[i]);
            anteriores[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    filhosArmados = true;
    // The address of a function of this library gives the file it was loaded from, which the child
    // is to preload.
    Dl_info esta{};
    ::dladdr(reinterpret_cast<void *>(&armaFilhos), &esta);
    ::setenv("LD_PRELOAD", esta.dli_fname, 1);
    // Prefix "/tmp/x", Operacao::Write, n = 3 and erro = 28 give "/tmp/x|write|3|28", the form
    // armaDoAmbiente splits.
    const std::string falha = prefixo + '|' + nome(op) + '|' + std::to_string(n) + '|' + std::to_string(erro) +
                              (persistente ? "|1" : "");
    ::setenv("QORH_FALHA", falha.c_str(), 1);
    // A sanitized child takes the library loaded ahead of its runtime.
    const std::string asan = (anteriores[2] ? *anteriores[2] + ':' : std::string()) + "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
}

// Changes the environment only: a child already started keeps its faults.
void desarmaFilhos()
{
    if (!filhosArmados) return;
    for (size_t i = 0; i < std::size(variaveisFilhos); ++i)
        if (anteriores[i]) ::setenv(variaveisFilhos[i], anteriores[i]->c_str(), 1);
        else ::unsetenv(variaveisFilhos[i]);
    filhosArmados = false;
}

} // namespace falhas

using falhas::Operacao;

namespace {

int depoisDeAbrir(int fd, const char *caminho)
{
    // Stores false as well as true, so a reused descriptor number does not inherit the mark of the
    // file that had it before. A failed open passes through with its errno untouched.
    if (fd >= 0) falhas::marca(fd, falhas::casa(caminho));
    return fd;
}

mode_t modoDe(int flags, va_list &ap)
{
    // The caller passes a mode only with these flags, and reading an absent argument is undefined.
    // O_TMPFILE has several bits, one shared with O_DIRECTORY, so the whole mask is compared. The
    // mode is read as int.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

int falhaCom(int erro)
{
    errno = erro;
    return -1;
}

} // namespace

extern "C" {

int open(const char *caminho, int flags, ...)
{
    REAL(open, int (*)(const char *, int, ...));
    va_list ap;
    va_start(ap, flags);
    const mode_t modo = modoDe(flags, ap);
    va_end(ap);
    return depoisDeAbrir(real_open(caminho, flags, modo), caminho);
}

int open64(const char *caminho, int flags, ...)
{
    REAL(open64, int (*)(const char *, int, ...));
    va_list ap;
    va_start(ap, flags);
    const mode_t modo = modoDe(flags, ap);
    va_end(ap);
    return depoisDeAbrir(real_open64(caminho, flags, modo), caminho);
}

// glibc's fortified headers turn an open without a mode into this call, which would otherwise go
// by unseen.
int __open_2(const char *caminho, int flags)
{
    REAL(__open_2, int (*)(const char *, int));
    return depoisDeAbrir(real___open_2(caminho, flags), caminho);
}

int __open64_2(const char *caminho, int flags)
{
    REAL(__open64_2, int (*)(const char *, int));
    return depoisDeAbrir(real___open64_2(caminho, flags), caminho);
}

int openat(int dir, const char *caminho, int flags, ...)
{
    REAL(openat, int (*)(int, const char *, int, ...));
    va_list ap;
    va_start(ap, flags);
    const mode_t modo = modoDe(flags, ap);
    va_end(ap);
    // A path relative to dir is compared as written, not joined to the folder.
    return depoisDeAbrir(real_openat(dir, caminho, flags, modo), caminho);
}

int openat64(int dir, const char *caminho, int flags, ...)
{
    REAL(openat64, int (*)(int, const char *, int, ...));
    va_list ap;
    va_start(ap, flags);
    const mode_t modo = modoDe(flags, ap);
    va_end(ap);
    return depoisDeAbrir(real_openat64(dir, caminho, flags, modo), caminho);
}

int mkostemp(char *modelo, int flags)
{
    REAL(mkostemp, int (*)(char *, int));
    const int fd = real_mkostemp(modelo, flags);
    // The real call has by now written the final name into modelo, so that name is the one
    // compared.
    return depoisDeAbrir(fd, modelo);
}

int mkstemp(char *modelo)
{
    REAL(mkstemp, int (*)(char *));
    const int fd = real_mkstemp(modelo);
    return depoisDeAbrir(fd, modelo);
}

FILE *fopen(const char *caminho, const char *modo)
{
    REAL(fopen, FILE *(*)(const char *, const char *));
    FILE *f = real_fopen(caminho, modo);
    // The descriptor is marked here because the C library opens it internally, without passing
    // through the open wrapper above.
    if (f) depoisDeAbrir(fileno(f), caminho);
    return f;
}

FILE *fopen64(const char *caminho, const char *modo)
{
    REAL(fopen64, FILE *(*)(const char *, const char *));
    FILE *f = real_fopen64(caminho, modo);
    if (f) depoisDeAbrir(fileno(f), caminho);
    return f;
}

ssize_t write(int fd, const void *buf, size_t n)
{
    REAL(write, ssize_t (*)(int, const void *, size_t));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Write)) return falhaCom(erro);
    return real_write(fd, buf, n);
}

// One writev counts as one Write, however many buffers it gathers.
ssize_t writev(int fd, const struct iovec *v, int n)
{
    REAL(writev, ssize_t (*)(int, const struct iovec *, int));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Write)) return falhaCom(erro);
    return real_writev(fd, v, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    REAL(pwrite, ssize_t (*)(int, const void *, size_t, off_t));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Pwrite)) return falhaCom(erro);
    return real_pwrite(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    REAL(pwrite64, ssize_t (*)(int, const void *, size_t, off64_t));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Pwrite)) return falhaCom(erro);
    return real_pwrite64(fd, buf, n, at);
}

size_t fwrite(const void *buf, size_t tamanho, size_t n, FILE *f)
{
    REAL(fwrite, size_t (*)(const void *, size_t, size_t, FILE *));
    if (falhas::descritorVigiado(fileno(f)))
        if (const int erro = falhas::contaChamada(Operacao::Write)) {
            errno = erro;
            f->_flags |= 0x20; // glibc's _IO_ERR_SEEN: ferror() tells the writer too
            // Zero items written is how fwrite reports failure; it has no -1.
            return 0;
        }
    return real_fwrite(buf, tamanho, n, f);
}

int fsync(int fd)
{
    REAL(fsync, int (*)(int));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Fsync)) return falhaCom(erro);
    return real_fsync(fd);
}

// Numbered together with fsync: an fsync followed by an fdatasync are calls 1 and 2 of Fsync.
int fdatasync(int fd)
{
    REAL(fdatasync, int (*)(int));
    if (falhas::descritorVigiado(fd))
        if (const int erro = falhas::contaChamada(Operacao::Fsync)) return falhaCom(erro);
    return real_fdatasync(fd);
}

// Either name under the prefix is enough, and a rename with both there still counts once. A call
// made to fail never reaches the system, so both files stay as they were.
int rename(const char *de, const char *para)
{
    REAL(rename, int (*)(const char *, const char *));
    if (falhas::casa(de) || falhas::casa(para))
        if (const int erro = falhas::contaChamada(Operacao::Rename)) return falhaCom(erro);
    return real_rename(de, para);
}

int renameat(int d1, const char *de, int d2, const char *para)
{
    REAL(renameat, int (*)(int, const char *, int, const char *));
    if (falhas::casa(de) || falhas::casa(para))
        if (const int erro = falhas::contaChamada(Operacao::Rename)) return falhaCom(erro);
    return real_renameat(d1, de, d2, para);
}

int renameat2(int d1, const char *de, int d2, const char *para, unsigned flags)
{
    REAL(renameat2, int (*)(int, const char *, int, const char *, unsigned));
    if (falhas::casa(de) || falhas::casa(para))
        if (const int erro = falhas::contaChamada(Operacao::Rename)) return falhaCom(erro);
    return real_renameat2(d1, de, d2, para, flags);
}

int close(int fd)
{
    REAL(close, int (*)(int));
    int erro = 0;
    if (falhas::descritorVigiado(fd)) {
        // Cleared before the real close: once the number is free another thread may open a file on
        // it, and clearing later would wipe that file's mark.
        falhas::marca(fd, false);
        erro = falhas::contaChamada(Operacao::Close);
    }
    const int r = real_close(fd);
    // errno is set after the real close, which could otherwise overwrite it.
    return erro ? falhaCom(erro) : r;
}

int fclose(FILE *f)
{
    REAL(fclose, int (*)(FILE *));
    int erro = 0;
    if (f) {
        // Taken before the real fclose, after which f may no longer be used.
        const int fd = fileno(f);
        if (falhas::descritorVigiado(fd)) {
            falhas::marca(fd, false);
            erro = falhas::contaChamada(Operacao::Close);
        }
    }
    // Runs even when the call is to fail, so the buffer is flushed and the stream released; only
    // the result is replaced.
    const int r = real_fclose(f);
    if (erro) {
        errno = erro;
        return EOF;
    }
    return r;
}

} // extern "C"
