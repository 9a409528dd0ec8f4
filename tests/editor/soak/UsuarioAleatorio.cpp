#include "UsuarioAleatorio.h"

#include "grid/GridView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The main thread, which the watchdog stops so that the report shows where it hangs.
pthread_t threadPrincipal;

bool ehTexto(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           (qobject_cast<const QComboBox *>(w) && static_cast<const QComboBox *>(w)->isEditable());
}

#if defined(__SANITIZE_ADDRESS__)
// A widget's focus child that is gone is read by Qt's own code, which the sanitizer does not
// watch, only when its window is next activated: by then nothing says who deleted it. Looked
// for before every action, it is found while the free is still known.
void vigiaFocos()
{
    const auto relata = [](const char *de, const QWidget *f) {
        std::fprintf(stderr, "soak: o foco de %s aponta um widget que não existe mais\n", de);
        __asan_describe_address(const_cast<QWidget *>(f));
        std::abort();
    };
    if (QWidget *f = QApplication::focusWidget(); f && __asan_address_is_poisoned(f))
        relata("QApplication", f);
    for (QWidget *w : QApplication::allWidgets())
        if (QWidget *f = w->focusWidget(); f && __asan_address_is_poisoned(f))
            relata(qPrintable(QStringLiteral("%1 (%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName())), f);
}

// Also as a window is activated, whose focus child Qt gives the focus to right after.
struct VigiaAtivacao : QObject {
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate)
            vigiaFocos();
        return false;
    }
};
#else
void vigiaFocos() {}
#endif

QString descreveTecla(int key, Qt::KeyboardModifiers mods)
{
    return QKeySequence(QKeyCombination(mods, Qt::Key(key))).toString();
}

} // namespace

UsuarioAleatorio::UsuarioAleatorio(const Plano &plano, std::function<QWidget *()> abre, std::function<void()> fecha)
    : plano_(plano), abre_(std::move(abre)), fecha_(std::move(fecha)), rng_(plano.semente)
{
#if defined(__SANITIZE_ADDRESS__)
    qApp->installEventFilter(new VigiaAtivacao(this));
#endif
    relogio_.setInterval(1);
    connect(&relogio_, &QTimer::timeout, this, &UsuarioAleatorio::agenda);
    for (const char *esquema : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "endereco");
}

