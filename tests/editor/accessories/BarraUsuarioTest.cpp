// The user toolbar's store: the shipped database copied on first use, the loader, and every
// drop of the configuration window (place, replace, move, swap, recolour, erase) checked in the
// table and after a reload; the faults: a missing or unreadable database, a picture that does
// not decode, a write the database refuses.
#include "Mensagens.h"
#include "support/TestSupport.h"

#include "accessories/BarraUsuario.h"
#include "accessories/EdicaoBarra.h"
#include "accessories/Paleta.h"
#include "falhas/FalhasDisco.h"
#include "sqlite/Sqlite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace accessories;

namespace {

void esvaziaLoja()
{
    for (Slot &s : SSRib())
        s = Slot();
}

// The records of the table as "slot:ID:texto", in slot order.
QStringList registros(const QString &arquivo)
{
    sqlite::Connection db(arquivo, SQLITE_OPEN_READONLY);
    sqlite::Statement s = db.prepare(QStringLiteral("SELECT \"Código\", ID, texto FROM Tabela1 ORDER BY 1"));
    QStringList r;
    while (s.step())
        r << QStringLiteral("%1:%2:%3").arg(s.columnInt64(0)).arg(s.columnText(1), s.columnText(2));
    return r;
}

} // namespace

TEST(BarraUsuario, FirstUseCopiesTheShippedDatabaseAndLoadsAnEmptyToolbar)
{
    MensagensGravadas m;
    esvaziaLoja();
    SSRib()[3].id = QStringLiteral("ID_011");
    CarregaBarraUsuario();
    EXPECT_TRUE(m.numeros.isEmpty());
    EXPECT_TRUE(QFile::exists(Module1::ArquivoBarra));
    EXPECT_TRUE(registros(Module1::ArquivoBarra).isEmpty());
    for (int n = 1; n <= 24; ++n)
        EXPECT_TRUE(SSRib()[size_t(n)].vazio()) << n;
}

// The first-use copy on a disk that fails at any write, sync, rename or close: no database
// under the user's name, and the next start copies it whole.
TEST(BarraUsuario, AFirstUseCopyTheDiskRefusesLeavesNoHalfDatabase)
{
    using falhas::Operacao;
    for (const Operacao op : {Operacao::Write, Operacao::Fsync, Operacao::Rename, Operacao::Close})
        for (const int erro : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(falhas::nome(op)) + " " + std::strerror(erro));
            MensagensGravadas m;
            const std::string pasta = QFile::encodeName(QFileInfo(Module1::ArquivoBarra).absolutePath()).toStdString();
            esvaziaLoja();
            QFile::remove(Module1::ArquivoBarra);
            falhas::arma(pasta, op, 1, erro);
            CarregaBarraUsuario();
            falhas::desarma();
            EXPECT_GE(falhas::falhas(), 1) << "the fault was met";
            EXPECT_FALSE(QFile::exists(Module1::ArquivoBarra));
            EXPECT_EQ(m.numeros, QList<qint32>{51});
        }
    MensagensGravadas m;
    CarregaBarraUsuario();
    EXPECT_TRUE(m.numeros.isEmpty());
    EXPECT_TRUE(registros(Module1::ArquivoBarra).isEmpty());
}

TEST(BarraUsuario, WithoutAnyDatabaseMessage51AndTheStoreKeepsItsSlots)
{
    MensagensGravadas m(false);
    esvaziaLoja();
    SSRib()[3].id = QStringLiteral("ID_011");
    CarregaBarraUsuario();
    EXPECT_EQ(m.numeros, QList<qint32>{51});
    EXPECT_EQ(SSRib()[3].id, QStringLiteral("ID_011"));
    EXPECT_FALSE(QFile::exists(Module1::ArquivoBarra));
}

TEST(BarraUsuario, AnUnreadableUserCopyIsNamedAndLeftAsItWas)
{
    MensagensGravadas m;
    esvaziaLoja();
    for (const QByteArray &lixo : {QByteArray("isto não é um banco de dados"), QByteArray()}) {
        m.numeros.clear();
        QFile f(Module1::ArquivoBarra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lixo);
        f.close();
        CarregaBarraUsuario();
        EXPECT_EQ(m.numeros, QList<qint32>{130});
        EXPECT_TRUE(m.extras.last().endsWith(QStringLiteral("BarraQO-S8.Mdb")));
        EXPECT_EQ(testsupport::readBytes(Module1::ArquivoBarra), lixo);
    }
}

