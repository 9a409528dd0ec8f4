// The formula window's catalogue of the 152 functions: each function's name and category as the
// formula engine registers them, with an example call and a one-line description in Portuguese,
// in alphabetical order of the names.
#pragma once

#include <QString>
#include <vector>

namespace formatting {

struct FuncaoCatalogo {
    QString nome;       // "SUM"
    QString categoria;  // "Matemática"
    QString exemplo;    // "SUM(A1:A10)"
    QString descricao;  // "retorna a soma de células."
};

// The 152 rows in alphabetical order of the names; the names and categories are the engine's
// own, the example and description come from the texts below (empty for a name they lack).
const std::vector<FuncaoCatalogo> &CatalogoFuncoes();

// The examples and descriptions as written for the catalogue, by name, in the data's order
// (what the tests hold against the engine's names).
struct TextoFuncao {
    const char *nome;
    const char *exemplo;
    const char *descricao;
};
const std::vector<TextoFuncao> &TextosFuncoes();

} // namespace formatting
