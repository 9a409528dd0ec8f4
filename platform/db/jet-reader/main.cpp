// The Jet reader: the program the database layer starts for each Jet file's list of tables and
// each table's copy, so that libmdb, which trusts the file it reads, never runs in the program
// that uses the layer (see JetDatabase.cpp).
#include "db/Internal.h"

int main(int argc, char **argv) { dao::detail::runJetReader(argc, argv); }
