// Writes a demonstration installation for the converter into the folder given: a payroll
// installation (Folha/Geral, Folha/Lirvo/Basico, Folha/Lirvo/Fonte001) and a human-resources one
// (RH/Criador with the templates, RH/Geral, RH/Qo-RH), with a few rows in every payroll table.
// A folder that holds anything but an earlier demonstration is refused and left as it was.
#include "fixtures/Instalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

const char *const Marca = ".qorh-demonstracao";
constexpr int NumeroFonte = 1;
constexpr int LinhasPorTabela = 3;

// A value of the field's type for row n (1, 2, 3...), short enough for the field.
dao::Variant valor(const dao::FieldDef &f, int n, bool chave)
{
    using T = dao::DataType;
    switch (f.type) {
    case T::Boolean: return dao::Variant(n % 2 == 1);
    case T::Byte: return dao::Variant::byte(quint8(n));
    case T::Integer: return dao::Variant(short(chave ? n : n * 10));
    case T::Long: return dao::Variant(chave ? n : n * 100);
    case T::Currency: return dao::Variant::currency(n * 1250.5);
    case T::Single: return dao::Variant(float(n * 1.5));
    case T::Double: return dao::Variant(n * 2.25);
    case T::Date: return dao::Variant::date(45292 + 31 * (n - 1)); // 1 January 2024, then a month apart
    case T::Memo: return dao::Variant(QStringLiteral("Linha %1\nLinha %2").arg(n).arg(n + 1));
    case T::Text: {
        const int tamanho = f.size > 0 ? f.size : 255;
        QString t;
        if (f.name.contains(QStringLiteral("AnoMês"), Qt::CaseInsensitive) ||
            f.name.contains(QStringLiteral("Período"), Qt::CaseInsensitive))
            t = QStringLiteral("2024%1").arg(n, 2, 10, QLatin1Char('0'));
        else if (chave || tamanho <= 3)
            t = QString::number(n).rightJustified(qMin(tamanho, 3), QLatin1Char('0'));
        else
            t = QStringLiteral("%1 %2").arg(f.name).arg(n);
        return dao::Variant(t.left(tamanho));
    }
    default: return dao::Variant();
    }
}

std::vector<fixtures::Campos> linhas(const dao::TableDef &t)
{
    const dao::IndexDef *pk = t.index(QStringLiteral("PrimaryKey"));
    std::vector<fixtures::Campos> out;
    for (int n = 1; n <= LinhasPorTabela; ++n) {
        fixtures::Campos linha;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const bool chave = pk && std::find(pk->fields.begin(), pk->fields.end(), int(i)) != pk->fields.end();
            const dao::Variant v = valor(t.fields[i], n, chave);
            if (!v.isNull()) linha.emplace_back(t.fields[i].name, v);
        }
        out.push_back(linha);
    }
    return out;
}

int falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
        const fixtures::InstalacaoFolha folha(pasta.filePath(QStringLiteral("Folha")), NumeroFonte);
        const fixtures::InstalacaoRH rh(pasta.filePath(QStringLiteral("RH")));
        for (const catalogo::Tabela &t : catalogo::tabelas())
            if (t.lado == catalogo::Lado::Origem) folha.adiciona(t.slot, linhas(t.definicao));
        std::printf("Demonstração escrita em %s\n", qPrintable(QDir(pasta).absolutePath()));
        std::printf("Etapa 1: %s\n", qPrintable(QDir(folha.caminho(catalogo::Banco::OrgFUN)).absolutePath()));
        std::printf("Etapa 2: %s\n", qPrintable(QDir(rh.modelo(catalogo::Banco::DestFUN)).absolutePath()));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("Demonstração não escrita: %1").arg(QString::fromUtf8(e.what())));
    }
    return 0;
}
