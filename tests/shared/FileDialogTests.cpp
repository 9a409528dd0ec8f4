// The file dialog front: its preparation from the proposed path, and the real Qt dialog
// answered from a timer while it runs modal.
#include "shared/FileDialog.h"
#include "ModalAnswer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using shared::Programa;

// Checks, without opening a dialog, how the proposed path and the default extension become folder,
// name, title and filter. The extension in the path decides the group, and the default counts when
// the name has none.
TEST(DialogoArquivo, PreparationFromTheProposedPath)
{
    // The first three texts go in or identify the case; pasta, nome, titulo and filtro are what
    // must come out. An unknown type leaves the group's name empty, so its title is just " do
    // Usuário" and its filter is "".
    struct Case {
        const char *name; Programa programa; QString caminho, extensao;
        QString pasta, nome, titulo, filtro;
    };
    // Shared by the spreadsheet cases: descriptions and patterns alternate, separated by "|",
    // which is the form FiltrosQt takes apart.
    const QString planilhas = "Planilha Qo-Duruze8 (QS8)|*.QS8|Planilha Duruze8 (do8)|*.do8|"
                              "Planilha Excel (xls)|*.xls|Planilha Excel 2007 (xlsx)|*.xlsx";
    const Case cases[] = {
        {"the path's own extension wins", Programa::Conversor, "C:\\Lirvo\\Eventos-Conversão.QS8", "Mdb",
         "C:/Lirvo", "Eventos-Conversão.QS8", "Arquivos Qo-Duruze8 do Usuário", "Arquivos Qo-Duruze8|*.QS8"},
        {"a name without a dot takes the default", Programa::Conversor, "LirvoFUN", "Mdb",
         "", "LirvoFUN", "Arquivos Access do Usuário", "Arquivos Access|*.MDB"},
        {"Linux path, lower-case extension", Programa::Conversor, "/srv/rh/Criador/qo-rh-fun.mdb", "",
         "/srv/rh/Criador", "qo-rh-fun.mdb", "Arquivos Access do Usuário", "Arquivos Access|*.MDB"},
        {"emission lists are texts", Programa::Conversor, "x.lst", "", "", "x.lst", "Textos do Usuário",
         "Listas Emissão|*.LST"},
        {"folder group", Programa::Conversor, "", "Dir", "", "", "Pastas do Usuário", "Pastas|*.~#~"},
        {"converter, unknown type", Programa::Conversor, "a.xyz", "", "", "a.xyz", " do Usuário", ""},
        {"editor spreadsheets", Programa::Editor, "/home/u/Livro.xlsx", "QS8", "/home/u", "Livro.xlsx",
         "Planilhas do Usuário", planilhas},
        {"editor pictures", Programa::Editor, "", "BMP", "", "", "Imagens do Usuário",
         "Imagens|*.BMP;*.GIF;*.JPG;*.PNG;*.ICO;*.TIF;*.TGA;*.PCX;*.WBM;*.WMF;*.JP2;*.JPC"},
        {"editor texts", Programa::Editor, "dados.txt", "", "", "dados.txt", "Arquivo Texto (Txt) do Usuário",
         "Arquivo Texto (Txt)|*.Txt"},
        {"editor, unknown type shows every file", Programa::Editor, "x.doc", "", "", "x.doc", " do Usuário", ""},
        {"a dot in a folder name names no type", Programa::Editor, "/home/u/.local/Livro", "QS8",
         "/home/u/.local", "Livro", "Planilhas do Usuário", planilhas},
        {"root folder", Programa::Editor, "/Livro.QS8", "", "/", "Livro.QS8", "Planilhas do Usuário", planilhas},
    };
    for (const Case &c : cases) {
        const shared::PreparoDialogo p = shared::PreparaDialogoArquivo(c.programa, c.caminho, c.extensao);
        EXPECT_EQ(p.pasta, c.pasta) << c.name;
        EXPECT_EQ(p.nome, c.nome) << c.name;
        EXPECT_EQ(p.titulo, c.titulo) << c.name;
        EXPECT_EQ(p.grupo.filtro, c.filtro) << c.name;
        // The expected flag hangs on the case's name, so renaming "folder group" in the table
        // changes what is expected here.
        EXPECT_EQ(p.grupo.pastas, QString(c.name) == "folder group") << c.name;
    }
}

// Each pair of description and pattern becomes one Qt name filter, with the pattern in
// parentheses.
TEST(DialogoArquivo, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(shared::FiltrosQt("Planilha Qo-Duruze8 (QS8)|*.QS8|Planilha Duruze8 (do8)|*.do8"),
              (QStringList{"Planilha Qo-Duruze8 (QS8) (*.QS8)", "Planilha Duruze8 (do8) (*.do8)"}));
    // Qt separates the patterns of one filter by spaces, so the ";" between them has to go.
    EXPECT_EQ(shared::FiltrosQt("Imagens|*.BMP;*.GIF"), QStringList{"Imagens (*.BMP *.GIF)"});
    EXPECT_EQ(shared::FiltrosQt("Pastas|*.~#~"), QStringList{"Pastas (*.~#~)"});
    // An empty filter, as an unknown type has, gives no entry at all rather than one blank entry.
    EXPECT_TRUE(shared::FiltrosQt("").isEmpty());
}

