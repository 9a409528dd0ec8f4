// Cell formatting commands.
#include "workspace/FormatosCelulas.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/FileDialog.h"
#include "workspace/FormSpread.h"
#include "workspace/LinhasInteiras.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <limits>

namespace Module1 {

using grid::skipIfRefused;

// Changes the look, type, span and lock of the selected cells. Most commands reduce to a small
// function that writes to the addressed cells, which AplicaFormatoEmBlocos hands to AplicaEmBlocos
// with the whole-line options. Pictures and spans write to the grid themselves, so they also make
// their own before and after undo records and mark the workbook as changed. For font and fill
// colour, the dialog step is separate from the step that applies the choice.
void AplicaFormatoEmBlocos(qint32 limite, qint16 msg, bool respeitaBloqueio,
                           const std::function<void(grid::Spread &)> &muda)
{
    OpcoesBlocos opcoes = EmLinhasInteiras(respeitaBloqueio, muda);
    opcoes.porFormato = true;
    AplicaEmBlocos(limite, msg, muda, opcoes);
}

int CodigoFigura(const QString &caminho)
{
    // The folder part is dropped first, so a dot in a folder's name is not taken for the start of
    // an extension.
    const QString nome = QFileInfo(caminho).fileName();
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString ext = ponto < 0 ? QStringLiteral("UNK") : nome.mid(ponto + 1).toUpper();
    // The position in this list is the code, so the order must stay: "foto.png" gives 4.
    static const QStringList codigos = {
        QStringLiteral("UNK"), QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("JPG"),
        QStringLiteral("PNG"), QStringLiteral("ICO"), QStringLiteral("TIF"), QStringLiteral("TGA"),
        QStringLiteral("PCX"), QStringLiteral("WBM"), QStringLiteral("WMF"), QStringLiteral("JP2"),
        QStringLiteral("JPC"),
    };
    // An extension outside the list, such as "jpeg", is found at -1 and becomes 0, the code of
    // "UNK".
    return std::max<int>(0, int(codigos.indexOf(ext)));
}

void FiguraNaCelula(int opcao)
{
    if (!SpreadAtivo)
        return;
    // The dialog lets other events run, and the window may be closed meanwhile. The pointer turns
    // null with the grid, and SegueAtiva is asked before g is used.
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    const QString nome = shared::DialogoArquivo(shared::Programa::Editor, JanelaPrincipal, shared::AcaoAbrir,
                                                ArquivoFigura, QStringLiteral("BMP"));
    ArquivoFigura = nome;
    if (nome.isEmpty() || !QFileInfo(nome).isFile() || !SegueAtiva(grade))
        return;
    // The grid keeps the file's bytes as they are; a file Qt cannot decode here would show as
    // an empty cell and travel on into saved workbooks, so it is refused before anything changes.
    QImageReader leitor(nome);
    const grid::Picture figura = leitor.read().isNull() ? grid::Picture() : grid::Spread::LoadPicture(nome, CodigoFigura(nome));
    if (figura.isNull()) {
        ExibeMensagem(81, QDir::toNativeSeparators(nome));
        return;
    }
    const int col = g.ActiveCol(), lin = g.ActiveRow();
    GravaDesfazer(col, lin, col, lin, true, 0);
    // With column 3, row 5 active, command 15 writes to the header of column 3, command 16 to the
    // header of row 5, and command 14 to the cell itself.
    const int alvoCol = opcao == 16 ? grid::kHeader : col;
    const int alvoLin = opcao == 15 ? grid::kHeader : lin;
    skipIfRefused([&] { g.SetCol(alvoCol); });
    skipIfRefused([&] { g.SetRow(alvoLin); });
    // The block's far corner is set to the same cell, so the writes below do not reach over a
    // block addressed earlier.
    skipIfRefused([&] { g.SetCol2(alvoCol); });
    skipIfRefused([&] { g.SetRow2(alvoLin); });
    // Read before the type changes, so that the cell's own alignment can be put back at the end.
    const int h = g.TypeHAlign(), v = g.TypeVAlign();
    skipIfRefused([&] { g.SetCellType(grid::CellTypePicture); });
    skipIfRefused([&] { g.SetTypePictPicture(figura); });
    GravaDesfazer(col, lin, col, lin, false, 0);
    PastaAlterada[size_t(PastaAtiva)] = true;
    // Addressed again, since recording the undo step may have moved the grid's addressing.
    skipIfRefused([&] { g.SetCol(alvoCol); });
    skipIfRefused([&] { g.SetRow(alvoLin); });
    skipIfRefused([&] { g.SetTypeHAlign(h); });
    skipIfRefused([&] { g.SetTypeVAlign(v); });
}

// A block of several cells becomes one span, and a single cell loses the span it anchors. For the
// whole sheet all spans are removed, after answer 6 to message 7.
void ExpandeCelulas()
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    for (qint32 i = 0; i <= UltimoBloco; ++i) {
        PegaBloco(i);
        // Copied out of the shared block variables, so the undo calls and the message cannot
        // change the corners halfway.
        const qint32 c1 = BlocoCol, l1 = BlocoLin, c2 = BlocoCol2, l2 = BlocoLin2;
        if (c1 != c2 || l1 != l2) {
            GravaDesfazer(c1, l1, c2, l2, true, 0);
            // Columns 2 to 4 and rows 2 to 5 give 4 - 2 + 1 = 3 columns by 5 - 2 + 1 = 4 rows.
            skipIfRefused([&] { g.AddCellSpan(c1, l1, c2 - c1 + 1, l2 - l1 + 1); });
        } else if (BlocoPlanilhaToda) {
            if (ExibeMensagem(7) != 6 || !SegueAtiva(grade))
                return;
            GravaDesfazer(c1, l1, c2, l2, true, 0);
            skipIfRefused([&] { g.RemoveCellSpan(grid::kAll, grid::kAll); });
        } else {
            GravaDesfazer(c1, l1, c2, l2, true, 0);
            skipIfRefused([&] { g.RemoveCellSpan(c1, l1); });
        }
        GravaDesfazer(c1, l1, c2, l2, false, 0);
        PastaAlterada[size_t(PastaAtiva)] = true;
    }
}

