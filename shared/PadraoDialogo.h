// The frame every dialog of the editor follows: it keeps the help topic of the window in front
// (saved at load, set at activation, restored at unload), paints the dialog in the host's
// dialog colour, gives the focus back to the active workbook when it closes, offers the F1
// (help) and F10 (calculator) tools and hot-letter tools, and drives the row of picture
// buttons: grey mark under the mouse or the keyboard, F11/Left and F12/Right to move the mark
// with wrapping, Enter or Space to press it, Esc to press the close button, and the hot letters
// that flash, beep twice at the hot-key tone and press their button. A dialog derives from it,
// adds its buttons and says where it departs from the convention.
#pragma once

#include "ui/ControlArray.h"
#include "ui/DeletionGuard.h"

#include <QDialog>
#include <QString>
#include <functional>

namespace ui {
class KeyToolbar;
class PictureButton;
}

namespace shared {

// What the frame takes of its host program; the editor fills it once at start. Empty hooks
// mean: no help topic kept, the default colours, no option set, the standard tones, no help,
// no calculator and no workbook to give the focus back to.
struct MolduraHost {
    qint16 *TopicoAuxilio = nullptr;
    std::function<long()> CorJanelas;
    std::function<long()> CorAreaLivre;
    std::function<bool(int)> Opcionais;
    std::function<int(int)> BeepFrequencia;
    std::function<int(int)> BeepDuracao;
    std::function<void()> AbreCalculadora;  // tool "ID_F10"
    std::function<void()> AbreAuxilio;      // tool "ID_F1"
    std::function<void()> FocaFormAtivo;    // the focus back to the active workbook
};
void DefineMolduraHost(const MolduraHost &host);
const MolduraHost &Moldura();

class PadraoDialogo : public QDialog {
    Q_OBJECT
public:
    // Where the dialog sets its own topic: at every activation (the rule), once at load, never.
    enum class Topico { Ativacao, Carga, Nenhum };
    // The dialog's background: the dialogs' colour, the free area's (the preview), its own.
    enum class Fundo { Janelas, AreaLivre, Proprio };
    // How the mark moves: over every button, over the visible ones only.
    enum class Giro { Fixo, PulaOcultos };

    // The load step of the frame: the topic in force is kept and the background painted.
    PadraoDialogo(QWidget *parent, qint16 helpContextId, Topico topico = Topico::Ativacao,
                  Fundo fundo = Fundo::Janelas);
    ~PadraoDialogo() override;

    qint16 helpContextId() const { return HelpContextID; }
    qint16 topicoSalvo() const { return TopicoSalvo; }
    int botaoMarcado() const { return BotaoMarcado; }
    ui::PictureButton *botao(int indice) const { return SSRib[indice]; }
    int quantidadeBotoes() const { return SSRib.size(); }
    ui::KeyToolbar *barraTeclas() const { return SSTB; }
    QWidget *guardaTeclas() const { return Picture1; }

    // What the user's keys and tools do (the key holder's KeyDown and the toolbar's click).
    void TeclaBotoes(int keyCode, int shift);
    void TeclaAtalho(int keyCode);
    void SSTB_ToolClick(const QString &tool);

protected:
    // Adds a button to the row (indexes from 1) and wires its mouse mark and click.
    int adicionaBotao(ui::PictureButton *botao);
    // The hot letters in button order ("OAF"); with testeVisivel a hidden button ignores its
    // letter. With naBarra each letter is also a tool "ID_" + letter on Ctrl and the letter,
    // which works wherever the focus is in the dialog (a text field's own Ctrl+A, Ctrl+D ...
    // gives way to it); without, the letters come only from the key holder.
    void defineTeclasAtalho(const QString &letras, bool testeVisivel = false, bool naBarra = true);
    // Adds one letter tool beyond the hot letters (a letter handled by the dialog itself).
    void adicionaFerramentaLetra(QChar letra);
    void defineBotaoFechar(int indice) { BotaoFechar = indice; }
    void defineGiro(Giro giro) { giro_ = giro; }
    void defineFocoDeVolta(bool sim) { focoDeVolta_ = sim; }
    // A button the dialog's code presses becomes the marked one, as under the mouse.
    void marcaBotao(int indice) { SSRib_MouseMove(indice); }

    // A button's Value went to `value`; the dialog acts when it goes down.
    virtual void SSRib_Click(int indice, bool value);
    // Runs an action of the dialog's own controls that opens a window (a colour or font dialog,
    // a message): a close that comes meanwhile deletes the dialog once the action has returned,
    // as for the row's buttons and the tools.
    template <class Action> void acaoGuardada(Action &&acao) { apagamento_.run(std::forward<Action>(acao)); }

    void Marca();
    void Desmarca();
    void MarcaAnterior();
    void MarcaProximo();
    // Moves the mark to a button (the dialogs whose pressed button becomes the marked one).
    void MarcaBotao(int indice);

    bool event(QEvent *e) override;
    // Esc or Enter that no control of the dialog took presses nothing: Qt's closing of a
    // dialog on Esc and its default button are no dialog's rule here (each says what its keys
    // do, through its own controls).
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();
    void Form_Unload();
    void SSRib_MouseMove(int indice);
    void passo(int direcao);
    void beepAtalho();
    bool opcional(int n) const;

    qint16 HelpContextID;
    qint16 TopicoSalvo = 0;
    int BotaoMarcado = 1;
    int BotaoFechar = 0;
    QString letras_;
    bool testeVisivel_ = false;
    Topico topico_;
    Giro giro_ = Giro::Fixo;
    bool focoDeVolta_ = true;
    bool descarregado_ = false;
    ui::DeletionGuard apagamento_{*this};

    ui::ControlArray<ui::PictureButton> SSRib{1};
    ui::KeyToolbar *SSTB = nullptr;
    QWidget *Picture1 = nullptr;  // the key holder, out of sight
};

} // namespace shared