TEST(BarraUsuario, PlacingMovingSwappingRecolouringAndErasingAreStoredAndReloaded)
{
    MensagensGravadas m;
    esvaziaLoja();
    CarregaBarraUsuario();
    {
        EdicaoBarra e;
        // "Abrir" on slot 5: the record with the command, the caption, the colours and both pictures.
        ASSERT_TRUE(e.Solta(11, 105));
        EXPECT_EQ(registros(Module1::ArquivoBarra), QStringList{"5:ID_011:Abrir"});
        EXPECT_EQ(SSRib()[5].texto, QStringLiteral("Abrir"));
        EXPECT_FALSE(SSRib()[5].figura.isNull());
        EXPECT_FALSE(SSRib()[5].icone.isNull());
        // A second command replaces it: still one record.
        ASSERT_TRUE(e.Solta(12, 105));
        EXPECT_EQ(registros(Module1::ArquivoBarra), QStringList{"5:ID_012:Salvar"});
        // A move onto an empty slot renumbers the record.
        ASSERT_TRUE(e.Solta(105, 109));
        EXPECT_EQ(registros(Module1::ArquivoBarra), QStringList{"9:ID_012:Salvar"});
        EXPECT_TRUE(e.conteudo()[5].vazio());
        // A swap of two filled slots, with a stray record keyed 31 gone afterwards.
        ASSERT_TRUE(e.Solta(81, 101));
        {
            sqlite::Connection db(Module1::ArquivoBarra, SQLITE_OPEN_READWRITE);
            db.exec("INSERT INTO Tabela1 (\"Código\", ID, texto) VALUES (31, 'ID_099', 'x')");
        }
        ASSERT_TRUE(e.Solta(101, 109));
        EXPECT_EQ(registros(Module1::ArquivoBarra), (QStringList{"1:ID_012:Salvar", "9:ID_081:Auxílio"}));
        // An empty slot dragged onto a filled one moves the filled one.
        ASSERT_TRUE(e.Solta(102, 101));
        EXPECT_EQ(registros(Module1::ArquivoBarra), (QStringList{"2:ID_012:Salvar", "9:ID_081:Auxílio"}));
        // The brushes.
        e.corPincelTexto = 0x0000FF;
        e.corPincelFundo = 0x00FFFF;
        ASSERT_TRUE(e.Solta(7, 102));
        ASSERT_TRUE(e.Solta(8, 109));
        // The eraser, then on an empty slot: nothing shown.
        ASSERT_TRUE(e.Solta(97, 102));
        ASSERT_TRUE(e.Solta(97, 120));
        // What does nothing: a button on itself, on a palette button, a tool dragged.
        EXPECT_FALSE(e.Solta(109, 109));
        EXPECT_FALSE(e.Solta(11, 12));
        EXPECT_FALSE(e.Solta(38, 103));
    }
    EXPECT_TRUE(m.numeros.isEmpty());
    esvaziaLoja();
    CarregaBarraUsuario();
    EXPECT_TRUE(SSRib()[2].vazio());
    EXPECT_EQ(SSRib()[9].id, QStringLiteral("ID_081"));
    EXPECT_EQ(SSRib()[9].texto, QStringLiteral("Auxílio"));
    EXPECT_EQ(SSRib()[9].corFundo, 0x00FFFF);
    EXPECT_EQ(SSRib()[9].corTexto, CorTextoComando(81));
    EXPECT_FALSE(SSRib()[9].figura.isNull());
    EXPECT_EQ(registros(Module1::ArquivoBarra), QStringList{"9:ID_081:Auxílio"});
}

TEST(BarraUsuario, ABrushOnAnEmptySlotIsMessage52AndChangesNothing)
{
    MensagensGravadas m;
    esvaziaLoja();
    CarregaBarraUsuario();
    EdicaoBarra e;
    e.corPincelTexto = 0xFF;
    EXPECT_FALSE(e.Solta(7, 104));
    EXPECT_EQ(m.numeros, QList<qint32>{52});
    EXPECT_TRUE(registros(Module1::ArquivoBarra).isEmpty());
    EXPECT_TRUE(SSRib()[4].vazio());
}

