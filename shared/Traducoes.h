// What both programs install on their application object before the first window: Brazilian
// Portuguese as the default locale, whatever the system's; the Brazilian Portuguese translations
// of Qt's own texts (the file dialogs, the print dialog, the standard buttons and context menus);
// and the programs' dialog font, Arial 8 points, for every dialog that does not lay out its own.
#pragma once

class QApplication;
class QFont;
class QString;

namespace shared {

// The font the programs' windows and dialogs use.
QFont FonteDialogos();

// Makes pt_BR the default locale, loads Qt's pt_BR translations (from Qt's translation folder,
// where the qt6-translations-l10n package puts them) and gives QDialog and its kinds the
// programs' font. Returns whether the translations were found: without them the dialogs stay in
// English, the program still runs.
bool instalaTraducoes(QApplication &app);

// Where instalaTraducoes looks for "qtbase_pt_BR.qm".
QString PastaTraducoesQt();

} // namespace shared
