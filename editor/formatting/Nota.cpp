// The note of a cell: its parts, its tag, and command 45.
#include "formatting/Nota.h"

#include "formatting/InputTag.h"
#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

namespace formatting {

namespace {
// Splits a stored note into title, separator line and text, joins such parts again, and runs the
// editor on the active cell's note. The test for a titled note is shared by the splitting and the
// tag, so both agree on where the text starts. The command passes the note and the tip look
// through globals: it fills them from the grid, opens the modal window, and writes them back
// between two undo records.
const QString CrLf = QStringLiteral("\r\n");

// The positions of the title line's and the separator line's CR LF of a titled note.
bool titulada(const QString &nota, qsizetype &p1, qsizetype &p2)
{
    p1 = nota.indexOf(CrLf);
    if (p1 < 0)
        return false;
    p2 = nota.indexOf(CrLf, p1 + 2);
    // An empty middle line is refused here, which also keeps the at(0) below within the string.
    if (p2 < 0 || p2 == p1 + 2)
        return false;
    const QString linha = nota.mid(p1 + 2, p2 - p1 - 2);
    return linha.count(linha.at(0)) == linha.size();
}
} // namespace

PartesNota SeparaNota(const QString &nota, const QString &separador)
{
    PartesNota p;
    p.separador = separador;
    qsizetype p1 = 0, p2 = 0;
    if (!titulada(nota, p1, p2)) {
        p.texto = nota;
        return p;
    }
    p.titulo = nota.left(p1);
    p.separador = nota.mid(p1 + 2, 1);
    // For "Aviso", CR LF, "====", CR LF, "abc", p1 is 5 and p2 is 11, so the count is 11 - 5 - 2 =
    // 4 and the text starts at 13.
    p.quantidade = int(p2 - p1 - 2);
    p.texto = nota.mid(p2 + 2);
    return p;
}

bool MontaNota(const PartesNota &partes, QString &nota)
{
    if (partes.titulo.isEmpty()) {
        nota = partes.texto;
        return true;
    }
    if (partes.separador.isEmpty() || partes.quantidade < 1 || partes.quantidade > 99)
        return false;
    // A longer separator counts only by its first character, since a mixed line would not be
    // recognised as a separator when the note is read again.
    nota = partes.titulo + CrLf + QString(partes.quantidade, partes.separador.at(0)) + CrLf + partes.texto;
    return true;
}

QString TagDaNota(const QString &nota)
{
    qsizetype p1 = 0, p2 = 0;
    return titulada(nota, p1, p2) ? nota.left(p2 + 2) : QString();
}

bool ComandoNota()
{
    using namespace Module1;
    // The modal window runs its own event loop, in which the grid may be destroyed; the guarded
    // pointer then becomes null.
    const QPointer<grid::Spread> g(SpreadAtivo);
    if (!g)
        return true;
    const int col = g->ActiveCol(), row = g->ActiveRow();
    auto endereca = [&] {
        grid::skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
        grid::skipIfRefused([&] { g->SetCol(col); });
        grid::skipIfRefused([&] { g->SetRow(row); });
    };
    endereca();
    // The locals start from the current look, so a refused read leaves that look in place.
    double tamanho = FonteDialogo.Tamanho;
    grid::Color fundo = grid::Color(FonteDialogo.CorFundo), cor = grid::Color(FonteDialogo.Cor);
    grid::skipIfRefused([&] {
        g->GetTextTipAppearance(FonteDialogo.Nome, tamanho, FonteDialogo.Negrito, FonteDialogo.Italico, fundo, cor);
    });
    FonteDialogo.Tamanho = TamanhoInteiro(tamanho);
    FonteDialogo.CorFundo = qint32(fundo);
    FonteDialogo.Cor = qint32(cor);
    // Cleared first, so a refused read opens the editor empty and not with the note of an earlier
    // call.
    MsgEntrada.clear();
    grid::skipIfRefused([&] { MsgEntrada = g->CellNote(); });
    {
        InputTag janela(JanelaPrincipal);
        janela.exec();
    }
    if (MsgEntrada == MarcaCancelaNota || !SegueAtiva(g))
        return true;
    GravaDesfazer(col, row, col, row, true, 0);
    endereca();
    grid::skipIfRefused([&] { g->SetCellTag(TagDaNota(MsgEntrada)); });
    grid::skipIfRefused([&] { g->SetCellNote(MsgEntrada); });
    grid::skipIfRefused([&] { g->SetTextTip(3); });
    grid::skipIfRefused([&] {
        g->SetTextTipAppearance(FonteDialogo.Nome, FonteDialogo.Tamanho, FonteDialogo.Negrito, FonteDialogo.Italico,
                                grid::Color(FonteDialogo.CorFundo), grid::Color(FonteDialogo.Cor));
    });
    GravaDesfazer(col, row, col, row, false, 0);
    PastaAlterada[size_t(PastaAtiva)] = true;
    return true;
}

} // namespace formatting
