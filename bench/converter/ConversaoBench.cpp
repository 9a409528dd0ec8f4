// A whole conversion of one source of the large synthetic installation (step 4 headless: the
// payroll databases and every slot opened, the templates copied and opened, the converters, the
// closing, the compaction and the placing of the results) against its floor measured in the same
// run: a plain SQLite program that reads every row of the payroll tables the conversion opens
// and writes one destination row for each, in one transaction per database, with prepared
// statements.
//
// The installations' payroll databases are Jet files, as the payroll system keeps them; the 1x
// installation is also converted with them left SQLite files, which the floor copies.
//
// Quick size by default; QORH_BENCH_GRANDE=1 gives the full size (500 employees over 10 years,
// 40 entries and 30 closings a month). Prints, besides Google Benchmark's table:
//   ratio: conversion_vs_plain_copy   ours from SQLite over the floor, at 1x
//   ratio: conversion_from_jet_vs_from_sqlite   the same installation from Jet over from SQLite
//   ratio: jet_read_vs_mdb_export     every row of every payroll table read through the layer,
//                                     over mdb-export writing every table to /dev/null
//   ratio: growth_2x / growth_4x      time at 2x (4x) the entry rows (twice, four times the years,
//                                     with their closings and other yearly rows) over the 1x time,
//                                     divided by 2 (4)
// and on lines of their own the absolute figures: wall and CPU time of every run (of the Jet read,
// mdb-export and the 1x pair, run three times in turn, the fastest of each), rows per
// second, the peak resident memory of each run (VmHWM, and with its child processes: the Jet
// readers, mdb-export; their processor time is in the run's), the fixed cost on an installation with
// empty tables, and the longest gap between two turns of the event loop during each run. A gap
// is also given less the time the main thread was ready to run but waited for a processor
// (its run-queue wait, /proc/thread-self/schedstat): that part is the machine's load, not the
// program's work or waits; the longest gap so reduced is printed beside it.
// QORH_BENCH_ETAPAS=1 prints every step text with its time. QORH_BENCH_PAUSAS=1 also prints where the main thread was during every gap over 80 ms
// (QORH_BENCH_PAUSAS=N, N > 1: over N ms).
#include "converter/Grande.h"
#include "db/Database.h"
#include "support/Collect.h"
#include "support/Memoria.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

bool tamanhoCompleto() { return qEnvironmentVariableIntValue("QORH_BENCH_GRANDE") == 1; }

grande::Tamanhos tamanhos(int fator)
{
    grande::Tamanhos t;
    if (!tamanhoCompleto()) {
        t.funcionarios = 40;
        t.anos = 3;
    }
    if (fator < 0) {  // many source periods and nothing else: the period converter's growth
        t.funcionarios = 0;
        t.anos = -fator / 12;
        return t;
    }
    // More years, not more entries a month: a month holds at most fifty entry lines, so entries
    // beyond them would only be counted and left out, and the run would not grow with them.
    t.anos *= fator;
    if (fator == 0) {  // the fixed cost: tables without rows (but a year of parameters)
        t.funcionarios = 0;
        t.anos = 1;
    }
    return t;
}

struct Instalacao {
    QTemporaryDir dir;
    grande::Instalacao inst;
    double segundosEscrita = 0;
};

// By size factor; the SQLite installations (the payroll databases left SQLite files) apart.
std::map<int, std::unique_ptr<Instalacao>> &instalacoes(bool jet = true)
{
    static std::map<int, std::unique_ptr<Instalacao>> i, sqlite;
    return jet ? i : sqlite;
}

// Waits until what the generator or an earlier run wrote is on the disk, so that its writing
// out does not fall into the next measurement (a real source has long been on the disk).
void aguardaDisco() { ::sync(); }

// Reads every file under `pasta` once. A machine whose memory reclaim drops a file's cached pages
// soon after their last use (this one's does within seconds) would read an installation written
// minutes before its run from the disk and one written just before from memory: each run, ours
// and the references alike, starts with its sources read through.
void leArquivos(const QString &pasta)
{
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    std::vector<char> bloco(1 << 20);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            while (f.read(bloco.data(), qint64(bloco.size())) > 0) {
            }
    }
}

