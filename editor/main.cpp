// QO-S8: the two-workbook spreadsheet editor. The main window finds what the program ships
// beside the executable and keeps what it writes in the user's data folder; the command line
// may name one workbook file for the main workbook.
#include "base/Numbers.h"
#include "accessories/Registro.h"
#include "formatting/Registro.h"
#include "printing/ComandosImpressao.h"
#include "shared/Traducoes.h"
#include "workspace/MDISistema.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    base::keepCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("QO-S8"));
    QApplication::setOrganizationName(QStringLiteral("Quenvo"));
    shared::instalaTraducoes(app);

    workspace::Ambiente ambiente;
    ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
    ambiente.pastaDados = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ambiente.linhaComando = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));

    formatting::RegistraFormatacao();
    printing::RegistraImpressao();
    accessories::RegistraAcessorios();
    workspace::MDISistema janela(ambiente);
    janela.show();
    return app.exec();
}
