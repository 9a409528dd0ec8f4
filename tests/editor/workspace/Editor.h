// The editor's main window started on temporary folders, with every numbered message answered
// from a script and recorded, so that a test drives the program as a user would.
#pragma once

#include "accessories/Registro.h"
#include "formatting/Registro.h"
#include "shared/FileDialog.h"
#include "printing/ComandosImpressao.h"
#include "support/TestSupport.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include "grid/Spread.h"
#include "sqlite/Sqlite.h"

#include <QApplication>
#include <QFile>
#include <QList>
#include <sqlite3.h>
#include <deque>
#include <map>
#include <memory>

class EditorAberto {
public:
    // The answers given to the messages in turn; a message past the script gets Ok (1).
    std::deque<qint16> respostas;
    QList<qint32> mensagens;
    QStringList extras;
    // What is typed into a message's input line, by message number, in turn; and the text each
    // message proposed there (empty for a message without one).
    std::map<qint32, std::deque<QString>> entradas;
    QStringList propostas;
    // The paths chosen in the file dialogs in turn ("" cancels; past the script, cancel), and
    // the actions asked (1 open, 2 save) with the path and type each proposed.
    std::deque<QString> arquivos;
    QStringList dialogos;
    testsupport::TempDir programa;
    testsupport::TempDir dados;
    std::unique_ptr<workspace::MDISistema> janela;

    EditorAberto()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // The program folder holds the user toolbar's database as the program ships it.
        QFile script(testsupport::fixturesDir() + QStringLiteral("/../../editor/accessories/BarraQO-S8.sql"));
        if (script.open(QIODevice::ReadOnly)) {
            sqlite::Connection banco(programa.path() + QStringLiteral("/BarraQO-S8.Mdb"),
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            banco.exec(QString::fromUtf8(script.readAll()));
        }
        formatting::RegistraFormatacao();
        printing::RegistraImpressao();
        accessories::RegistraAcessorios();
        Module1::RespostaAutomatica = [this](qint32 numero, const QString &extra) -> qint16 {
            mensagens << numero;
            extras << extra;
            propostas << Module1::MsgEntrada;
            if (auto it = entradas.find(numero); it != entradas.end() && !it->second.empty()) {
                Module1::MsgEntrada = it->second.front();
                it->second.pop_front();
            }
            if (respostas.empty())
                return 1;
            const qint16 r = respostas.front();
            respostas.pop_front();
            return r;
        };
        shared::RespostaArquivoAutomatica = [this](qint16 acao, const QString &caminho, const QString &tipo) {
            dialogos << QStringLiteral("%1 %2 %3").arg(acao).arg(caminho, tipo);
            if (arquivos.empty())
                return QString();
            const QString r = arquivos.front();
            arquivos.pop_front();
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
        shared::RespostaArquivoAutomatica = nullptr;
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

// The first window of type J the main window holds, null when none is open.
template <class J> J *janelaAberta(workspace::MDISistema &m)
{
    const auto todas = m.findChildren<J *>();
    return todas.isEmpty() ? nullptr : todas.front();
}

// The sheet of workbook 1.
inline grid::Spread &planilha(workspace::MDISistema &m) { return m.formSpread(1)->Grade1(); }
