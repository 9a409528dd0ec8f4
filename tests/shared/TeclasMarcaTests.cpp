// The mark keys shared by the dialog frame and the message box, on the button row and in a text
// box.
#include "shared/TeclasMarca.h"

#include <gtest/gtest.h>

using namespace shared;

// Runs a table of key codes through AcaoDaTecla, once for the button row and once for a text box,
// and compares each answer with the action the table expects.
TEST(TeclasMarca, EachKeyHasOneMeaningOnTheRowAndInATextBox)
{
    struct Caso {
        const char *tecla;
        int codigo;
        AcaoMarca naBarra, naCaixa;
    };
    // Space, Left and Right differ between the columns because a text box needs them for typing
    // and moving the caret: 32 gives Pressiona on the row, Nenhuma in the box. The Nenhuma pairs
    // check that neighbours such as 121, next to 122, stay unclaimed.
    const Caso casos[] = {
        {"Enter", 13, AcaoMarca::Pressiona, AcaoMarca::Pressiona},
        {"Space", 32, AcaoMarca::Pressiona, AcaoMarca::Nenhuma},
        {"Esc", 27, AcaoMarca::Fecha, AcaoMarca::Fecha},
        {"F11", 122, AcaoMarca::Anterior, AcaoMarca::Anterior},
        {"Left", 37, AcaoMarca::Anterior, AcaoMarca::Nenhuma},
        {"F12", 123, AcaoMarca::Proximo, AcaoMarca::Proximo},
        {"Right", 39, AcaoMarca::Proximo, AcaoMarca::Nenhuma},
        {"Up", 38, AcaoMarca::Nenhuma, AcaoMarca::Nenhuma},
        {"Tab", 9, AcaoMarca::Nenhuma, AcaoMarca::Nenhuma},
        {"F10", 121, AcaoMarca::Nenhuma, AcaoMarca::Nenhuma},
        {"letter O", 'O', AcaoMarca::Nenhuma, AcaoMarca::Nenhuma},
        {"no key", 0, AcaoMarca::Nenhuma, AcaoMarca::Nenhuma},
    };
    for (const Caso &c : casos) {
        // Leaving out the second argument means the button row. EXPECT lets the remaining keys run
        // after a mismatch, and the streamed name tells which one failed.
        EXPECT_EQ(AcaoDaTecla(c.codigo), c.naBarra) << c.tecla;
        EXPECT_EQ(AcaoDaTecla(c.codigo, true), c.naCaixa) << c.tecla;
    }
}
