// The converter's table slots: the handle of each slot and database, the two slot openers and the
// closing of everything. Converters never open or close a table; the conversion run opens every
// slot through these openers and closes them all with FechaTudo.
#pragma once

#include "catalog/Catalogo.h"
#include "db/Database.h"

#include <QString>

namespace workflow {

// The handle of a database, and of a slot (nullptr for a number without a table).
dao::Database &HandleBanco(catalogo::Banco banco);
dao::Recordset *HandleOrigem(int slot);
dao::Recordset *HandleDestino(int slot);

// Opens the slot's table on its handle with the index "PrimaryKey". -1 when the table is open
// or the number has no table; 0 when opening failed, after the error box (line 1 textoCaminho),
// also when the catalogue names a handle the program does not have.
// A slot outside 0 to 60 is an index out of range: the error box with an empty table name, 0.
// A table the disk refuses to open (a full disk under a Jet table's copy) raises ErroDisco.
qint16 AbreTabelaDestino(qint16 slot, const QString &textoCaminho);
qint16 AbreTabelaOrigem(qint16 slot, const QString &textoCaminho);

// Closes every slot, then its database, destinations first. Each close is guarded: a handle that is not open is passed over. Handles are not cleared.
void FechaTudo();
// Closes the destination slots and databases as FechaTudo does, each of them, and then raises
// ErroDisco for the first database whose close failed: closing a destination commits the whole
// run into it, so a failed close means the database being built is not whole.
void FechaDestinos();

} // namespace workflow
