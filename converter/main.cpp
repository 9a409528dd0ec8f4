// Qo-RH-Dadiduvuz: converts one payroll source of the Lirvo system into the databases of the
// Qo-RH system. No command line and no settings: the main window is the whole program.
#include "base/Numbers.h"
#include "shared/Traducoes.h"
#include "workflow/Principal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    base::keepCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("Qo-RH-Dadiduvuz"));
    shared::instalaTraducoes(app);
    workflow::Principal janela;
    janela.show();
    return app.exec();
}
