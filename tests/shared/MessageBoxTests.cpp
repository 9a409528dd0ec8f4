// The message box shown for real offscreen: each showing is answered by keys sent from a timer
// while exec() runs, as a user would answer it.
#include "shared/MessageBox.h"
#include "shared/MessageCatalogue.h"
#include "ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

using shared::MsgKeya;
using ui::Tone;

// One program's side of the box: its exchange variables and hooks.
struct Hospedeiro {
    // The box reads and writes these through the pointers that host() hands out, so a test can
    // look at them after the box has gone.
    qint32 MsgNumero = 0;
    QString MsgExtra;
    qint16 MsgOpcao = 0;
    QString MsgEntrada;
    qint16 MsgResposta = 0;
    bool SelecionaTexto = false;
    bool Encerrando = false;
    QString NomePasta = "Principal";
    // The program's options by number. The tests use 3 to 6, which silence activation tones, and
    // 7, which silences the hot letters.
    std::array<bool, 16> Opcionais{};
    shared::Programa programa = shared::Programa::Editor;
    const shared::Catalogo *catalogo = &shared::CatalogoMensagens();

    // The default object is the editor; the converter differs in its program and its catalogue.
    static Hospedeiro conversor()
    {
        Hospedeiro h;
        h.programa = shared::Programa::Conversor;
        h.catalogo = &shared::CatalogoMensagensDadiduvuz();
        return h;
    }

    // The pointers and lambdas refer to this object, so it must stay in place and alive while the
    // box is up.
    shared::MensagemHost host()
    {
        shared::MensagemHost m;
        m.programa = programa;
        m.catalogo = catalogo;
        m.MsgNumero = &MsgNumero;
        m.MsgExtra = &MsgExtra;
        m.MsgOpcao = &MsgOpcao;
        m.MsgEntrada = &MsgEntrada;
        m.MsgResposta = &MsgResposta;
        m.SelecionaTexto = &SelecionaTexto;
        m.Encerrando = [this] { return Encerrando; };
        m.NomePasta = [this] { return NomePasta; };
        // Numbers outside 0 to 15 read as off instead of reaching past the array.
        m.Opcionais = [this](int n) { return n >= 0 && n < 16 && Opcionais[std::size_t(n)]; };
        // Slots 1 to 4 belong to the kinds I, !, ? and X, and slot 5 to the hot letters. The
        // durations below use the same slots, so slot 5 is the tone {200, 100}. The index is not
        // checked and must be 0 to 5.
        m.BeepFrequencia = [](int slot) { return std::array{0, 200, 300, 400, 500, 200}[std::size_t(slot)]; };
        m.BeepDuracao = [](int slot) { return std::array{0, 200, 200, 200, 200, 100}[std::size_t(slot)]; };
        return m;
    }
};

// What the box showed when it had been activated.
struct Visto {
    // Copied out while the box is up, because the widgets can no longer be asked once
    // ExibeMensagem has returned.
    QString caption, label1, text2, tipo;
    bool text2Visivel = false, iconeVisivel = false, entradaVisivel = false;
    QList<int> botoes;
    QList<int> esquerdas;  // pixels, in the bar
    // marcada is a position in the row counted from 1, not a button number: with Sim, Não and
    // Cancelar, position 1 is button 2. The window height and the top of the bar are in twips.
    int marcada = 0, alturaJanela = 0, topoBarra = 0, limite = 0;
    int alturaEntrada = 0;  // pixels
    QSize cliente;
    // True when the action itself closed the box; false shows that a key was ignored.
    bool fechouSozinha = false;
};

// Keys must go to the widget that has the focus, as real ones do, because the input line and the
// bar treat them differently. The box itself is used when the focus lies outside it.
QWidget *foco(MsgKeya &w)
{
    QWidget *f = QApplication::focusWidget();
    return f && f->window() == &w ? f : &w;
}

void tecla(MsgKeya &w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(foco(w), key, mods);
}

// Finds the mark by colour and returns button numbers, as a check independent of posicaoMarcada;
// more than one entry would mean that an old mark was not removed.
QList<int> marcados(MsgKeya &w)
{
    QList<int> out;
    for (int i = 1; i <= 4; ++i)
        if (w.botao(i)->backColor() == ui::CorMarca)
            out.append(i);
    return out;
}

