/*
 * Helpers that open Excel books through the grid's readers and have outside programs make, read or
 * convert books for comparison. The openpyxl and xlrd helpers run one Python script with a command
 * word as its first argument, and those that return data parse the JSON it prints. A failed run
 * comes back as false or an empty value, so the calling test has to check the result before using
 * it. The processes are waited for here, which blocks the test until they end or their time limit
 * passes.
 */
#include "ExcelTestSupport.h"

#include "grid/DisplayText.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace exceltest {

namespace {

// The path hangs on QORH_SOURCE_DIR; when the variable is unset the path begins at the root folder
// and the script is not found there.
QString script() {
    return qEnvironmentVariable("QORH_SOURCE_DIR") + QStringLiteral("/tests/platform/grid/excel/xlsx_books.py");
}

// Debian's interpreter, which has python3-openpyxl, whatever python3 comes first on the path.
QString python() { return QStringLiteral("/usr/bin/python3"); }

} // namespace

QString fixture(const QString &name) { return testsupport::fixturesDir() + QStringLiteral("/excel/") + name; }

// EXPECT is used because gtest's ASSERT returns without a value and cannot stand in a function
// that returns a book. The caller therefore goes on after a refusal.
grid::Workbook readXlsOk(const QString &path, const QString &password)
{
    grid::Workbook book;
    const grid::excel::ExcelResult r = grid::excel::readXls(path, password, book);
    EXPECT_TRUE(r.ok) << path.toStdString() << ": " << r.error.toStdString();
    return book;
}

grid::Workbook readXlsxOk(const QString &path, const QString &password)
{
    grid::Workbook book;
    const grid::excel::ExcelResult r = grid::excel::readXlsx(path, password, book);
    EXPECT_TRUE(r.ok) << path.toStdString() << ": " << r.error.toStdString();
    return book;
}

namespace {
// waitForFinished is false both when the program did not start and when 60 seconds pass. The exit
// status is checked apart from the code, as a crashed process has no meaningful code.
bool runScript(const QString &command, const QString &folder) {
    QProcess p;
    p.start(python(), {script(), command, folder});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

bool makeOpenpyxlBooks(const QString &folder) { return runScript(QStringLiteral("make"), folder); }
bool makeStreamBooks(const QString &folder) { return runScript(QStringLiteral("stream"), folder); }

namespace {
// On failure the command word and the script's error output go to the log, because the empty
// object returned does not say why.
QJsonObject scriptJson(const QString &python, const QStringList &args) {
    QProcess p;
    p.start(python, QStringList{script()} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(args.first()), p.readAllStandardError().constData());
        return {};
    }
    // Output that is not a JSON object also ends as an empty object, the same as a failed run.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
} // namespace

QJsonObject openpyxlDump(const QString &path) { return scriptJson(python(), {QStringLiteral("dump"), path}); }

QJsonObject openpyxlNumbers(const QString &path) { return scriptJson(python(), {QStringLiteral("numbers"), path}); }

// Each candidate is tried by importing xlrd, so an interpreter that is there without the module is
// passed over. The first that exits with 0 is taken.
QString pythonWithXlrd() {
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
        QProcess probe;
        probe.start(QString::fromLatin1(p), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return QString::fromLatin1(p);
    }
    return {};
}

// Without an xlrd interpreter the program name is empty, the process does not start, and the
// result is the empty object.
QJsonObject xlsTextsNotInXlsx(const QString &xls, const QString &xlsx) {
    return scriptJson(pythonWithXlrd(), {QStringLiteral("texts"), xls, xlsx});
}

QJsonObject xlrdCells(const QString &xls) { return scriptJson(pythonWithXlrd(), {QStringLiteral("cells"), xls}); }

QString a1(int col, int row) { return grid::columnLetters(col) + QString::number(row); }

QString libreOfficeToXlsx(const QString &path, const QString &folder) {
    QProcess lo;
    lo.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/perfil"),
                                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                                         QStringLiteral("--outdir"), folder + QStringLiteral("/lo"), path});
    // LibreOffice names the copy after the source: "notas.xls" becomes "lo/notas.xlsx".
    const QString out = folder + QStringLiteral("/lo/") + QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx");
    // Success is judged by the copy being there, not by the exit code. A copy left by an earlier
    // conversion into the same folder would count too, so callers use a fresh folder.
    if (lo.waitForFinished(120000) && QFileInfo::exists(out)) return out;
    qWarning("LibreOffice: %s", lo.readAllStandardError().constData());
    return {};
}

} // namespace exceltest
