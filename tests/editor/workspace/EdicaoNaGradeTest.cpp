// Changes a user makes in the worksheet itself, driven through the window: typing, double
// clicks, check boxes, list cells and two-state buttons under the edit lock and on locked cells,
// and undo or redo pressed while a typed edit is still open.
#include "Editor.h"
#include "shared/ModalAnswer.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "shared/MessageBox.h"
#include "workspace/FormSpread.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

class EdicaoNaGrade : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        Module1::BloqueioEdicao = false;
        e.mensagens.clear();
    }
    void TearDown() override { Module1::BloqueioEdicao = false; }
    grid::Spread &g() { return m->formSpread(1)->Grade1(); }
    grid::GridView *vista() { return m->formSpread(1)->view(); }
    QString texto(int c, int r) { return g().workbook().sheets[0].text(c, r); }
    int nivel() { return Module1::DesfazerNivel[1]; }
    // Where the keys go: the cell's editor while one is open, else the grid.
    QWidget *foco() { return vista()->editor() ? static_cast<QWidget *>(vista()->editor()) : vista(); }
    void clica(int c, int r)
    {
        QTest::mouseClick(vista(), Qt::LeftButton, {}, vista()->cellRect(c, r).center());
        QApplication::processEvents();
    }
    void digita(const QString &t)
    {
        for (QChar ch : t)
            QTest::keyClicks(foco(), QString(ch));
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers mod = {})
    {
        QTest::keyClick(foco(), k, mod);
        QApplication::processEvents();
    }
    // A tool as the user presses it: its button on a toolbar, else its menu entry.
    void ferramenta(const char *id)
    {
        QAction *a = m->ferramenta(QString::fromLatin1(id));
        ASSERT_NE(a, nullptr) << id;
        for (int b = 1; b <= 3; ++b)
            if (QWidget *w = m->barra(b)->widgetForAction(a); w && w->isVisible()) {
                QTest::mouseClick(w, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        a->trigger();
        QApplication::processEvents();
    }
    void celula(int c, int r, int tipo)
    {
        g().SetSheet(1);
        g().SetCol(c);
        g().SetRow(r);
        g().SetCellType(tipo);
    }
};

} // namespace

// A double click refused by the edit lock opens no level, and its end completes none: undo and
// redo afterwards give each cell its own text back.
TEST_F(EdicaoNaGrade, ADoubleClickUnderTheLockLeavesTheLastLevelAsItWas)
{
    clica(2, 2);
    digita("zzz");
    tecla(Qt::Key_Return);
    clica(1, 1);
    digita("abc");
    tecla(Qt::Key_Return);
    ASSERT_EQ(texto(1, 1), "abc");
    ASSERT_EQ(nivel(), 2);

    ferramenta("ID_009");
    ASSERT_TRUE(Module1::BloqueioEdicao);
    e.mensagens.clear();
    const QPoint b2 = vista()->cellRect(2, 2).center();
    QTest::mouseClick(vista(), Qt::LeftButton, {}, b2);
    QTest::mouseDClick(vista(), Qt::LeftButton, {}, b2);
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(nivel(), 2);
    ferramenta("ID_009");
    ASSERT_FALSE(Module1::BloqueioEdicao);

    ferramenta("ID_018");
    EXPECT_EQ(texto(1, 1), "");
    EXPECT_EQ(texto(2, 2), "zzz");
    ferramenta("ID_019");
    EXPECT_EQ(texto(1, 1), "abc") << "the level keeps A1's own text";
    EXPECT_EQ(texto(2, 2), "zzz");
}

// Undo or redo pressed while a typed edit is open ends the edit first, keeping what was typed:
// that edit is then the level undone, and the level before it keeps its own cell.
TEST_F(EdicaoNaGrade, UndoPressedWhileTypingEndsTheEditFirst)
{
    clica(2, 2);
    digita("zzz");
    tecla(Qt::Key_Return);
    clica(1, 1);
    digita("abc");
    ASSERT_TRUE(g().EditMode());
    ferramenta("ID_018");
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(texto(1, 1), "") << "the typed edit was the level undone";
    EXPECT_EQ(texto(2, 2), "zzz");
    EXPECT_EQ(nivel(), 1);
    tecla(Qt::Key_Return);
    ferramenta("ID_018");
    EXPECT_EQ(texto(2, 2), "");
    EXPECT_EQ(nivel(), 0);
    ferramenta("ID_019");
    EXPECT_EQ(texto(2, 2), "zzz");
    EXPECT_EQ(texto(1, 1), "");
    ferramenta("ID_019");
    EXPECT_EQ(texto(1, 1), "abc");
    EXPECT_EQ(texto(2, 2), "zzz");

    // Redo pressed while typing: the new edit ends and is the newest level; nothing is left
    // to redo after it.
    ferramenta("ID_018");
    clica(3, 3);
    digita("q");
    ferramenta("ID_019");
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(texto(3, 3), "q");
    EXPECT_EQ(texto(1, 1), "") << "the edit discarded the level above it";
    ferramenta("ID_018");
    EXPECT_EQ(texto(3, 3), "");
}

