// The usage configuration file: its 50 lines read back to the same state, the values a damaged
// line falls back to, and the save's message with the file safely in place.
#include "Editor.h"

#include "workspace/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

// Gives neighbouring fields different values, so a line written or read in the wrong place breaks
// the comparison in the round trip. The damaged-line test also starts from this state.
ConfiguracaoUso exemplo()
{
    ConfiguracaoUso c;
    c.CorTextoBarras = 0x0000FF;
    // The high bit is set, so the 32-bit value is negative: it has to go through the file as
    // -2147483633.
    c.CorFundoBarras = qint32(0x8000000F);
    c.CorAreaLivre = 0x404040;
    c.CorJanelas = 0xC0C0C0;
    c.barras[0] = {4, {0, 0, 15360, 405}, true, 0};
    c.barras[1] = {8, {0, 9000, 9000, 405}, false, 1};
    c.barras[2] = {1, {0, 600, 405, 6000}, true, 0};
    // Starts at 1 because the file holds options 1 to 15 only; element 0 stays at its start value,
    // or the state read back would differ. Options 3, 6, 9, 12 and 15 end up on.
    for (int n = 1; n <= 15; ++n)
        c.Opcionais[size_t(n)] = n % 3 == 0;
    c.BeepFrequencia = {0, 210, 310, 410, 510, 220};
    c.BeepDuracao = {0, 110, 120, 130, 140, 150};
    return c;
}

// Ends every line with CR LF, the last one included, as the save does.
QByteArray linhas(QList<QByteArray> l)
{
    QByteArray t;
    for (const QByteArray &x : l)
        t += x + "\r\n";
    return t;
}

} // namespace

TEST(Configuracao, FiftyLinesReadBackToTheSameState)
{
    testsupport::TempDir dir;
    const ConfiguracaoUso c = exemplo();
    const QString arquivo = dir.file("ConfigUso-QS.Txt");
    ASSERT_TRUE(GravaConfiguracao(arquivo, c, nullptr));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_EQ(texto.count("\r\n"), 50);
    // A number that isn't negative carries a leading space where the minus sign would stand:
    // 0x0000FF gives " 255", 0x404040 gives " 4210752".
    EXPECT_TRUE(texto.startsWith(" 255\r\n-2147483633\r\n 4210752\r\n"));
    ConfiguracaoUso lido;
    ASSERT_TRUE(LeConfiguracao(arquivo, lido));
    EXPECT_EQ(lido, c);
}

TEST(Configuracao, DamagedLinesFallBackAsTheFileFormatSays)
{
    testsupport::TempDir dir;
    const QString arquivo = dir.file("c.txt");
    // The text ends with a line break, so the split yields 51 pieces, the last one empty; trimming
    // takes off the CR and the sign space.
    QList<QByteArray> l = TextoConfiguracao(exemplo()).split('\n');
    for (QByteArray &x : l)
        x = x.trimmed();
    l.removeLast();
    ASSERT_EQ(l.size(), 50);
    // Indexes into the file: 0 to 3 are colours, 4 to 24 three toolbars of seven lines each (dock
    // first, visibility sixth), 25 to 39 options 1 to 15, and 40 to 49 frequency and duration in
    // turn for beeps 1 to 5.
    l[4] = "3";          // toolbar 1 docked at 3: reads as 4
    l[11] = "32";        // toolbar 2 at 32: reads as 4
    l[18] = "16";        // toolbar 3 floating: stands
    l[9] = "false";      // lower-case visibility shows the toolbar
    l[25] = "true";      // lower-case option leaves it off
    l[27] = "True";      // option 3 on
    l[40] = "440 Hz";    // the leading number
    l[41] = "abc";       // no number: 0
    l[42] = "40000";     // beyond an Integer: kept
    l[0] = "verde";      // a colour that is no number keeps its value
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linhas(l));
    // Closing flushes the buffered text before the reader opens the file by name.
    f.close();
    ConfiguracaoUso c;
    // Values found nowhere in the file, so finding them after the read proves that the bad lines
    // left them alone.
    c.BeepFrequencia[2] = 777;
    c.CorTextoBarras = 12;
    ASSERT_TRUE(LeConfiguracao(arquivo, c));
    EXPECT_EQ(c.barras[0].doca, 4);
    EXPECT_EQ(c.barras[1].doca, 4);
    EXPECT_EQ(c.barras[2].doca, 16);
    EXPECT_TRUE(c.barras[0].visivel);
    EXPECT_FALSE(c.Opcionais[1]);
    EXPECT_TRUE(c.Opcionais[3]);
    EXPECT_EQ(c.BeepFrequencia[1], 440);
    EXPECT_EQ(c.BeepDuracao[1], 0);
    EXPECT_EQ(c.BeepFrequencia[2], 777);
    EXPECT_EQ(c.CorTextoBarras, 12);
}