Instalacao &instalacao(int fator, bool jet = true)
{
    auto &i = instalacoes(jet)[fator];
    if (!i) {
        i = std::make_unique<Instalacao>();
        QElapsedTimer t;
        t.start();
        grande::Tamanhos ts = tamanhos(fator);
        ts.jet = jet;
        i->inst = grande::escreve(i->dir.path(), ts);
        i->segundosEscrita = t.elapsed() / 1000.0;
        aguardaDisco();
    }
    leArquivos(i->dir.path());
    return *i;
}

// The time the calling thread has waited for a processor while ready to run, in ms.
double esperaPorProcessador()
{
    std::FILE *f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0;
    unsigned long long executando = 0, esperando = 0;
    const int lidos = std::fscanf(f, "%llu %llu", &executando, &esperando);
    std::fclose(f);
    return lidos == 2 ? double(esperando) / 1e6 : 0;
}

// The processor time of this process and of the children it has waited for: the Jet readers
// (each reaped when its database closes, so a run's are all counted once it has closed them)
// and mdb-export.
double cpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    rusage filhos{};
    getrusage(RUSAGE_CHILDREN, &filhos);
    const auto segundos = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9 + segundos(filhos.ru_utime) + segundos(filhos.ru_stime);
}

long picoKb() { return benchsupport::statusKb("VmHWM:"); }