void AlinhaCelulas(int opcao)
{
    // The active cell's lock, seen by the dispatcher, is reported as well as the cells met.
    const bool ativaBloqueada = CelulaBloqueada;
    // Commands 23 and 26 give 0, 24 and 27 give 2, 25 and 28 give 1; up to 25 the value is
    // horizontal, above that vertical.
    const int valor = (opcao == 23 || opcao == 26) ? 0 : (opcao == 24 || opcao == 27) ? 2 : 1;
    const bool horizontal = opcao <= 25;
    AplicaFormatoEmBlocos(std::numeric_limits<qint32>::max(), 57, true, [&](grid::Spread &g) {
        if (horizontal)
            g.SetTypeHAlign(valor);
        else
            g.SetTypeVAlign(valor);
    });
    // Shown only when the bulk change did not leave the flag set.
    if (ativaBloqueada && !CelulaBloqueada)
        ExibeMensagem(57);
}

void FonteCelulas()
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    FonteDialogo.Nome = g.FontName();
    // The record holds whole sizes, so 9.75 is offered as 10.
    FonteDialogo.Tamanho = qint16(std::lround(g.FontSize()));
    FonteDialogo.Italico = g.FontItalic();
    FonteDialogo.Negrito = g.FontBold();
    FonteDialogo.Sublinhado = g.FontUnderline();
    FonteDialogo.Riscado = g.FontStrikethru();
    FonteDialogo.Cor = qint32(g.ForeColor());
    if (!EscolheFonte())
        return;
    AplicaFonte(FonteDialogo);
}

void AplicaFonte(const RegistroFonte &fonte)
{
    // The caller may pass the shared FonteDialogo itself; the copy keeps one look for every block
    // even if that record changes during the run.
    const RegistroFonte f = fonte;
    AplicaFormatoEmBlocos(500, 57, true, [&](grid::Spread &s) {
        s.SetFontName(f.Nome);
        s.SetFontSize(f.Tamanho);
        s.SetFontItalic(f.Italico);
        s.SetFontBold(f.Negrito);
        s.SetFontUnderline(f.Sublinhado);
        s.SetFontStrikethru(f.Riscado);
        s.SetForeColor(grid::Color(f.Cor));
    });
}

void CorCelulas()
{
    if (!SpreadAtivo)
        return;
    const qint32 cor = EscolheCor(qint32(SpreadAtivo->BackColor()));
    // The returned colour counts only when the dialog was confirmed.
    if (!DialogoOK)
        return;
    AplicaCor(cor);
}

void AplicaCor(qint32 cor)
{
    AplicaFormatoEmBlocos(3000, 57, true, [&](grid::Spread &g) { g.SetBackColor(grid::Color(cor)); });
}

void BloqueiaCelulas(bool bloqueia)
{
    if (!SpreadAtivo)
        return;
    // Locked cells are included here; otherwise unlocking would skip the very cells it is meant
    // for.
    AplicaFormatoEmBlocos(std::numeric_limits<qint32>::max(), 0, false,
                          [&](grid::Spread &g) { g.SetLock(bloqueia); });
}

void CaixasDeVerificacao()
{
    AplicaFormatoEmBlocos(4000, 57, true, [](grid::Spread &g) {
        // The type goes first, because the settings after it belong to a check box cell.
        g.SetCellType(grid::CellTypeCheckBox);
        g.SetTypeCheckType(0);
        g.SetTypeCheckCenter(true);
        g.SetTypeCheckText(QString());
        g.SetTypeCheckTextAlign(0);
    });
}

} // namespace Module1
