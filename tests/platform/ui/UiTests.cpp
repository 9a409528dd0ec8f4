// The platform controls and services run for real on the offscreen platform.
#include "support/TestSupport.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/ControlArray.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Checks colour and twip conversions, then drives the button and the key toolbar with synthesized
// mouse and key events and counts the signals that come out through spies. The beep record and
// Qt's URL handlers outlive a single test, so the tests that use them clear or unset them. The
// button row is also rendered to a picture, whose look is not compared with anything.
TEST(Colors, StoredColoursConvertBothWays)
{
    struct Case { const char *name; long stored; QColor expected; };
    const QPalette pal = QApplication::palette();
    // Plain values hold red in the low byte, then green, then blue: 0x00336699 gives red 0x99,
    // green 0x66, blue 0x33. With the top bit set the low byte is an index looked up in the
    // palette, and an index without a match falls back to the Window colour.
    const Case cases[] = {
        {"mark grey", 0x808080, QColor(128, 128, 128)},
        {"red is the low byte", 0x0000FF, QColor(255, 0, 0)},
        {"blue is the third byte", 0xFF0000, QColor(0, 0, 255)},
        {"mixed BGR", 0x00336699, QColor(0x99, 0x66, 0x33)},
        {"button face", 0x8000000F, pal.color(QPalette::Active, QPalette::Button)},
        {"window background", 0x80000005, pal.color(QPalette::Active, QPalette::Base)},
        {"highlight", 0x8000000D, pal.color(QPalette::Active, QPalette::Highlight)},
        {"button text", 0x80000012, pal.color(QPalette::Active, QPalette::ButtonText)},
        {"workspace", 0x8000000C, pal.color(QPalette::Active, QPalette::Dark)},
        {"unknown system colour", 0x8000007F, pal.color(QPalette::Active, QPalette::Window)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ui::toQColor(c.stored), c.expected) << c.name;
        // Only plain colours go back: a system colour has become an ordinary palette colour by
        // then, and its index cannot be recovered from it.
        if (!ui::isSystemColor(c.stored)) {
            EXPECT_EQ(ui::fromQColor(c.expected), c.stored) << c.name;
        }
    }
    EXPECT_TRUE(ui::isSystemColor(0x8000000F));
    EXPECT_FALSE(ui::isSystemColor(0x808080));
}

TEST(Colors, TwipsAreFifteenToThePixel)
{
    EXPECT_EQ(ui::twipsToPixels(6450), 430);
    EXPECT_EQ(ui::twipsToPixels(675), 45);
    // Rounds to the nearest pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1.
    EXPECT_EQ(ui::twipsToPixels(7), 0);
    EXPECT_EQ(ui::twipsToPixels(8), 1);
    EXPECT_EQ(ui::pixelsToTwips(422), 6330);
    EXPECT_EQ(ui::twipsRect(150, 180, 675, 675), QRect(10, 12, 45, 45));
    // Points become pixels at 96 to the inch: 9 * 96 / 72 = 12 and 8.25 * 96 / 72 = 11.
    EXPECT_EQ(ui::fontPoints("Arial", 9, true).pixelSize(), 12);
    EXPECT_EQ(ui::fontPoints("Arial", 8.25).pixelSize(), 11);
}

// The button stays down after a click until code resets it. Click carries the new value and is
// also raised by setValue() when the value changes, so a handler must look at the argument to tell
// down from up.
TEST(PictureButton, ClickPutsItDownAndCodePutsItBackUp)
{
    ui::PictureButton b;
    b.setCaption("&Ok");
    b.resize(89, 31);
    b.show();
    QSignalSpy clicks(&b, &ui::PictureButton::Click);
    QTest::mouseClick(&b, Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_TRUE(clicks.at(0).at(0).toBool());
    EXPECT_TRUE(b.value());
    b.setValue(false);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_FALSE(clicks.at(1).at(0).toBool());
    b.setValue(false);
    EXPECT_EQ(clicks.count(), 2) << "no change, no event";

    // A press released outside the button does not press it.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 200 lies beyond the 89 pixel width, so the release cancels the press.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(clicks.count(), 2);

    b.setEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2) << "a disabled button takes no click";
}

TEST(PictureButton, MouseMoveIsReportedWithoutAButtonHeld)
{
    ui::PictureButton b;
    b.resize(89, 31);
    b.show();
    QSignalSpy moves(&b, &ui::PictureButton::MouseMove);
    // Qt drops moves with no button held for a widget without mouse tracking, even when sent this
    // way, so this fails if the button stops tracking.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&b, &move);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(2).toPoint(), QPoint(10, 10));
}

TEST(PictureButton, BackColourFillsTheFace)
{
    ui::PictureButton b;
    b.resize(89, 31);
    b.setBackColor(ui::CorMarca);
    const QImage marked = b.grab().toImage();
    // Samples near the top edge at mid-width (44 of 89), on the face itself. Going back to
    // CorFaceBotao afterwards shows that the fill follows the latest colour, not the first one
    // set.
    EXPECT_EQ(QColor(marked.pixel(44, 4)), QColor(128, 128, 128));
    b.setBackColor(ui::CorFaceBotao);
    const QImage plain = b.grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(44, 4)), ui::toQColor(ui::CorFaceBotao));
}

