// The fixture of the sheet commands' tests: the editor started, workbook 1 active with a sheet
// of a known size, and what a test needs to set cells, select blocks and run a command.
#pragma once

#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"

#include <gtest/gtest.h>

class ComandoNaPlanilha : public ::testing::Test {
protected:
    EditorAberto e;
    workspace::MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        g().SetSheet(1);
        g().SetMaxCols(10);
        g().SetMaxRows(20);
        Module1::PastaAlterada[1] = false;
        Module1::BloqueioEdicao = false;
        e.mensagens.clear();
    }
    grid::Spread &g() { return *Module1::SpreadAtivo; }
    const grid::Sheet &folha(int s = 1) { return g().workbook().sheets[size_t(s - 1)]; }
    QString texto(int c, int r, int s = 1) { return folha(s).text(c, r); }
    void escreve(int c, int r, const QString &t, int s = 1) { g().setCellText(s, c, r, t); }
    // Each row r of the first column holds "r".
    void numeraLinhas(int de, int ate)
    {
        for (int r = de; r <= ate; ++r)
            escreve(1, r, QString::number(r));
    }
    void seleciona(std::initializer_list<std::array<int, 4>> blocos)
    {
        g().ClearSelection();
        for (const auto &b : blocos)
            g().AddSelection(b[0], b[1], b[2], b[3]);
    }
    // The command as a tool click runs it, answered in turn.
    void executa(int n, std::initializer_list<qint16> respostas = {})
    {
        e.respostas.assign(respostas.begin(), respostas.end());
        e.mensagens.clear();
        e.extras.clear();
        e.propostas.clear();
        m->SelecionouMdiOpcao(n);
    }
    bool alterada() const { return Module1::PastaAlterada[1]; }
    int nivel() const { return Module1::DesfazerNivel[1]; }
    const grid::Format &formato(int c, int r) { return folha().format(c, r); }
};