// Shows a message through ExibeMensagem; `acao` answers it once the box is active.
qint16 mostra(Hospedeiro &h, qint32 numero, const QString &extra, qint16 opcao, QString &entrada,
              const std::function<void(MsgKeya &)> &acao, Visto *visto = nullptr)
{
    // Set when the box was found ready and answered; checked at the end, since a result alone does
    // not prove that a box was seen.
    bool viu = false;
    // The box lets events run already while it loads, before it is shown. It is ready once
    // activated and focused: the activation (its beeps let events run) is over only when the
    // focus has come into the box.
    auto pronta = [](MsgKeya &w) {
        QWidget *f = QApplication::focusWidget();
        return w.isActiveWindow() && f && f->window() == &w;
    };
    // Runs from the timer while ExibeMensagem is blocked further down. The state is read before
    // the action, which may close the box.
    const auto timer = answerModal<MsgKeya>(viu, pronta, [&](MsgKeya &w) {
        if (visto) {
            visto->caption = w.windowTitle();
            visto->label1 = w.findChild<QLabel *>("Label1")->text();
            auto *t2 = w.findChild<QPlainTextEdit *>("Text2");
            visto->text2 = t2->toPlainText();
            visto->text2Visivel = t2->isVisible();
            visto->iconeVisivel = w.findChild<QLabel *>("Picture1")->isVisible();
            visto->entradaVisivel = w.findChild<QWidget *>("Text1")->isVisible();
            visto->alturaEntrada = w.findChild<QWidget *>("Text1")->height();
            visto->tipo = w.tipoMensagem();
            visto->botoes = w.ordemBotoes();
            // Some tests pass the same Visto to several showings, and this list is appended to
            // rather than assigned.
            visto->esquerdas.clear();
            // Hidden buttons are left out, so the number of entries is the number of buttons in
            // sight.
            for (int i = 1; i <= 4; ++i)
                if (w.botao(i)->isVisible())
                    visto->esquerdas.append(w.botao(i)->x());
            visto->marcada = w.posicaoMarcada();
            visto->alturaJanela = w.alturaJanela();
            visto->topoBarra = w.topoBarra();
            visto->limite = w.limiteEntrada();
            visto->cliente = w.size();
        }
        acao(w);
        // Lets the work that the action started, such as closing the box, finish before its
        // visibility is read.
        QApplication::processEvents();
        if (visto)
            visto->fechouSozinha = !w.isVisible();
    });
    // Returns after the box has closed; entrada then holds the typed text if the answer accepted
    // it.
    const qint16 r = shared::ExibeMensagem(h.host(), numero, extra, opcao, entrada);
    EXPECT_TRUE(viu) << "the box of message " << numero << " never became active";
    return r;
}

// Short form for messages answered by one key, with no extra text, no limit and an input text that
// is thrown away.
qint16 responde(Hospedeiro &h, qint32 numero, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                Visto *visto = nullptr)
{
    QString nada;
    return mostra(h, numero, QString(), 0, nada, [&](MsgKeya &w) { tecla(w, key, mods); }, visto);
}

// Answer by button number: OK gives 1, Sim 6, Não 7 and Cancelar 2. Entry 0 is a filler, since
// buttons count from 1.
constexpr qint16 Resposta[5] = {0, 1, 6, 7, 2};

// Keeps the order of the bar, so the first entry is the button Enter presses at once and the last
// is the one Esc presses.
QList<int> botoesDaLinha(const shared::LinhaCatalogo &l)
{
    QList<int> b;
    if (l.ok) b.append(1);
    if (l.sim) b.append(2);
    if (l.nao) b.append(3);
    if (l.cancelar) b.append(4);
    return b;
}

// Left edges by the number of buttons in the row. Neighbours lie 1395 twips apart and each row is
// centred on the same point: 1800 and 3195 have their middle at 2497.5, as do 405 and 4590.
QList<int> esquerdasEsperadas(int n)
{
    static const QList<QList<int>> twips = {{}, {2498}, {1800, 3195}, {1102, 2497, 3892}, {405, 1800, 3195, 4590}};
    QList<int> px;
    // Each edge is converted on its own; converting one and adding a fixed pixel step could differ
    // by rounding.
    for (int t : twips.at(n))
        px.append(ui::twipsToPixels(t));
    return px;
}

// The kind X sounds twice. A kind not listed here is expected to be silent.
QList<Tone> tomDoTipo(const QString &tipo)
{
    if (tipo == "I") return {{200, 200}};
    if (tipo == "!") return {{300, 200}};
    if (tipo == "?") return {{400, 200}};
    if (tipo == "X") return {{500, 200}, {500, 200}};
    return {};
}