UsuarioAleatorio::~UsuarioAleatorio()
{
    for (const char *esquema : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    vigiando_ = false;
    if (vigia_.joinable())
        vigia_.join();
}

long UsuarioAleatorio::executa()
{
    inicio_ = std::chrono::steady_clock::now();
    threadPrincipal = pthread_self();
    vigia_ = std::thread([this] {
        long ultima = -1;
        auto desde = std::chrono::steady_clock::now();
        while (vigiando_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long agora = batida_.load();
            const auto t = std::chrono::steady_clock::now();
            if (agora != ultima) {
                ultima = agora;
                desde = t;
            } else if (t - desde > std::chrono::seconds(plano_.esperaSegundos)) {
                std::fprintf(stderr, "soak: PENDURADO: nenhuma ação em %d s (semente %u)\n", plano_.esperaSegundos,
                             plano_.semente);
                std::fflush(stderr);
                pthread_kill(threadPrincipal, SIGABRT);
                return;
            }
        }
    });
    registra(QStringLiteral("semente %1, %2 ações, %3 minutos").arg(plano_.semente).arg(plano_.acoes).arg(plano_.minutos));
    // The timer turns from the first window to the last one closed: a menu or a message that
    // shows while the program starts, ends or starts again (a tool's delayed menu, a message
    // of the closing) is closed as at the end of the run, not left to hang the loop it runs.
    fim_ = true;
    relogio_.start();
    while (true) {
        principal_ = abre_();
        QEventLoop laco;
        laco_ = &laco;
        fim_ = false;
        reaberturas_ = 0;
        laco.exec();
        laco_ = nullptr;
        // Whatever is still open goes before the program does.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != principal_ && w->isVisible())
                w->close();
        QApplication::processEvents();
        if (encerrando_)
            break;
        // The user ended the program: a new one starts, as the user would start it again.
        ++reinicios_;
        registra(QStringLiteral("o programa terminou; abre de novo"));
    }
    if (fecha_)
        fecha_();
    QApplication::processEvents();
    relogio_.stop();
    vigiando_ = false;
    if (vigia_.joinable())
        vigia_.join();
    registra(QStringLiteral("fim: %1 ações, %2 reinícios, %3 janelas fechadas à força")
                 .arg(feitas_)
                 .arg(reinicios_)
                 .arg(forcadas_));
    return feitas_;
}

void UsuarioAleatorio::endereco(const QUrl &url)
{
    registra(QStringLiteral("o programa abriria %1").arg(url.toString()));
}

// The timer does not act itself: the action runs from the event queue, so that while an
// action waits in a modal window's loop the timer still fires there and the next action
// answers that window.
void UsuarioAleatorio::agenda()
{
    if (agendado_)
        return;
    agendado_ = true;
    QTimer::singleShot(0, this, [this] {
        agendado_ = false;
        passo();
    });
}

void UsuarioAleatorio::passo()
{
    if (fim_) {
        // A window that opens after the end (a tool's delayed menu) would keep the loops
        // under it turning: it is closed too. Only what is closed counts as progress, so
        // that a loop nothing here can end shows as a hang.
        if (!encerra())
            ++batida_;
        else if (laco_ && reaberturas_ < 3 && fechaMenusSemJanela())
            ++batida_;
        return;
    }
    ++batida_;
    const bool terminou = !principal_ || !principal_->isVisible();
    const double minutos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count() / 60.0;
    if (!encerrando_ && feitas_ >= plano_.acoes)
        encerrando_ = true;
    if (!encerrando_ && plano_.minutos > 0 && minutos >= plano_.minutos)
        encerrando_ = true;
    if (encerrando_ || terminou) {
        if (encerra()) {
            fim_ = true;
            // The loop of executa ends once every loop over it has returned.
            if (laco_)
                laco_->quit();
        }
        return;
    }
    ++feitas_;
    vigiaFocos();
    if (QWidget *p = QApplication::activePopupWidget())
        emPopup(p);
    else if (QWidget *m = QApplication::activeModalWidget())
        emModal(m);
    else
        naPrincipal();
}

// A menu that a message closed while it was popping up (the focus left a box whose end of edit
// shows a message) waits in its loop for a close that came before the loop began: nothing
// shows, yet the loop turns, and the run cannot end under it. The user opens that menu and
// closes it again, which ends its loop. The program's own end leaves every loop.
bool UsuarioAleatorio::fechaMenusSemJanela()
{
    ++reaberturas_;
    QList<QMenu *> menus;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isWindow() && !menu->isVisible())
            menus << menu;
    if (menus.isEmpty())
        return false;
    registra(QStringLiteral("abre e fecha %1 menus, um laço de menu ainda corre").arg(menus.size()));
    for (const QPointer<QMenu> menu : menus) {
        if (!menu)
            continue;
        menu->popup(QPoint(0, 0));
        if (menu)
            menu->close();
    }
    return true;
}

bool UsuarioAleatorio::encerra()
{
    if (QWidget *p = QApplication::activePopupWidget()) {
        registra(QStringLiteral("fecha %1").arg(nome(p)));
        p->close();
        return false;
    }
    if (QWidget *m = QApplication::activeModalWidget()) {
        if (modalAtual_ != m) {
            modalAtual_ = m;
            passosNoModal_ = 0;
        }
        ++passosNoModal_;
        if (passosNoModal_ <= 2) {
            tecla(foco(m), Qt::Key_Escape);
        } else {
            registra(QStringLiteral("fecha %1").arg(nome(m)));
            if (auto *d = qobject_cast<QDialog *>(m); d && passosNoModal_ > 3)
                d->reject();
            else
                m->close();
        }
        return false;
    }
    return true;
}

// ---- where the action goes --------------------------------------------------------------------

