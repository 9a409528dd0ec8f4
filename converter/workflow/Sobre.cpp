// The about window's controls: the notice at the top and in its frame, the name, version and
// link below, the close button.
#include "workflow/Sobre.h"

#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "ui/Shell.h"
#include "workflow/Publicas.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

namespace workflow {

namespace {

// The notice's labels, by element, in the order they are read.
const char *const TextoAviso[8] = {
    "1) Os arquivos do \"LIRVO\" serão abertos em modo \"Compartilhado\", e apenas para leitura. Isso significa que "
    "outras estações podem estar utilizando o \"LIRVO\", e que nada será gravado ou deletado pelo Dadiduvuz nestes "
    "arquivos de origem.",
    "2) Os arquivos do \"Qo-RH\" serão abertos em modo \"Exclusivo\", para gravação de dados. Isso significa que "
    "nenhuma outra estação pode estar utilizando o \"Qo-RH\", e que todos os dados lidos do \"LIRVO\", serão "
    "convertidos / gravados no \"Qo-RH\", sobrepondo-se à dados existentes.",
    "3) A conversão será feita por \"Fonte\", ou seja, você deve executar cada uma das 4 Etapas "
    "(Fonte/Qo-RH/Eventos/Processar) para cada uma das fontes existentes. Não é necessário converter todas de uma "
    "vez. Use o Dadiduvuz quantas vezes precisar.",
    "Bem-Vindo ao Dadiduvuz de Dados para o Sistema Qo-RH.",
    "Trabalhamos muito neste Dadiduvuz e nos Sistemas \"Qo-RH\" e \"Qo-S8\", para que você tenha  produtos "
    "diferenciados, de altíssima qualidade, com fácil transição do \"LIRVO\", aproveitando praticamente todos os "
    "dados cadastrados e calculados anteriormente.",
    "Apenas os novos campos do \"Qo-RH\", inexistentes no \"LIRVO\", devem ser editados.     Tudo sem a "
    "(desgastante) necessidade de Exportação e Importação de dados...",
    "Para Usar o Dadiduvuz :",
    "4) Importante: Qo-RH-Dadiduvuz não efetua cálculos, portanto, todos os períodos do \"LIRVO\" devem estar "
    "fechados para que seja possível converter os arquivos de Lançamentos e Fechamentos Mensais!!!",
};

} // namespace

// Creates all the notice's labels on the window, then moves five of them into the frame, and
// finishes with the program's name, the link and the button. The right edge is shared at 9420
// twips: 1080 + 8340 for the texts, 180 + 9240 for the frame, 8040 + 1380 for the button.
About::About(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("POR FAVOR, LEIA TUDO => Dadiduvuz de Dados do Sistema \"LIRVO\" para o Sistema \"Qo-RH\""));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(ui::twipsToPixels(9600), ui::twipsToPixels(7440));
    const QFont texto = ui::fontPoints(QStringLiteral("Arial"), 9);

