// The page setup and the preview's paging without their windows: the print settings as the
// controls show them and back, the margins' bars, the field checks, the screens of pages and
// the job name.
#include "Impressao.h"

#include "grid/Spread.h"
#include "printing/ConfiguracaoPagina.h"
#include "printing/EstadoImpressao.h"
#include "printing/Paginacao.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace printing;

// Checks the conversions between a sheet's print settings and what the page setup shows, then the
// page arithmetic of the preview and the print job's name, with no window opened. LeControles
// copies a grid's settings into a plain ControlesPagina, a test edits that copy, and
// AplicaControles writes it back to the grid. Margins go through a bar position and a label in
// centimetres, and are written back only when their bar is flagged as moved. Number fields are
// held as text, so reading, limits and zero padding are checked apart from the grid.
TEST(ConfiguracaoPagina, MarginsShowAsBarAndCentimetres)
{
    struct Caso {
        const char *nome;
        double twips;
        int posicao;
        const char *rotulo;
    };
    // The bar runs backwards in tenths of a centimetre: position = 99 - tenths, at 566.9256 twips
    // to the centimetre. So 720 twips is 1.27 cm, rounds to 13 tenths and sits at 86. Past 9.9 cm
    // the position stops at 0 while the label still tells the real width, as with 8000 twips and
    // 14.1.
    for (const Caso &c : {Caso{"2.5 cm", 1417, 74, "2.5"}, Caso{"a new sheet's 1 cm", 566.9256, 89, "1.0"},
                          Caso{"half an inch", 720, 86, "1.3"}, Caso{"no margin", 0, 99, "0.0"},
                          Caso{"9.9 cm", 5612.56, 0, "9.9"}, Caso{"wider than the bar", 8000, 0, "14.1"}}) {
        const Margem m = MargemDeTwips(c.twips);
        EXPECT_EQ(m.posicao, c.posicao) << c.nome;
        EXPECT_EQ(m.rotulo, impressao::cm(c.rotulo)) << c.nome;
    }
    EXPECT_EQ(RotuloDaPosicao(74), impressao::cm("2.5"));
    EXPECT_EQ(RotuloDaPosicao(0), impressao::cm("9.9"));
    EXPECT_EQ(RotuloDaPosicao(99), impressao::cm("0.0"));
    // Position 74 stands for 25 tenths, or 566.9256 * 2.5 = 1417.314 twips. The 1417 that led to
    // 74 does not come back exactly, so a round trip through the bar changes a margin slightly.
    EXPECT_FLOAT_EQ(float(TwipsDaPosicao(74)), 1417.314f);
    EXPECT_EQ(TwipsDaPosicao(99), 0);
}

TEST(ConfiguracaoPagina, ReadsEverySettingIntoTheControls)
{
    grid::Spread g;
    g.SetPrintScalingMethod(3);
    g.SetPrintFirstPageNumber(12);
    g.SetPrintBestFitPagesWide(7);
    g.SetPrintBestFitPagesTall(100);
    g.SetPrintZoomFactor(0.75);
    g.SetPrintPageOrder(2);
    g.SetPrintOrientation(2);
    g.SetPrintCenterOnPageH(true);
    g.SetPrintHeader("/c/fb1Título/n");
    g.SetPrintFooter("/cPágina /p");
    g.SetPrintShadows(false);
    g.SetPrintMarginTop(1417);
    g.SetPrintMarginBottom(0);
    const ControlesPagina c = LeControles(g);
    EXPECT_EQ(c.metodo, 3);
    // Fields 2 to 4 are padded with zeros to three digits; the first page number, field 1, is not.
    EXPECT_EQ(c.campo[1], "12");
    EXPECT_EQ(c.campo[2], "007");
    EXPECT_EQ(c.campo[3], "100");
    EXPECT_EQ(c.campo[4], "075");
    EXPECT_TRUE(c.ordemADireita);
    EXPECT_TRUE(c.paisagem);
    EXPECT_TRUE(c.centroH);
    EXPECT_FALSE(c.centroV);
    EXPECT_EQ(c.cabecalho, "/c/fb1Título/n") << "header codes pass through unchanged";
    EXPECT_EQ(c.rodape, "/cPágina /p");
    EXPECT_EQ(c.opcoes, (std::array<bool, 7>{false, true, true, false, true, true, true}));
    // Slot 1 is the top margin, 2 the left and 4 the bottom; slot 0 belongs to no margin and stays
    // 0. The two margins not set here show the new sheet's 1 cm, at 89.
    EXPECT_EQ(c.posicao, (std::array<int, 5>{0, 74, 89, 89, 99}));
    EXPECT_EQ(c.rotulo[1], impressao::cm("2.5"));
    EXPECT_EQ(c.rotulo[4], impressao::cm("0.0"));
    // Reading leaves every bar unmoved, which is what lets AplicaControles leave untouched margins
    // alone.
    EXPECT_EQ(c.movida, (std::array<bool, 5>{}));

    grid::Spread novo; // order and orientation 0 are the grid's defaults: shown as 1
    const ControlesPagina d = LeControles(novo);
    EXPECT_FALSE(d.ordemADireita);
    EXPECT_FALSE(d.paisagem);
    EXPECT_EQ(d.campo[4], "100");
    EXPECT_EQ(d.campo[1], "1");
}