// Every message of both catalogues: its texts, buttons and layout, its kind's tones, and the
// answer to Enter (first button, marked at activation) and to Esc (last button of the row).
TEST(MsgKeya, EveryCatalogueRowShowsItsTextsButtonsAndAnswers)
{
    // Two showings per row, one answered by Enter and one by Esc.
    for (bool editor : {true, false}) {
        Hospedeiro h = editor ? Hospedeiro() : Hospedeiro::conversor();
        int vistas = 0;
        for (qint32 n : h.catalogo->numeros()) {
            const shared::LinhaCatalogo &l = *h.catalogo->linha(n);
            // A row without a first line counts as no message and gets the box for missing
            // numbers, which has its own test.
            if (l.linha1.isEmpty())
                continue;
            ++vistas;
            const QString onde = QString("%1 message %2").arg(editor ? "editor" : "converter").arg(n);
            const QList<int> botoes = botoesDaLinha(l);
            // An input row needs a limit; 30 is short enough to keep the input line one line high,
            // which the heights below count on.
            const qint16 limite = l.entrada ? 30 : 0;
            QString entrada;
            Visto v;
            // Cleared right before the showing, so the list holds this message's tones and nothing
            // older.
            ui::clearRecordedBeeps();
            const qint16 enter = mostra(h, n, QString(), limite, entrada,
                                        [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
            EXPECT_EQ(v.caption, l.titulo.isEmpty() ? QString("ATENÇÃO") : l.titulo) << qPrintable(onde);
            EXPECT_EQ(v.label1, l.linha1) << qPrintable(onde);
            QString linha2 = l.linha2;
            // An input row without a second line of its own tells the length limit there instead.
            // In the editor, messages 42 and 43 add the header codes they accept.
            if (l.entrada && linha2.isEmpty())
                linha2 = QString("Texto: tamanho máximo de 30 caracteres") +
                         (editor && (n == 42 || n == 43) ? " - aceita /fbN e /Fz\"NN\"" : "");
            EXPECT_EQ(v.text2Visivel, !linha2.isEmpty()) << qPrintable(onde);
            if (!linha2.isEmpty()) {
                // The second line is shown between parentheses, and the text widget gives its line
                // ends back as a bare "\n" where the catalogue has "\r\n".
                EXPECT_EQ(v.text2, "( " + QString(linha2).replace("\r\n", "\n") + " )") << qPrintable(onde);
            }
            EXPECT_EQ(v.tipo, l.tipo.toUpper()) << qPrintable(onde);
            EXPECT_EQ(v.botoes, botoes) << qPrintable(onde);
            EXPECT_EQ(v.esquerdas, esquerdasEsperadas(int(botoes.size()))) << qPrintable(onde);
            EXPECT_EQ(v.marcada, 1) << qPrintable(onde);
            EXPECT_EQ(v.entradaVisivel, l.entrada) << qPrintable(onde);
            // The icon and the input line exclude each other.
            EXPECT_EQ(v.iconeVisivel, !l.entrada) << qPrintable(onde);
            EXPECT_EQ(v.alturaJanela, l.entrada ? 2970 : 2430) << qPrintable(onde);
            // The height of the box includes its frame, so that part is taken off before the size
            // inside is compared.
            EXPECT_EQ(v.cliente, QSize(430, ui::twipsToPixels(v.alturaJanela - MsgKeya::AlturaMoldura)));
            EXPECT_TRUE(v.fechouSozinha) << qPrintable(onde);
            EXPECT_EQ(enter, Resposta[botoes.first()]) << qPrintable(onde);
            // Must come before the Esc showing below, which sounds the activation tones again. It
            // also proves that Enter adds no tone.
            EXPECT_EQ(ui::recordedBeeps(), tomDoTipo(l.tipo.toUpper())) << qPrintable(onde);

            EXPECT_EQ(responde(h, n, Qt::Key_Escape), Resposta[botoes.last()]) << qPrintable(onde);
        }
        // The editor's 59 rows, its two failed-save messages (70 configuration, 71 workbook), the
        // workbook files' three (72 busy, 73 text not imported, 74 saved with adjustments), the
        // sheet's refusals (80 a change past the grid's limits, 81 a picture not readable, 82 and 83
        // a row or column command with no rows or columns in the selection), the
        // cell type window's refusals (90 a minimum above its maximum, 91 a date limit that is no
        // date), the formula window's and find and replace's own (100 to 103), the two print outcomes
        // (110 failed, 111 written into a PDF) and the question before a print replaces a PDF (112),
        // the calendar's date out of a cell's limits (120), the user toolbar's three (130 unreadable,
        // 131 a picture, 132 not written) and the missing help page (301).
        EXPECT_EQ(vistas, editor ? 82 : 18);
    }
}

// Each hot letter presses its own button when the row shows it; otherwise nothing happens
// and no tone sounds.
TEST(MsgKeya, HotLettersPressOnlyButtonsOfTheRow)
{
    // Indexed by button number, hence the unused first entry.
    const Qt::Key letras[5] = {Qt::Key_unknown, Qt::Key_O, Qt::Key_S, Qt::Key_N, Qt::Key_C};
    for (bool editor : {true, false}) {
        Hospedeiro h = editor ? Hospedeiro() : Hospedeiro::conversor();
        // Chosen for their different button rows and, with 41, for the input line.
        for (qint32 n : editor ? QList<qint32>{1, 7, 24, 40, 41} : QList<qint32>{3, 7, 8}) {
            const QList<int> botoes = botoesDaLinha(*h.catalogo->linha(n));
            for (int b = 1; b <= 4; ++b) {
                for (bool comAlt : {false, true}) {
                    Visto v;
                    ui::clearRecordedBeeps();
                    const qint16 r = responde(h, n, letras[b], comAlt ? Qt::AltModifier : Qt::NoModifier, &v);
                    const QString onde = QString("message %1 letter %2 alt %3").arg(n).arg(b).arg(comAlt);
                    // Opening the box sounds first, so these tones come ahead of whatever the
                    // letter adds.
                    const QList<Tone> ativacao = tomDoTipo(v.tipo);
                    // Plain letters act on the bar; in the input line only Alt and the letter do.
                    const bool age = botoes.contains(b) && (comAlt || !v.entradaVisivel);
                    if (age) {
                        EXPECT_EQ(r, Resposta[b]) << qPrintable(onde);
                        // A letter that works adds two short tones, {200, 100} twice, to those of
                        // the activation.
                        EXPECT_EQ(ui::recordedBeeps(), ativacao + QList<Tone>({{200, 100}, {200, 100}}))
                            << qPrintable(onde);
                    } else {
                        // The box is still up after the key; the 2 below comes from its being
                        // closed afterwards without a button.
                        EXPECT_FALSE(v.fechouSozinha) << qPrintable(onde);
                        EXPECT_EQ(r, 2) << qPrintable(onde);
                        EXPECT_EQ(ui::recordedBeeps(), ativacao) << qPrintable(onde);
                    }
                }
            }
        }
    }
}

// Covers numbers with no row, such as 9 and 501, a row whose first line is empty (48), and zero
// and negative numbers. They lead to the same box, with a single OK.
TEST(MsgKeya, NumbersWithoutAMessageShowTheDoesNotExistBox)
{
    struct Case { bool editor; qint32 numero; };
    for (const Case c : {Case{true, 0}, Case{true, 501}, Case{true, 9}, Case{true, 48},
                         Case{true, -5}, Case{false, 19}, Case{false, 0}}) {
        Hospedeiro h = c.editor ? Hospedeiro() : Hospedeiro::conversor();
        Visto v;
        QString entrada;
        ui::clearRecordedBeeps();
        const qint16 r = mostra(h, c.numero, "texto extra", 0, entrada,
                                [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
        EXPECT_EQ(r, 1) << c.numero;
        EXPECT_EQ(v.caption, "ATENÇÃO");
        EXPECT_EQ(v.label1, "Este número de mensagem não existe!!!");
        // The missing number takes the second line, so the extra text passed in is not shown.
        EXPECT_EQ(v.text2, QString("( Número da Mensagem = %1 )").arg(c.numero));
        EXPECT_EQ(v.tipo, "X");
        EXPECT_EQ(v.botoes, (QList<int>{1}));
        // This box has its one button at 4500 twips, not at the 2498 of an ordinary row with one
        // button.
        EXPECT_EQ(v.esquerdas, (QList<int>{ui::twipsToPixels(4500)}));
        EXPECT_EQ(v.alturaJanela, 2430);
        EXPECT_TRUE(h.MsgExtra.isEmpty()) << "the box empties the extra text";
        EXPECT_EQ(ui::recordedBeeps(), (QList<Tone>{{500, 200}, {500, 200}}));
    }
    // Closed by its title bar it answers 2.
    Hospedeiro h;
    QString entrada;
    // The same number as Cancelar, although OK alone would answer 1.
    EXPECT_EQ(mostra(h, 301, QString(), 0, entrada, [](MsgKeya &w) { w.close(); }), 2);
}

// Message 24 normally has Sim, Não and Cancelar. Without Cancelar the row closes up to the layout
// for two buttons, and Esc, which presses the last button, now answers Não.
TEST(MsgKeya, WhileTheEditorClosesCancelarIsLeftOut)
{
    Hospedeiro h;
    h.Encerrando = true;
    Visto v;
    EXPECT_EQ(responde(h, 24, Qt::Key_Escape, Qt::NoModifier, &v), 7);
    EXPECT_EQ(v.botoes, (QList<int>{2, 3}));
    EXPECT_EQ(v.esquerdas, esquerdasEsperadas(2));
    EXPECT_EQ(responde(h, 24, Qt::Key_C), 2) << "the letter of a left-out button does nothing";
    EXPECT_EQ(responde(h, 24, Qt::Key_Return), 6);

    // The converter has no closing rule.
    Hospedeiro c = Hospedeiro::conversor();
    // Set although it must have no effect: Cancelar stays in the row and Esc still answers 2.
    c.Encerrando = true;
    EXPECT_EQ(responde(c, 8, Qt::Key_Escape, Qt::NoModifier, &v), 2);
    EXPECT_EQ(v.botoes, (QList<int>{2, 3, 4}));
}

// Right and F12 move the mark forward, Left and F11 back, both wrapping at the ends. Enter and
// Space then press whichever button is marked.
TEST(MsgKeya, ArrowsFunctionKeysAndTheMouseMoveTheMark)
{
    Hospedeiro h;
    // "marked" is the position in the row and "answer" what Space gives there: position 1 is Sim
    // (6), 2 is Não (7) and 3 is Cancelar (2).
    struct Case { const char *name; QList<Qt::Key> keys; int marked; qint16 answer; };
    const Case cases[] = {
        {"Right", {Qt::Key_Right}, 2, 7},
        {"F12 twice", {Qt::Key_F12, Qt::Key_F12}, 3, 2},
        {"Right wraps to the first", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 1, 6},
        {"Left wraps to the last", {Qt::Key_Left}, 3, 2},
        {"F11 back from the second", {Qt::Key_Right, Qt::Key_F11}, 1, 6},
    };
    for (const Case &c : cases) {
        QString nada;
        int posicao = 0;
        QList<int> cinza;
        const qint16 r = mostra(h, 24, QString(), 0, nada, [&](MsgKeya &w) {
            EXPECT_EQ(marcados(w), (QList<int>{2})) << "Sim is marked at activation";
            for (Qt::Key k : c.keys)
                tecla(w, k);
            // Read before Space, which closes the box.
            posicao = w.posicaoMarcada();
            cinza = marcados(w);
            tecla(w, Qt::Key_Space);
        });
        EXPECT_EQ(posicao, c.marked) << c.name;
        // Turns the position into a button number: position 3 is button 4.
        const QList<int> ordem{2, 3, 4};
        EXPECT_EQ(cinza, QList<int>{ordem.at(c.marked - 1)}) << c.name;
        EXPECT_EQ(r, c.answer) << c.name;
    }

    QString nada;
    int depois = 0;
    const qint16 r = mostra(h, 24, QString(), 0, nada, [&](MsgKeya &w) {
        // Delivered straight to the button, so the test does not depend on where the real pointer
        // is.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.botao(4), &move);
        depois = w.posicaoMarcada();
        tecla(w, Qt::Key_Return);
    });
    // Moving over Cancelar is enough to mark it, and Enter then presses it without any click.
    EXPECT_EQ(depois, 3);
    EXPECT_EQ(r, 2);

    // With one button nothing moves, and Enter, Space and Esc all press it.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        int posicao = 0;
        // Message 30 has OK alone, so the mark has nowhere to go and must stay at position 1.
        const qint16 r1 = mostra(h, 30, QString(), 0, nada, [&](MsgKeya &w) {
            for (Qt::Key m : {Qt::Key_Left, Qt::Key_Right, Qt::Key_F11, Qt::Key_F12})
                tecla(w, m);
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w.botao(1), &move);
            posicao = w.posicaoMarcada();
            tecla(w, k);
        });
        EXPECT_EQ(posicao, 1);
        EXPECT_EQ(r1, 1);
    }
    // Keys with Shift or Ctrl on the bar do nothing.
    Visto v;
    // The 2 could be mistaken for a pressed Cancelar; that the box did not close by itself rules
    // this out.
    EXPECT_EQ(responde(h, 24, Qt::Key_Return, Qt::ShiftModifier, &v), 2);
    EXPECT_FALSE(v.fechouSozinha);
}

// A limit of 30 keeps a low input line and 50 needs the tall one. The input line, the top of the
// bar and the window then each grow by the same 240 twips, for example from 345 to 585.
TEST(MsgKeya, InputLineLayoutFollowsItsLimit)
{
    // opcao is the limit asked for and limite the one used: 0 with a proposed text, or more than
    // 90, becomes 90. topo, altura and linha are in twips.
    struct Case { const char *name; qint32 numero; qint16 opcao; QString proposto; int limite, topo, altura, linha; QString linha2; };
    const QString tamanho = "( Texto: tamanho máximo de %1 caracteres%2 )";
    const Case cases[] = {
        {"limit 30 keeps one line", 41, 30, "", 30, 1770, 2970, 345, tamanho.arg(30).arg("")},
        {"limit 50 is tall", 41, 50, "", 50, 2010, 3210, 585, tamanho.arg(50).arg("")},
        {"proposed text, limit 0", 41, 0, "abc", 90, 2010, 3210, 585, tamanho.arg(90).arg("")},
        {"limit 90", 41, 90, "", 90, 2010, 3210, 585, tamanho.arg(90).arg("")},
        {"limit 200", 41, 200, "", 90, 2010, 3210, 585, tamanho.arg(90).arg("")},
        {"row title names the header codes", 42, 50, "", 50, 2010, 3210, 585,
         tamanho.arg(50).arg(" - aceita /fbN e /Fz\"NN\"")},
        {"column title too", 43, 50, "", 50, 2010, 3210, 585, tamanho.arg(50).arg(" - aceita /fbN e /Fz\"NN\"")},
        {"separator", 60, 1, "", 1, 1770, 2970, 345, tamanho.arg(1).arg("")},
    };
    for (const Case &c : cases) {
        Hospedeiro h;
        QString entrada = c.proposto;
        Visto v;
        // Esc is enough, because the layout is recorded before the key is sent.
        mostra(h, c.numero, QString(), c.opcao, entrada, [](MsgKeya &w) { tecla(w, Qt::Key_Escape); }, &v);
        EXPECT_EQ(v.limite, c.limite) << c.name;
        EXPECT_EQ(v.topoBarra, c.topo) << c.name;
        EXPECT_EQ(v.alturaJanela, c.altura) << c.name;
        EXPECT_EQ(v.alturaEntrada, ui::twipsToPixels(c.linha)) << c.name;
        EXPECT_EQ(v.text2, c.linha2) << c.name;
        EXPECT_FALSE(v.iconeVisivel) << c.name;
    }
}

// entrada goes in as the proposed text and comes back changed only when OK is pressed.
TEST(MsgKeya, InputLineAnswersWithTheTypedText)
{
    Hospedeiro h;
    // The proposed text is selected at the first focus, so typing replaces it.
    QString entrada = "Plan1";
    qint16 r = mostra(h, 41, QString(), 30, entrada, [](MsgKeya &w) {
        QTest::keyClicks(foco(w), "Nova");
        tecla(w, Qt::Key_Return);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(entrada, "Nova");
    // The flag must be off again once the box is done.
    EXPECT_FALSE(h.SelecionaTexto);

    // Cancelar (Esc, the last button) keeps the caller's text.
    entrada = "Plan1";
    r = mostra(h, 41, QString(), 30, entrada, [](MsgKeya &w) {
        QTest::keyClicks(foco(w), "Outra");
        tecla(w, Qt::Key_Escape);
    });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(entrada, "Plan1");

    // Closing by the title bar keeps it too.
    r = mostra(h, 41, QString(), 30, entrada, [](MsgKeya &w) { w.close(); });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(entrada, "Plan1");

    // The limit stops typing; F12 moves the mark from the input line and Enter presses it.
    entrada.clear();
    r = mostra(h, 60, QString(), 1, entrada, [](MsgKeya &w) {
        QTest::keyClicks(foco(w), "Tx;");
        // The limit of 1 drops "x" and ";" as they are typed, instead of cutting the text at the
        // end.
        EXPECT_EQ(w.textoEntrada(), "T");
        // F12 moves the mark to the second button and F11 brings it back, so Enter presses OK and
        // not Cancelar.
        tecla(w, Qt::Key_F12);
        tecla(w, Qt::Key_F11);
        tecla(w, Qt::Key_Return);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(entrada, "T");

    // Space and the arrows edit the text; Alt and a hot letter press its button.
    entrada = "a";
    r = mostra(h, 42, QString(), 50, entrada, [](MsgKeya &w) {
        // Right drops the selection and puts the cursor behind "a". Typing " b" gives "a b", Left
        // steps before the "b", and "c" makes it "a cb".
        tecla(w, Qt::Key_Right);
        QTest::keyClicks(foco(w), " b");
        tecla(w, Qt::Key_Left);
        QTest::keyClicks(foco(w), "c");
        // Alt is needed here, since a plain "o" would be typed into the text.
        tecla(w, Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(entrada, "a cb");

    // A message without an input line leaves the caller's text alone.
    entrada = "abc";
    Visto v;
    // The limit of 10 means nothing for message 30, which has no input line, and must not make one
    // appear.
    r = mostra(h, 30, QString(), 10, entrada, [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(v.entradaVisivel);
    EXPECT_EQ(entrada, "abc");
}

// This message uses a separate masked field, while the caller receives the text as it was typed.
TEST(MsgKeya, PasswordMessageMasksItsInputLine)
{
    Hospedeiro h;
    QString senha;
    bool mascarada = false;
    Visto v;
    const qint16 r = mostra(h, shared::MensagemSenhaExcel, "Arquivo: contas.xlsx", 30, senha, [&](MsgKeya &w) {
        auto *campo = w.findChild<QLineEdit *>("Text1Senha");
        // The test for a null pointer comes first, so a missing field fails the check below
        // instead of crashing.
        mascarada = campo && campo->isVisible() && campo->echoMode() == QLineEdit::Password;
        // Sent to the focused widget, which also proves that the masked field has the focus.
        QTest::keyClicks(foco(w), "s3gr3d0");
        tecla(w, Qt::Key_Return);
    }, &v);
    EXPECT_TRUE(mascarada);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(senha, "s3gr3d0");
    EXPECT_EQ(v.text2, "( Arquivo: contas.xlsx )") << "the extra text takes line 2";
}

// An extra text takes the second line, in parentheses, whether or not the message has one of its
// own. The two programs differ in what becomes of MsgExtra afterwards.
TEST(MsgKeya, ExtraTextReplacesOrAddsLineTwo)
{
    Hospedeiro h;
    Visto v;
    QString nada;
    mostra(h, 1, "divisão por zero", 0, nada, [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
    EXPECT_EQ(v.text2, "( divisão por zero )");
    EXPECT_EQ(h.MsgExtra, "divisão por zero") << "the editor's box keeps the extra text";
    mostra(h, 2, "Overflow", 0, nada, [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
    EXPECT_TRUE(v.text2Visivel);
    EXPECT_EQ(v.text2, "( Overflow )");
    // With neither an extra text nor a second line of its own, the field is hidden instead of
    // showing empty parentheses.
    mostra(h, 30, "", 0, nada, [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
    EXPECT_FALSE(v.text2Visivel);

    // The converter's box empties the extra text when it unloads.
    Hospedeiro c = Hospedeiro::conversor();
    mostra(c, 3, "C:\\Lirvo\\Fonte001\\x.mdb", 0, nada, [](MsgKeya &w) { tecla(w, Qt::Key_Return); }, &v);
    EXPECT_EQ(v.text2, "( C:\\Lirvo\\Fonte001\\x.mdb )");
    EXPECT_TRUE(c.MsgExtra.isEmpty());
}

// Each option belongs to one kind of message: option 4, for example, silences message 30, whose
// "!" would sound {300, 200}.
TEST(MsgKeya, OptionsSilenceTheirTones)
{
    struct Case { qint32 numero; int opcao; };
    for (const Case c : {Case{5, 3}, Case{30, 4}, Case{7, 5}, Case{1, 6}}) {
        Hospedeiro h;
        // One option is on at a time, so silence can be due to no other.
        h.Opcionais[std::size_t(c.opcao)] = true;
        ui::clearRecordedBeeps();
        responde(h, c.numero, Qt::Key_Return);
        EXPECT_TRUE(ui::recordedBeeps().isEmpty()) << c.numero;
    }
    // Option 7: the hot letter flashes its button silently.
    Hospedeiro h;
    h.Opcionais[7] = true;
    ui::clearRecordedBeeps();
    EXPECT_EQ(responde(h, 24, Qt::Key_N), 7);
    // The activation tone of "?" still sounds; the two {200, 100} of the hot letter are what is
    // missing.
    EXPECT_EQ(ui::recordedBeeps(), (QList<Tone>{{400, 200}}));
}

// The first tone comes from opening the box, and the second from its becoming active again after
// another window.
TEST(MsgKeya, EachActivationBeepsAgain)
{
    Hospedeiro h;
    ui::clearRecordedBeeps();
    QString nada;
    const qint16 r = mostra(h, 30, QString(), 0, nada, [](MsgKeya &w) {
        QWidget outra;
        outra.show();
        outra.activateWindow();
        // Activation reaches a window through the event loop, so both changes have to be waited
        // for; without this the box might never lose its active state.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&outra));
        outra.hide();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        tecla(w, Qt::Key_Return);
    });
    EXPECT_EQ(r, 1);
    // {300, 200} is the tone of "!", once for each activation; Enter adds none.
    EXPECT_EQ(ui::recordedBeeps(), (QList<Tone>{{300, 200}, {300, 200}}));
}

// The token gModelo$ stands for the workbook's name. One replacement is made in each text, so the
// second token of the first line stays as it is.
TEST(MsgKeya, WorkbookNameReplacesTheFirstToken)
{
    QBuffer arquivo;
    // A catalogue is text with a heading line and ten columns separated by tabs. This row has OK
    // as its one button and a lower-case kind.
    arquivo.setData("No.\tTipo\tTitulo\tM1\tM2\tInput\tOk\tSim\tNao\tCancelar\n"
                    "1\ti\tPasta gModelo$\tSalvar gModelo$ e gModelo$?\tgModelo$\t0\t1\t0\t0\t0\n");
    arquivo.open(QIODevice::ReadOnly);
    const std::optional<shared::Catalogo> cat = shared::Catalogo::le(arquivo);
    ASSERT_TRUE(cat);
    struct Case { QString nome, titulo, linha1, linha2; };
    // A leading "Modelo" is dropped from the name, so "ModeloRH" appears as "RH".
    for (const Case &c : {Case{"Principal", "Pasta Principal", "Salvar Principal e gModelo$?", "( Principal )"},
                          Case{"ModeloRH", "Pasta RH", "Salvar RH e gModelo$?", "( RH )"}}) {
        Hospedeiro h;
        // Points into cat, which lives outside the loop and so outlasts the box.
        h.catalogo = &*cat;
        h.NomePasta = c.nome;
        Visto v;
        responde(h, 1, Qt::Key_Return, Qt::NoModifier, &v);
        EXPECT_EQ(v.caption, c.titulo);
        EXPECT_EQ(v.label1, c.linha1);
        EXPECT_EQ(v.text2, c.linha2);
        EXPECT_EQ(v.tipo, "I") << "the kind letter is upper-cased";
    }
}

// Reading must not tidy the texts: spaces at the end and sentences that stop short are kept
// exactly.
TEST(Catalogo, RowsHoldTheTextsAsStored)
{
    const shared::Catalogo &ed = shared::CatalogoMensagens();
    ASSERT_TRUE(ed.linha(46));
    EXPECT_TRUE(ed.linha(46)->linha1.endsWith("Excel!!!  "));
    EXPECT_TRUE(ed.linha(8)->linha2.endsWith("estes procediment"));
    EXPECT_TRUE(ed.linha(10)->linha2.endsWith("[Ctrl+M"));
    EXPECT_EQ(ed.linha(3)->linha1, "Não foi possível a conexão com o \"Site\" da Quenvo Zevivoruzud");
    // A row need not offer OK, so callers cannot count on the answer 1.
    EXPECT_FALSE(ed.linha(11)->ok);
    EXPECT_EQ(botoesDaLinha(*ed.linha(40)), (QList<int>{2, 3, 4}));
    EXPECT_EQ(ed.linha(40)->tipo, "X");
    // These rows exist but have no first line, unlike the numbers further down, for which linha
    // gives a null pointer. ExibeMensagem treats both as missing.
    for (qint32 n : {48, 53, 54})
        EXPECT_TRUE(ed.linha(n) && ed.linha(n)->linha1.isEmpty()) << n;
    for (qint32 n : {9, 61, 63, 66})
        EXPECT_EQ(ed.linha(n), nullptr) << n;
    for (qint32 n : {41, 42, 43, 45, 60})
        EXPECT_TRUE(ed.linha(n)->entrada) << n;

    const shared::Catalogo &cv = shared::CatalogoMensagensDadiduvuz();
    EXPECT_EQ(cv.numeros().size(), 18);
    // Line ends are kept as "\r\n" here; the box turns them into its own when it shows the text.
    EXPECT_EQ(cv.linha(18)->linha2,
              "Permitir substituir novamente, faria você perder o evento atual\r\n"
              "Solução: Para trocar este código, carregue novamente a Lista de Eventos");
    for (qint32 n : cv.numeros())
        EXPECT_TRUE(cv.linha(n)->titulo.isEmpty() && !cv.linha(n)->entrada) << n;
}

// One bad row refuses the whole file and fills in the error text; no partial catalogue comes back.
TEST(Catalogo, MalformedFilesAndFlagsThatAreNoNumbers)
{
    // In the good row a flag is on when it is a number other than zero: 1, 2 and -1 switch on OK,
    // Sim and Não, 0.0 leaves Cancelar off, and "sim" is no number.
    struct Case { const char *name; QByteArray data; bool ok; };
    const Case cases[] = {
        {"empty", "", false},
        {"nine columns", "h\n1\tX\tT\tL1\tL2\t0\t1\t0\t0\n", false},
        {"repeated number", "h\n1\tX\tT\tL\t\t0\t1\t0\t0\t0\n1\tX\tT\tL\t\t0\t1\t0\t0\t0\n", false},
        {"good, with CR LF line ends", "h\r\n7\t?\t\tL\\tx\\\\y\t\tsim\t1\t2\t-1\t0.0\r\n", true},
    };
    for (const Case &c : cases) {
        QBuffer b;
        b.setData(c.data);
        b.open(QIODevice::ReadOnly);
        QString erro;
        const auto cat = shared::Catalogo::le(b, &erro);
        EXPECT_EQ(cat.has_value(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(erro.isEmpty()) << c.name;
        } else {
            const shared::LinhaCatalogo *l = cat->linha(7);
            ASSERT_TRUE(l);
            // The file holds the two-character escapes \t and \\, which are read as a tab and a
            // single backslash.
            EXPECT_EQ(l->linha1, "L\tx\\y");
            EXPECT_FALSE(l->entrada) << "a flag that is no number is off";
            EXPECT_EQ(botoesDaLinha(*l), (QList<int>{1, 2, 3}));
        }
    }
}

// The converter's end message after a run that listed something: the counts, then the list's path.
const QString FimComFalhas = "1234 linhas não gravadas, 56 valores recusados, 12345 avisos: veja\n"
                             "/home/usuario/Qo-RH-Instalacao/Qo-RH/Fonte001/Dadiduvuz-Falhas.Txt";

// Both lines of the end message are in sight, the path whole on a line of its own.
TEST(MsgKeya, TheConvertersEndMessageShowsTheListsPathWhole)
{
    // Message 6 of the converter; its extra text has a line end in the middle, so it should fill
    // two lines.
    Hospedeiro h = Hospedeiro::conversor();
    QString entrada;
    mostra(h, 6, FimComFalhas, 0, entrada, [](MsgKeya &w) {
        auto *t2 = w.findChild<QPlainTextEdit *>("Text2");
        ASSERT_TRUE(t2 && t2->isVisible());
        const QTextDocument *doc = t2->document();
        // Each line end starts a new text block, so two blocks mean that the break survived.
        ASSERT_EQ(doc->blockCount(), 2);
        EXPECT_TRUE(doc->lastBlock().text().startsWith("/home/usuario/")) << doc->lastBlock().text().toStdString();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            SCOPED_TRACE(b.text().toStdString());
            // A block laid out in more than one line would have been wrapped, which would split
            // the path.
            EXPECT_EQ(b.layout()->lineCount(), 1);
            QTextCursor fim(b);
            fim.movePosition(QTextCursor::EndOfBlock);
            // The cursor at the end of the block must lie inside the visible area, so nothing has
            // to be scrolled to read it.
            EXPECT_LE(t2->cursorRect(fim).bottom(), t2->viewport()->height());
        }
        tecla(w, Qt::Key_Escape);
    });
}

TEST(MsgKeya, Screenshots)
{
    // opcao is the limit of the input line, 0 for messages without one, and extra is the text for
    // the second line.
    struct Case { const char *name; bool editor; qint32 numero; qint16 opcao; QString entrada; QString extra; };
    const Case cases[] = {
        {"msgkeya_input_41", true, 41, 30, "Plan1", ""},
        {"msgkeya_input_42_tall", true, 42, 50, "Título da linha", ""},
        {"msgkeya_sim_nao_cancelar_24", true, 24, 0, "", ""},
        {"msgkeya_does_not_exist_301", true, 301, 0, "", ""},
        {"msgkeya_warning_55", true, 55, 0, "", ""},
        {"msgkeya_longest_line_3", true, 3, 0, "", ""},
        {"msgkeya_converter_18", false, 18, 0, "", ""},
        {"msgkeya_converter_6", false, 6, 0, "", ""},
        {"msgkeya_converter_6_falhas", false, 6, 0, "", FimComFalhas},
    };
    for (const Case &c : cases) {
        Hospedeiro h = c.editor ? Hospedeiro() : Hospedeiro::conversor();
        QString entrada = c.entrada;
        QString caminho;
        mostra(h, c.numero, c.extra, c.opcao, entrada, [&](MsgKeya &w) {
            // Taken before Esc, while the box is still on screen.
            caminho = testsupport::saveScreenshot(w, c.name);
            tecla(w, Qt::Key_Escape);
        });
        EXPECT_FALSE(caminho.isEmpty()) << c.name;
    }
}

} // namespace