void UsuarioAleatorio::emPopup(QWidget *popup)
{
    if (modalAtual_ != popup) {
        modalAtual_ = popup;
        passosNoModal_ = 0;
    }
    if (++passosNoModal_ > 8 || chance(12)) {
        tecla(popup, Qt::Key_Escape);
        return;
    }
    if (auto *menu = qobject_cast<QMenu *>(popup)) {
        QList<QAction *> itens;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && !menu->actionGeometry(a).isEmpty())
                itens << a;
        if (itens.isEmpty()) {
            tecla(popup, Qt::Key_Escape);
            return;
        }
        QAction *a = itens[sorteia(int(itens.size()))];
        registra(QStringLiteral("menu \"%1\"").arg(a->text()));
        clique(menu, menu->actionGeometry(a).center());
        return;
    }
    // A list that dropped down (a combo box's): its items by the keys or a click.
    if (chance(50)) {
        const int teclas[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_PageDown, Qt::Key_End};
        tecla(foco(popup), teclas[sorteia(5)]);
    } else {
        QWidget *w = widgetQualquer(popup);
        clique(w, QPoint(sorteia(std::max(1, w->width())), sorteia(std::max(1, w->height()))));
    }
}

void UsuarioAleatorio::emModal(QWidget *janela)
{
    if (modalAtual_ != janela) {
        modalAtual_ = janela;
        passosNoModal_ = 0;
    }
    ++passosNoModal_;
    // A user answers a window sooner or later: after a while Esc, then the window is closed.
    if (passosNoModal_ > 60) {
        ++forcadas_;
        registra(QStringLiteral("fecha à força %1").arg(nome(janela)));
        if (auto *d = qobject_cast<QDialog *>(janela); d && passosNoModal_ > 62)
            d->reject();
        else
            janela->close();
        return;
    }
    if (passosNoModal_ > 40) {
        tecla(foco(janela), chance(50) ? Qt::Key_Escape : Qt::Key_Return);
        return;
    }
    if (qobject_cast<QFileDialog *>(janela)) {
        noDialogoArquivo(janela);
        return;
    }
    emJanela(janela);
}

void UsuarioAleatorio::naPrincipal()
{
    QMainWindow *m = qobject_cast<QMainWindow *>(principal_.data());
    // Now and then the user turns to another window that is open (a modeless dialog).
    if (chance(25)) {
        QList<QWidget *> outras;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m && w->isVisible() && !w->isMinimized() && !(w->windowType() == Qt::ToolTip) &&
                !(w->windowType() == Qt::Popup) && w->width() > 1)
                outras << w;
        // The application keeps its windows in no fixed order: the seed's choice needs one.
        std::stable_sort(outras.begin(), outras.end(), [](QWidget *a, QWidget *b) { return nome(a) < nome(b); });
        if (!outras.isEmpty()) {
            QWidget *w = outras[sorteia(int(outras.size()))];
            if (!w->isActiveWindow()) {
                registra(QStringLiteral("ativa %1").arg(nome(w)));
                w->activateWindow();
                QApplication::processEvents();
            }
            emJanela(w);
            return;
        }
    }
    if (!m->isActiveWindow()) {
        m->activateWindow();
        QApplication::processEvents();
    }
    QList<grid::GridView *> grades;
    for (grid::GridView *g : m->findChildren<grid::GridView *>())
        if (g->isVisible())
            grades << g;
    QWidget *f = QApplication::focusWidget();
    if (f && f->window() != m)
        f = nullptr;
    grid::GridView *grade = nullptr;
    for (grid::GridView *g : grades)
        if (f && (f == g || g->isAncestorOf(f)))
            grade = g;
    if (!grade && !grades.isEmpty())
        grade = grades[sorteia(int(grades.size()))];

    const int r = sorteia(100);
    if (r < 36) {
        if (!f && grade) {
            clique(grade, QPoint(sorteia(grade->width()), sorteia(grade->height())));
            return;
        }
        teclaQualquer(f ? f : m, grade && f && (f == grade || grade->isAncestorOf(f)));
    } else if (r < 48 && grade) {
        escreveNaGrade(grade);
    } else if (r < 66 && grade) {
        const QPoint p(sorteia(grade->width()), sorteia(grade->height()));
        const int k = sorteia(100);
        if (k < 60)
            clique(grade, p);
        else if (k < 72)
            clique(grade, p, Qt::LeftButton, true);
        else if (k < 88)
            clique(grade, p, Qt::RightButton);
        else
            arrasta(grade, p, QPoint(sorteia(grade->width()), sorteia(grade->height())));
    } else if (r < 86) {
        QList<QToolButton *> ferramentas;
        for (QToolBar *tb : m->findChildren<QToolBar *>())
            for (QToolButton *b : tb->findChildren<QToolButton *>())
                if (b->isVisible() && b->width() > 2)
                    ferramentas << b;
        if (ferramentas.isEmpty())
            return;
        QToolButton *b = ferramentas[sorteia(int(ferramentas.size()))];
        registra(QStringLiteral("ferramenta \"%1\"").arg(b->defaultAction() ? b->defaultAction()->text() : b->text()));
        clique(b, b->rect().center());
    } else if (r < 91) {
        QLineEdit *caixa = nullptr;
        for (QLineEdit *l : m->findChildren<QLineEdit *>())
            if (l->objectName().startsWith(QLatin1String("ID_")) && l->isVisible())
                caixa = l;
        if (!caixa)
            return;
        clique(caixa, caixa->rect().center());
        if (chance(50))
            tecla(QApplication::focusWidget() ? QApplication::focusWidget() : caixa, Qt::Key_A, Qt::ControlModifier);
        texto(caixa, textoQualquer());
        tecla(QApplication::focusWidget() ? QApplication::focusWidget() : caixa,
              chance(80) ? Qt::Key_Return : chance(50) ? Qt::Key_Escape : Qt::Key_Tab);
    } else {
        QWidget *w = widgetQualquer(m);
        const QPoint p(sorteia(std::max(1, w->width())), sorteia(std::max(1, w->height())));
        clique(w, p, chance(85) ? Qt::LeftButton : Qt::RightButton, chance(10));
    }
}

