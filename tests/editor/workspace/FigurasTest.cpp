// The tool pictures: every picture the command table names is drawn, visible and told apart
// from the others, and a sheet of them all is saved for looking at.
#include "support/TestSupport.h"
#include "workspace/Comandos.h"
#include "workspace/Figuras.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using namespace workspace;

namespace {

// Gathers each picture name once, in order of first appearance, from table entries 1 to 99 and
// then from a fixed list. Uniqueness matters: a repeated name would draw the same bytes twice and
// fail the comparison below.
QStringList nomesDasFiguras()
{
    QStringList nomes;
    for (int n = 1; n <= 99; ++n)
        if (const QString &f = Comandos()[size_t(n)].figura; !f.isEmpty() && !nomes.contains(f))
            nomes << f;
    for (const char *proprio : {"planilha", "cadeado", "cadeado-aberto", "ampulheta", "parar", "mover-linhas", "mover-colunas"})
        if (!nomes.contains(QString::fromLatin1(proprio)))
            nomes << QString::fromLatin1(proprio);
    return nomes;
}

} // namespace

TEST(Figuras, EveryNamedPictureIsDrawnAndToldApart)
{
    // Maps the raw pixels of each picture to the name that first drew them.
    std::map<QByteArray, QString> vistas;
    for (const QString &nome : nomesDasFiguras()) {
        ASSERT_TRUE(TemFigura(nome)) << nome.toStdString();
        // One fixed format makes the bytes comparable between pictures and, at four bytes a pixel,
        // leaves no padding at the row ends.
        const QImage img = Figura(nome, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        int tinta = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                tinta += qAlpha(img.pixel(x, y)) > 0;
        // The integer division gives 57, so at least 58 pixels must have some opacity, however
        // faint.
        EXPECT_GT(tinta, 24 * 24 / 10) << nome.toStdString() << ": hardly anything drawn";
        const QByteArray chave(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes());
        // emplace keeps the earlier entry when the key exists, so on a clash it->second names the
        // picture drawn first.
        const auto [it, nova] = vistas.emplace(chave, nome);
        EXPECT_TRUE(nova) << nome.toStdString() << " draws the same as " << it->second.toStdString();
    }
    EXPECT_FALSE(TemFigura("sem-figura"));
    EXPECT_EQ(Figura("sem-figura", 16).toImage().pixel(8, 8), 0u) << "an unknown name is a transparent square";
}

// Lays out every picture at 48 and 16 pixels above its name, eight to a row, for judging by eye.
TEST(Figuras, Screenshot)
{
    QWidget folha;
    auto *grade = new QGridLayout(&folha);
    const QStringList nomes = nomesDasFiguras();
    for (int i = 0; i < nomes.size(); ++i) {
        auto *grande = new QLabel(&folha);
        grande->setPixmap(Figura(nomes[i], 48));
        auto *pequena = new QLabel(&folha);
        pequena->setPixmap(Figura(nomes[i], 16));
        auto *nome = new QLabel(nomes[i], &folha);
        // Each row of pictures takes three grid rows: picture 10 goes to column 2, with its large
        // form, small form and name in rows 3, 4 and 5.
        grade->addWidget(grande, (i / 8) * 3, i % 8, Qt::AlignCenter);
        grade->addWidget(pequena, (i / 8) * 3 + 1, i % 8, Qt::AlignCenter);
        grade->addWidget(nome, (i / 8) * 3 + 2, i % 8, Qt::AlignCenter);
    }
    folha.setStyleSheet(QStringLiteral("background: #ECECEC"));
    // The sheet is never shown, so it has to be sized to its contents before the grab.
    folha.adjustSize();
    EXPECT_FALSE(testsupport::saveScreenshot(folha, QStringLiteral("editor-figuras")).isEmpty());
}
