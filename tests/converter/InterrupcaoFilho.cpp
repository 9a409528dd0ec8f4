// Step 4 headless on the installation of the two files given (steps 1 and 2), the worksheet as
// its template maps the payroll events. Each step text the run shows is printed on its own line as it comes.
// With a third argument K the program kills itself (SIGKILL, nothing cleaned up) when the run
// shows its K-th step text; with -K it stops there until a line comes on its standard input.
// QORH_JET_LINHAS_POR_PARTE=N copies a Jet table of 2N rows or more in parts (N rows each at
// least), as large tables are. Exits 0 when the run completed, 2 when it did not.
#include "base/Numbers.h"
#include "db/Internal.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    base::keepCNumericLocale();
    if (argc < 3) return 1;
    const int morreEm = argc > 3 ? std::atoi(argv[3]) : 0;
    if (const int n = qEnvironmentVariableIntValue("QORH_JET_LINHAS_POR_PARTE"); n > 0) dao::detail::setJetPartRows(n);
    int etapas = 0;
    Publicas::CarregaPrincipal(); // the worksheet as its template maps the payroll events
    workflow::ligacoes().etapa = [&](const QString &texto) {
        std::printf("%s\n", texto.toUtf8().constData());
        std::fflush(stdout);
        ++etapas;
        if (etapas == morreEm) ::kill(::getpid(), SIGKILL);
        if (etapas == -morreEm) {
            // Paused mid-run, for a second instance to meet this one: goes on at a line on stdin.
            std::printf("pausa\n");
            std::fflush(stdout);
            char linha[8];
            if (!std::fgets(linha, sizeof linha, stdin)) return;
        }
    };
    workflow::Etapas e{};
    if (!workflow::SelecionaFonte(e, QString::fromLocal8Bit(argv[1])) || !workflow::SelecionaQoRH(e, QString::fromLocal8Bit(argv[2])))
        return 1;
    e[3] = true;
    workflow::Processa(e);
    return e[4] ? 0 : 2;
}
