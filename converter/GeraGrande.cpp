// Writes a large synthetic payroll installation (and the human-resources one beside it) into an
// empty folder: by default 500 employees over 10 years with 40 entries and 30 closings a month.
// Each size can be set on its own; the same sizes and seed give the same rows.
#include "base/Numbers.h"
#include "converter/Grande.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Prints the message to stderr in the console's local 8-bit encoding and gives 1, so that main can
// report a failure and end with a single return.
int falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Comes after the QCoreApplication constructor, which on Unix adopts the system's locale.
    base::keepCNumericLocale();
    grande::Tamanhos t;
    // Each option's name, help text and the field of t it fills. The loop that declares the
    // options and the one that reads them share this table, so a new size needs just one entry
    // here.
    struct Opcao {
        const char *nome, *descricao;
        int *valor;
    } opcoes[] = {
        {"funcionarios", "Funcionários da fonte 1.", &t.funcionarios},
        {"anos", "Anos de movimento (até 2024).", &t.anos},
        {"lancamentos", "Lançamentos por funcionário e mês.", &t.lancamentosPorMes},
        {"fechamentos", "Fechamentos por funcionário e mês fechado.", &t.fechamentosPorMes},
        {"permanentes", "Lançamentos permanentes por funcionário.", &t.permanentes},
        {"abertos", "Últimos meses sem fechamento.", &t.mesesAbertos},
        {"dependentes", "Dependentes por funcionário.", &t.dependentes},
        {"afastamentos", "Afastamentos por funcionário e ano.", &t.afastamentosPorAno},
        {"ferias", "Períodos aquisitivos por funcionário e ano.", &t.feriasPorAno},
        {"periodicos", "Linhas periódicas por funcionário e ano.", &t.periodicosPorAno},
        {"custos", "Centros de custo por funcionário e ano.", &t.custosPorAno},
    };
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Escreve uma instalação de folha grande, sintética, para testes."));
    p.addHelpOption();
    // The value already in t becomes the option's default. p.value() then gives that number back
    // when the option is left out, and the reading loop needs no test for absence.
    for (const Opcao &o : opcoes)
        p.addOption({QString::fromLatin1(o.nome), QString::fromUtf8(o.descricao), QStringLiteral("n"), QString::number(*o.valor)});
    p.addOption({QStringLiteral("semente"), QStringLiteral("Semente dos valores."), QStringLiteral("n"), QString::number(t.semente)});
    p.addPositionalArgument(QStringLiteral("pasta"), QStringLiteral("Pasta vazia onde escrever."));
    // Ends the program by itself after --help or an unknown option.
    p.process(app);
    if (p.positionalArguments().size() != 1) return falha(QStringLiteral("Uso: Qo-RH-Dadiduvuz-Grande [opções] PASTA"));
    for (const Opcao &o : opcoes) {
        bool ok = false;
        const int n = p.value(QString::fromLatin1(o.nome)).toInt(&ok);
        // The pointer tells which option is being read: the years must be 1 to 100, while the
        // other sizes may be 0, which leaves their rows out.
        if (!ok || n < 0 || (o.valor == &t.anos && (n < 1 || n > 100)))
            return falha(QStringLiteral("Valor inválido para --%1.").arg(QString::fromLatin1(o.nome)));
        *o.valor = n;
    }
    bool ok = false;
    t.semente = p.value(QStringLiteral("semente")).toULongLong(&ok);
    if (!ok) return falha(QStringLiteral("Valor inválido para --semente."));
    const QDir pasta(p.positionalArguments().first());
    // Hidden entries count too, so a folder with just a dot file in it is refused. Nothing has
    // been written up to this point.
    if (pasta.exists() && !pasta.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return falha(QStringLiteral("A pasta %1 não está vazia.").arg(pasta.path()));
    // Also succeeds when the folder already exists and is empty.
    if (!QDir().mkpath(pasta.path())) return falha(QStringLiteral("Não foi possível criar %1.").arg(pasta.path()));
    try {
        QElapsedTimer relogio;
        // The time covers the conversion to Jet files as well, since no option turns t.jet off.
        relogio.start();
        const grande::Instalacao inst = grande::escreve(pasta.path(), t);
        std::printf("Instalação escrita em %s: %lld linhas (%lld lançamentos, %lld fechamentos) em %.1f s\n",
                    qPrintable(pasta.absolutePath()), inst.linhas.total(), inst.linhas.lancamentos,
                    inst.linhas.fechamentos, relogio.elapsed() / 1000.0);
        std::printf("Etapa 1: %s\nEtapa 2: %s\n", qPrintable(inst.caminhos.etapa1), qPrintable(inst.caminhos.etapa2));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("Instalação não escrita: %1").arg(QString::fromUtf8(e.what())));
    }
    return 0;
}
