// Opening, importing, saving and renewing the active workbook.
#include "workspace/ArquivosPasta.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "grid/TextImport.h"
#include "shared/FileDialog.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QFileInfo>

namespace Module1 {

namespace {

bool eExcel(const QString &tipo)
{
    return tipo == QLatin1String("XLS") || tipo == QLatin1String("XLSX");
}

bool formatoProprio(const QString &tipo)
{
    return tipo == QLatin1String("QS8") || tipo == QLatin1String("DO8");
}

void mostraGrade(bool visivel)
{
    if (FormAtivo)
        FormAtivo->view()->setVisible(visivel);
}

// The unsaved-changes question of the active workbook before its book is replaced; true to go
// on (Não, or Sim with the save completed).
bool podeSubstituir()
{
    if (!PastaAlterada[size_t(PastaAtiva)])
        return true;
    const qint16 r = ExibeMensagem(PastaAtiva + 23);
    if (r == 6)
        return SalvaPasta();
    return r == 7;
}

// Message 45: the password of a protected Excel workbook, typed masked; false when refused.
bool pedeSenha(const QString &nome, QString &senha)
{
    senha.clear();
    return ExibeMensagem(45, nome, 30, senha) == 1;
}

// Writes the active workbook under `nome` by its kind; false (with the reason shown) when the
// file was not written. Nothing is written for a kind the editor does not save.
bool grava(const QString &nome)
{
    const QString tipo = ExtensaoArquivo(nome);
    if (!formatoProprio(tipo) && !eExcel(tipo)) {
        ExibeMensagem(71, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (tipo \"") + tipo +
                              QStringLiteral("\" não é gravado: use QS8, DO8, XLS ou XLSX)"));
        return false;
    }
    if (!SpreadAtivo)
        return false;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    Aguarde(2);
    if (!SegueAtiva(grade)) {
        Aguarde(0);
        return false;
    }
    bool ok = false;
    if (formatoProprio(tipo))
        ok = g.SaveToFile(nome, false);
    else if (tipo == QLatin1String("XLS"))
        ok = g.ExcelExport(nome);
    else
        ok = g.Excel2007Export(nome);
    const QString motivo = g.LastFileError();
    const QStringList notas = g.LastFileNotes();
    QCoreApplication::processEvents();
    Aguarde(0);
    if (!ok) {
        ExibeMensagem(71, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (") + motivo + QStringLiteral(")"));
        return false;
    }
    if (eExcel(tipo) && !notas.isEmpty())
        ExibeMensagem(74, notas.join(QStringLiteral("; ")));
    return true;
}

// The "TXT" kind: the file's fields into the active sheet from the active cell, one undo level
// holding the sheet before and after.
bool importaTexto(const QString &nome)
{
    QString resposta = QStringLiteral("|");
    if (ExibeMensagem(60, QString(), 1, resposta) != 1 || !SpreadAtivo)
        return false;
    grid::Spread &g = *SpreadAtivo;
    const QString separador = grid::textImportSeparator(resposta);
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    const bool registra = g.Sheet() == 1;
    mostraGrade(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    const grid::TextImportResult r = grid::importDelimitedText(g, nome, separador, g.ActiveCol(), g.ActiveRow());
    if (r.ok) {
        GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
        PastaAlterada[size_t(PastaAtiva)] = true;
    } else if (registra) {
        // Nothing was written (the import refuses before its first cell): the level opened for
        // it is withdrawn, and its copy of the sheet let go.
        const size_t p = size_t(PastaAtiva);
        NiveisDesfazer[p][size_t(DesfazerNivel[p])].ConteudoAntes = {};
        DesfazerNivel[p] = qint16(DesfazerNivel[p] - 1);
        DesfazerTopo[p] = DesfazerNivel[p];
    }
    mostraGrade(true);
    QApplication::restoreOverrideCursor();
    if (!r.ok)
        ExibeMensagem(73, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (") + r.error + QStringLiteral(")"));
    return r.ok;
}

// Reads an Excel workbook, asking its password when it has one; false (message 4 said, or the
// password refused) leaves the book as it was.
bool leExcel(grid::Spread &g, const QString &nome, const QString &tipo)
{
    // A refused book: the wait window goes and the grid shows again before the box says why.
    const auto recusa = [](const QString &motivo) {
        Aguarde(0);
        mostraGrade(true);
        ExibeMensagem(4, motivo);
    };
    QString senha;
    bool protegido = false;
    if (tipo == QLatin1String("XLS")) {
        protegido = g.ExcelNeedsPassword(nome);
    } else {
        if (g.ExcelSheetList(nome) != 0) {
            // An XLS workbook under the XLSX name.
            recusa(QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (é uma planilha XLS, não XLSX)"));
            return false;
        }
        const int teste = g.Excel2007FileTest(nome);
        if (teste != 1 && teste != 2) {
            recusa(QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (não é uma planilha XLSX)"));
            return false;
        }
        protegido = teste == 2;
    }
    if (protegido) {
        const QPointer<grid::Spread> grade(&g);
        Aguarde(0);
        mostraGrade(true);
        if (!pedeSenha(nome, senha))
            return false;
        mostraGrade(false);
        Aguarde(1);
        if (!SegueAtiva(grade))
            return false;
    }
    const bool ok = tipo == QLatin1String("XLS") ? g.ExcelImport(nome, {}, senha) : g.Excel2007Open(nome, senha);
    if (!ok)
        recusa(g.LastFileError());
    return ok;
}

// Reads the grid's own format, asking message 40 to try again while it fails.
bool leProprio(grid::Spread &g, const QString &nome)
{
    const QPointer<grid::Spread> grade(&g);
    for (;;) {
        if (g.LoadFromFile(nome))
            return true;
        Aguarde(0);
        mostraGrade(true);
        const qint16 r = ExibeMensagem(40, nome + QStringLiteral(" (") + g.LastFileError() + QStringLiteral(")"));
        if (r != 6)
            return false;
        mostraGrade(false);
        Aguarde(1);
        if (!SegueAtiva(grade))
            return false;
    }
}

} // namespace

QString ExtensaoArquivo(const QString &nome)
{
    const int p = int(nome.lastIndexOf(QLatin1Char('.')));
    return p < 0 ? QString() : nome.mid(p + 1).toUpper();
}

void AbrePasta()
{
    if (!podeSubstituir())
        return;
    const QString nome = shared::DialogoArquivo(shared::Programa::Editor, JanelaPrincipal, shared::AcaoAbrir,
                                                ArquivoPasta[size_t(PastaAtiva)], QStringLiteral("QS8"));
    if (!nome.isEmpty())
        CarregaArquivo(nome);
}

void ImportaTexto()
{
    const QString nome = shared::DialogoArquivo(shared::Programa::Editor, JanelaPrincipal, shared::AcaoAbrir,
                                                QString(), QStringLiteral("TXT"));
    if (nome.isEmpty())
        return;
    if (ExtensaoArquivo(nome) != QLatin1String("TXT") && !podeSubstituir())
        return;
    CarregaArquivo(nome);
}

bool CarregaArquivo(const QString &nome)
{
    const QString tipo = ExtensaoArquivo(nome);
    if (tipo.isEmpty() || !QFileInfo(nome).isFile() || !SpreadAtivo || !FormAtivo)
        return false;
    if (!formatoProprio(tipo) && !eExcel(tipo) && tipo != QLatin1String("TXT")) {
        ExibeMensagem(4, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (tipo \"") + tipo +
                             QStringLiteral("\" não é lido pelo Qo-S8)"));
        return false;
    }
    if (tipo == QLatin1String("TXT"))
        return importaTexto(nome);
    if (!SpreadAtivo)
        return false;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    Aguarde(1);
    mostraGrade(false);
    const bool ok = SegueAtiva(grade) && (formatoProprio(tipo) ? leProprio(g, nome) : leExcel(g, nome, tipo));
    mostraGrade(true);
    if (!ok) {
        if (AguardeVisivel)
            Aguarde(0);
        return false;
    }
    ArquivoPasta[size_t(PastaAtiva)] = nome;
    TituloPasta(true);
    return true;
}

void CarregaLinhaComando(const QString &linha)
{
    const QString nome = linha; // the name may be ArquivoPasta(1) itself
    ArquivoPasta[1].clear();
    if (!QFileInfo(nome).isFile()) {
        ExibeMensagem(4, QStringLiteral("Arquivo não encontrado: ") + nome);
    } else {
        CarregaArquivo(nome);
    }
    if (FormAtivo)
        FormAtivo->setWindowTitle(FormAtivo->legenda());
}

bool SalvaPasta()
{
    const size_t p = size_t(PastaAtiva);
    if (ArquivoPasta[p].isEmpty())
        return SalvaPastaComo();
    if (!grava(ArquivoPasta[p]))
        return false;
    PastaAlterada[p] = false;
    QCoreApplication::processEvents();
    return true;
}

bool SalvaPastaComo()
{
    const size_t p = size_t(PastaAtiva);
    const QString nome = shared::DialogoArquivo(shared::Programa::Editor, JanelaPrincipal, shared::AcaoSalvar,
                                                ArquivoPasta[p], QStringLiteral("QS8"));
    if (nome.isEmpty())
        return false;
    const QString tipo = ExtensaoArquivo(nome);
    if (QFileInfo::exists(nome) && (formatoProprio(tipo) || eExcel(tipo)) && ExibeMensagem(47, nome) != 6)
        return false;
    if (!grava(nome))
        return false;
    ArquivoPasta[p] = nome;
    TituloPasta(false);
    return true;
}

void TituloPasta(bool limpaDesfazer)
{
    PastaAlterada[size_t(PastaAtiva)] = false;
    if (limpaDesfazer) {
        if (SpreadAtivo)
            grid::skipIfRefused([] { SpreadAtivo->SetSheet(1); });
        LimpaDesfazer();
    }
    if (FormAtivo)
        FormAtivo->setWindowTitle(FormAtivo->legenda());
    QCoreApplication::processEvents();
    Aguarde(0);
}

bool NovaPasta()
{
    if (ExibeMensagem(11) != 6)
        return true;
    if (PastaAlterada[size_t(PastaAtiva)]) {
        const qint16 r = ExibeMensagem(PastaAtiva + 23);
        if ((r == 6 && !SalvaPasta()) || (r != 6 && r != 7)) {
            FocaFormAtivo();
            return false;
        }
    }
    if (!SpreadAtivo)
        return true;
    grid::skipIfRefused([] { SpreadAtivo->SetSheet(1); });
    LimpaDesfazer();
    workspace::MontaLivroEmBranco(*SpreadAtivo);
    PastaAlterada[size_t(PastaAtiva)] = false;
    return true;
}

} // namespace Module1
