// The title typed for a row or column header (commands 88 and 89): an optional target prefix
// ("[0]" the corner cell; for a column also "[1]" and "[2]", its header in header row 1 or 2)
// and format codes ("/c" with an optional span digit, "/l", "/r", "/h", "/v", "/fc", "/bc",
// "/fn" and "/fz" with a quoted value, "/fb", "/fi", "/fu" with 0 or 1).
//
// The codes are looked for in that order, each at its first place anywhere in what the codes
// before it left, and taken out; a second one of the same code stays text. A code inside a word
// counts as well ("Km/h" is "Km", written horizontally). The size code is taken as
// "/fz" and as "/Fz", the spelling its input box shows; the others in lower case.
#pragma once

#include <QString>
#include <optional>

namespace Module1 {

struct TituloCabecalho {
    enum class Destino { Proprio, Canto, Linha1, Linha2 };
    Destino destino = Destino::Proprio;
    QString texto;
    std::optional<int> expande;   // "/c" and a digit: the span's length (0 removes it)
    bool centro = false, esquerda = false, direita = false;
    std::optional<int> orientacao; // 0 horizontal ("/h"), 3 vertical ("/v"); "/v" comes last and wins
    bool corTexto = false, corFundo = false;
    std::optional<QString> fonte;
    std::optional<int> tamanho;
    std::optional<bool> negrito, italico, sublinhado;
    bool operator==(const TituloCabecalho &) const = default;
};

// `coluna`: the title of a column header (89), which also knows the prefixes "[1]" and "[2]".
TituloCabecalho LeTituloCabecalho(const QString &titulo, bool coluna);

} // namespace Module1