void UsuarioAleatorio::emJanela(QWidget *janela)
{
    QWidget *f = foco(janela);
    const int r = sorteia(100);
    if (r < 34) {
        QWidget *w = widgetQualquer(janela);
        const QPoint p(sorteia(std::max(1, w->width())), sorteia(std::max(1, w->height())));
        clique(w, p, chance(94) ? Qt::LeftButton : Qt::RightButton, chance(6));
    } else if (r < 62) {
        // Ctrl+A can be a window's hot key, whose action turns the event loop: the field may be gone.
        const QPointer<QWidget> campo(f);
        if (chance(30) && ehTexto(f))
            tecla(f, Qt::Key_A, Qt::ControlModifier);
        texto(campo, textoQualquer());
    } else if (r < 90) {
        teclaQualquer(f, false);
    } else {
        tecla(f, chance(50) ? Qt::Key_Return : Qt::Key_Escape);
    }
}

// A file dialog is answered with a path in the run's own folder: clicks into it could reach
// any folder of the machine, and its menus delete files.
void UsuarioAleatorio::noDialogoArquivo(QWidget *dialogo)
{
    auto *d = static_cast<QFileDialog *>(dialogo);
    QLineEdit *nomeArquivo = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const int r = sorteia(100);
    if (r < 25 || !nomeArquivo) {
        tecla(foco(d), Qt::Key_Escape);
        return;
    }
    static const char *nomes[] = {"a.QS8", "b.DO8", "c.xlsx", "d.xls", "e.txt", "f.QS8", "nada.QS8", "g"};
    QString caminho = plano_.pastaArquivos + QLatin1Char('/') + QLatin1String(nomes[sorteia(8)]);
    if (r > 92)
        caminho = plano_.pastaArquivos + QStringLiteral("/nao-existe/x.QS8");
    registra(QStringLiteral("arquivo \"%1\"").arg(caminho));
    nomeArquivo->setFocus(Qt::MouseFocusReason);
    tecla(nomeArquivo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nomeArquivo, caminho);
    tecla(nomeArquivo, Qt::Key_Return);
}

// ---- the actions ------------------------------------------------------------------------------

void UsuarioAleatorio::tecla(QWidget *alvo, int key, Qt::KeyboardModifiers mods)
{
    if (!alvo)
        return;
    registra(QStringLiteral("tecla %1 em %2").arg(descreveTecla(key, mods), nome(alvo)));
    QPointer<QWidget> vivo(alvo);
    QTest::keyPress(alvo, Qt::Key(key), mods);
    if (vivo)
        QTest::keyRelease(vivo, Qt::Key(key), mods);
}

