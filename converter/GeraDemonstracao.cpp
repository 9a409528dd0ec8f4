// Writes a demonstration installation for the converter into the folder given: a payroll
// installation (Folha/Geral, Folha/Lirvo/Basico, two sources Folha/Lirvo/Fonte001 and Fonte002)
// and a human-resources one (RH/Criador with the templates, RH/Geral, RH/Qo-RH), with a few rows
// in every payroll table. A folder that holds anything but an earlier demonstration is refused
// and left as it was.
#include "fixtures/Instalacao.h"
#include "fixtures/InstalacaoLinhas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

const char *const Marca = ".qorh-demonstracao";
constexpr int NumeroFonte = 1;
constexpr int OutraFonte = 2;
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

// The companies, legal processes, source parameters and cost centres as a payroll installation
// with two sources keeps them; every other table gets rows of the plain kind above. Company 1
// is source 1, company 2 source 2; each source has its own processes and service takers.
std::vector<fixtures::Campos> linhasCadastro(int slot, int fonte)
{
    using fixtures::com;
    switch (slot) {
    case 11: {
        auto e1 = fixtures::empresaFolha(1), e2 = fixtures::empresaFolha(2);
        // Company 1's memo names source 1's first process in its line 60.
        e1 = com(e1, {{"eSocial", fixtures::memoFolha({{4, "1"}, {5, "2"}, {13, "123.456.789-09"}, {60, "0000000-00.2023.5.02.0101"},
                                                       {62, "1+2+3"}, {63, "1"}},
                                                      80)}});
        return {e1, e2};
    }
    case 13:
        return {fixtures::processoFolha(1, 1, 101), com(fixtures::processoFolha(1, 2, 102), {{"Itens", "I002 I016"}}),
                fixtures::processoFolha(2, 1, 201)};
    case 24: {
        std::vector<fixtures::Campos> l;
        for (const char *periodo : {"202401", "202402", "202403"}) l.push_back(fixtures::fonteFolha(1, QString::fromLatin1(periodo)));
        l.push_back(com(fixtures::fonteFolha(2, QStringLiteral("202402")), {{"Reserva1", "2,0"}, {"TipoInscrição", "2"}}));
        return l;
    }
    case 31:
        if (fonte == NumeroFonte)
            return {fixtures::centroFolha(QStringLiteral("010101")), fixtures::centroFolha(QStringLiteral("010102")),
                    fixtures::centroFolha(QStringLiteral("020101")),
                    com(fixtures::centroFolha(QStringLiteral("0301")), {{"Nome", "Centro interno"}})};
        return {fixtures::centroFolha(QStringLiteral("050101"))};
    default: return {};
    }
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
        const fixtures::InstalacaoFolha outra = folha.outraFonte(OutraFonte);
        const fixtures::InstalacaoRH rh(pasta.filePath(QStringLiteral("RH")));
        for (const catalogo::Tabela &t : catalogo::tabelas()) {
            if (t.lado != catalogo::Lado::Origem) continue;
            const bool daPastaFonte = catalogo::banco(t.banco).pasta == catalogo::Pasta::FonteFolha;
            for (const fixtures::InstalacaoFolha *f : {&folha, &outra}) {
                if (f == &outra && !daPastaFonte) break; // the common tables are written once
                std::vector<fixtures::Campos> l = linhasCadastro(t.slot, f->numeroFonte());
                f->adiciona(t.slot, l.empty() ? linhas(t.definicao) : l);
            }
        }
        std::printf("Demonstração escrita em %s\n", qPrintable(QDir(pasta).absolutePath()));
        std::printf("Etapa 1: %s\n", qPrintable(QDir(folha.caminho(catalogo::Banco::OrgFUN)).absolutePath()));
        std::printf("   (ou a outra fonte: %s)\n", qPrintable(QDir(outra.caminho(catalogo::Banco::OrgFUN)).absolutePath()));
        std::printf("Etapa 2: %s\n", qPrintable(QDir(rh.modelo(catalogo::Banco::DestFUN)).absolutePath()));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("Demonstração não escrita: %1").arg(QString::fromUtf8(e.what())));
    }
    return 0;
}