// Runs the real dialog; `acao` sees it once it is up and answers it.
QString dialogo(Programa programa, qint16 acao, const QString &caminho, const QString &extensao,
                const std::function<void(QFileDialog &)> &responde)
{
    bool viu = false;
    // Set up before the call below, because DialogoArquivo does not return until the dialog is
    // answered. The predicate accepts the first QFileDialog as it is.
    const auto timer = answerModal<QFileDialog>(viu, [](QFileDialog &) { return true; }, responde);
    const QString r = shared::DialogoArquivo(programa, nullptr, acao, caminho, extensao);
    // Without this a dialog that never appeared could pass for one that was cancelled, since both
    // might give an empty text.
    EXPECT_TRUE(viu);
    return r;
}

// Types a name into the dialog's name box and confirms, as the user does.
void escolhe(QFileDialog &d, const QString &nome)
{
    // Qt's own object names inside its non-native dialog; a native dialog would have no such
    // children.
    auto *campo = d.findChild<QLineEdit *>("fileNameEdit");
    auto *lista = d.findChild<QListView *>("listView");
    // A failed ASSERT leaves this function alone, not the test that called it.
    ASSERT_TRUE(campo && lista);
    // Qt takes rows selected in the list ahead of the typed name, so the preselected file would be
    // returned if it stayed selected.
    lista->selectionModel()->clear();
    campo->setText(nome);
    // QFileDialog declares accept as protected; calling it by name through the meta-object still
    // reaches it.
    QMetaObject::invokeMethod(&d, "accept");
}

// Four showings in one folder: the proposal accepted as it stands, another name typed, a cancel,
// and a save.
TEST(DialogoArquivo, OpensInTheProposedFolderAndReturnsTheChoice)
{
    testsupport::TempDir tmp;
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(tmp.file("Eventos.qs8")).open(QIODevice::WriteOnly);
    QFile(tmp.file("a;b.QS8")).open(QIODevice::WriteOnly);
    const QString proposto = tmp.file("Eventos.qs8");

    QString titulo, pasta;
    QStringList filtros, selecionados;
    // The default "Mdb" loses to the path's ".qs8", and the lower-case extension still finds the
    // group whose pattern is "*.QS8".
    QString r = dialogo(Programa::Conversor, shared::AcaoAbrir, proposto, "Mdb", [&](QFileDialog &d) {
        titulo = d.windowTitle();
        pasta = d.directory().absolutePath();
        filtros = d.nameFilters();
        selecionados = d.selectedFiles();
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(titulo, "Arquivos Qo-Duruze8 do Usuário");
    // Compared as QDir objects, so that two spellings of the same folder count as equal.
    EXPECT_EQ(QDir(pasta), QDir(tmp.path()));
    EXPECT_EQ(filtros, QStringList{"Arquivos Qo-Duruze8 (*.QS8)"});
    EXPECT_EQ(selecionados, QStringList{proposto});
    EXPECT_EQ(r, proposto);

    // A name holding ";" comes back whole.
    r = dialogo(Programa::Editor, shared::AcaoAbrir, proposto, "", [&](QFileDialog &d) { escolhe(d, "a;b.QS8"); });
    EXPECT_EQ(r, tmp.file("a;b.QS8"));

    // Cancel gives "".
    r = dialogo(Programa::Editor, shared::AcaoAbrir, proposto, "", [](QFileDialog &d) { d.reject(); });
    EXPECT_EQ(r, "");

    // Save: a typed name ending in "." loses that dot; no extension is added.
    r = dialogo(Programa::Editor, shared::AcaoSalvar, proposto, "", [&](QFileDialog &d) {
        // This runs inside the modal dialog, the one moment at which its mode can be read.
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        escolhe(d, "Relatorio.");
    });
    EXPECT_EQ(r, tmp.file("Relatorio"));
}

// "x" has no extension, so the default "Dir" selects the folder group for the temporary folder;
// the two files in it must stay out of the list.
TEST(DialogoArquivo, FolderGroupListsFoldersOnly)
{
    testsupport::TempDir tmp;
    QDir(tmp.path()).mkdir("Fonte001");
    QDir(tmp.path()).mkdir("Fonte002");
    QFile(tmp.file("LirvoFUN.Mdb")).open(QIODevice::WriteOnly);
    QFile(tmp.file("notas.txt")).open(QIODevice::WriteOnly);

    QStringList vistos;
    const QString r = dialogo(Programa::Conversor, shared::AcaoAbrir, tmp.file("x"), "Dir", [&](QFileDialog &d) {
        auto *modelo = d.findChild<QFileSystemModel *>();
        ASSERT_TRUE(modelo);
        // Rows are counted below the index of the folder itself, not below the model's top.
        const QModelIndex raiz = modelo->index(tmp.path());
        // QFileSystemModel reads the folder in the background, so the rows arrive some time after
        // the dialog is up. The wait ends at two rows or after 3 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(raiz) >= 2; }, 3000));
        // Gives rows still on their way a chance to arrive, so that a file listed by mistake would
        // be seen too.
        QApplication::processEvents();
        for (int i = 0; i < modelo->rowCount(raiz); ++i)
            vistos.append(modelo->index(i, 0, raiz).data().toString());
        escolhe(d, "qualquer");
    });
    // The order in which the model holds its rows is of no interest here.
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{"Fonte001", "Fonte002"}));
    EXPECT_EQ(r, tmp.file("qualquer")) << "the typed name is not validated";
}

} // namespace