    Picture1 = new QLabel(this);
    Picture1->setGeometry(ui::twipsRect(180, 180, 720, 720));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(44, 44));
    Picture2 = new QLabel(this);
    Picture2->setGeometry(ui::twipsRect(180, 6300, 720, 720));
    Picture2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(40, 40));

    // Label1 counts from 0, so each label's index equals its element in TextoAviso. The layout
    // below picks labels by that number, and a text moved in the array would move on the window
    // too.
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(QString::fromUtf8(TextoAviso[i]), this);
        l->setWordWrap(true);
        l->setFont(texto);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label1.add(l);
    }
    // Element 3 is the welcome heading, with 4 and 5 as the paragraphs under it; these three stay
    // outside the frame.
    Label1[3]->setFont(ui::fontPoints(QStringLiteral("Arial"), 11, true));
    Label1[3]->setGeometry(ui::twipsRect(1080, 180, 8340, 330));
    Label1[4]->setGeometry(ui::twipsRect(1080, 600, 8340, 720));
    Label1[5]->setGeometry(ui::twipsRect(1080, 1380, 8340, 480));

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(ui::twipsRect(180, 1980, 9240, 4140));
    // The new parent has to come before the geometry: setParent moves the widget to the corner of
    // its parent, and the coordinates that follow count from the frame, not from the window.
    Label1[6]->setParent(Frame1);
    Label1[6]->setFont(ui::fontPoints(QStringLiteral("Arial"), 9, true));
    Label1[6]->setGeometry(ui::twipsRect(180, 120, 8880, 300));
    // Indexed by label, so the zeros for 3 to 6 are only fillers the loop does not read. The rules
    // stand 900 twips apart and are 840 high, leaving 60 between them; the fourth rule, element 7,
    // ends at 3180 + 840 = 4020, inside the frame's 4140.
    const int topos[] = {480, 1380, 2280, 0, 0, 0, 0, 3180};
    for (int i : {0, 1, 2, 7}) {
        Label1[i]->setParent(Frame1);
        Label1[i]->setGeometry(ui::twipsRect(180, topos[i], 8880, 840));
    }

    // The indices are those LblQuenvo_Click and the lines below rely on: 4 is the link and 1 the
    // name. Numbers 0 and 5 have no label, and their pointers stay null.
    const struct {
        int indice;
        const char *texto;
        QRect lugar;
    } nomes[] = {
        {1, "Qo-RH-Dadiduvuz", ui::twipsRect(1080, 6240, 3600, 330)},
        {3, "Versão 1.01.0002", ui::twipsRect(1080, 6600, 3600, 270)},
        {2, "Conversão dos dados do Sistema LIRVO para o Sistema Qo-RH", ui::twipsRect(1080, 6900, 5400, 270)},
        {6, "Acesse:", ui::twipsRect(4800, 6240, 780, 270)},
        {4, EnderecoSite, ui::twipsRect(5580, 6240, 3000, 270)},
    };
    for (const auto &n : nomes) {
        auto *l = new QLabel(QString::fromUtf8(n.texto), this);
        l->setGeometry(n.lugar);
        l->setFont(texto);
        // A plain QLabel has no click signal, so the window watches its mouse events through
        // eventFilter.
        l->installEventFilter(this);
        LblQuenvo[n.indice] = l;
    }
    LblQuenvo[1]->setFont(ui::fontPoints(QStringLiteral("Arial"), 11, true));
    QFont link = texto;
    link.setUnderline(true);
    LblQuenvo[4]->setFont(link);
    // A style sheet colour is written red, green, blue, so this is a dark blue.
    LblQuenvo[4]->setStyleSheet(QStringLiteral("color: #0000C0;"));
    LblQuenvo[4]->setCursor(Qt::PointingHandCursor);

    SSRib = new ui::PictureButton(this);
    SSRib->setCaption(QStringLiteral("OK")); // no hot letter: the notice takes no keys
    SSRib->setGeometry(ui::twipsRect(8040, 6600, 1380, 480));
    connect(SSRib, &ui::PictureButton::Click, this, &About::SSRib_Click);

    // Set as a replaceable function so that the click handler does not depend on the desktop call
    // itself.
    abreEndereco = [](const QString &endereco) { return ui::shellOpen(endereco); };
}

// Returns null for an index outside 0 to 6, and also for 0 and 5, so callers must test the result.
QLabel *About::lblQuenvo(int indice) const { return indice >= 0 && indice < 7 ? LblQuenvo[indice] : nullptr; }

// Turns the release of a mouse button over one of the lower labels into LblQuenvo_Click with its
// index. The null test skips the numbers without a label.
bool About::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 7; ++i)
            if (LblQuenvo[i] && watched == LblQuenvo[i]) LblQuenvo_Click(i);
    // The event is passed on rather than consumed, so the label still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

// Goes straight to QWidget and skips QDialog's own handler, which would also let Enter press a
// default button.
void About::keyPressEvent(QKeyEvent *event)
{
    // The notice has no keys of its own: only its button closes it, so Esc does not either.
    QWidget::keyPressEvent(event);
}

// Every lower label reports its clicks here, but only the link, 4, does something.
void About::LblQuenvo_Click(int indice)
{
    if (indice != 4) return;
    // An unset function counts as a failure, just like an address that could not be opened: both
    // show message 11. The test for an unset function comes first because calling an empty
    // std::function throws.
    if (!abreEndereco || !abreEndereco(QString::fromUtf8(EnderecoSite))) {
        // ExibeMensagem takes its entry text by reference, so it needs a variable even though the
        // text is not used afterwards.
        QString entrada;
        Publicas::ExibeMensagem(11, QString(), 0, entrada);
    }
}

void About::SSRib_Click(bool value)
{
    // Every click closes the converter's window, whatever the button's value.
    (void)value;
    // Ends the modal window with the accepted result.
    accept();
}

} // namespace workflow
