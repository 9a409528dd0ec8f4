#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <glib.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

std::unique_ptr<QTemporaryDir> scratch;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(msg));
        std::abort();
    }
}

} // namespace

void init()
{
    if (scratch) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // libgsf and libmdb complain about damaged files through GLib's log: the reader's own
    // result is what counts, and printing each complaint would slow the search down.
    g_log_set_default_handler([](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv); // lives as long as the process
    (void)app;
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid()) broken("no scratch folder");
    std::atexit([] { scratch.reset(); });
}

QString scratchDir() { return scratch->path(); }

QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(scratch->path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        broken("cannot write the scratch file", path);
    return path;
}

void broken(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz: %s %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace fuzz
