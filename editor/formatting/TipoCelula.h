// The data types the cell type window gives the cells of the selection, without the window:
// the settings of its five pages as plain values, what the active cell reads into them, the
// checks of its fields, and the apply step that writes a page over every selection block of
// the active sheet, one undo level per block, locked cells left alone.
#pragma once

#include <QString>

namespace grid {
class Spread;
}

namespace formatting {

// The pages, by the position of their tabs.
enum PaginaTipo : int { PaginaMoeda = 1, PaginaNumero = 2, PaginaData = 3, PaginaTexto = 4, PaginaEstatico = 5 };

// What the window's controls hold, page by page (lists as the position of their entry).
struct AjustesTipo {
    int pagina = PaginaMoeda;

    // Currency and number.
    int orientacao = 0;
    int negativoMoeda = 0;
    int positivoMoeda = 0;
    int negativoNumero = 0;
    QString minimo = QStringLiteral("-99999999,99");
    QString maximo = QStringLiteral("99999999,99");
    int casas = 2;
    QString separadorDecimal = QStringLiteral(",");
    QString separadorMilhar = QStringLiteral(".");
    bool giro = false;
    QString incremento = QStringLiteral("1,10");
    bool negativoVermelho = true;
    bool zeroInicial = true;
    bool elipse = false;
    bool mostraSimbolo = false;
    QString simbolo = QStringLiteral("R$");
    bool mostraSeparador = true;

    // Date: the limits as the fields show them, "dd/mm/yyyy".
    int formatoData = 0;
    int orientacaoData = 0;
    QString dataMinima = QStringLiteral("01/01/1900");
    QString dataMaxima = QStringLiteral("31/12/2100");
    bool giroData = false;
    bool elipseData = false;
    int separadorData = 47;  // character code: 47 "/", 45 "-", 32 blank

    // Text and static text (the static page takes only the several lines, as its word wrap).
    int conjunto = 0;
    int orientacaoTexto = 0;
    QString tamanho = QStringLiteral("999");
    int caixa = 1;  // 0 lower case, 1 as typed, 2 upper case
    bool multiplasLinhas = false;
    bool senha = false;
    bool elipseTexto = false;
};

// The cells the apply step visits without the wait window, by page.
int LimiteCelulas(int pagina);

// The page the cell's type opens on, and the cell's settings for that page over `ajustes`
// (a property the grid refuses leaves its value as it was). The grid addresses the cell.
int PaginaDoTipo(int tipoCelula);
void LeCelula(const grid::Spread &g, AjustesTipo &ajustes);

// The number at the start of a field's text, every "," read as "."; 0 when it starts with none.
double NumeroDoCampo(const QString &texto);
// A number as the fields show it, the pattern "0.00": two decimals, the program's decimal comma
// whatever the system's locale.
QString TextoNumero(double valor);
// The grid's date limit "yyyymmdd" from a field's "dd/mm/yyyy" and back; an empty or malformed
// text gives an empty one.
QString DataParaGrade(const QString &ddmmaaaa);
QString DataDaGrade(const QString &aaaammdd);
// A date-limit field as the grid's limit: a blank field sets no limit on its side, that is the
// widest the grid takes (year 1 for the minimum, 31 December 9999 for the maximum); a date that
// does not read gives an empty text. And back: the widest limit shows as a blank field.
QString LimiteParaGrade(const QString &campo, bool maximo);
QString LimiteDaGrade(const QString &aaaammdd, bool maximo);

// A typed character as a field takes it: the length field digits only, the number fields
// digits, "." (a "," becomes one) and "-"; the null character when it is dropped.
QChar FiltraCaractere(int campo, QChar c);
inline constexpr int CampoTamanho = 3, CampoMinimo = 4, CampoMaximo = 5, CampoIncremento = 8;

// Whether the settings can be applied; otherwise says why (a minimum above its maximum, a date
// limit that is no date) and nothing is to be written.
bool AjustesValidos(const AjustesTipo &ajustes);

// The properties of the page written into the cell the grid addresses, in the page's order; a
// property the grid refuses is skipped.
void EscreveTipo(grid::Spread &g, const AjustesTipo &ajustes);

// The apply step: the edit guard asked again, the settings checked, then the page over every
// cell of every selection block of SpreadAtivo's active sheet (message 57 for locked cells);
// whole columns, rows and the whole sheet through the grid's line formats. Answers whether it ran.
bool AplicaTipo(const AjustesTipo &ajustes);

} // namespace formatting
