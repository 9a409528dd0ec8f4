// The file dialog front of both programs: prepares the open or save dialog from a proposed
// path and a default extension (the file-type group of each program), shows it and gives back
// the chosen path, or "" when the user cancelled.
#pragma once

#include "shared/Programa.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace shared {

inline constexpr qint16 AcaoAbrir = 1;
inline constexpr qint16 AcaoSalvar = 2;

// The file-type group of an upper-case extension: the word that titles the dialog, the filter
// text in the common dialog's form ("name|pattern|name|pattern"), and whether it picks folders.
struct GrupoArquivo {
    QString tituloPalavra;
    QString filtro;
    bool pastas = false;
};
GrupoArquivo GrupoDoTipo(Programa programa, const QString &extensao);

// What the dialog is opened with.
struct PreparoDialogo {
    QString extensao;  // upper case, the one that chose the group
    QString pasta;     // initial folder, "" for the dialog's default
    QString nome;      // proposed file name
    QString titulo;
    GrupoArquivo grupo;
};
PreparoDialogo PreparaDialogoArquivo(Programa programa, const QString &caminho, const QString &extensao);

// The common dialog's filter text as Qt name filters ("Imagens (*.BMP *.GIF)").
QStringList FiltrosQt(const QString &filtro);

// When set, every file dialog is answered here instead of being shown (what a scripted run
// picks): the action, the proposed path and the default extension in, the chosen path out.
inline std::function<QString(qint16 acao, const QString &caminho, const QString &extensao)> RespostaArquivoAutomatica;

// Shows the dialog (1 open, 2 save as) owned by `dono` and returns the chosen path.
QString DialogoArquivo(Programa programa, QWidget *dono, qint16 acao, const QString &caminho,
                       const QString &extensao);

} // namespace shared
