// The host of the colour and font dialogs: placed so that its dialog is centred on the screen,
// it shows the dialog as soon as it is activated, copies the answer into the exchange
// variables (MsgNumero for a colour, FonteDialogo for a font, DialogoOK) and closes. The font
// dialog is the platform's font chooser (scalable fonts only, with underline and
// strike-through) with the text colour beside it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;
class QLabel;

namespace workspace {

// The font dialog with the text colour.
class DialogoFonte : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFonte(QWidget *parent = nullptr);

    void defineFonte(const QFont &fonte);
    QFont fonte() const;
    void defineCor(const QColor &cor);
    QColor cor() const;

    QFontDialog *seletor() const { return seletor_; }
    QComboBox *cores() const { return cores_; }

private:
    void mostraAmostra();

    QFontDialog *seletor_ = nullptr;
    QComboBox *cores_ = nullptr;
    QLabel *amostra_ = nullptr;
};

class WinCommonDialog {
public:
    // Colour dialog 7085 x 5005 twips, font dialog 8135 x 10175, centred on the screen.
    static QPoint Form_Load(int msgOpcao);
    // Shows the dialog MsgOpcao names and copies its answer.
    static void Form_Activate();
};

} // namespace workspace