// Typed one key at a time into wherever the focus is by then, as a keyboard does: the first
// key into a cell opens its editor, which takes the rest.
void UsuarioAleatorio::texto(QWidget *alvo, const QString &t)
{
    if (!alvo)
        return;
    registra(QStringLiteral("texto \"%1\" em %2").arg(t, nome(alvo)));
    QWidget *janela = alvo->window();
    QPointer<QWidget> janelaViva(janela);
    for (QChar c : t) {
        QWidget *f = QApplication::focusWidget();
        if (!janelaViva || !janela->isVisible())
            return;
        if (!f || f->window() != janela)
            f = janela;
        if (QApplication::activePopupWidget() || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != janela))
            return; // the key opened a window over this one: the next action answers it
        if (c.unicode() < 128)
            QTest::keyClick(f, char(c.unicode()));
        else // a letter with an accent: its key and its text, as a Brazilian keyboard gives them
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

void UsuarioAleatorio::clique(QWidget *alvo, QPoint ponto, Qt::MouseButton botao, bool duplo)
{
    if (!alvo)
        return;
    registra(QStringLiteral("%1 %2 em %3 (%4,%5)")
                 .arg(duplo ? QStringLiteral("duplo clique") : QStringLiteral("clique"),
                      botao == Qt::RightButton ? QStringLiteral("direito") : QStringLiteral("esquerdo"), nome(alvo))
                 .arg(ponto.x())
                 .arg(ponto.y()));
    QPointer<QWidget> vivo(alvo);
    QTest::mousePress(alvo, botao, Qt::NoModifier, ponto);
    if (!vivo)
        return;
    QTest::mouseRelease(vivo, botao, Qt::NoModifier, ponto);
    if (duplo && vivo) {
        // The second press of a double click, then its release: a button left down would
        // pop its delayed menu up later, in whatever loop turns by then.
        QTest::mouseDClick(vivo, botao, Qt::NoModifier, ponto);
        if (vivo)
            QTest::mouseRelease(vivo, botao, Qt::NoModifier, ponto);
    }
}

void UsuarioAleatorio::arrasta(QWidget *alvo, QPoint de, QPoint para)
{
    registra(QStringLiteral("arrasta em %1 (%2,%3)-(%4,%5)").arg(nome(alvo)).arg(de.x()).arg(de.y()).arg(para.x()).arg(para.y()));
    QPointer<QWidget> vivo(alvo);
    QTest::mousePress(alvo, Qt::LeftButton, Qt::NoModifier, de);
    for (int i = 1; i <= 4 && vivo; ++i) {
        const QPoint p = de + (para - de) * i / 4;
        QMouseEvent mover(QEvent::MouseMove, p, vivo->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vivo, &mover);
    }
    if (vivo)
        QTest::mouseRelease(vivo, Qt::LeftButton, Qt::NoModifier, para);
}

void UsuarioAleatorio::teclaQualquer(QWidget *alvo, bool naGrade)
{
    struct T {
        int key;
        Qt::KeyboardModifiers mods;
    };
    static const T simples[] = {
        {Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Up, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}},
        {Qt::Key_Home, {}}, {Qt::Key_End, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_PageDown, {}},
        {Qt::Key_Delete, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_F2, {}}, {Qt::Key_F4, {}}, {Qt::Key_Space, {}},
        {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_F2, Qt::ShiftModifier},
        {Qt::Key_F3, Qt::ShiftModifier}, {Qt::Key_Return, Qt::ShiftModifier},
    };
    static const T raras[] = {
        {Qt::Key_B, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_G, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier},
        {Qt::Key_F4, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier}, {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier}, {Qt::Key_F1, {}}, {Qt::Key_F10, {}},
        {Qt::Key_F3, {}}, {Qt::Key_F5, {}}, {Qt::Key_F9, {}}, {Qt::Key_F12, {}},
        {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier},
    };
    const int r = sorteia(100);
    static const T area[] = {
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
    };
    if (r >= 92) {
        // The clipboard's keys, wherever the focus is.
        const T &t = area[sorteia(int(std::size(area)))];
        tecla(alvo, t.key, t.mods);
    } else if (!naGrade && r < 15) {
        // A dialog's hot key.
        static const char quentes[] = "OSNCFATUPRLDEGIMBXVZ";
        const char c = quentes[sorteia(int(sizeof quentes) - 1)];
        tecla(alvo, Qt::Key_A + (c - 'A'), Qt::AltModifier);
    } else if (r < 25) {
        // A letter alone: typed text, or a dialog's hot key.
        static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCFOSNT0123456789";
        const char c = letras[sorteia(int(sizeof letras) - 1)];
        registra(QStringLiteral("tecla '%1' em %2").arg(QLatin1Char(c)).arg(nome(alvo)));
        QTest::keyClick(alvo, c);
    } else if (r < (naGrade ? 80 : 75)) {
        const T &t = simples[sorteia(int(std::size(simples)))];
        tecla(alvo, t.key, t.mods);
    } else {
        const T &t = raras[sorteia(int(std::size(raras)))];
        tecla(alvo, t.key, t.mods);
    }
}

