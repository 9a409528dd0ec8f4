// Qt's own dialogs inside the programs: in Brazilian Portuguese, in the programs' font, their
// columns readable. A program of its own, since the translations and the class font it installs
// stay for the whole process. The system's locale is English here, as on a machine set up in
// English: the programs speak Portuguese all the same.
#include "shared/FileDialog.h"
#include "shared/Traducoes.h"
#include "ModalAnswer.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Before main(), which pins the system's locale to the one QORH_TEST_LOCALE names.
const bool sistemaEmIngles = [] {
    qputenv("QORH_TEST_LOCALE", "en_US.UTF-8");
    qputenv("LANGUAGE", "en_US");
    return true;
}();

QStringList textos(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>()) out << l->text();
    for (const QAbstractButton *b : w.findChildren<QAbstractButton *>()) out << b->text();
    return out;
}

TEST(Traducoes, FileDialogSpeaksPortugueseInTheProgramsFont)
{
    ASSERT_TRUE(shared::instalaTraducoes(*qApp)) << "no qtbase_pt_BR.qm in " << shared::PastaTraducoesQt().toStdString();
    testsupport::TempDir tmp;
    for (const char *nome : {"Eventos-Conversão.QS8", "CódigosLirvo-Qo-RH.QS8", "Relatório de Férias 2024.QS8"}) {
        QFile f(tmp.file(QString::fromUtf8(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    for (const bool detalhe : {false, true}) {
        SCOPED_TRACE(detalhe ? "detail view" : "list view");
        QStringList vistos;
        QFont fonte;
        QString imagem;
        bool viu = false;
        const auto timer = answerModal<QFileDialog>(viu, [](QFileDialog &) { return true; }, [&](QFileDialog &d) {
            if (detalhe) d.setViewMode(QFileDialog::Detail);
            auto *modelo = d.findChild<QFileSystemModel *>();
            ASSERT_TRUE(modelo);
            const QModelIndex raiz = modelo->index(tmp.path());
            EXPECT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(raiz) >= 3; }, 3000));
            QTest::qWait(100);
            vistos = textos(d);
            fonte = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->font();
            if (detalhe) {
                // Every column's heading fits its column.
                auto *arvore = d.findChild<QTreeView *>("treeView");
                ASSERT_TRUE(arvore);
                QHeaderView *h = arvore->header();
                for (int c = 0; c < h->count(); ++c) {
                    if (h->isSectionHidden(c)) continue;
                    const QString titulo = h->model()->headerData(c, Qt::Horizontal).toString();
                    EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(titulo) + 8) << titulo.toStdString();
                    // The texts as the view shows them.
                    const QAbstractItemModel *mostrado = arvore->model();
                    const QModelIndex raizMostrada = arvore->rootIndex();
                    int largura = 0;
                    for (int r = 0; r < mostrado->rowCount(raizMostrada); ++r)
                        largura = qMax(largura, arvore->fontMetrics().horizontalAdvance(
                                                    mostrado->index(r, c, raizMostrada).data().toString()));
                    EXPECT_GE(h->sectionSize(c), largura) << "entries of " << titulo.toStdString();
                }
            }
            imagem = testsupport::saveScreenshot(d, detalhe ? "file_dialog_detail_ptBR" : "file_dialog_ptBR");
            d.reject();
        });
        shared::DialogoArquivo(shared::Programa::Conversor, nullptr, shared::AcaoSalvar,
                               tmp.file("Eventos-Conversão.QS8"), "QS8");
        ASSERT_TRUE(viu);
        EXPECT_FALSE(imagem.isEmpty());
        const QString todos = vistos.join('|');
        EXPECT_TRUE(vistos.contains("Cancelar")) << todos.toStdString();
        EXPECT_TRUE(todos.contains("Salvar")) << todos.toStdString();
        EXPECT_FALSE(todos.contains("Look in")) << todos.toStdString();
        EXPECT_FALSE(todos.contains("File name")) << todos.toStdString();
        EXPECT_EQ(fonte.family(), "Arial");
        EXPECT_EQ(fonte.pixelSize(), 11);
    }
}

// Qt writes the file list's sizes and dates in the system's locale and has no Portuguese word for a
// folder; the programs' dialog shows them in Portuguese.
TEST(Traducoes, PortugueseWhateverTheSystemLocale)
{
    ASSERT_TRUE(sistemaEmIngles);
    ASSERT_EQ(QLocale::system().name(), "en_US");
    // The test main gives every test the programs' default locale; here the program's start makes it.
    QLocale::setDefault(QLocale::system());
    shared::instalaTraducoes(*qApp);
    EXPECT_EQ(QLocale().name(), "pt_BR");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 16), QLocale::LongFormat), "quarta-feira, 16 de dezembro de 2026");

    testsupport::TempDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Fonte001"));
    {
        QFile f(tmp.file("LirvoFUN.Mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3'000'000, 'x'));
    }
    const QDateTime alterado = QFileInfo(tmp.file("LirvoFUN.Mdb")).lastModified();
    QMap<QString, QStringList> linhas; // name: the detail view's columns as shown
    QStringList titulos;
    bool viu = false;
    const auto timer = answerModal<QFileDialog>(viu, [](QFileDialog &) { return true; }, [&](QFileDialog &d) {
        d.setViewMode(QFileDialog::Detail);
        auto *arvore = d.findChild<QTreeView *>("treeView");
        ASSERT_TRUE(arvore);
        const QAbstractItemModel *m = arvore->model();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(arvore->rootIndex()) >= 2; }, 3000));
        for (int c = 0; c < m->columnCount(arvore->rootIndex()); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(arvore->rootIndex()); ++r) {
            QStringList colunas;
            for (int c = 0; c < 4; ++c) colunas << m->index(r, c, arvore->rootIndex()).data().toString();
            linhas.insert(colunas.first(), colunas);
        }
        testsupport::saveScreenshot(d, "file_dialog_detail_system_en");
        d.reject();
    });
    shared::DialogoArquivo(shared::Programa::Conversor, nullptr, shared::AcaoAbrir, tmp.file("LirvoFUN.Mdb"), "MDB");
    ASSERT_TRUE(viu);
    EXPECT_EQ(titulos, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));
    EXPECT_EQ(linhas.value("Fonte001").value(1), "");
    EXPECT_EQ(linhas.value("Fonte001").value(2), "Pasta");
    EXPECT_EQ(linhas.value("LirvoFUN.Mdb").value(1), "2,86 MiB");
    EXPECT_EQ(linhas.value("LirvoFUN.Mdb").value(3), alterado.toString("dd/MM/yyyy HH:mm"));
    EXPECT_FALSE(linhas.value("LirvoFUN.Mdb").value(2).isEmpty());
}

TEST(Traducoes, StandardMessageBoxButtonsArePortuguese)
{
    shared::instalaTraducoes(*qApp);
    QMessageBox caixa(QMessageBox::Question, "t", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text().remove('&'), "Sim");
    EXPECT_EQ(caixa.button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("Não"));
    EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text().remove('&'), "Cancelar");
    caixa.ensurePolished(); // a widget's class font is resolved once it knows its class
    EXPECT_EQ(caixa.font().pixelSize(), 11);
}

} // namespace
