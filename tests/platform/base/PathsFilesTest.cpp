// Path resolution on a real folder tree with Windows spellings, and the file services.
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Turns an action's outcome into a value to compare: the runtime error's number, or 0 when nothing
// was thrown. Other exception types pass through and fail the test.
int errorNumberOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const base::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// The file or folder an error names, "" when it names none.
QString errorPathOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const base::RuntimeError &e) {
        return e.path();
    }
    // An action that succeeds gives the empty text too, so comparing with a real path also checks
    // that it threw.
    return QString();
}

TEST(PathText, JoinsAndSplitsEitherSeparator)
{
    EXPECT_EQ(base::normalizeSeparators(u"C:\\Lirvo\\Fonte001"), QStringLiteral("C:/Lirvo/Fonte001"));
    // A separator at the start of the second part does not make it absolute; the two parts meet
    // with exactly one slash, and the root keeps its own.
    EXPECT_EQ(base::joinPath(u"/data/Lirvo", u"\\Basico\\LirvoDBE.Mdb"), QStringLiteral("/data/Lirvo/Basico/LirvoDBE.Mdb"));
    EXPECT_EQ(base::joinPath(u"/data/", u"x"), QStringLiteral("/data/x"));
    EXPECT_EQ(base::joinPath(u"/", u"x"), QStringLiteral("/x"));
    EXPECT_EQ(base::joinPath(u"", u"x"), QStringLiteral("x"));
    EXPECT_EQ(base::parentPath(u"/data/Lirvo\\Fonte001\\LirvoFUN.Mdb"), QStringLiteral("/data/Lirvo/Fonte001"));
    // The root survives as a parent, while a bare name has none and gives an empty text.
    EXPECT_EQ(base::parentPath(u"/x"), QStringLiteral("/"));
    EXPECT_EQ(base::parentPath(u"x"), QString());
    EXPECT_EQ(base::fileName(u"/data/Lirvo\\Fonte001\\LirvoFUN.Mdb"), QStringLiteral("LirvoFUN.Mdb"));
    EXPECT_EQ(base::fileName(u"name"), QStringLiteral("name"));
    EXPECT_EQ(base::siblingPath(u"/a/Lirvo/Dados", u"Geral"), QStringLiteral("/a/Lirvo/Geral"));
    // Names match whatever their case and whether an accent is one character or a letter with a
    // combining mark. The accent itself counts, so Medias and Médias differ.
    EXPECT_TRUE(base::sameName(u"LirvoFUN.Mdb", u"lirvofun.MDB"));
    EXPECT_TRUE(base::sameName(u"M\u00e9dias.Txt", u"Me\u0301dias.txt"));
    EXPECT_FALSE(base::sameName(u"Medias.Txt", u"M\u00e9dias.Txt"));
}

