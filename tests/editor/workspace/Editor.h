// The editor's main window started on temporary folders, with every numbered message answered
// from a script and recorded, so that a test drives the program as a user would.
#pragma once

#include "printing/ComandosImpressao.h"
#include "support/TestSupport.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QList>
#include <deque>
#include <memory>

class EditorAberto {
public:
    // The answers given to the messages in turn; a message past the script gets Ok (1).
    std::deque<qint16> respostas;
    QList<qint32> mensagens;
    QStringList extras;
    testsupport::TempDir programa;
    testsupport::TempDir dados;
    std::unique_ptr<workspace::MDISistema> janela;

    EditorAberto()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        printing::RegistraImpressao();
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
    ~EditorAberto()
    {
        if (janela) {
            Module1::Encerrando = true;
            janela->hide();
            janela.reset();
        }
        Module1::RespostaAutomatica = nullptr;
        QApplication::processEvents();
    }

    // Loads the window (with this command line) and, when asked, runs its first activation.
    workspace::MDISistema &abre(const QString &linhaComando = QString(), bool ativa = true)
    {
        workspace::Ambiente a;
        a.pastaPrograma = programa.path();
        a.pastaDados = dados.path();
        a.linhaComando = linhaComando;
        janela = std::make_unique<workspace::MDISistema>(a);
        if (ativa) {
            janela->show();
            janela->MDIForm_Activate();
            QApplication::processEvents();
        }
        return *janela;
    }
};