TEST(BarraUsuario, AWriteTheDatabaseRefusesIsReportedAndTheSlotsStayAsTheyWere)
{
    MensagensGravadas m;
    esvaziaLoja();
    CarregaBarraUsuario();
    EdicaoBarra e;
    ASSERT_TRUE(e.Solta(11, 101));
    ASSERT_TRUE(e.Solta(12, 102));
    {
        // Every later change fails inside the database, as a full disk or an I/O error would.
        sqlite::Connection db(Module1::ArquivoBarra, SQLITE_OPEN_READWRITE);
        for (const char *quando : {"INSERT", "UPDATE", "DELETE"})
            db.exec(QStringLiteral("CREATE TRIGGER falha_%1 BEFORE %1 ON Tabela1 BEGIN SELECT RAISE(ABORT, 'disco'); END")
                        .arg(QLatin1String(quando)));
    }
    const QStringList antes = registros(Module1::ArquivoBarra);
    const struct {
        int origem, destino;
    } casos[] = {{13, 103}, {13, 101}, {101, 102}, {101, 110}, {97, 101}, {7, 101}};
    for (const auto &c : casos) {
        m.numeros.clear();
        EXPECT_FALSE(e.Solta(c.origem, c.destino)) << c.origem << " " << c.destino;
        EXPECT_EQ(m.numeros, QList<qint32>{132}) << c.origem << " " << c.destino;
        EXPECT_EQ(registros(Module1::ArquivoBarra), antes);
        EXPECT_EQ(e.conteudo()[1].id, QStringLiteral("ID_011"));
        EXPECT_EQ(e.conteudo()[2].id, QStringLiteral("ID_012"));
        EXPECT_TRUE(e.conteudo()[3].vazio());
        EXPECT_EQ(SSRib()[1].id, QStringLiteral("ID_011"));
        EXPECT_EQ(SSRib()[1].corTexto, CorTextoComando(11));
    }
}

TEST(BarraUsuario, APictureThatDoesNotDecodeLeavesItsSlotWithoutOne)
{
    MensagensGravadas m;
    esvaziaLoja();
    CarregaBarraUsuario();
    {
        sqlite::Connection db(Module1::ArquivoBarra, SQLITE_OPEN_READWRITE);
        db.exec("INSERT INTO Tabela1 VALUES (7, 'ID_011', 'Abrir', 0, -2147483633, X'424D00FF', X'')");
    }
    CarregaBarraUsuario();
    EXPECT_EQ(m.numeros, QList<qint32>{131});
    EXPECT_EQ(SSRib()[7].texto, QStringLiteral("Abrir"));
    EXPECT_TRUE(SSRib()[7].figura.isNull());
    EXPECT_EQ(registros(Module1::ArquivoBarra), QStringList{"7:ID_011:Abrir"});
}

// One routine for two fields: the BMP loader makes the picture alone, the ICO loader the drag
// icon alone; an empty field gives none, bytes that do not decode give none and false.
TEST(BarraUsuario, ThePictureLoadersTakeEachItsOwnField)
{
    Slot s;
    s.bmp = BytesBmp(FiguraComando(11));
    s.ico = BytesIco(IconeComando(11));
    EXPECT_TRUE(Module1::CarregaImagemBMP(s));
    EXPECT_FALSE(s.figura.isNull());
    EXPECT_TRUE(s.icone.isNull());
    EXPECT_TRUE(Module1::CarregaImagemICO(s));
    EXPECT_FALSE(s.icone.isNull());
    s.bmp.clear();
    s.ico = QByteArray("\x00\x00\x01\x00 bytes quaisquer", 20);
    EXPECT_TRUE(Module1::CarregaImagemBMP(s));
    EXPECT_TRUE(s.figura.isNull());
    EXPECT_FALSE(Module1::CarregaImagemICO(s));
    EXPECT_TRUE(s.icone.isNull());
}

TEST(BarraUsuario, ThePaletteHoldsTheSeventySevenCommandsEachWithAPicture)
{
    int comandos = 0;
    for (const ColunaPaleta &c : ColunasPaleta())
        for (const ItemPaleta &i : c.itens)
            if (PoeComando(i.indice)) {
                ++comandos;
                EXPECT_FALSE(FiguraComando(i.indice).isNull()) << i.indice;
                QPixmap lida;
                EXPECT_TRUE(lida.loadFromData(BytesBmp(FiguraComando(i.indice)))) << i.indice;
                EXPECT_TRUE(lida.loadFromData(BytesIco(IconeComando(i.indice)))) << i.indice;
            }
    EXPECT_EQ(comandos, 77);
}