// The largest sum of this process's resident memory and its descendants' while a run goes,
// sampled every 10 ms from /proc: a child's memory is its own process's, which VmHWM leaves out,
// and its peak is gone once it is reaped. A child that lives less than a period may be missed;
// the process's own peak (VmHWM, exact) is the least the sum can be.
class PicoComFilhos {
public:
    void inicia()
    {
        para();
        maior_ = 0;
        parar_ = false;
        fio_ = std::thread([this] { amostra(); });
    }
    long encerra()
    {
        para();
        return std::max(maior_.load(), picoKb());
    }

private:
    void para()
    {
        parar_ = true;
        if (fio_.joinable()) fio_.join();
    }
    static long residenteKb(const std::string &statm)
    {
        std::ifstream f(statm);
        long total = 0, residente = 0;
        return f >> total >> residente ? residente * (sysconf(_SC_PAGESIZE) / 1024) : 0;
    }
    static pid_t pai(pid_t p)
    {
        std::ifstream f("/proc/" + std::to_string(p) + "/stat");
        std::string linha;
        std::getline(f, linha);
        const std::size_t fim = linha.rfind(')'); // the name, in parentheses, may hold anything
        if (fim == std::string::npos) return 0;
        char estado = 0;
        int ppid = 0;
        return std::sscanf(linha.c_str() + fim + 1, " %c %d", &estado, &ppid) == 2 ? pid_t(ppid) : 0;
    }
    void amostra()
    {
        const pid_t eu = getpid();
        std::set<pid_t> descendentes, outros; // each process of /proc is looked at once
        while (!parar_) {
            long soma = residenteKb("/proc/self/statm");
            if (DIR *d = opendir("/proc")) {
                while (const dirent *e = readdir(d)) {
                    const pid_t p = pid_t(std::atoi(e->d_name));
                    if (p <= 0 || p == eu || outros.count(p)) continue;
                    if (!descendentes.count(p)) {
                        const pid_t dele = pai(p);
                        if (dele != eu && !descendentes.count(dele)) {
                            outros.insert(p);
                            continue;
                        }
                        descendentes.insert(p);
                    }
                    soma += residenteKb("/proc/" + std::to_string(p) + "/statm");
                }
                closedir(d);
            }
            maior_ = std::max(maior_.load(), soma);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::thread fio_;
    std::atomic<bool> parar_{true};
    std::atomic<long> maior_{0};
};
PicoComFilhos picoComFilhos;

// Resets the peak resident size, so that VmHWM afterwards is this run's own, and starts the
// sampling of the run's memory with its children.
void zeraPico()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    picoComFilhos.inicia();
}

struct Medida {
    double parede = 0, cpu = 0, maiorPausa = 0;
    double esperaNaMaiorPausa = 0; // of the longest gap, the ms the main thread waited for a processor
    double maiorPausaSemEspera = 0; // the longest gap less its wait for a processor
    long pico = 0;
    long picoComFilhos = 0; // with the child processes' memory (PicoComFilhos)
    qint64 linhas = 0;
    std::string etapaDaMaiorPausa;  // the step text shown when the longest gap ended
    int vezes = 1;                  // how many runs these figures sum up
    double paredeMediana = 0;       // of those runs
};
std::map<std::string, Medida> &medidas()
{
    static std::map<std::string, Medida> m;
    return m;
}

// A run measured more than once (the two sides of a ratio, in turn): its wall and CPU time are those of
// its fastest run. On this shared machine the processor time of the very same run varies by up
// to a half from one run to the next, in spells that can take two runs of three, so that even a
// median is a draw; a run only ever gets slower by the machine, never faster, and the fastest is
// the closest to its own cost (the median is printed beside it). Its longest gap and its peak
// memory are the worst of all.
void registra(const std::string &nome, const Medida &m)
{
    static std::map<std::string, std::vector<Medida>> vezes;
    std::vector<Medida> &v = vezes[nome];
    v.push_back(m);
    Medida r = *std::max_element(v.begin(), v.end(), [](const Medida &a, const Medida &b) { return a.maiorPausa < b.maiorPausa; });
    const Medida &rapida = *std::min_element(v.begin(), v.end(), [](const Medida &a, const Medida &b) { return a.parede < b.parede; });
    r.parede = rapida.parede;
    r.cpu = rapida.cpu;
    std::vector<double> paredes;
    for (const Medida &u : v) {
        paredes.push_back(u.parede);
        r.pico = std::max(r.pico, u.pico);
        r.picoComFilhos = std::max(r.picoComFilhos, u.picoComFilhos);
        r.maiorPausaSemEspera = std::max(r.maiorPausaSemEspera, u.maiorPausaSemEspera);
    }
    std::sort(paredes.begin(), paredes.end());
    const size_t meio = paredes.size() / 2;
    r.paredeMediana = paredes.size() % 2 ? paredes[meio] : (paredes[meio - 1] + paredes[meio]) / 2;
    r.vezes = int(v.size());
    medidas()[nome] = r;
}

// Where the main thread is during a long gap: a watcher thread interrupts it with a signal every
// 20 ms once a gap has lasted three quarters of the limit, and the handler keeps the stack in a table made beforehand.
namespace amostras {

constexpr int Profundidade = 48, Capacidade = 8192;
qint64 limiteMs = 80;
struct Amostra {
    int pausa = 0, quadros = 0;
    void *pilha[Profundidade];
};
Amostra tabela[Capacidade];
std::atomic<int> usadas{0}, pausaAtual{0};
std::atomic<qint64> ultimaVolta{0};  // steady-clock ns of the last turn
std::atomic<bool> vigiando{false};
pthread_t principal;

qint64 agora() { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Pausa {
    int id;
    double ms, espera;
    QString etapa;
};
std::vector<Pausa> &longas()
{
    static std::vector<Pausa> l;
    return l;
}

bool ligadas() { return qEnvironmentVariableIntValue("QORH_BENCH_PAUSAS") > 0; }

void guarda(int)
{
    const int i = usadas.fetch_add(1);
    if (i >= Capacidade) return;
    tabela[i].pausa = pausaAtual.load();
    tabela[i].quadros = backtrace(tabela[i].pilha, Profundidade);
}

std::thread vigia;

void inicia()
{
    if (!ligadas()) return;
    void *aquece[4];
    backtrace(aquece, 4);  // loads the unwinder outside the handler
    principal = pthread_self();
    if (const int n = qEnvironmentVariableIntValue("QORH_BENCH_PAUSAS"); n > 1) limiteMs = n;
    struct sigaction sa {};
    sa.sa_handler = guarda;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &sa, nullptr);
    usadas = 0;
    longas().clear();
    ultimaVolta = agora();
    vigiando = true;
    vigia = std::thread([] {
        qint64 ultimaAmostra = 0;
        while (vigiando) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const qint64 t = agora();
            if (t - ultimaVolta.load() > limiteMs * 750'000 && t - ultimaAmostra > 20'000'000) {
                ultimaAmostra = t;
                pthread_kill(principal, SIGUSR2);
            }
        }
    });
}

// A turn of the event loop after a gap of `ms` (`espera` of it waiting for a processor), during `etapa`.
void volta(double ms, double espera, const QString &etapa)
{
    if (!vigiando) return;
    if (ms > limiteMs) longas().push_back({pausaAtual.load(), ms, espera, etapa});
    ++pausaAtual;
    ultimaVolta = agora();
}

std::string nome(void *endereco)
{
    Dl_info info{};
    if (!dladdr(endereco, &info) || !info.dli_fname) return "?";
    std::string s = std::strrchr(info.dli_fname, '/') ? std::strrchr(info.dli_fname, '/') + 1 : info.dli_fname;
    char deslocamento[32];
    std::snprintf(deslocamento, sizeof deslocamento, "+0x%lx",
                  (unsigned long)(static_cast<char *>(endereco) - static_cast<char *>(info.dli_fbase)));
    s += deslocamento;
    if (info.dli_sname) {
        int estado = 0;
        char *d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &estado);
        s += std::string(" ") + (estado == 0 && d ? d : info.dli_sname);
        std::free(d);
    }
    return s;
}

