// A sheet as the formatting dialogs see it without the main window: a grid made SpreadAtivo
// of workbook 1, every numbered message answered from a script and recorded, the shared state
// of the dialogs and the undo store put back afterwards.
#pragma once

#include "formatting/Busca.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

#include <QList>
#include <QStringList>
#include <deque>

class PlanilhaAtiva {
public:
    grid::Spread g;
    std::deque<qint16> respostas;  // past the script every message gets Ok (1)
    QList<qint32> mensagens;
    QStringList extras;

    PlanilhaAtiva(int cols = 10, int rows = 20)
    {
        g.SetMaxCols(cols);
        g.SetMaxRows(rows);
        Module1::SpreadAtivo = &g;
        Module1::FormAtivo = nullptr;
        Module1::PastaAtiva = 1;
        Module1::PastaAlterada.fill(false);
        Module1::BloqueioEdicao = false;
        Module1::CelulaBloqueada = false;
        Module1::TextoLocalizar.clear();
        Module1::TextoSubstituir.clear();
        Module1::LimpaDesfazer(1);
        Module1::RespostaAutomatica = [this](qint32 numero, const QString &extra) -> qint16 {
            mensagens << numero;
            extras << extra;
            if (respostas.empty())
                return 1;
            const qint16 r = respostas.front();
            respostas.pop_front();
            return r;
        };
    }
    ~PlanilhaAtiva()
    {
        Module1::RespostaAutomatica = nullptr;
        Module1::SpreadAtivo = nullptr;
        Module1::BloqueioEdicao = false;
        Module1::LimpaDesfazer(1);
    }

    // Cells by their spreadsheet names, as the cases write them.
    static void endereco(const QString &nome, int &col, int &row)
    {
        col = nome.at(0).unicode() - 'A' + 1;
        row = nome.mid(1).toInt();
    }
    void escreve(const QString &nome, const QString &texto)
    {
        int c, r;
        endereco(nome, c, r);
        g.SetCol(c);
        g.SetRow(r);
        g.SetText(texto);
    }
    QString texto(const QString &nome) const
    {
        int c, r;
        endereco(nome, c, r);
        return g.GetText(c, r);
    }
    void ativa(const QString &nome)
    {
        int c, r;
        endereco(nome, c, r);
        g.SetActiveCell(c, r);
    }
    QString ativaNome() const
    {
        return QChar('A' + g.ActiveCol() - 1) + QString::number(g.ActiveRow());
    }
    void enderecaCelula(const QString &nome)
    {
        int c, r;
        endereco(nome, c, r);
        g.SetCol(c);
        g.SetRow(r);
    }
};
