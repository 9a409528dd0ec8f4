// main() of every test program: a QApplication on the offscreen platform (unless the caller
// chose another), so widget tests need no display, then GoogleTest. The system's locale is
// pinned: Brazilian Portuguese, the programs' users' own, or the one QORH_TEST_LOCALE names (the
// window tests run once more under C.UTF-8, whose separators are not the programs'); the default
// locale is the programs' own, as their main() makes it.
#include "base/Numbers.h"

#include <QApplication>
#include <QLocale>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the application reads the system's locale once.
    const QByteArray sistema =
        qEnvironmentVariableIsEmpty("QORH_TEST_LOCALE") ? QByteArray("pt_BR.UTF-8") : qgetenv("QORH_TEST_LOCALE");
    qputenv("LC_ALL", sistema);
    qputenv("LANG", sistema);
    QApplication app(argc, argv);
    base::keepCNumericLocale();
    QLocale::setDefault(base::programLocale());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