void UsuarioAleatorio::escreveNaGrade(QWidget *grade)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !(f == grade || grade->isAncestorOf(f))) {
        clique(grade, QPoint(sorteia(grade->width()), sorteia(grade->height())));
        f = QApplication::focusWidget();
        if (!f || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
    }
    texto(f, textoQualquer());
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    f = QApplication::focusWidget();
    const int fim[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Escape};
    if (f)
        tecla(f, fim[sorteia(6)]);
}

QString UsuarioAleatorio::textoQualquer()
{
    static const char *formulas[] = {"=SUM(A1:B3)", "=A1*2", "=1/0", "=B2+C3", "=IF(A1>0;1;2)", "=AVERAGE(C1:C9)",
                                     "=A1&B1", "=MAX(A:A)", "=SUM(", "=A1+", "=ROUND(3,14159;2)", "=D12-D11"};
    static const char *numeros[] = {"0", "1", "-3", "12,5", "2,50", "12,90", "0,75", "1e308", "99999999999999999999",
                                    "1.234,56", "10", "-0", "3,14159", "16/12/2026", "31/02/2026", "00:30"};
    // No slash: a text typed into a field that names a file stays a name in the run's folder.
    static const char alfabeto[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ 0123456789,.-=+*();:\xe3\xe7\xe9";
    const int r = sorteia(100);
    if (r < 25)
        return QString::fromLatin1(numeros[sorteia(int(std::size(numeros)))]);
    if (r < 40)
        return QString::fromLatin1(formulas[sorteia(int(std::size(formulas)))]);
    const int n = r < 92 ? 1 + sorteia(8) : 41 + sorteia(80);
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(alfabeto[sorteia(int(sizeof alfabeto) - 1)]);
    return s;
}

QWidget *UsuarioAleatorio::widgetQualquer(QWidget *janela)
{
    QList<QWidget *> folhas;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() < 2 || w->height() < 2 || w->isWindow())
            continue;
        bool temFilho = false;
        for (QObject *o : w->children())
            if (auto *c = qobject_cast<QWidget *>(o); c && c->isVisible() && !c->isWindow())
                temFilho = true;
        if (!temFilho || qobject_cast<grid::GridView *>(w) || qobject_cast<QAbstractButton *>(w) || ehTexto(w))
            folhas << w;
    }
    if (folhas.isEmpty())
        return janela;
    return folhas[sorteia(int(folhas.size()))];
}

QWidget *UsuarioAleatorio::foco(QWidget *janela) const
{
    QWidget *f = QApplication::focusWidget();
    if (f && f->window() == janela->window())
        return f;
    return janela;
}

int UsuarioAleatorio::sorteia(int n)
{
    if (n <= 1)
        return 0;
    return int(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

bool UsuarioAleatorio::chance(int porcento)
{
    return sorteia(100) < porcento;
}

void UsuarioAleatorio::registra(const QString &linha)
{
    std::fprintf(stderr, "soak #%ld %s\n", feitas_, linha.toUtf8().constData());
    std::fflush(stderr);
}

QString UsuarioAleatorio::nome(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nada)");
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += QLatin1Char('#') + w->objectName();
    const QWidget *j = w->window();
    if (j != w || !j->windowTitle().isEmpty())
        s += QStringLiteral(" [%1 \"%2\"]").arg(QString::fromLatin1(j->metaObject()->className()), j->windowTitle());
    return s;
}
#include "moc_UsuarioAleatorio.cpp"