void encerra()
{
    if (!vigiando) return;
    vigiando = false;
    vigia.join();
    const int n = std::min(usadas.load(), Capacidade);
    for (const Pausa &p : longas()) {
        std::printf("gap %.1f ms (%.1f ms of it waiting for a processor) during \"%s\":\n", p.ms, p.espera,
                    p.etapa.toUtf8().constData());
        for (int i = 0; i < n; ++i) {
            if (tabela[i].pausa != p.id) continue;
            std::printf("  sample:\n");
            for (int q = 2; q < tabela[i].quadros && q < 2 + 24; ++q)
                std::printf("    %s\n", nome(tabela[i].pilha[q]).c_str());
        }
    }
}

} // namespace amostras

void BM_Conversao(benchmark::State &state)
{
    const int fator = int(state.range(0));
    const bool jet = state.range(1) != 0;
    Instalacao &inst = instalacao(fator, jet);
    Publicas::CarregaPrincipal(); // the worksheet as its template maps the payroll events
    workflow::Etapas etapas{};
    workflow::SelecionaFonte(etapas, inst.inst.caminhos.etapa1);
    workflow::SelecionaQoRH(etapas, inst.inst.caminhos.etapa2);
    etapas[3] = true; // the worksheet as its template left it
    Medida m;
    m.linhas = inst.inst.linhas.total();
    for (auto _ : state) {
        // Every turn the run gives the event loop, as the main window would take it.
        QElapsedTimer pausa;
        double maior = 0, esperaDaMaior = 0, maiorSemEspera = 0;
        double esperaAntes = esperaPorProcessador();
        QString etapa, etapaDaMaior;
        const auto mede = [&] {
            const double ms = pausa.nsecsElapsed() / 1e6;
            const double espera = esperaPorProcessador();
            const double esperou = std::min(ms, espera - esperaAntes);
            esperaAntes = espera;
            amostras::volta(ms, esperou, etapa);
            if (ms > maior) {
                maior = ms;
                esperaDaMaior = esperou;
                etapaDaMaior = etapa;
            }
            maiorSemEspera = std::max(maiorSemEspera, ms - esperou);
        };
        workflow::ligacoes().processaEventos = [&] {
            mede();
            QCoreApplication::processEvents();
            pausa.restart();
        };
        // QORH_BENCH_ETAPAS=1: every step text with the time it came, on stderr.
        static const bool mostraEtapas = qEnvironmentVariableIntValue("QORH_BENCH_ETAPAS") == 1;
        QElapsedTimer relogio;
        relogio.start();
        workflow::ligacoes().etapa = [&](const QString &t) {
            etapa = t;
            if (mostraEtapas) std::fprintf(stderr, "%8.3f %s\n", relogio.nsecsElapsed() / 1e9, t.toUtf8().constData());
        };
        etapas[4] = false;
        zeraPico();
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        amostras::inicia();
        pausa.start();
        workflow::Processa(etapas);
        etapa = QStringLiteral("(end of the run)");
        mede();
        amostras::encerra();
        m.parede = t.nsecsElapsed() / 1e9;
        m.cpu = cpu() - c0;
        m.pico = picoKb();
        m.picoComFilhos = picoComFilhos.encerra();
        m.maiorPausa = maior;
        m.esperaNaMaiorPausa = esperaDaMaior;
        m.maiorPausaSemEspera = maiorSemEspera;
        m.etapaDaMaiorPausa = etapaDaMaior.toStdString();
        workflow::ligacoes().processaEventos = nullptr;
        workflow::ligacoes().etapa = nullptr;
        state.PauseTiming();
        aguardaDisco();
        state.ResumeTiming();
        if (!etapas[4]) state.SkipWithError("the run did not complete");
    }
    registra((fator < 0 ? "conversion_" + std::to_string(-fator) + "_periods" : "conversion_" + std::to_string(fator) + "x") +
                 (jet ? "" : "_from_sqlite"),
             m);
}

