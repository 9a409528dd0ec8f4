// A grid made the active one of workbook 1, with the messages it asks recorded and answered 1,
// for tests of the workspace's commands without a window.
#pragma once

#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/Module1.h"

#include <QList>

struct GradeAtiva {
    grid::Spread g;
    QList<qint32> mensagens;
    GradeAtiva()
    {
        Module1::SpreadAtivo = &g;
        Module1::FormAtivo = nullptr;
        Module1::PastaAtiva = 1;
        Module1::BloqueioEdicao = false;
        Module1::LimpaDesfazer(1);
        Module1::RespostaAutomatica = [this](qint32 n, const QString &) -> qint16 {
            mensagens << n;
            return 1;
        };
    }
    ~GradeAtiva()
    {
        Module1::RespostaAutomatica = nullptr;
        Module1::SpreadAtivo = nullptr;
        Module1::LimpaDesfazer(1);
    }
    GradeAtiva(const GradeAtiva &) = delete;
    GradeAtiva &operator=(const GradeAtiva &) = delete;
    const grid::Sheet &folha() const { return g.workbook().sheets[0]; }
};