// What applying writes for each control, from a sheet set one way.
TEST(ConfiguracaoPagina, ApplyingWritesTheControlsIntoThePrintSettings)
{
    // Each case edits the controls as read from the sheet with muda, then checks with confere what
    // reached the grid.
    struct Caso {
        const char *nome;
        std::function<void(ControlesPagina &)> muda;
        std::function<void(const grid::Spread &)> confere;
    };
    const Caso casos[] = {
        {"zoom 75 is 0.75", [](ControlesPagina &c) { c.campo[4] = "075"; },
         [](const grid::Spread &g) { EXPECT_DOUBLE_EQ(g.PrintZoomFactor(), 0.75); }},
        {"method is the list position", [](ControlesPagina &c) { c.metodo = 2; },
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintScalingMethod(), 2); }},
        {"pages wide and tall take the whole part", [](ControlesPagina &c) { c.campo[2] = "007"; c.campo[3] = "12.9"; },
         [](const grid::Spread &g) {
             // The fraction is dropped here, 12.9 giving 12, unlike the first page number, which
             // is rounded.
             EXPECT_EQ(g.PrintBestFitPagesWide(), 7);
             EXPECT_EQ(g.PrintBestFitPagesTall(), 12);
         }},
        {"order 2 when across then down", [](ControlesPagina &c) { c.ordemADireita = true; },
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintPageOrder(), 2); }},
        {"order 1 otherwise (0 becomes 1)", [](ControlesPagina &) {},
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintPageOrder(), 1); }},
        {"first page to the nearest, halves to even", [](ControlesPagina &c) { c.campo[1] = "12.5"; },
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintFirstPageNumber(), 12); }},
        {"landscape", [](ControlesPagina &c) { c.paisagem = true; },
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintOrientation(), 2); }},
        {"portrait otherwise (0 becomes 1)", [](ControlesPagina &) {},
         [](const grid::Spread &g) { EXPECT_EQ(g.PrintOrientation(), 1); }},
        {"centring", [](ControlesPagina &c) { c.centroH = false; c.centroV = true; },
         [](const grid::Spread &g) {
             EXPECT_FALSE(g.PrintCenterOnPageH());
             EXPECT_TRUE(g.PrintCenterOnPageV());
         }},
        {"header and footer unchanged", [](ControlesPagina &c) { c.cabecalho = "/fz\"12\"X/n"; c.rodape = ""; },
         [](const grid::Spread &g) {
             EXPECT_EQ(g.PrintHeader(), "/fz\"12\"X/n");
             EXPECT_EQ(g.PrintFooter(), "");
         }},
        {"the six options", [](ControlesPagina &c) { c.opcoes = {false, false, true, false, true, false, true}; },
         [](const grid::Spread &g) {
             // The options sit in slots 1 to 6 in the order of these checks; slot 0 is not used by
             // them.
             EXPECT_FALSE(g.PrintColHeaders());
             EXPECT_TRUE(g.PrintRowHeaders());
             EXPECT_FALSE(g.PrintShadows());
             EXPECT_TRUE(g.PrintBorder());
             EXPECT_FALSE(g.PrintGrid());
             EXPECT_TRUE(g.PrintColor());
         }},
        {"untouched margins stay exactly as they were", [](ControlesPagina &) {},
         [](const grid::Spread &g) {
             // Written back from their bars, these would become about 737, 1417.314 and 5612.56
             // twips.
             EXPECT_EQ(g.PrintMarginTop(), 720);
             EXPECT_EQ(g.PrintMarginLeft(), 1417);
             EXPECT_EQ(g.PrintMarginBottom(), 8000) << "not cut to 9.9 cm";
         }},
        {"a moved bar writes its position in single-precision twips",
         [](ControlesPagina &c) { c.posicao[2] = 74; c.movida[2] = true; c.posicao[4] = 0; c.movida[4] = true; },
         [](const grid::Spread &g) {
             // The top bar was not flagged, so its margin stays although the left and bottom ones
             // are rewritten.
             EXPECT_EQ(g.PrintMarginTop(), 720);
             EXPECT_FLOAT_EQ(float(g.PrintMarginLeft()), 1417.314f);
             EXPECT_FLOAT_EQ(float(g.PrintMarginBottom()), float(566.9256f * 99 / 10));
         }},
        {"a value the grid refuses keeps the old one, the rest is written",
         [](ControlesPagina &c) { c.campo[4] = "abc"; c.paisagem = true; },
         [](const grid::Spread &g) {
             // 1.5 is the value set before applying, and differs from the default 1, so a reset to
             // the default would show.
             EXPECT_DOUBLE_EQ(g.PrintZoomFactor(), 1.5);
             EXPECT_EQ(g.PrintOrientation(), 2);
         }},
    };
    for (const Caso &caso : casos) {
        // The checks run inside lambdas shared by one loop, so the trace is what names the failing
        // case.
        SCOPED_TRACE(caso.nome);
        grid::Spread g;
        g.SetPrintZoomFactor(1.5);
        g.SetPrintMarginTop(720);
        g.SetPrintMarginLeft(1417);
        g.SetPrintMarginBottom(8000);
        g.SetPrintCenterOnPageH(true);
        // The controls are a snapshot: they must be read after the sheet is set up, or applying
        // would write back older values.
        ControlesPagina c = LeControles(g);
        caso.muda(c);
        AplicaControles(g, c);
        caso.confere(g);
    }
}

