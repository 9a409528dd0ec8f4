// Qt's own texts in Brazilian Portuguese and the dialog font of both programs.
#include "shared/Traducoes.h"

#include "base/Numbers.h"
#include "ui/Colors.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace shared {

QFont FonteDialogos() { return ui::fontPoints(QStringLiteral("Arial"), 8); }

QString PastaTraducoesQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool instalaTraducoes(QApplication &app)
{
    // "qtbase" carries the widgets' texts; "qt" is the older catalogue that includes it, used
    // where a Qt build ships only that one. Installing twice is harmless: the first found wins.
    const QLocale brasil = base::programLocale();
    // Dates, sizes and numbers that Qt writes itself follow the default locale: Portuguese
    // whatever the system's.
    QLocale::setDefault(brasil);
    bool achou = false;
    for (const char *catalogo : {"qtbase", "qt"}) {
        auto *t = new QTranslator(&app);
        if (t->load(brasil, QString::fromLatin1(catalogo), QStringLiteral("_"), PastaTraducoesQt())) {
            QApplication::installTranslator(t);
            achou = true;
        } else {
            delete t;
        }
    }
    // A dialog's children inherit its font, so the class font reaches every list, field and
    // button of the file, print and message dialogs Qt builds.
    QApplication::setFont(FonteDialogos(), "QDialog");
    return achou;
}

} // namespace shared
