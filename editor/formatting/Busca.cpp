// Find next, replace and replace all over the active sheet of SpreadAtivo.
#include "formatting/Busca.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

#include <vector>

namespace formatting {

using grid::skipIfRefused;

namespace {

bool mesmaCelula(const CelulaMarcada &m, const grid::Spread &g)
{
    return m.ativa && m.grade == &g && m.planilha == g.ActiveSheet() && m.col == g.ActiveCol() &&
           m.row == g.ActiveRow();
}

} // namespace

int FlagsDoModo(ModoBusca modo)
{
    switch (modo) {
    case ModoBusca::Igual: return 0;
    case ModoBusca::Parcial: return 2;
    case ModoBusca::IgualMaiusculas: return 8;
    }
    return 2;
}

int SubstituiNoTexto(QString &texto, const QString &procura, const QString &troca)
{
    if (procura.isEmpty())
        return 0;
    int n = 0;
    qsizetype p = 0;
    // Case-insensitive search on the text itself: an upper-cased copy may differ in length
    // ("ß" becomes "SS") and would misplace the cut.
    while ((p = texto.indexOf(procura, p, Qt::CaseInsensitive)) >= 0) {
        texto.replace(p, procura.size(), troca);
        p += troca.size();
        ++n;
    }
    return n;
}

QString TextoRelatorio(const ResultadoSubstituicao &r, Alcance alcance)
{
    QString t = r.substituicoes == 1
                    ? QStringLiteral("Foi realizada 1 substituição")
                    : QStringLiteral("Foram realizadas ") + QString::number(r.substituicoes) + QStringLiteral(" substituições");
    t += QStringLiteral(" na ") + (alcance == Alcance::Planilha ? QStringLiteral("Planilha") : QStringLiteral("Coluna")) +
         QStringLiteral(" Ativa!!!");
    QStringList mantidas;
    if (r.bloqueadas > 0)
        mantidas << (r.bloqueadas == 1 ? QStringLiteral("1 célula bloqueada")
                                       : QString::number(r.bloqueadas) + QStringLiteral(" células bloqueadas"));
    if (r.formulas > 0)
        mantidas << (r.formulas == 1 ? QStringLiteral("1 célula com fórmula")
                                     : QString::number(r.formulas) + QStringLiteral(" células com fórmula"));
    if (!mantidas.isEmpty())
        t += QStringLiteral(" (não alteradas: ") + mantidas.join(QStringLiteral(", ")) + QStringLiteral(")");
    return t;
}

bool Busca::TextosValidos() const
{
    if (Module1::TextoLocalizar.isEmpty()) {
        Module1::ExibeMensagem(31);
        return false;
    }
    return true;
}

void Busca::TerminaDestaque()
{
    if (!destaque_.ativa)
        return;
    destaque_.ativa = false;
    grid::Spread *g = destaque_.grade;
    if (!g || destaque_.planilha > g->SheetCount())
        return;
    // The remembered cell, whatever sheet the grid addresses or shows now.
    const int planilha = g->Sheet(), col = g->Col(), row = g->Row();
    skipIfRefused([&] { g->SetSheet(destaque_.planilha); });
    skipIfRefused([&] { g->SetCol(destaque_.col); });
    skipIfRefused([&] { g->SetRow(destaque_.row); });
    skipIfRefused([&] { g->SetBackColor(corFundo_); });
    skipIfRefused([&] { g->SetForeColor(corTexto_); });
    skipIfRefused([&] { g->SetSheet(planilha); });
    skipIfRefused([&] { g->SetCol(col); });
    skipIfRefused([&] { g->SetRow(row); });
}

void Busca::destaca(grid::Spread &g, int col, int row)
{
    TerminaDestaque();
    skipIfRefused([&] { g.SetActiveCell(col, row); });
    skipIfRefused([&] { g.SetCol(col); });
    skipIfRefused([&] { g.SetRow(row); });
    corFundo_ = g.BackColor();
    corTexto_ = g.ForeColor();
    destaque_ = {&g, g.Sheet(), col, row, true};
    achada_ = destaque_;
    skipIfRefused([&] { g.SetBackColor(corTexto_); });
    skipIfRefused([&] { g.SetForeColor(corFundo_); });
}

bool Busca::LocalizaProximo()
{
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g)
        return false;
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    const int flags = FlagsDoModo(modo);
    int col = g->ActiveCol(), row = g->ActiveRow();
    if (doTopo) {
        // The start from the top is kept here rather than as an active cell on row 0.
        doTopo = false;
        if (alcance == Alcance::Planilha)
            col = 1;
        row = 0;
    }
    const int ultima = g->MaxCols();
    for (;;) {
        const int r = g->SearchCol(col, row, -1, Module1::TextoLocalizar, flags);
        if (r > 0) {
            destaca(*g, col, r);
            return true;
        }
        if (alcance == Alcance::Coluna || col >= ultima)
            break;
        ++col;
        row = 0;
    }
    Module1::ExibeMensagem(30);
    destaque_.ativa = false;
    achada_.ativa = false;
    doTopo = true;
    return false;
}