// The floor: every row of the payroll databases the run opens, read and written once into a
// fresh database laid out like its source, in one transaction per database.
void copiaSimples(const QString &raiz, const QString &destinoPasta, qint64 &linhas)
{
    const QString folha = QDir(raiz).filePath("Folha");
    const QStringList fontes = {folha + "/Geral/GeralDBE.Mdb", folha + "/Lirvo/Basico/LirvoDBE.Mdb",
                                folha + "/Lirvo/Fonte001/LirvoGER.Mdb", folha + "/Lirvo/Fonte001/LirvoFUN.Mdb",
                                folha + "/Lirvo/Fonte001/LirvoLAN.Mdb"};
    int n = 0;
    for (const QString &fonte : fontes) {
        const QString destino = QDir(destinoPasta).filePath(QString("copia%1.sqlite").arg(++n));
        QFile::remove(destino);
        sqlite3 *de = nullptr, *para = nullptr;
        sqlite3_open_v2(fonte.toUtf8().constData(), &de, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open(destino.toUtf8().constData(), &para);
        sqlite3_exec(para, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *esquema = nullptr;
        sqlite3_prepare_v2(de, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC", -1,
                           &esquema, nullptr);
        QStringList tabelas;
        while (sqlite3_step(esquema) == SQLITE_ROW) {
            sqlite3_exec(para, reinterpret_cast<const char *>(sqlite3_column_text(esquema, 2)), nullptr, nullptr, nullptr);
            if (QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(esquema, 0))) == "table")
                tabelas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(esquema, 1)));
        }
        sqlite3_finalize(esquema);
        for (const QString &t : tabelas) {
            const QByteArray q = ("\"" + QString(t).replace('"', "\"\"") + "\"").toUtf8();
            sqlite3_stmt *le = nullptr, *escreve = nullptr;
            sqlite3_prepare_v2(de, ("SELECT * FROM " + q).constData(), -1, &le, nullptr);
            const int colunas = sqlite3_column_count(le);
            QByteArray marcas = "?";
            for (int c = 1; c < colunas; ++c) marcas += ",?";
            sqlite3_prepare_v2(para, ("INSERT INTO " + q + " VALUES(" + marcas + ")").constData(), -1, &escreve, nullptr);
            while (sqlite3_step(le) == SQLITE_ROW) {
                for (int c = 0; c < colunas; ++c) sqlite3_bind_value(escreve, c + 1, sqlite3_column_value(le, c));
                sqlite3_step(escreve);
                sqlite3_reset(escreve);
                ++linhas;
            }
            sqlite3_finalize(le);
            sqlite3_finalize(escreve);
        }
        sqlite3_exec(para, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(para);
        sqlite3_close(de);
    }
}

