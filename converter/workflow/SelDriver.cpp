// The file-location window's controls and handlers.
#include "workflow/SelDriver.h"

#include "shared/FileDialog.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workflow/Publicas.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace workflow {

using namespace Publicas;

namespace {

// Joins the fixed instructions into one text. The lines are broken by hand, which is why the box
// that shows them has wrapping off.
QString instrucoes()
{
    const QString tracos106(106, QLatin1Char('-'));
    const QStringList linhas = {
        QStringLiteral("Localize e selecione o arquivo especificado na faixa VERMELHA,"),
        QStringLiteral("que está no servidor onde o sistema está instalado."),
        tracos106,
        QStringLiteral("Sem esta informação não será possível a utilização deste programa!!!"),
        tracos106,
        QStringLiteral("Selecionando este arquivo, este programa reconhecerá onde o sistema foi"),
        QStringLiteral("instalado, possibilitando localizar as \"Estruturas\" dos arquivos, bem como"),
        QStringLiteral("o diretório \"Geral\", que armazenam os bancos de dados das empresas."),
        QString(42, QLatin1Char('-')),
        QStringLiteral("Se este computador é apenas um \"Terminal do Sistema\", então procure na"),
        QStringLiteral("rede o arquivo especificado do computador \"Servidor de Arquivos\"."),
    };
    QString texto;
    // Each of the 11 entries gets a line feed, the last one too, so the text ends with an empty
    // line.
    for (const QString &l : linhas) texto += l + QLatin1Char('\n');
    return texto;
}

} // namespace

// Builds the controls first and calls Form_Load last, because Form_Load writes into LblBem. The
// caller must put the mode in MsgOpcao before constructing the window: it is read once, here, and
// not again when the window is shown.
SelDriver::SelDriver(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Localização do Diretório de Instalação do LIRVO e Qo-RH"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(ui::fontPoints(QStringLiteral("Arial"), 9));
    // Positions are in twips with a margin of 120: 120 + 8160 + 120 gives the width of 8400, and
    // the last button ends at the same right edge, 6840 + 1440 = 8280.
    setFixedSize(ui::twipsToPixels(8400), ui::twipsToPixels(4800));

    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(ui::twipsRect(120, 120, 8160, 2940));
    Text1->setReadOnly(true);
    Text1->setFont(ui::fontPoints(QStringLiteral("Arial"), 9));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText(instrucoes());
    Text1->setFocusPolicy(Qt::NoFocus);

    LblBem = new QLabel(this);
    LblBem->setGeometry(ui::twipsRect(120, 3180, 8160, 420));
    LblBem->setAlignment(Qt::AlignCenter);
    LblBem->setFont(ui::fontPoints(QStringLiteral("Arial"), 9, true));
    // A label leaves its background unpainted by default; without this the red of the palette
    // would not show.
    LblBem->setAutoFillBackground(true);
    QPalette faixa = LblBem->palette();
    faixa.setColor(QPalette::Window, ui::toQColor(0x0000C0));
    faixa.setColor(QPalette::WindowText, ui::toQColor(ui::CorBranca));
    LblBem->setPalette(faixa);

    Label3 = new QLabel(this);
    Label3->setGeometry(ui::twipsRect(120, 3720, 3600, 300));

    const char *legendas[] = {"&Procurar...", "&OK", "&Cancelar"};
    const int esquerda[] = {3840, 5340, 6840};
    // The order of creation fixes the meaning of each index: SSRib counts from 1, so browse, OK
    // and cancel become the cases 1, 2 and 3 of SSRib_Click. Reordering the captions means
    // reordering those cases.
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(legendas[i]));
        b->setGeometry(ui::twipsRect(esquerda[i], 3720, 1440, 480));
        const int indice = SSRib.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) { SSRib_Click(indice, v); });
        connect(b, &ui::PictureButton::MouseMove, this, [this, indice] { SSRib_MouseMove(indice); });
    }
    dialogoArquivo = [this](qint16 acao, const QString &caminho, const QString &extensao) {
        return shared::DialogoArquivo(shared::Programa::Conversor, this, acao, caminho, extensao);
    };
    Form_Load();
}

// Turns the mode into the band's text and the file name the browse button proposes. Any mode but 1
// or 2 leaves both empty.
void SelDriver::Form_Load()
{
    BotaoMarcado = 1;
    if (MsgOpcao == 1) {
        LblBem->setText(QStringLiteral("LIRVO: Localize no Servidor: ...FonteNNN\\LirvoFUN.Mdb"));
        ArquivoPadrao = QStringLiteral("LirvoFUN.Mdb");
    } else if (MsgOpcao == 2) {
        LblBem->setText(QStringLiteral("Qo-RH: Localize no Servidor: ...Criador\\Qo-RH-FUN.Mdb"));
        ArquivoPadrao = QStringLiteral("Qo-RH-FUN.Mdb");
    }
}

// Acts only on a click that carries true, then puts the button back to false so that it does not
// stay pressed.
void SelDriver::SSRib_Click(int indice, bool value)
{
    if (!value) return;
    SSRib[indice]->setValue(false);
    switch (indice) {
    case 1: {
        // An empty path, from a cancelled dialog or an unset function, leaves the band as it was.
        const QString caminho = dialogoArquivo ? dialogoArquivo(shared::AcaoAbrir, ArquivoPadrao, QStringLiteral("Mdb")) : QString();
        if (!caminho.isEmpty()) LblBem->setText(caminho);
        break;
    }
    case 2:
        // The band is the only place the chosen path is kept, so OK takes whatever text it shows
        // at that moment.
        ArquivoSelecionado = LblBem->text();
        MsgOpcao = 6;
        accept();
        break;
    case 3:
        // 2 is also one of the modes passed in, so a caller can recognise a confirmation only by
        // 6.
        MsgOpcao = 2;
        reject();
        break;
    }
}

// Keeps one button marked at a time. Going from button 1 to 3 restores the face colour of 1,
// stores 3 and colours 3; further moves over 3 return at once, without recolouring.
void SelDriver::SSRib_MouseMove(int indice)
{
    if (indice == BotaoMarcado) return;
    SSRib[BotaoMarcado]->setBackColor(ui::CorFaceBotao);
    BotaoMarcado = indice;
    SSRib[indice]->setBackColor(ui::CorMarca);
}

} // namespace workflow
