// What the worksheet tests share: the main window's three grids at their state after start,
// and a message box that records what it was asked and answers from a list.
#pragma once

#include "workflow/CarregaEventos.h"
#include "workflow/Planilhas.h"

#include <QList>
#include <QPair>
#include <deque>

namespace planilhatest {

struct Janela {
    grid::Spread grade1, grade2, grade3;
    Janela() {
        workflow::MontaPlanilhas(grade1, grade2, grade3);
        workflow::RestauraPlanilha(grade1, grade2, grade3);
    }
    workflow::Grades grades() { return {grade1, grade2, grade3}; }
};

// Each call is recorded; the answer is the next of `respostas`, or 1 (Ok) when none is left.
struct Caixa {
    QList<QPair<qint32, QString>> mostradas;
    std::deque<qint16> respostas;
    workflow::Mensageiro mensageiro() {
        return [this](qint32 n, const QString &extra) {
            mostradas.append({n, extra});
            if (respostas.empty()) return qint16(1);
            const qint16 r = respostas.front();
            respostas.pop_front();
            return r;
        };
    }
    QList<qint32> numeros() const {
        QList<qint32> out;
        for (const auto &m : mostradas) out << m.first;
        return out;
    }
};

inline void escreve(grid::Spread &g, int col, int row, const QString &text) {
    g.SetCol(col);
    g.SetRow(row);
    g.SetText(text);
}

inline QStringList linha(const grid::Spread &g, int row, int primeira = 1, int ultima = workflow::ColunasPlanilhaEventos) {
    QStringList out;
    for (int col = primeira; col <= ultima; ++col) out << g.GetText(col, row);
    return out;
}

} // namespace planilhatest