TEST(ConfiguracaoPagina, NumberFieldsKeepTheirLimits)
{
    struct Caso {
        int campo;
        const char *texto;
        const char *valido; // "" when message 37 is due
    };
    // Both limits are inclusive: zoom takes 10 and 500 but not 5 or 501. Only the leading number
    // counts, so " 12xyz" gives 12, and the comma in "2,5" ends it at 2, shown as 002.
    for (const Caso &c : {Caso{4, "5", ""}, Caso{4, "75", "075"}, Caso{4, "500", "500"}, Caso{4, "501", ""},
                          Caso{4, "10", "010"}, Caso{1, "0", ""}, Caso{1, "abc", ""}, Caso{1, "12", "12"},
                          Caso{1, "9999", "9999"}, Caso{1, " 12xyz", "12"}, Caso{2, "7", "007"},
                          Caso{2, "101", ""}, Caso{3, "1", "001"}, Caso{3, "", ""}, Caso{3, "-5", ""},
                          Caso{2, "2,5", "002"}}) {
        EXPECT_EQ(TextoValido(c.campo, QString::fromUtf8(c.texto)), QString::fromUtf8(c.valido))
            << c.campo << " " << c.texto;
    }
    EXPECT_EQ(ExtraForaDoIntervalo(4), "Fator de Zoom (%) : 10 até 500");
    EXPECT_EQ(ExtraForaDoIntervalo(1), "Página Inicial No. : 1 até 9999");
    EXPECT_EQ(ExtraForaDoIntervalo(2), "Página(s) de Largura : 1 até 100");
    EXPECT_EQ(ExtraForaDoIntervalo(3), "Página(s) de Altura : 1 até 100");
    // Text with no leading number gives 0, which is below the lower limit of each field checked
    // above.
    EXPECT_EQ(ValorNumerico("12.75abc"), 12.75);
    EXPECT_EQ(ValorNumerico("-3"), -3);
    EXPECT_EQ(ValorNumerico("."), 0);
    EXPECT_EQ(ValorNumerico("x1"), 0);
}

TEST(Paginacao, ScreensOfPages)
{
    // 10 pages in 2 x 2: 1-4, 5-8, 9-10.
    EXPECT_EQ(PrimeiraDaTela(1, 4), 1);
    // The first page is ((page - 1) / pages per screen) * pages per screen + 1 in whole numbers:
    // page 7 with 4 gives 6 / 4 = 1, hence 5.
    EXPECT_EQ(PrimeiraDaTela(4, 4), 1);
    EXPECT_EQ(PrimeiraDaTela(7, 4), 5);
    EXPECT_EQ(PrimeiraDaTela(10, 4), 9);
    EXPECT_EQ(UltimaDaTela(9, 4, 10), 10);
    EXPECT_EQ(UltimaDaTela(5, 4, 10), 8);
    EXPECT_EQ(PrimeiraDaTela(3, 1), 3);
    EXPECT_EQ(PrimeiraDaTela(0, 4), 0) << "no pages";
    EXPECT_EQ(UltimaDaTela(0, 4, 0), 0);
    // Moving back or on shifts by a whole screen and is held between page 1 and the last page. The
    // result need not begin a screen: 6 - 4 gives 2, whose screen starts at 1, and 9 + 4 is cut to
    // 10, whose screen starts at 9.
    EXPECT_EQ(TelaAnterior(1, 4), 1);
    EXPECT_EQ(TelaAnterior(6, 4), 2);
    EXPECT_EQ(TelaSeguinte(9, 4, 10), 10);
    EXPECT_EQ(TelaSeguinte(1, 4, 10), 5);
    EXPECT_EQ(PaginaDigitada(0, 10), 1);
    EXPECT_EQ(PaginaDigitada(-5, 10), 1);
    EXPECT_EQ(PaginaDigitada(99, 10), 10);
    EXPECT_EQ(PaginaDigitada(7, 10), 7);
    // With no pages the upper limit wins over the lower one, giving 0 and not 1.
    EXPECT_EQ(PaginaDigitada(7, 0), 0);
}

TEST(Impressao, JobNameIsDayMonthYearAndTheTimeWithHMS)
{
    // Day and month differ and every part but the year has one digit, so a swapped order or a lost
    // leading zero would show.
    EXPECT_EQ(NomeTrabalho(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7))), "Qo-S8 09-03-2024 14h05m07s");
    EXPECT_EQ(NomeTrabalho(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))), "Qo-S8 31-12-2024 23h59m58s");
    EXPECT_EQ(NomeTrabalho(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))), "Qo-S8 01-01-2025 00h00m00s");
}