TEST(PictureButton, RowScreenshot)
{
    QWidget row;
    row.setStyleSheet(QString());
    auto *layout = new QHBoxLayout(&row);
    // The array counts from 1, so the four buttons added in order get indexes 1 to 4. The row is
    // their Qt parent.
    ui::ControlArray<ui::PictureButton> ssrib(1);
    const char *captions[] = {"&Ok", "&Sim", "&Não", "&Cancelar"};
    for (const char *c : captions) {
        auto *b = new ui::PictureButton(&row);
        b->setCaption(QString::fromUtf8(c));
        b->setFont(ui::fontPoints("Arial", 8.25, true));
        QPixmap glyph(12, 12);
        glyph.fill(Qt::darkGreen);
        b->setPicture(glyph);
        b->setFixedSize(89, 31);
        layout->addWidget(b);
        ssrib.add(b);
    }
    EXPECT_EQ(ssrib.first(), 1);
    EXPECT_EQ(ssrib.last(), 4);
    EXPECT_EQ(ssrib.indexOf(ssrib[3]), 3);
    // Puts a marked, a pressed and a disabled button beside an untouched one, so that one picture
    // shows four states.
    ssrib[2]->setBackColor(ui::CorMarca);
    ssrib[3]->setValue(true);
    ssrib[4]->setEnabled(false);
    EXPECT_FALSE(testsupport::saveScreenshot(row, "ui_picture_buttons").isEmpty());
}

TEST(KeyToolbar, KeysOfEnabledToolsReportTheirIdentifier)
{
    QWidget host;
    host.show();
    host.activateWindow();
    // Shortcuts are matched only in the active window, so keys sent earlier could go unanswered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ui::KeyToolbar sstb(&host);
    sstb.addTool("ID_F1", QKeySequence(Qt::Key_F1));
    sstb.addTool("ID_O", QKeySequence(Qt::ALT | Qt::Key_O));
    QSignalSpy clicks(&sstb, &ui::KeyToolbar::toolClick);

    QTest::keyClick(&host, Qt::Key_F1);
    QTest::keyClick(&host, Qt::Key_O, Qt::AltModifier);
    // O without Alt must not match, which is why three keystrokes give two clicks.
    QTest::keyClick(&host, Qt::Key_O);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "ID_F1");
    EXPECT_EQ(clicks.at(1).at(0).toString(), "ID_O");

    // Disabling silences the key but keeps the tool in tools(). An identifier that was never added
    // reads as disabled and raises nothing.
    sstb.setToolEnabled("ID_F1", false);
    EXPECT_FALSE(sstb.toolEnabled("ID_F1"));
    QTest::keyClick(&host, Qt::Key_F1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(sstb.tools(), (QStringList{"ID_F1", "ID_O"}));
    EXPECT_FALSE(sstb.toolEnabled("ID_X"));
}

TEST(Beep, EveryCallIsRecordedInOrder)
{
    // Drops tones recorded by earlier tests in the same process, since the comparison below covers
    // the whole list.
    ui::clearRecordedBeeps();
    ui::Beep(500, 20);
    ui::Beep(200, 10);
    ui::Beep(10, 10);  // below the audible range: recorded, never played
    const QList<ui::Tone> expected{{500, 20}, {200, 10}, {10, 10}};
    EXPECT_EQ(ui::recordedBeeps(), expected);
    ui::clearRecordedBeeps();
    EXPECT_TRUE(ui::recordedBeeps().isEmpty());
}

// Receives addresses in place of the desktop's own programs. Q_OBJECT in a .cpp file needs the moc
// include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Found at run time by the name "open" given to setUrlHandler, so it must remain a slot, and
    // renaming it would not stop the build.
    void open(const QUrl &url) { urls.append(url); }
};

TEST(Shell, OnlyWebAndMailAddressesAreOpened)
{
    UrlCatcher catcher;
    // file and ftp are caught too, although they must be refused: an address of that kind let
    // through would land in the catcher and upset the count of 3 instead of starting a program.
    for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    EXPECT_TRUE(ui::shellOpen("https://www.example.com.br/"));
    EXPECT_TRUE(ui::shellOpen("http://example.com"));
    EXPECT_TRUE(ui::shellOpen("mailto:suporte@example.com.br"));
    // An allowed scheme is not enough: with nothing after it the address is refused as well, and
    // so are a plain path and an empty string.
    for (const char *refused : {"file:///etc/passwd", "/usr/bin/xterm", "ftp://example.com",
                                "javascript:alert(1)", "", "https://", "mailto:"})
        EXPECT_FALSE(ui::shellOpen(refused)) << refused;
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls.at(2).scheme(), "mailto");
    for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "UiTests.moc"
