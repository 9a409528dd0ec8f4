// The converter's table catalogue: the ten databases with their files, folders and open modes,
// and every source and destination slot with its table, fields (DAO types and sizes, in the
// table's field order, keys first) and indexes. One table serves the slot openers and the
// builders of fixture and demonstration installations.
#pragma once

#include "db/Schema.h"

#include <QString>
#include <vector>

namespace catalogo {

enum class Lado { Origem, Destino };

// The ten database handles, in the order of the conversion run's tables.
enum class Banco { OrgGeral, OrgDBE, OrgGER, OrgFUN, OrgLAN, DestDBE, DestEMP, DestFUN, DestLAN, DestFCH };

// Where a database lives, relative to the folders fixed in steps 1 and 2.
enum class Pasta {
    ComumFolha,   // the payroll common folder: DirLirvo less its last 6 characters, then "Geral"
    BasicoFolha,  // DirLirvo, "Basico"
    FonteFolha,   // DirLirvo, PastaFonte
    GeralRH,      // the HR "Geral" folder beside "Criador"
    FonteRH,      // DirQoRH, PastaFonte
};

struct InfoBanco {
    Banco banco;
    QString handle;     // "DbOrgGeral", "DbDestEMP", ...
    QString nomeBase;   // "GeralDBE", "Qo-RH-EMP", ... (the file is nomeBase & ".Mdb")
    Pasta pasta;
    bool exclusivo;     // destinations are opened exclusively, sources shared
    QString arquivo() const { return nomeBase + QStringLiteral(".Mdb"); }
};

struct Tabela {
    Lado lado;
    int slot;            // S11..S52 or D1..D48
    Banco banco;
    QString handle;      // "OrgEmpresas", "DstFechaMensal", ...
    dao::TableDef definicao; // name, fields in order, "PrimaryKey" first among the indexes
};

// The ten databases, in the order of the handles above.
const std::vector<InfoBanco> &bancos();
const InfoBanco &banco(Banco b);

// Every slot with a table: the sources S11..S52, then the destinations D1..D48, in slot order.
const std::vector<Tabela> &tabelas();
// The table of a slot, or nullptr for a number without one.
const Tabela *tabela(Lado lado, int slot);
// The tables of one database, in slot order.
std::vector<const Tabela *> tabelasDoBanco(Banco b);

// "S11", "D48": how the slot is written.
QString nomeSlot(Lado lado, int slot);

} // namespace catalogo
