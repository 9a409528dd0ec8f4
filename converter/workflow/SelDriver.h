// The file-location window of steps 1 and 2: fixed instructions, a red band that says what to
// look for and then shows the path chosen with the browse button, and the buttons browse, OK and
// cancel. Mode and answer travel in MsgOpcao (1 or 2 in; 6 confirmed, 2 cancelled out), the path
// in ArquivoSelecionado (Publicas.h).
#pragma once

#include "ui/ControlArray.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace ui {
class PictureButton;
}

namespace workflow {

class SelDriver : public QDialog {
    Q_OBJECT
public:
    explicit SelDriver(QWidget *parent = nullptr);

    QLabel *lblBem() const { return LblBem; }
    QPlainTextEdit *texto() const { return Text1; }
    ui::PictureButton *botao(int indice) const { return SSRib[indice]; }
    int botaoMarcado() const { return BotaoMarcado; }
    QString arquivoPadrao() const { return ArquivoPadrao; }

    // The file dialog the browse button opens (action, proposed path, extension): the chosen
    // path or "". Tests put their own answer here; by default the shared file dialog.
    std::function<QString(qint16 acao, const QString &caminho, const QString &extensao)> dialogoArquivo;

private:
    void Form_Load();
    void SSRib_Click(int indice, bool value);
    void SSRib_MouseMove(int indice);

    QPlainTextEdit *Text1 = nullptr;
    QLabel *LblBem = nullptr;
    QLabel *Label3 = nullptr;
    ui::ControlArray<ui::PictureButton> SSRib{1};
    int BotaoMarcado = 1;
    QString ArquivoPadrao;
};

} // namespace workflow
