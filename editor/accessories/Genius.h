// The memory game "Genius" opened from the calculator: four coloured buttons with tones, the
// computer plays an ever longer sequence and the player repeats it, with the mouse or the
// arrow keys, up to the chosen level (2 to 25).
#pragma once

#include "ui/ControlArray.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QScrollBar;

namespace ui {
class KeyToolbar;
class PictureButton;
}

namespace accessories {

// The clock the game's pauses read (seconds, monotonic) and the draw of a colour (1 to 4);
// empty means the steady clock and a generator seeded from the clock. Tests set their own.
inline std::function<double()> RelogioGenius;
inline std::function<int()> SorteioGenius;

class Genius : public QDialog {
    Q_OBJECT
public:
    explicit Genius(QWidget *parent);

    void JogadaComputador();
    void VezJogador();
    void JogadaJogador(int cor);
    void Espera(double segundos);
    void TeclaAtalho(int keyCode);
    // The play button: starts a game when it is enabled.
    void Joga();

    int rodada() const { return Rodada; }
    int nivelAlvo() const { return NivelAlvo; }
    int estado() const { return EstadoJogo; }
    QString status() const;
    QString nivel() const;
    QScrollBar *barraNivel() const { return VScroll1; }
    ui::PictureButton *cor(int c) const { return SSRibbon1[c]; }
    ui::PictureButton *botao(int i) const { return Cmd1[i]; }
    int sequencia(int posicao) const { return Sequencia[posicao]; }
    QWidget *alvo() const { return Picture1; }
    QWidget *tabuleiro() const { return Picture2; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void acende(int cor, int ms);
    void VScroll1_Change();
    void fimDeJogo(const QString &texto);
    void mostraStatus(const QString &texto);

    std::array<int, 51> Sequencia{};
    int Rodada = 0, NivelAlvo = 0, EstadoJogo = 0, Posicao = 0, FocoJogo = 0;
    qint16 topicoSalvo_ = 0;
    bool primeira_ = true;
    ui::ControlArray<ui::PictureButton> SSRibbon1{1};
    ui::ControlArray<ui::PictureButton> Cmd1{1};
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QWidget *Picture1 = nullptr, *Picture2 = nullptr;
    ui::KeyToolbar *SSTB = nullptr;
    int marcado_ = 1;
};

} // namespace accessories