void BM_CopiaSimples(benchmark::State &state)
{
    Instalacao &inst = instalacao(1, false);
    QTemporaryDir destino;
    Medida m;
    for (auto _ : state) {
        m.linhas = 0;
        zeraPico();
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        copiaSimples(inst.dir.path(), destino.path(), m.linhas);
        m.parede = t.nsecsElapsed() / 1e9;
        m.cpu = cpu() - c0;
        m.pico = picoKb();
        m.picoComFilhos = picoComFilhos.encerra();
        state.PauseTiming();
        aguardaDisco();
        state.ResumeTiming();
    }
    medidas()["plain_copy_1x"] = m;
}

const QStringList &bancosFolha()
{
    static const QStringList b = {"/Folha/Geral/GeralDBE.Mdb", "/Folha/Lirvo/Basico/LirvoDBE.Mdb", "/Folha/Lirvo/Fonte001/LirvoGER.Mdb",
                                  "/Folha/Lirvo/Fonte001/LirvoFUN.Mdb", "/Folha/Lirvo/Fonte001/LirvoLAN.Mdb"};
    return b;
}

// Every row of every table of the Jet installation's payroll databases, every field read,
// through the database layer; the five databases opened first, as a run opens them.
void BM_LeituraJet(benchmark::State &state)
{
    Instalacao &inst = instalacao(1);
    Medida m;
    for (auto _ : state) {
        m.linhas = 0;
        zeraPico();
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        std::vector<dao::Database> bancos;
        for (const QString &b : bancosFolha()) bancos.push_back(dao::OpenDatabase(inst.dir.path() + b, dao::OpenMode::Shared));
        for (dao::Database &db : bancos) {
            for (const QString &tabela : db.TableNames()) {
                dao::Recordset rs = db.OpenRecordset(tabela);
                for (; !rs.Eof(); rs.MoveNext(), ++m.linhas)
                    for (int f = 0; f < rs.FieldCount(); ++f) benchmark::DoNotOptimize(rs.Fields(f).Value());
            }
            db.Close();
        }
        m.parede = t.nsecsElapsed() / 1e9;
        m.cpu = cpu() - c0;
        m.pico = picoKb();
        m.picoComFilhos = picoComFilhos.encerra();
    }
    registra("jet_read_1x", m);
}

