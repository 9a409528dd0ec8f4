// The perpetual calendar's window.
#include "accessories/Calendario.h"

#include "accessories/InsereData.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace accessories {

// Shows a month calendar, spells the selected date out in three labels and inserts it through the
// free function InsereData. A change of selection leads to MostraData; buttons, their letters and
// a double click lead to SSRib_Click, which inserts, closes or both. Key presses inside the
// calendar are caught by eventFilter, which leaves movement to the calendar and hands the rest to
// the dialog's buttons. The constructor must fill LblData before MostraData first runs.
Calendario::Calendario(QWidget *parent) : PadraoDialogo(parent, 13)
{
    setObjectName(QStringLiteral("Calendario"));
    setWindowTitle(QStringLiteral("Calendario"));

    MV = new QCalendarWidget(this);
    MV->setObjectName(QStringLiteral("MV"));
    // The limits of the date cells it writes.
    MV->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    MV->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MV->setGridVisible(true);
    MV->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Set before the signals are connected, because MostraData would otherwise find no labels yet.
    MV->setSelectedDate(QDate::currentDate());
    connect(MV, &QCalendarWidget::clicked, this, [this] { MostraData(); });
    connect(MV, &QCalendarWidget::selectionChanged, this, [this] { MostraData(); });
    // A double click on a day acts as pressing Ok: insert and close.
    connect(MV, &QCalendarWidget::activated, this, [this] { botao(1)->setValue(true); });
    // The focus sits on an inner view of the calendar, so a filter on MV alone would miss its
    // keys.
    for (QWidget *w : MV->findChildren<QWidget *>())
        w->installEventFilter(this);
    MV->installEventFilter(this);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Data Seleção :"), this));
    for (int i = 1; i <= 3; ++i) {
        auto *l = new QLabel(this);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        LblData.add(l);
        linha->addWidget(l);
    }
    linha->addStretch();

    auto *botoes = new QHBoxLayout;
    const char *faces[] = {"&Ok", "&Aplicar", "&Fechar"};
    // The order gives the button numbers used in SSRib_Click, 1 Ok, 2 Aplicar, 3 Fechar, and must
    // match the letters "OAF".
    for (const char *face : faces) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(face));
        b->setMinimumSize(120, 34);
        adicionaBotao(b);
        botoes->addWidget(b);
    }
    // No letter tools: the calendar's own key-down gives the letters.
    defineTeclasAtalho(QStringLiteral("OAF"), true, false);
    defineBotaoFechar(3);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(MV);
    tudo->addLayout(linha);
    tudo->addLayout(botoes);
    MostraData();
}

void Calendario::showEvent(QShowEvent *event)
{
    PadraoDialogo::showEvent(event);
    // Comes after the base class's show step so that the calendar ends up with the focus and the
    // arrow keys work at once.
    MV->setFocus();
}

QString Calendario::data(int i) const
{
    return LblData[i]->text();
}

void Calendario::MostraData()
{
    const QDate d = MV->selectedDate();
    // Day and year are padded with zeros: 5 March 2024 gives "05", the name of month 3 and "2024".
    LblData[1]->setText(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    LblData[2]->setText(NomeMes(d.month()));
    LblData[3]->setText(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')));
    QApplication::processEvents();
}

void Calendario::InsereData()
{
    // The qualified name is needed, since the method of the same name hides the free function.
    accessories::InsereData(MV->selectedDate());
    QApplication::processEvents();
    // Takes the front and the focus back from the document, so that with Aplicar another date can
    // be picked straight away.
    activateWindow();
    MV->setFocus();
}

void Calendario::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    switch (indice) {
    case 1:
        InsereData();
        close();
        break;
    case 2:
        InsereData();
        // The window stays open here, so the button must be released before it can be pressed
        // again.
        botao(2)->setValue(false);
        MarcaBotao(2);
        break;
    case 3: close(); break;
    default: break;
    }
}

bool Calendario::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == MV || MV->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return false;  // the calendar moves; its selection change spells the date out
        default:
            // Keys are translated to virtual key codes for TeclaBotoes and then consumed, so the
            // calendar does not act on typed digits or Enter.
            TeclaBotoes(ui::virtualKeyCode(k->key(), k->modifiers()), ui::shiftMask(k->modifiers()));
            return true;
        }
    }
    return PadraoDialogo::eventFilter(watched, event);
}

} // namespace accessories
