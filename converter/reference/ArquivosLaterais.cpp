// Finding and reading the side files of the payroll installation and of the human-resources one.
// The payroll side workbooks were written by a workbook control whose format is read nowhere
// here; an installation carries them in a format the grid reads, under their own name or beside
// it with the extension of that format.
#include "reference/ArquivosLaterais.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "grid/WorkbookFile.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"
#include "workflow/Conversao.h"

#include <QStringList>

namespace workflow::laterais {

namespace {

grid::FileResult paraResultado(const grid::excel::ExcelResult &r) { return {r.ok, r.error}; }

struct Leitor {
    const char *nome;
    grid::FileResult (*le)(const QString &caminho, grid::Workbook &livro);
};

// Every reader of the grid, tried in turn on the file's content whatever its name says. The one
// place to add a reader.
const Leitor leitores[] = {
    {"QS8", [](const QString &c, grid::Workbook &l) { return grid::loadWorkbook(c, l); }},
    {"XLSX", [](const QString &c, grid::Workbook &l) { return paraResultado(grid::excel::readXlsx(c, {}, l)); }},
    {"XLS", [](const QString &c, grid::Workbook &l) { return paraResultado(grid::excel::readXls(c, {}, l)); }},
};

const char *const extensoes[] = {".xlsx", ".xls", ".QS8"};

QString semExtensao(const QString &caminho)
{
    const QString nome = base::fileName(caminho);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto <= 0 ? caminho : base::siblingPath(caminho, nome.left(ponto));
}

} // namespace

QString Caminho(const QString &pasta, const QString &nome) { return base::resolvePath(base::joinPath(pasta, nome)); }

std::optional<grid::Workbook> LeLivro(const QString &caminho)
{
    QString arquivo = base::resolvePath(caminho);
    if (!base::fileExists(arquivo)) {
        arquivo.clear();
        for (const char *ext : extensoes) {
            const QString outro = base::resolvePath(semExtensao(caminho) + QLatin1String(ext));
            if (base::fileExists(outro)) {
                arquivo = outro;
                break;
            }
        }
        if (arquivo.isEmpty()) return std::nullopt;
    }
    QStringList motivos;
    for (const Leitor &leitor : leitores) {
        grid::Workbook livro;
        grid::FileResult r;
        try {
            r = leitor.le(arquivo, livro);
        } catch (const std::exception &e) {
            r = {false, QString::fromUtf8(e.what())};
        }
        if (r.ok && !livro.sheets.empty()) return livro;
        motivos << QLatin1String(leitor.nome) + QStringLiteral(": ") + r.error;
    }
    Registra(arquivo, QString(), QStringLiteral("Ler"), 0,
             QStringLiteral("planilha não reconhecida, tratada como ausente (") + motivos.join(QStringLiteral("; ")) +
                 QLatin1Char(')'));
    return std::nullopt;
}

std::optional<base::TextFile> LeTexto(const QString &caminho)
{
    if (!base::exists(caminho)) return std::nullopt;
    try {
        return base::readTextFile(caminho);
    } catch (const std::exception &e) {
        RegistraErro(caminho, QString(), QStringLiteral("Ler"), e);
    }
    return std::nullopt;
}

void RegistraErro(const QString &caminho, const QString &onde, const QString &operacao, const std::exception &e)
{
    if (auto *r = dynamic_cast<const base::RuntimeError *>(&e))
        Registra(caminho, onde, operacao, r->number(),
                 r->detail().isEmpty() ? r->description() : r->description() + QStringLiteral(" - ") + r->detail());
    else
        Registra(caminho, onde, operacao, 0, QString::fromUtf8(e.what()));
}

void Registra(const QString &caminho, const QString &onde, const QString &operacao, int numero,
              const QString &descricao)
{
    RegistraFalha(base::fileName(caminho), onde, operacao, numero, descricao);
}

} // namespace workflow::laterais