void Busca::SubstituiAtual()
{
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g)
        return;
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    const int col = g->ActiveCol(), row = g->ActiveRow();
    // Only the cell found last, still active and still matching the chosen mode.
    if (mesmaCelula(achada_, *g) &&
        g->SearchCol(col, row - 1, row, Module1::TextoLocalizar, FlagsDoModo(modo)) == row) {
        skipIfRefused([&] { g->SetCol(col); });
        skipIfRefused([&] { g->SetRow(row); });
        if (!g->Formula().isEmpty()) {
            // Writing a text over it would drop the formula.
            Module1::ExibeMensagem(103);
        } else {
            Module1::CelulaBloqueada = g->Lock();
            Module1::TextoCelula = g->Text();
            QString novo = Module1::TextoCelula;
            if (SubstituiNoTexto(novo, Module1::TextoLocalizar, Module1::TextoSubstituir) > 0 &&
                Module1::EdicaoLiberada(true)) {
                Module1::GravaDesfazer(col, row, col, row, true, 0);
                skipIfRefused([&] { g->SetText(novo); });
                Module1::GravaDesfazer(col, row, col, row, false, 0);
                Module1::TextoCelula = novo;
                Module1::PastaAlterada[size_t(Module1::PastaAtiva)] = true;
            }
        }
    }
    achada_.ativa = false;
    LocalizaProximo();
}

ResultadoSubstituicao Busca::SubstituiTudo()
{
    ResultadoSubstituicao res;
    const QPointer<grid::Spread> g(Module1::SpreadAtivo);
    if (!g)
        return res;
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    const int flags = FlagsDoModo(modo);
    doTopo = false;  // replace all always starts from the top
    const int primeira = alcance == Alcance::Coluna ? g->ActiveCol() : 1;
    const int ultima = alcance == Alcance::Coluna ? primeira : g->MaxCols();
    destaque_.ativa = false;
    achada_.ativa = false;
    // The edit lock refuses the whole work once, before any cell is looked at; the report
    // follows as after every replace all, with nothing replaced.
    if (!Module1::EdicaoLiberada(false)) {
        Module1::ExibeMensagem(39, TextoRelatorio(res, alcance));
        return res;
    }

    Module1::MsgExtra = QStringLiteral("Efetuando a substituição de texto");
    Module1::Aguarde(8);
    if (!Module1::SegueAtiva(g)) {
        Module1::Aguarde(0);
        return res;
    }
    struct Troca {
        int col, row;
        QString texto;
    };
    std::vector<Troca> trocas;
    const QString &procura = Module1::TextoLocalizar;
    // The cells are read from the sheet itself: the cursor is moved only to write.
    const grid::Sheet &planilha = g->sheetAt(g->Sheet());
    for (int col = primeira; col <= ultima; ++col) {
        for (int row = 0; (row = g->SearchCol(col, row, -1, procura, flags)) > 0;) {
            if (planilha.hasFormula(col, row)) {
                ++res.formulas;
                continue;
            }
            if (planilha.format(col, row).lock) {
                ++res.bloqueadas;
                continue;
            }
            QString novo = planilha.text(col, row);
            const int n = SubstituiNoTexto(novo, procura, Module1::TextoSubstituir);
            if (n == 0)
                continue;
            res.substituicoes += n;
            trocas.push_back({col, row, std::move(novo)});
        }
    }
    if (!trocas.empty()) {
        // The level keeps the changed cells alone: over a sheet where they lie scattered, a
        // copy of the rectangle around them would cost more than the replacing itself.
        Module1::Celulas celulas;
        celulas.reserve(trocas.size());
        for (const Troca &t : trocas)
            celulas.emplace_back(t.col, t.row);
        Module1::GravaDesfazerCelulas(celulas, true, 0);
        for (const Troca &t : trocas) {
            skipIfRefused([&] { g->SetCol(t.col); });
            skipIfRefused([&] { g->SetRow(t.row); });
            skipIfRefused([&] { g->SetText(t.texto); });
        }
        Module1::GravaDesfazerCelulas(celulas, false, 0);
        Module1::TextoCelula = trocas.back().texto;
        skipIfRefused([&] { g->SetActiveCell(trocas.back().col, trocas.back().row); });
        Module1::PastaAlterada[size_t(Module1::PastaAtiva)] = true;
    }
    Module1::Aguarde(0);
    Module1::ExibeMensagem(39, TextoRelatorio(res, alcance));
    return res;
}

} // namespace formatting