TEST(PathResolution, FindsWindowsSpellingsOnDisk)
{
    testsupport::TempDir tmp;
    const QString root = tmp.path();
    // The name is stored with a combining accent while the cases ask with the single character, so
    // a comparison of the raw text would miss it.
    const QString nfd = QStringLiteral("Me\u0301dias.Txt");
    testsupport::writeBytes(root + "/Fonte001/LirvoFUN.Mdb", "fun");
    testsupport::writeBytes(root + "/Fonte001/" + nfd, "m");
    testsupport::writeBytes(root + "/Basico/Bir\u00f4.Txt", "b");
    QDir().mkpath(root + "/Qo-RH");

    struct Case { const char *name; QString asked; QString found; };
    // Resolution goes folder by folder: parts found on disk take the disk's spelling, and from the
    // first missing part on the text stays as asked. So /fonte001/Novo.Mdb becomes
    // /Fonte001/Novo.Mdb, and a new file lands in the existing folder under the name the caller
    // gave it.
    const Case cases[] = {
        {"exact", root + "/Fonte001/LirvoFUN.Mdb", root + "/Fonte001/LirvoFUN.Mdb"},
        {"wrong case in folder and file", root + "/fonte001/lirvofun.mdb", root + "/Fonte001/LirvoFUN.Mdb"},
        {"backslashes", root + "\\FONTE001\\LIRVOFUN.MDB", root + "/Fonte001/LirvoFUN.Mdb"},
        {"NFD on disk from NFC text", root + "/Fonte001/M\u00e9dias.Txt", root + "/Fonte001/" + nfd},
        {"NFD and case", root + "/fonte001/M\u00c9DIAS.TXT", root + "/Fonte001/" + nfd},
        {"dot dot folded", root + "/Basico/../fonte001/LirvoFun.Mdb", root + "/Fonte001/LirvoFUN.Mdb"},
        {"missing file keeps its spelling", root + "/fonte001/Novo.Mdb", root + "/Fonte001/Novo.Mdb"},
        {"missing folder keeps the rest", root + "/qo-rh/Fonte001/Qo-RH-FUN.Mdb", root + "/Qo-RH/Fonte001/Qo-RH-FUN.Mdb"},
        {"folder itself", root + "\\basico", root + "/Basico"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(base::resolvePath(c.asked), c.found) << c.name;

    EXPECT_TRUE(base::fileExists(root + "\\fonte001\\lirvofun.mdb"));
    EXPECT_TRUE(base::folderExists(root + "/BASICO"));
    // A folder found under the name is still no file.
    EXPECT_FALSE(base::fileExists(root + "/BASICO"));
    EXPECT_FALSE(base::exists(root + "/Geral"));
}

TEST(PathResolution, PrefersTheEntryDifferingOnlyByNormalisation)
{
    testsupport::TempDir tmp;
    // Both entries match the request once case and accents are folded. The one with the same case
    // must win, whatever order the folder lists them in.
    testsupport::writeBytes(tmp.path() + "/me\u0301dias.txt", "nfd");
    testsupport::writeBytes(tmp.path() + "/M\u00c9DIAS.TXT", "upper");
    EXPECT_EQ(base::resolvePath(tmp.path() + "/m\u00e9dias.txt"), tmp.path() + "/me\u0301dias.txt");
}

TEST(FileServices, CopyReplacesTheTargetWholly)
{
    testsupport::TempDir tmp;
    testsupport::writeBytes(tmp.file("Criador/Qo-RH-FUN.Mdb"), "template");
    // Longer than the new contents on purpose: writing over it in place without cutting it would
    // leave the old tail behind the 8 bytes of "template".
    testsupport::writeBytes(tmp.file("Qo-RH/Fonte001/Qo-RH-FUN.Mdb"), "old conversion, longer than the template");
    base::copyFile(tmp.path() + "\\criador\\QO-RH-FUN.MDB", tmp.path() + "\\qo-rh\\Fonte001\\Qo-RH-FUN.Mdb");
    EXPECT_EQ(testsupport::readBytes(tmp.file("Qo-RH/Fonte001/Qo-RH-FUN.Mdb")), QByteArray("template"));
    // A single entry shows that the other spelling did not create a second file.
    EXPECT_EQ(QDir(tmp.file("Qo-RH/Fonte001")).entryList(QDir::Files), QStringList{"Qo-RH-FUN.Mdb"});
}

TEST(FileServices, FailedCopyLeavesTheTargetIntact)
{
    testsupport::TempDir tmp;
    testsupport::writeBytes(tmp.file("dest/Qo-RH-EMP.Mdb"), "previous");
    // A missing source and a missing target folder give different numbers: file not found here,
    // path not found for the folder below.
    EXPECT_EQ(errorNumberOf([&] { base::copyFile(tmp.file("Criador/Qo-RH-EMP.Mdb"), tmp.file("dest/Qo-RH-EMP.Mdb")); }),
              base::FileNotFound);
    EXPECT_EQ(testsupport::readBytes(tmp.file("dest/Qo-RH-EMP.Mdb")), QByteArray("previous"));
    EXPECT_EQ(QDir(tmp.file("dest")).entryList(QDir::Files | QDir::Hidden), QStringList{"Qo-RH-EMP.Mdb"});

    testsupport::writeBytes(tmp.file("template.Mdb"), "t");
    EXPECT_EQ(errorNumberOf([&] { base::copyFile(tmp.file("template.Mdb"), tmp.file("nowhere/x.Mdb")); }),
              base::PathNotFound);

    // The error names the side of the copy that failed.
    EXPECT_EQ(errorPathOf([&] { base::copyFile(tmp.file("Criador/Qo-RH-EMP.Mdb"), tmp.file("dest/Qo-RH-EMP.Mdb")); }),
              tmp.file("Criador/Qo-RH-EMP.Mdb"));
    EXPECT_EQ(errorPathOf([&] { base::copyFile(tmp.file("template.Mdb"), tmp.file("nowhere/x.Mdb")); }),
              tmp.file("nowhere/x.Mdb"));
}

// No file may grow past a few bytes while f runs, as on a disk that fills up.
void withFullDisk(const std::function<void()> &f)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the code under test can report.
    auto signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    // Only the soft limit is lowered, so the process may raise it again afterwards without special
    // rights.
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The limit and the signal handler are put back by the statements after this call, so f must
    // not let an exception out.
    f();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
}

TEST(FileServices, AWriteCutShortByAFullDiskLeavesTheTargetIntact)
{
    testsupport::TempDir tmp;
    // Both files are made before the limit applies; at 4096 bytes, each new content is far above
    // the 16 allowed.
    testsupport::writeBytes(tmp.file("Basico/Birô.Txt"), "previous");
    testsupport::writeBytes(tmp.file("template.Mdb"), QByteArray(4096, 'x'));
    int write = 0, copy = 0;
    // The results are only collected in here and checked once the limit is lifted, because it
    // holds for the whole process, including test output sent to a file.
    withFullDisk([&] {
        write = errorNumberOf([&] { base::writeFile(tmp.file("Basico/Birô.Txt"), QByteArray(4096, 'n')); });
        copy = errorNumberOf([&] { base::copyFile(tmp.file("template.Mdb"), tmp.file("Basico/Birô.Txt")); });
    });
    // Any error number will do: passing the size limit is a different system error from a full
    // disk. What matters is that neither call stays silent.
    EXPECT_NE(write, 0);
    EXPECT_NE(copy, 0);
    EXPECT_EQ(testsupport::readBytes(tmp.file("Basico/Birô.Txt")), QByteArray("previous"));
    EXPECT_EQ(QDir(tmp.file("Basico")).entryList(QDir::Files | QDir::Hidden), QStringList{"Birô.Txt"});
}

TEST(FileServices, FolderDeleteRenameAndReplace)
{
    testsupport::TempDir tmp;
    // Neither folder exists yet, so both levels are made in one call. Asking again in another
    // spelling finds the same folder and is no error, but a plain file of that name is.
    base::createFolder(tmp.path() + "\\Qo-RH\\Fonte007");
    EXPECT_TRUE(QFileInfo(tmp.file("Qo-RH/Fonte007")).isDir());
    EXPECT_NO_THROW(base::createFolder(tmp.path() + "/qo-rh/fonte007"));
    testsupport::writeBytes(tmp.file("plain"), "x");
    EXPECT_EQ(errorNumberOf([&] { base::createFolder(tmp.file("plain")); }), base::PathFileAccess);

    testsupport::writeBytes(tmp.file("a.Mdb"), "a");
    testsupport::writeBytes(tmp.file("b.Mdb"), "b");
    // The target exists as b.Mdb, and the clash is found although the case differs. The refused
    // rename leaves a.Mdb in place for the next step.
    EXPECT_EQ(errorNumberOf([&] { base::renameFile(tmp.file("a.Mdb"), tmp.file("B.MDB")); }), base::FileExists);
    base::renameFile(tmp.file("A.MDB"), tmp.file("c.Mdb"));
    EXPECT_EQ(testsupport::readBytes(tmp.file("c.Mdb")), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("a.Mdb")));

    // Unlike renameFile, this one takes the place of an existing target, which keeps the spelling
    // it has on disk. Its source is gone afterwards, so repeating the call fails and must leave
    // the target for the delete below.
    base::replaceFile(tmp.file("c.Mdb"), tmp.file("b.mdb"));
    EXPECT_EQ(testsupport::readBytes(tmp.file("b.Mdb")), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("c.Mdb")));
    EXPECT_EQ(errorNumberOf([&] { base::replaceFile(tmp.file("c.Mdb"), tmp.file("b.Mdb")); }), base::FileNotFound);

    base::deleteFile(tmp.file("B.mdb"));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("b.Mdb")));
    EXPECT_EQ(errorNumberOf([&] { base::deleteFile(tmp.file("b.Mdb")); }), base::FileNotFound);
    // A folder does not count as a file to delete, so it is reported as not found and stays.
    EXPECT_EQ(errorNumberOf([&] { base::deleteFile(tmp.file("Qo-RH")); }), base::FileNotFound);
}

