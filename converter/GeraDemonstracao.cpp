// Writes a demonstration installation for the converter into the folder given: a payroll
// installation (Folha/Geral, Folha/Lirvo/Basico, two sources Folha/Lirvo/Fonte001 and Fonte002)
// and a human-resources one (RH/Criador with the templates, RH/Geral, RH/Qo-RH), with a few rows
// in every payroll table; the payroll databases are Jet files, as the payroll system keeps them.
// A folder that holds anything but an earlier demonstration is refused
// and left as it was.
#include "base/Numbers.h"
#include "converter/Demonstracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

const char *const Marca = ".qorh-demonstracao";
constexpr int LinhasPorTabela = 3;

int falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    base::keepCNumericLocale();
    if (argc != 2) return falha(QStringLiteral("Uso: Qo-RH-Dadiduvuz-Demo PASTA"));
    QDir pasta(QString::fromLocal8Bit(argv[1]));
    if (pasta.exists() && !pasta.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!pasta.exists(QString::fromLatin1(Marca)))
            return falha(QStringLiteral("A pasta %1 não está vazia e não é uma demonstração anterior.").arg(pasta.path()));
        for (const char *sub : {"Folha", "RH"}) {
            QDir antiga(pasta.filePath(QString::fromLatin1(sub)));
            if (antiga.exists() && !antiga.removeRecursively())
                return falha(QStringLiteral("Não foi possível apagar %1.").arg(antiga.path()));
        }
    }
    if (!QDir().mkpath(pasta.path())) return falha(QStringLiteral("Não foi possível criar %1.").arg(pasta.path()));
    QFile marca(pasta.filePath(QString::fromLatin1(Marca)));
    if (!marca.open(QIODevice::WriteOnly)) return falha(QStringLiteral("Não foi possível escrever em %1.").arg(pasta.path()));
    marca.close();
    try {
        const demonstracao::Instalacao inst = demonstracao::escreve(pasta.path(), LinhasPorTabela);
        std::printf("Demonstração escrita em %s\n", qPrintable(QDir(pasta).absolutePath()));
        std::printf("Etapa 1: %s\n", qPrintable(inst.etapa1));
        std::printf("   (ou a outra fonte: %s)\n", qPrintable(inst.outraFonte));
        std::printf("Etapa 2: %s\n", qPrintable(inst.etapa2));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("Demonstração não escrita: %1").arg(QString::fromUtf8(e.what())));
    }
    return 0;
}