TEST(Configuracao, AFileThatEndsEarlyKeepsTheStartValuesOfWhatItLacks)
{
    testsupport::TempDir dir;
    const QString arquivo = dir.file("curto.txt");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four colours and the first toolbar's dock, then nothing.
    f.write(linhas({" 0", "-2147483633", " 255", " 8421504", " 8"}));
    f.close();
    ConfiguracaoUso c;
    c.BeepFrequencia[5] = 200;
    c.Opcionais[9] = true;
    ASSERT_TRUE(LeConfiguracao(arquivo, c));
    EXPECT_EQ(c.CorAreaLivre, 255);
    EXPECT_EQ(c.barras[0].doca, 8);
    EXPECT_TRUE(c.barras[0].visivel);
    EXPECT_TRUE(c.Opcionais[9]);
    EXPECT_EQ(c.BeepFrequencia[5], 200);
    // A short file still counts as read; one that doesn't exist returns false.
    EXPECT_FALSE(LeConfiguracao(dir.file("não há.txt"), c));
}

TEST(Configuracao, SavingWritesTheUsersFileAndSaysWhere)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    Module1::CorJanelas = 0x00FF00;
    Module1::Opcionais[4] = true;
    Module1::BeepFrequencia[3] = 432;
    m.SelecionouMdiOpcao(38);
    const QString arquivo = e.dados.file("ConfigUso-QS.Txt");
    EXPECT_EQ(e.mensagens, QList<qint32>{5});
    EXPECT_EQ(e.extras.value(0), "Arquivo: " + arquivo);
    ConfiguracaoUso lido;
    ASSERT_TRUE(LeConfiguracao(arquivo, lido));
    EXPECT_EQ(lido.CorJanelas, 0x00FF00);
    EXPECT_TRUE(lido.Opcionais[4]);
    EXPECT_EQ(lido.BeepFrequencia[3], 432);
    // isHidden tells the toolbar's own state, whereas isVisible would also depend on its window
    // being shown.
    EXPECT_EQ(lido.barras[2].visivel, !m.barra(3)->isHidden());

    // Restarting restores what was saved.
    EditorAberto outra;
    // The copy has to be in place before the window opens, since the configuration is read at
    // start.
    QFile::copy(arquivo, outra.dados.file("ConfigUso-QS.Txt"));
    outra.abre();
    EXPECT_EQ(Module1::CorJanelas, 0x00FF00);
    EXPECT_TRUE(Module1::Opcionais[4]);
    EXPECT_EQ(Module1::BeepFrequencia[3], 432);
}

TEST(Configuracao, AFailedSaveNamesThePathAndChangesNothing)
{
    EditorAberto e;
    e.abre();
    // The configuration's place is taken by a folder: the file cannot be put there.
    const QString arquivo = e.dados.file("ConfigUso-QS.Txt");
    QDir().mkpath(arquivo);
    Module1::SalvaConfiguracao();
    EXPECT_EQ(e.mensagens, QList<qint32>{70});
    // Compares the beginning only, as more text may follow the path.
    EXPECT_TRUE(e.extras.value(0).startsWith("Arquivo: " + arquivo)) << e.extras.value(0).toStdString();
    EXPECT_TRUE(QFileInfo(arquivo).isDir());
}
