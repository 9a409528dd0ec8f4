// The cell types of the selection: reading the active cell, the field checks and the apply step.
#include "formatting/TipoCelula.h"

#include "base/Numbers.h"
#include "grid/Types.h"
#include "grid/Spread.h"
#include "shared/DateText.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/Module1.h"

#include <QRegularExpression>

namespace formatting {

using grid::skipIfRefused;

namespace {

// A grid read that the grid may refuse: the value stays as it was.
template <class T, class F> void le(T &alvo, F &&leitura)
{
    // The assignment comes after the read has returned, so a refusal thrown inside it can't leave
    // alvo half changed. Callers rely on this by putting the fallback value in the variable first.
    grid::skipIfRefused([&] { alvo = leitura(); });
}

} // namespace

// The limit AplicaTipo hands to AplicaFormatoEmBlocos for each page. Slot 0 is a filler, since
// pages count from 1, and a number outside 1 to 5 gets 1000.
int LimiteCelulas(int pagina)
{
    static const int limites[] = {1000, 1000, 1200, 1500, 2000, 4000};
    return (pagina >= 1 && pagina <= 5) ? limites[pagina] : 1000;
}

// A cell type without a page of its own falls to the currency page, so the result is always a page
// that LeCelula can fill.
int PaginaDoTipo(int tipoCelula)
{
    switch (tipoCelula) {
    case grid::CellTypeDate: return PaginaData;
    case grid::CellTypeEdit: return PaginaTexto;
    case grid::CellTypeStaticText: return PaginaEstatico;
    case grid::CellTypeNumber: return PaginaNumero;
    default: return PaginaMoeda;
    }
}

// Fills the settings from the sheet's current cell, reading just the properties of the page that
// suits its type. What is not read, or is refused, keeps the value the caller had in a.
void LeCelula(const grid::Spread &g, AjustesTipo &a)
{
    // Starting from currency means that a refused type read still leads to a definite page.
    int tipo = grid::CellTypeCurrency;
    le(tipo, [&] { return g.CellType(); });
    a.pagina = PaginaDoTipo(tipo);
    // Unlike the other settings, the decimals do not keep the caller's value when the read is
    // refused: they fall back to 2.
    a.casas = 2;
    switch (a.pagina) {
    case PaginaMoeda:
    case PaginaNumero: {
        const bool moeda = a.pagina == PaginaMoeda;
        double minimo = 0, maximo = 0, incremento = 0;
        // Zero is a proper limit, so the numbers alone can't tell whether they were read. The
        // flags keep a refused read from replacing the field's text with "0.00".
        bool lidoMin = false, lidoMax = false, lidoInc = false;
        le(a.orientacao, [&] { return g.TypeTextOrient(); });
        if (moeda) {
            le(a.negativoMoeda, [&] { return g.TypeCurrencyNegStyle(); });
            le(a.positivoMoeda, [&] { return g.TypeCurrencyPosStyle(); });
            lidoMin = grid::skipIfRefused([&] { minimo = g.TypeCurrencyMin(); });
            lidoMax = grid::skipIfRefused([&] { maximo = g.TypeCurrencyMax(); });
            le(a.casas, [&] { return g.TypeCurrencyDecPlaces(); });
        } else {
            le(a.negativoNumero, [&] { return g.TypeNumberNegStyle(); });
            lidoMin = grid::skipIfRefused([&] { minimo = g.TypeNumberMin(); });
            lidoMax = grid::skipIfRefused([&] { maximo = g.TypeNumberMax(); });
            le(a.casas, [&] { return g.TypeNumberDecPlaces(); });
        }
        if (lidoMin)
            a.minimo = TextoNumero(minimo);
        if (lidoMax)
            a.maximo = TextoNumero(maximo);
        le(a.giro, [&] { return g.TypeSpin(); });
        lidoInc = grid::skipIfRefused([&] { incremento = g.TypeSpinInc(); });
        if (lidoInc)
            a.incremento = TextoNumero(incremento);
        le(a.negativoVermelho, [&] { return g.TypeNegRed(); });
        // The grid's sense is the reverse of the field's: 0 means that the leading zero is shown.
        // The present setting is turned into the grid's form first, so after a refused read it
        // converts back to what it was.
        int zero = a.zeroInicial ? 0 : 1;
        if (moeda)
            le(zero, [&] { return g.TypeCurrencyLeadingZero(); });
        else
            le(zero, [&] { return g.TypeNumberLeadingZero(); });
        a.zeroInicial = zero == 0;
        le(a.elipse, [&] { return g.TypeEllipses(); });
        if (moeda) {
            le(a.mostraSimbolo, [&] { return g.TypeCurrencyShowSymbol(); });
            le(a.simbolo, [&] { return g.TypeCurrencySymbol(); });
            le(a.mostraSeparador, [&] { return g.TypeCurrencyShowSep(); });
        } else {
            le(a.mostraSeparador, [&] { return g.TypeNumberShowSep(); });
        }
        break;
    }
    case PaginaData: {
        // The grid counts date formats from 1 and the settings from 0. Adding 1 beforehand makes a
        // refused read come back to the same format, and qMax keeps a grid value of 0 from giving
        // -1.
        int formato = a.formatoData + 1;
        le(formato, [&] { return g.TypeDateFormat(); });
        a.formatoData = qMax(0, formato - 1);
        le(a.orientacaoData, [&] { return g.TypeTextOrient(); });
        QString minimo, maximo;
        le(minimo, [&] { return g.TypeDateMin(); });
        le(maximo, [&] { return g.TypeDateMax(); });
        // LimiteDaGrade answers ten blanks for "no limit" and an empty text for an unreadable
        // date. The blanks are not empty, so they do replace the field, while an unreadable date
        // leaves it alone.
        if (!LimiteDaGrade(minimo, false).isEmpty())
            a.dataMinima = LimiteDaGrade(minimo, false);
        if (!LimiteDaGrade(maximo, true).isEmpty())
            a.dataMaxima = LimiteDaGrade(maximo, true);
        le(a.giroData, [&] { return g.TypeSpin(); });
        le(a.elipseData, [&] { return g.TypeEllipses(); });
        int separador = 0;
        le(separador, [&] { return g.TypeDateSeparator(); });
        // Only these three codes are taken over. Another one, or the 0 that remains after a
        // refused read, keeps the separator already in the settings.
        if (separador == 32 || separador == 45 || separador == 47)
            a.separadorData = separador;
        break;
    }
    // Shared by the text and static pages. The field multiplasLinhas serves both: it is the
    // multi-line setting for text and the word wrap for static cells, as EscreveTipo also treats
    // it.
    default: {
        le(a.orientacaoTexto, [&] { return g.TypeTextOrient(); });
        le(a.conjunto, [&] { return g.TypeEditCharSet(); });
        if (a.pagina == PaginaTexto)
            le(a.multiplasLinhas, [&] { return g.TypeEditMultiLine(); });
        else
            le(a.multiplasLinhas, [&] { return g.TypeTextWordWrap(); });
        le(a.senha, [&] { return g.TypeEditPassword(); });
        le(a.elipseTexto, [&] { return g.TypeEllipses(); });
        le(a.caixa, [&] { return g.TypeEditCharCase(); });
        int tamanho = 0;
        // The length is kept as the text of its field, and is written only if the read worked, so
        // that a refusal doesn't show as a length of 0.
        if (grid::skipIfRefused([&] { tamanho = g.TypeMaxEditLen(); }))
            a.tamanho = QString::number(tamanho);
        break;
    }
    }
}

// Never fails: a text that does not start with a number gives 0, and so does an empty field. The
// comma is turned into a point first, so "12,5 cm" gives 12.5. A second point ends the number:
// "1.234,56" becomes "1.234.56" and reads as 1.234, so the fields must hold no thousands marks.
double NumeroDoCampo(const QString &texto)
{
    // As a number read from the start of a text: blanks first, then a sign, digits and one
    // point; whatever follows is not read.
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QString t = QString(texto).replace(QLatin1Char(','), QLatin1Char('.'));
    const QRegularExpressionMatch m = numero.match(t);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// The form the number fields show, with two decimals, such as "12.50"; NumeroDoCampo reads it
// back.
QString TextoNumero(double valor)
{
    return base::format(valor, u"0.00");
}

// Turns a field's date into the grid's order by position: "25/12/2023" gives "2023" + "12" + "25"
// = "20231225". A wrong length, or the value -657434 from ValorData, which is taken here as "not a
// date", gives an empty text.
QString DataParaGrade(const QString &ddmmaaaa)
{
    if (ddmmaaaa.size() != 10 || shared::ValorData(ddmmaaaa) == -657434)
        return QString();
    return ddmmaaaa.mid(6, 4) + ddmmaaaa.mid(3, 2) + ddmmaaaa.left(2);
}

// The inverse of DataParaGrade: "20231225" becomes "25/12/2023". It too answers an empty text when
// the date can't be used.
QString DataDaGrade(const QString &aaaammdd)
{
    if (aaaammdd.size() != 8 || shared::ValorData(aaaammdd) == -657434)
        return QString();
    return aaaammdd.mid(6, 2) + QLatin1Char('/') + aaaammdd.mid(4, 2) + QLatin1Char('/') + aaaammdd.left(4);
}

namespace {
// The widest date limits the grid takes.
const QString SemMinimo = QStringLiteral("00010101"), SemMaximo = QStringLiteral("99991231");
} // namespace

// A field that is empty or all blanks means no limit and becomes the widest date on its side. An
// empty result therefore means one thing, a date that can't be read, and AjustesValidos relies on
// that.
QString LimiteParaGrade(const QString &campo, bool maximo)
{
    if (campo.trimmed().isEmpty())
        return maximo ? SemMaximo : SemMinimo;
    return DataParaGrade(campo);
}

// The widest date on the side asked for comes back as ten blanks, the length of a date in the
// field; LimiteParaGrade trims them and finds "no limit" again. The other side's widest date is
// shown as an ordinary date.
QString LimiteDaGrade(const QString &aaaammdd, bool maximo)
{
    if (aaaammdd == (maximo ? SemMaximo : SemMinimo))
        return QString(10, QLatin1Char(' '));
    return DataDaGrade(aaaammdd);
}

// Judges one typed character and returns it, perhaps changed, or a null QChar if the field does
// not take it. Character 8, the backspace, has to pass or the user could not correct the text. It
// does not look at the position: "1-2" gets through, and NumeroDoCampo then reads 1. Fields not
// named here take everything.
QChar FiltraCaractere(int campo, QChar c)
{
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool apaga = c == QChar(8);
    if (campo == CampoTamanho)
        return (digito || apaga) ? c : QChar();
    if (campo == CampoMinimo || campo == CampoMaximo || campo == CampoIncremento) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        return (digito || apaga || c == QLatin1Char('.') || c == QLatin1Char('-')) ? c : QChar();
    }
    return c;
}

// Checks the page in use and stops at the first problem, after telling the user; the settings are
// not changed. Static cells have nothing to check.
bool AjustesValidos(const AjustesTipo &a)
{
    using Module1::ExibeMensagem;
    if (a.pagina == PaginaMoeda || a.pagina == PaginaNumero) {
        // Compared as numbers, not as texts, since "9" would sort after "10". Equal limits are
        // accepted, and an empty field counts as 0.
        if (NumeroDoCampo(a.minimo) > NumeroDoCampo(a.maximo)) {
            ExibeMensagem(90, QStringLiteral("Mínimo = %1   Máximo = %2")
                                  .arg(TextoNumero(NumeroDoCampo(a.minimo)), TextoNumero(NumeroDoCampo(a.maximo))));
            return false;
        }
    } else if (a.pagina == PaginaData) {
        for (const QString *d : {&a.dataMinima, &a.dataMaxima}) {
            // The pointer tells which limit is being looked at, and so which widest date an empty
            // field would stand for.
            if (LimiteParaGrade(*d, d == &a.dataMaxima).isEmpty()) {
                ExibeMensagem(91, QStringLiteral("Data fornecida = ") + d->trimmed());
                return false;
            }
        }
        // Year, month, day order makes a text comparison follow the calendar: "20231225" comes
        // before "20240101", though "25/12/2023" would sort after "01/01/2024". A blank limit
        // takes part as the widest date, so a range open on one side passes.
        if (LimiteParaGrade(a.dataMinima, false) > LimiteParaGrade(a.dataMaxima, true)) {
            ExibeMensagem(90, QStringLiteral("Mínima = %1   Máxima = %2").arg(a.dataMinima, a.dataMaxima));
            return false;
        }
    } else if (a.pagina == PaginaTexto) {
        // The range is tested on the double, before EscreveTipo casts it to int, where a huge
        // number would not fit. An empty field reads as 0 and passes.
        const double v = NumeroDoCampo(a.tamanho);
        if (v < 0 || v > 32767) {
            ExibeMensagem(35, QStringLiteral("Valor fornecido = ") + a.tamanho);
            return false;
        }
    }
    return true;
}

// Writes one page's settings at the sheet's current position, each write guarded on its own so
// that a refused property does not stop the following ones. The type goes first in each branch and
// its properties after it. The values are not checked here; AplicaTipo does that before.
void EscreveTipo(grid::Spread &g, const AjustesTipo &a)
{
    // A cell's alignment is read first and written back last, so the new type keeps it. A whole
    // line keeps each cell's own alignment as it is (the type writes leave it alone): written
    // back from the line's format it would overwrite the alignment of the line's cells.
    const bool linha = g.Col() == grid::kAll || g.Row() == grid::kAll;
    int vertical = 0, horizontal = 0;
    le(vertical, [&] { return g.TypeVAlign(); });
    le(horizontal, [&] { return g.TypeHAlign(); });
    // Wraps the alignment writes of all the branches, so that the rule for whole lines is kept in
    // one place.
    auto alinhamento = [&](auto &&escreve) {
        if (!linha)
            skipIfRefused(escreve);
    };
    switch (a.pagina) {
    case PaginaMoeda:
        skipIfRefused([&] { g.SetCellType(grid::CellTypeCurrency); });
        skipIfRefused([&] { g.SetTypeTextOrient(a.orientacao); });
        skipIfRefused([&] { g.SetTypeCurrencyNegStyle(a.negativoMoeda); });
        skipIfRefused([&] { g.SetTypeCurrencyPosStyle(a.positivoMoeda); });
        skipIfRefused([&] { g.SetTypeCurrencyMin(NumeroDoCampo(a.minimo)); });
        skipIfRefused([&] { g.SetTypeCurrencyMax(NumeroDoCampo(a.maximo)); });
        skipIfRefused([&] { g.SetTypeCurrencyDecPlaces(a.casas); });
        skipIfRefused([&] { g.SetTypeCurrencyDecimal(a.separadorDecimal); });
        skipIfRefused([&] { g.SetTypeSpin(a.giro); });
        skipIfRefused([&] { g.SetTypeSpinInc(NumeroDoCampo(a.incremento)); });
        skipIfRefused([&] { g.SetTypeNegRed(a.negativoVermelho); });
        // Turned round in the same way as in LeCelula: 0 shows the leading zero and 1 leaves it
        // out.
        skipIfRefused([&] { g.SetTypeCurrencyLeadingZero(a.zeroInicial ? 0 : 1); });
        skipIfRefused([&] { g.SetTypeEllipses(a.elipse); });
        skipIfRefused([&] { g.SetTypeCurrencyShowSymbol(a.mostraSimbolo); });
        skipIfRefused([&] { g.SetTypeCurrencySymbol(a.simbolo); });
        skipIfRefused([&] { g.SetTypeCurrencyShowSep(a.mostraSeparador); });
        skipIfRefused([&] { g.SetTypeCurrencySeparator(a.separadorMilhar); });
        alinhamento([&] { g.SetTypeVAlign(vertical); });
        break;
    case PaginaNumero:
        skipIfRefused([&] { g.SetCellType(grid::CellTypeNumber); });
        skipIfRefused([&] { g.SetTypeTextOrient(a.orientacao); });
        skipIfRefused([&] { g.SetTypeNumberNegStyle(a.negativoNumero); });
        skipIfRefused([&] { g.SetTypeNumberMin(NumeroDoCampo(a.minimo)); });
        skipIfRefused([&] { g.SetTypeNumberMax(NumeroDoCampo(a.maximo)); });
        skipIfRefused([&] { g.SetTypeNumberDecPlaces(a.casas); });
        skipIfRefused([&] { g.SetTypeNumberDecimal(a.separadorDecimal); });
        skipIfRefused([&] { g.SetTypeSpin(a.giro); });
        skipIfRefused([&] { g.SetTypeSpinInc(NumeroDoCampo(a.incremento)); });
        skipIfRefused([&] { g.SetTypeNegRed(a.negativoVermelho); });
        skipIfRefused([&] { g.SetTypeNumberLeadingZero(a.zeroInicial ? 0 : 1); });
        skipIfRefused([&] { g.SetTypeEllipses(a.elipse); });
        // A number cell has no currency symbol, so the symbol's settings are switched off and
        // emptied instead of being left from a currency type the cell may have had.
        skipIfRefused([&] { g.SetTypeCurrencyShowSymbol(false); });
        skipIfRefused([&] { g.SetTypeCurrencySymbol(QString()); });
        skipIfRefused([&] { g.SetTypeNumberShowSep(a.mostraSeparador); });
        skipIfRefused([&] { g.SetTypeNumberSeparator(a.separadorMilhar); });
        alinhamento([&] { g.SetTypeVAlign(vertical); });
        break;
    case PaginaData:
        skipIfRefused([&] { g.SetCellType(grid::CellTypeDate); });
        // Date, text and static cells are given an empty formula, while the currency and number
        // branches leave the cell's formula alone.
        skipIfRefused([&] { g.SetFormula(QString()); });
        // Back to the grid's count from 1; LeCelula takes the 1 off.
        skipIfRefused([&] { g.SetTypeDateFormat(a.formatoData + 1); });
        skipIfRefused([&] { g.SetTypeTextOrient(a.orientacaoData); });
        // Blank fields are sent as the widest dates. An unreadable date would give an empty text
        // here, but AjustesValidos has already turned it down when the call comes through
        // AplicaTipo.
        skipIfRefused([&] { g.SetTypeDateMin(LimiteParaGrade(a.dataMinima, false)); });
        skipIfRefused([&] { g.SetTypeDateMax(LimiteParaGrade(a.dataMaxima, true)); });
        skipIfRefused([&] { g.SetTypeSpin(a.giroData); });
        skipIfRefused([&] { g.SetTypeDateCentury(true); });
        skipIfRefused([&] { g.SetTypeEllipses(a.elipseData); });
        skipIfRefused([&] { g.SetTypeDateSeparator(a.separadorData); });
        alinhamento([&] { g.SetTypeVAlign(vertical); });
        // The date branch is the one that also writes back the horizontal alignment; the others
        // restore the vertical one alone.
        alinhamento([&] { g.SetTypeHAlign(horizontal); });
        break;
    case PaginaTexto:
        skipIfRefused([&] { g.SetCellType(grid::CellTypeEdit); });
        skipIfRefused([&] { g.SetFormula(QString()); });
        skipIfRefused([&] { g.SetTypeEditCharSet(a.conjunto); });
        skipIfRefused([&] { g.SetTypeTextOrient(a.orientacaoTexto); });
        skipIfRefused([&] { g.SetTypeEditMultiLine(a.multiplasLinhas); });
        skipIfRefused([&] { g.SetTypeEditPassword(a.senha); });
        skipIfRefused([&] { g.SetTypeEllipses(a.elipseTexto); });
        skipIfRefused([&] { g.SetTypeEditCharCase(a.caixa); });
        // The cast fits because AjustesValidos has held the value within 0 to 32767; decimals are
        // cut, so "12.7" gives 12.
        skipIfRefused([&] { g.SetTypeMaxEditLen(int(NumeroDoCampo(a.tamanho))); });
        alinhamento([&] { g.SetTypeVAlign(vertical); });
        break;
    // Any page without a case of its own is written as static text.
    default:
        skipIfRefused([&] { g.SetCellType(grid::CellTypeStaticText); });
        skipIfRefused([&] { g.SetFormula(QString()); });
        skipIfRefused([&] { g.SetTypeTextWordWrap(a.multiplasLinhas); });
        alinhamento([&] { g.SetTypeVAlign(vertical); });
        break;
    }
}

// Returns false, with nothing written, if there is no sheet, editing is locked or the settings
// fail their check. The order counts: the sheet is tested before anything else, and a locked sheet
// stops the call before AjustesValidos can show a message about the values.
bool AplicaTipo(const AjustesTipo &ajustes)
{
    // The window stays open while the user works: a lock switched on meanwhile holds here too.
    if (!Module1::SpreadAtivo || !Module1::EdicaoLiberada(false) || !AjustesValidos(ajustes))
        return false;
    // EscreveTipo is run through the block routine, which gives it the sheet to write on. The
    // settings are captured by reference, so they must outlive every call of this function.
    Module1::AplicaFormatoEmBlocos(LimiteCelulas(ajustes.pagina), 57, true,
                                   [&](grid::Spread &g) { EscreveTipo(g, ajustes); });
    // True says that the work was handed on, not that the grid took every property: refused writes
    // are skipped without a word.
    return true;
}

} // namespace formatting