TEST(FileServices, SyncsFilesAndTheFoldersHoldingThem)
{
    testsupport::TempDir tmp;
    testsupport::writeBytes(tmp.file("Qo-RH/.Fonte001.convertendo/Qo-RH-FUN.Mdb"), "prepared");
    testsupport::writeBytes(tmp.file("Qo-RH/.Fonte001.convertendo/Qo-RH-LAN.Mdb"), "prepared");
    testsupport::writeBytes(tmp.file("Geral/Qo-RH-DBE.Mdb"), "shared");
    // Windows spellings are resolved as everywhere else; the files are as they were.
    EXPECT_NO_THROW(base::syncFilesAndFolders({tmp.path() + "\\qo-rh\\.Fonte001.convertendo\\QO-RH-FUN.MDB",
                                               tmp.file("Qo-RH/.Fonte001.convertendo/Qo-RH-LAN.Mdb"),
                                               tmp.file("Geral/Qo-RH-DBE.Mdb")}));
    EXPECT_NO_THROW(base::syncFolder(tmp.path() + "\\QO-RH"));
    EXPECT_EQ(testsupport::readBytes(tmp.file("Qo-RH/.Fonte001.convertendo/Qo-RH-FUN.Mdb")), QByteArray("prepared"));
    // An empty list is valid and does nothing.
    EXPECT_NO_THROW(base::syncFilesAndFolders({}));

    EXPECT_EQ(errorNumberOf([&] { base::syncFile(tmp.file("Geral/Qo-RH-EMP.Mdb")); }), base::FileNotFound);
    // The kind must fit as well as the name: a folder given as a file is a file not found, and a
    // file given as a folder is a path not found.
    EXPECT_EQ(errorNumberOf([&] { base::syncFile(tmp.file("Geral")); }), base::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { base::syncFolder(tmp.file("Criador")); }), base::PathNotFound);
    EXPECT_EQ(errorNumberOf([&] { base::syncFolder(tmp.file("Geral/Qo-RH-DBE.Mdb")); }), base::PathNotFound);
    // A missing file stops the list before any folder is synced, with the file named.
    EXPECT_EQ(errorNumberOf([&] { base::syncFilesAndFolders({tmp.file("Geral/Qo-RH-DBE.Mdb"), tmp.file("Geral/x.Mdb")}); }),
              base::FileNotFound);
}

} // namespace
