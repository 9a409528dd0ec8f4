// The editor's command model as design data: the 99 numbered commands ("ID_001".."ID_099") with
// their captions, tool tips, pictures, the edit guard each passes and whether the dispatcher
// gives the focus back to the grid after it; the nine menus, the three toolbars and the
// right-click pop-up as tables of tool identifiers in order ("|" a separator).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace workspace {

// The edit guard a command passes before its work: none; Module1.EdicaoLiberada(False);
// Module1.EdicaoLiberada(True); the called operation guards after its own confirmation; the
// page-break commands, which guard with True only when they will change the row.
enum class Guarda { Nenhuma, Livre, Celula, Chamado, QuebraPagina };

// How the dispatcher leaves: focus to the grid; leaving the focus to the window the command
// put in front; or deciding by the command's outcome (1 answered Cancelar, 3 answered Não,
// 84 closing the webcam window).
enum class Saida { Foco, SemFoco, Condicional };

struct Comando {
    int numero = 0;
    QString legenda;  // caption, "" for a number without a tool
    QString dica;     // tool tip, "" when the caption stands
    QString figura;   // picture name (Figuras), "" for none
    Guarda guarda = Guarda::Nenhuma;
    Saida saida = Saida::Foco;
    bool temTool = false;  // the number has a tool (menus, toolbars or the user toolbar)
};

// Commands 1 to 99; element 0 is empty.
const std::array<Comando, 100> &Comandos();

// "ID_" and the number with three digits.
QString IdComando(int numero);
// The number of a tool identifier ("ID_054" gives 54); 0 when the text after "ID_" is no number.
int NumeroDoId(const QString &id);

struct Menu {
    QString id;       // "ID_Planilha"
    QString legenda;  // "&Pasta"
    QStringList itens; // tool identifiers or "|"
};
// The nine menus in their order.
const std::vector<Menu> &Menus();
// The pop-up "ID_menuPopUp": its label, then the menus' identifiers with separators.
inline const QString IdPopUp = QStringLiteral("ID_menuPopUp");
inline const QString IdRotuloPopUp = QStringLiteral("ID_Label");
inline const QString RotuloPopUp = QStringLiteral("< QoDuruze8 - Planilhas >");
const QStringList &ItensPopUp();

struct BarraFerramentas {
    QString nome;      // "Barra 1 Menu"
    QStringList itens; // menu identifiers, tool identifiers, "ID_Fórmula" or "|"
};
inline const QString IdFormula = QStringLiteral("ID_Fórmula");
// The three toolbars, numbered 1 to 3 by their order here.
const std::vector<BarraFerramentas> &Barras();

} // namespace workspace