// Under the edit lock, and on a locked cell, a check box, a list cell and a two-state button
// keep their value: message 55 under the lock, nothing written, no level.
TEST_F(EdicaoNaGrade, CellControlsChangeNothingUnderTheLockOrOnALockedCell)
{
    celula(3, 3, grid::CellTypeCheckBox);
    g().SetText("0");
    celula(4, 3, grid::CellTypeButton);
    g().SetTypeButtonType(1);
    g().SetText("0");
    g().SetColWidth(4, 12);
    Module1::LimpaDesfazer(1);

    ferramenta("ID_009");
    e.mensagens.clear();
    clica(3, 3);
    EXPECT_EQ(texto(3, 3), "0") << "the box is not ticked";
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    e.mensagens.clear();
    clica(4, 3);
    EXPECT_EQ(texto(4, 3), "0") << "the button keeps its state";
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    EXPECT_EQ(nivel(), 0);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
    ferramenta("ID_009");

    // Free again: both change, each as one edit; on a locked cell neither does.
    clica(3, 3);
    EXPECT_EQ(texto(3, 3), "1");
    clica(4, 3);
    EXPECT_EQ(texto(4, 3), "1");
    EXPECT_EQ(nivel(), 2);
    for (int c : {3, 4}) {
        g().SetCol(c);
        g().SetRow(3);
        g().SetLock(true);
    }
    clica(1, 1);
    clica(3, 3);
    clica(4, 3);
    EXPECT_EQ(texto(3, 3), "1");
    EXPECT_EQ(texto(4, 3), "1");
    EXPECT_EQ(nivel(), 2);
}

// A choice from a list cell under the lock: message 55 comes up in its real box (a modal loop)
// once the list has closed, the editor goes on, and the cell keeps its text; by the mouse and by
// the keyboard alike. Free again, the choice is written.
TEST_F(EdicaoNaGrade, AListChoiceUnderTheLockShowsMessage55AndWritesNothing)
{
    celula(2, 2, grid::CellTypeComboBox);
    g().SetColWidth(2, 14);
    g().SetTypeComboBoxCurSel(-1);
    g().SetTypeComboBoxString("um");
    g().SetTypeComboBoxString("dois");
    g().SetText("um");
    Module1::LimpaDesfazer(1);
    ferramenta("ID_009");
    ASSERT_TRUE(Module1::BloqueioEdicao);

    // The real message box, answered as the user answers it.
    Module1::RespostaAutomatica = nullptr;
    QList<qint32> vistas;
    auto caixa = [&] {
        bool visto = false;
        auto t = answerModal<shared::MsgKeya>(visto, [](shared::MsgKeya &) { return true; }, [&](shared::MsgKeya &w) {
            vistas << Module1::MsgNumero;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Return);
        });
        return t;
    };
    auto escolhe = [&](bool peloMouse) {
        auto t = caixa();
        if (peloMouse) {
            const QRect r = vista()->cellRect(2, 2);
            QTest::mouseClick(vista(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
        } else {
            clica(2, 2);
            tecla(Qt::Key_Down, Qt::AltModifier);
        }
        QListWidget *lista = vista()->comboList();
        ASSERT_NE(lista, nullptr);
        if (peloMouse) {
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(1)).center());
        } else {
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
        }
        QTest::qWait(50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && !vista()->comboList(); }, 5000));
        QApplication::processEvents();
    };
    escolhe(true);
    EXPECT_EQ(vistas, QList<qint32>{55});
    EXPECT_EQ(texto(2, 2), "um");
    vistas.clear();
    escolhe(false);
    EXPECT_EQ(vistas, QList<qint32>{55});
    EXPECT_EQ(texto(2, 2), "um");
    EXPECT_EQ(nivel(), 0);

    ferramenta("ID_009");
    escolhe(true);
    EXPECT_EQ(texto(2, 2), "dois");
    EXPECT_EQ(nivel(), 1);
}
