// Column-2 edits of the worksheet, before and after step 3.
#include "workflow/EdicaoPlanilha.h"
#include "workflow/Planilhas.h"

#include <array>

namespace workflow {

// Handles the start and end of an edit in the ColLirvo column of grade1. Mode 1 keeps the cell's
// text in codigoAnterior_, and mode 0 uses that text and the step flag to copy the edit to grade3,
// undo it through restaura, or move a whole row inside grade1. A mode 0 call therefore relies on
// the mode 1 call for the same cell. Both grids are held by reference and must outlive the object.
EdicaoPlanilha::EdicaoPlanilha(grid::Spread &grade1, grid::Spread &grade3, Ligacoes ligacoes)
    : grade1_(grade1), grade3_(grade3), ligacoes_(std::move(ligacoes)) {}

void EdicaoPlanilha::restaura(int row) { EscreveTexto(grade1_, ColLirvo, row, codigoAnterior_); }

void EdicaoPlanilha::Grade1_EditMode(int col, int row, int mode, bool changeMade) {
    if (col != ColLirvo) return;
    if (mode == 1) {
        grade1_.SetCol(ColLirvo);
        grade1_.SetRow(row);
        codigoAnterior_ = grade1_.Text();
        return;
    }
    if (mode != 0 || !changeMade) return;

    const QString novo = grade1_.GetText(ColLirvo, row);
    const bool etapa3 = ligacoes_.etapa3Feita && ligacoes_.etapa3Feita();
    // Past this test with step 3 done, codigoAnterior_ is empty, so the later calls to restaura
    // blank the cell.
    if (etapa3 && !codigoAnterior_.isEmpty()) {
        restaura(row);
        if (ligacoes_.mensagem) ligacoes_.mensagem(MsgJaSubstituida, QString());
        return;
    }
    const bool deducoes = row >= 500;
    // An edit in row 40 searches rows 321 to 499, one in row 510 searches 721 to 825.
    const int de = deducoes ? 721 : 321, ate = deducoes ? 825 : 499;

    if (!etapa3) {
        EscreveTexto(grade3_, ColLirvo, row, novo);
        return;
    }
    // An empty cell left empty changes nothing (no empty user row is "found" for it).
    if (novo.isEmpty()) return;

    // The edited row itself is left out: a code never finds its own row.
    int achada = 0;
    // Stops at the first match, so of duplicate codes the lowest row moves.
    for (int r = de; r <= ate && !achada; ++r)
        if (r != row && grade1_.GetText(ColLirvo, r) == novo) achada = r;
    if (!achada) {
        if (ligacoes_.mensagem) ligacoes_.mensagem(deducoes ? MsgDescontoAusente : MsgProventoAusente, QString());
        restaura(row);
        return;
    }
    // Without a message callback the answer is 0, which counts as a refusal and undoes the edit.
    const qint16 resposta = ligacoes_.mensagem
                                ? ligacoes_.mensagem(deducoes ? MsgTransfereDesconto : MsgTransfereProvento, QString())
                                : qint16(0);
    if (resposta != RespostaSim) {
        restaura(row);
        return;
    }
    std::array<QString, ColunasPlanilhaEventos + 1> transito; // TextoAux(1..19)
    for (int j = 1; j <= ColunasPlanilhaEventos; ++j) {
        transito[std::size_t(j)] = grade1_.GetText(j, achada);
        EscreveTexto(grade1_, j, achada, QString());
    }
    const bool substitui = ligacoes_.substituiDescricoes && ligacoes_.substituiDescricoes();
    for (int j = substitui ? 1 : 2; j <= ColunasPlanilhaEventos; ++j) EscreveTexto(grade1_, j, row, transito[std::size_t(j)]);
}

} // namespace workflow
