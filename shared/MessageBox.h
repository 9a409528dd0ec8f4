// The numbered message box `MsgKeya` of both programs and the call that shows it. The box takes
// its message from the host program's catalogue, beeps by kind, offers up to four buttons (Ok,
// Sim, Não, Cancelar) and optionally one input line, and answers through the host's exchange
// variables. Each program hands over its catalogue, variables and hooks in a MensagemHost.
#pragma once

#include "shared/MessageCatalogue.h"
#include "shared/Programa.h"
#include "ui/ControlArray.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace ui {
class KeyToolbar;
class PictureButton;
}

namespace shared {

// Answers of the box.
inline constexpr qint16 RespostaOk = 1;
inline constexpr qint16 RespostaCancelar = 2;
inline constexpr qint16 RespostaSim = 6;
inline constexpr qint16 RespostaNao = 7;

// The editor's message that asks for an Excel password: its input line shows no characters.
inline constexpr qint32 MensagemSenhaExcel = 45;

// What the box needs of its host program. Exchange variables are the host's own (they serve
// other windows of the host too); hooks left empty mean "not closing", no workbook name, no
// option set and the standard tones.
struct MensagemHost {
    Programa programa = Programa::Editor;
    const Catalogo *catalogo = nullptr;

    qint32 *MsgNumero = nullptr;
    QString *MsgExtra = nullptr;
    qint16 *MsgOpcao = nullptr;
    QString *MsgEntrada = nullptr;
    qint16 *MsgResposta = nullptr;
    bool *SelecionaTexto = nullptr;  // select-once flag: DialogoOK (editor), MsgSelecionaTexto (converter)

    std::function<bool()> Encerrando;        // editor: the program is closing (no Cancelar)
    std::function<QString()> NomePasta;      // editor: the active workbook's name
    std::function<bool(int)> Opcionais;      // option flag n is set
    std::function<int(int)> BeepFrequencia;  // tone of slot 1..5, Hz
    std::function<int(int)> BeepDuracao;     // length of slot 1..5, ms
};

// Shows message `numero` modal and returns the answer (1 Ok, 6 Sim, 7 Não, 2 Cancelar or the
// window closed). The call asks for input when `opcao` is at least 1 or `textoEntrada` is not
// empty; then, on Ok or Sim, `textoEntrada` receives the typed text.
qint16 ExibeMensagem(const MensagemHost &host, qint32 numero, const QString &textoExtra, qint16 opcao,
                     QString &textoEntrada);

class LinhaEntrada;

class MsgKeya : public QDialog {
    Q_OBJECT
public:
    // Loads the message that the host's exchange variables name.
    explicit MsgKeya(const MensagemHost &host, QWidget *parent = nullptr);
    ~MsgKeya() override;

    // The window's state, for its callers' tests and for the host's own checks.
    QString tipoMensagem() const { return TipoMensagem; }
    QList<int> ordemBotoes() const { return OrdemBotoes.mid(0, QuantidadeBotoes); }
    int posicaoMarcada() const { return PosicaoMarcada; }
    bool comEntrada() const { return ComEntrada; }
    int alturaJanela() const { return AlturaJanela; }  // twips, caption and border included
    int topoBarra() const { return TopoBarra; }        // twips
    int limiteEntrada() const { return LimiteEntrada; }
    ui::PictureButton *botao(int indice) const { return SSRib[indice]; }
    QString textoEntrada() const;

    // Outer height minus client height of the reference desktop's fixed dialog, in twips.
    static constexpr int AlturaMoldura = 435;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Activate();
    void SSRib_Click(int index, bool value);
    void SSRib_MouseMove(int index);
    void Picture3_KeyDown(int keyCode);
    bool Text1_KeyDown(int keyCode);
    // The mark keys of the button row; false when the key is none of them.
    bool teclaMarca(int keyCode, bool naCaixaDeTexto);
    void Text1_GotFocus();
    void Picture1_Click();
    void Picture1_GotFocus();
    void Picture3_Click();
    void Picture3_GotFocus();
    void SSTB_ToolClick(const QString &tool);

    void Marca();
    void Desmarca();
    void MarcaAnterior();
    void MarcaProximo();
    void TeclaAtalho(int codigo);

    void montaInexistente();
    void dispoeBotoes();
    void aplicaGeometria();
    void beep(int slot);
    bool opcional(int n) const;

    MensagemHost host_;
    bool descarregada_ = false;

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    LinhaEntrada *Text1 = nullptr;
    QLabel *Picture3 = nullptr;
    ui::ControlArray<ui::PictureButton> SSRib{1};
    ui::KeyToolbar *SSTB = nullptr;

    QString TipoMensagem;
    QList<int> OrdemBotoes;
    int QuantidadeBotoes = 0;
    int PosicaoMarcada = 0;
    bool ComEntrada = false;
    bool PrimeiraVez = true;

    int TopoBarra = 1230;
    int AlturaJanela = 2430;
    int LimiteEntrada = 90;
    int AlturaEntrada = 345;
};

} // namespace shared