// The same rows written out by mdbtools' mdb-export, one table at a time, to /dev/null.
void BM_MdbExport(benchmark::State &state)
{
    Instalacao &inst = instalacao(1);
    Medida m;
    for (auto _ : state) {
        zeraPico();
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        for (const QString &b : bancosFolha()) {
            QProcess lista;
            lista.start("mdb-tables", {"-1", inst.dir.path() + b});
            lista.waitForFinished(-1);
            for (const QString &tabela : QString::fromUtf8(lista.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
                QProcess p;
                p.setStandardOutputFile(QProcess::nullDevice());
                p.start("mdb-export", {inst.dir.path() + b, tabela});
                p.waitForFinished(-1);
            }
        }
        m.parede = t.nsecsElapsed() / 1e9;
        m.cpu = cpu() - c0;
        m.pico = picoKb();
        m.picoComFilhos = picoComFilhos.encerra();
    }
    registra("mdb_export_1x", m);
}

BENCHMARK(BM_CopiaSimples)->Unit(benchmark::kMillisecond)->Iterations(1);
// Each pair that stands in one ratio runs three times in turn (see registra): a single pair of
// runs on this shared machine can differ by a half. The Jet read and mdb-export first:
BENCHMARK(BM_LeituraJet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MdbExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LeituraJet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MdbExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LeituraJet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MdbExport)->Unit(benchmark::kMillisecond)->Iterations(1);
// then the 1x installation from SQLite and from Jet.
BENCHMARK(BM_Conversao)
    ->Args({1, 0})->Args({1, 1})->Args({1, 0})->Args({1, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Conversao)->Args({0, 1})->Args({2, 1})->Args({4, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
// 2,004 periods of Configuração (and 167 of Fontes): a whole run whose converters have little
// else to do, against the fixed cost.
BENCHMARK(BM_Conversao)->Args({-2004, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("size: %s\n", tamanhoCompleto() ? "full (QORH_BENCH_GRANDE=1)" : "quick (QORH_BENCH_GRANDE=1 for the full size)");
    for (const auto &[fator, inst] : instalacoes())
        std::printf(fator < 0 ? "installation of %d periods: %lld rows (%lld entries, %lld closings) written in %.2f s (%.0f rows/s)\n"
                              : "installation %dx: %lld rows (%lld entries, %lld closings) written in %.2f s (%.0f rows/s)\n", std::abs(fator),
                    inst->inst.linhas.total(), inst->inst.linhas.lancamentos, inst->inst.linhas.fechamentos,
                    inst->segundosEscrita, inst->inst.linhas.total() / std::max(inst->segundosEscrita, 1e-9));
    for (const auto &[nome, m] : medidas())
        std::printf("%s: %swall %.3f s, cpu %.3f s, %.0f rows/s, VmHWM %ld kB, with its child processes %ld kB%s\n", nome.c_str(),
                    m.vezes > 1 ? QStringLiteral("%1 runs (median wall %2 s), fastest: ").arg(m.vezes).arg(m.paredeMediana, 0, 'f', 3)
                                      .toUtf8()
                                      .constData()
                                : "",
                    m.parede, m.cpu, m.linhas / std::max(m.parede, 1e-9), m.pico, m.picoComFilhos,
                    nome.rfind("conversion", 0) == 0
                        ? QString(", longest event-loop gap %1 ms (during \"%2\", %3 ms of it waiting for a processor), "
                                  "longest gap less its wait for a processor %4 ms")
                              .arg(m.maiorPausa, 0, 'f', 1)
                              .arg(QString::fromStdString(m.etapaDaMaiorPausa))
                              .arg(m.esperaNaMaiorPausa, 0, 'f', 1)
                              .arg(m.maiorPausaSemEspera, 0, 'f', 1)
                              .toUtf8()
                              .constData()
                        : "");
    const auto &ms = medidas();
    const auto tempo = [&](const char *n) { const auto it = ms.find(n); return it == ms.end() ? 0.0 : it->second.parede; };
    const double um = tempo("conversion_1x"), zero = tempo("conversion_0x"), chao = tempo("plain_copy_1x");
    if (zero > 0) std::printf("fixed cost (empty tables): wall %.3f s\n", zero);
    const double umSqlite = tempo("conversion_1x_from_sqlite");
    // The floor is a copy of SQLite files: it stands against the conversion from SQLite.
    if (umSqlite > 0 && chao > 0) std::printf("ratio: conversion_vs_plain_copy %.3f\n", umSqlite / chao);
    if (um > 0 && umSqlite > 0) std::printf("ratio: conversion_from_jet_vs_from_sqlite %.3f\n", um / umSqlite);
    if (tempo("jet_read_1x") > 0 && tempo("mdb_export_1x") > 0)
        std::printf("ratio: jet_read_vs_mdb_export %.3f\n", tempo("jet_read_1x") / tempo("mdb_export_1x"));
    if (ms.count("conversion_1x") && ms.count("conversion_1x_from_sqlite"))
        std::printf("peak memory with the child processes: conversion from Jet %ld kB, from SQLite %ld kB (%.2f x)\n",
                    ms.at("conversion_1x").picoComFilhos, ms.at("conversion_1x_from_sqlite").picoComFilhos,
                    double(ms.at("conversion_1x").picoComFilhos) / double(std::max(1L, ms.at("conversion_1x_from_sqlite").picoComFilhos)));
    if (um > 0 && tempo("conversion_2x") > 0) std::printf("ratio: growth_2x %.3f\n", tempo("conversion_2x") / um / 2);
    if (um > 0 && tempo("conversion_4x") > 0) std::printf("ratio: growth_4x %.3f\n", tempo("conversion_4x") / um / 4);
    return 0;
}
