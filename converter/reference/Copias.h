// The plain reference copies (banks, working days, messages, professions, withholdings,
// transport types and fares) and the unions: one copy pattern, each member given as data (its
// slots, progress text, start value, destination key and field map), so the catalogue check
// can read every field name a member uses.
#pragma once

#include "db/Variant.h"

#include <QString>
#include <vector>

namespace reference {

// How a destination value is made from the source row.
enum class Conversao {
    Inalterado,   // the source value as read, no value included
    Texto,        // read as text, "" when it holds none
    Numero,       // read as a double, 0 when it holds none or no number
    Inteiro,      // read as a 32-bit whole number (half to even), 0 when none
    Constante,    // the member's own value
    Juncao,       // the texts of origem and origem2 one after the other
    MemoSeparador,// a payroll memo, every line feed turned into SeparadorLinha; "" when none
    CodigoArea,   // the area code of a dialling-code text; a field with no value passes over
    Texto9,       // a number written as nine digits, leading zeros kept
};

struct Valor {
    Conversao conversao;
    QString origem;        // the source field ("" for Constante)
    dao::Variant constante = {};
    QString origem2 = {};  // Juncao's second field
};

struct Campo {
    QString destino;
    Valor valor;
    bool soNovo = false;   // written only on a row this run adds, right after AddNew
};

struct Membro {
    QString conversor;     // "ConverteBancos"
    QString etapa;         // "Cadastro: BcoRs"
    int slotOrigem;
    int slotDestino;
    dao::Variant inicio;   // the first source key field must exceed it
    std::vector<Valor> chave; // the destination key, in the destination index order
    std::vector<Campo> campos; // in writing order
    bool deixaMensagens = false; // lets the message loop run once a row (professions)
};

// The members, in the driver's order: banks, unions, working days, messages, professions,
// withholdings, transport types, transport fares.
const std::vector<Membro> &Membros();
const Membro &MembroDe(const QString &conversor);

// Runs one member's copy on its open slots.
void Copia(const Membro &membro);

} // namespace reference
