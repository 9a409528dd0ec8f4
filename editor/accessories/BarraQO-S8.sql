-- The user toolbar's database as the program ships it: one record per filled slot (1 to 24),
-- none at first. The program copies it into the user's data folder when the user has none.
CREATE TABLE Tabela1 (
    "Código"   INTEGER NOT NULL PRIMARY KEY,
    "ID"       TEXT,
    "texto"    TEXT,
    "corTexto" INTEGER NOT NULL DEFAULT 0,
    "corFundo" INTEGER NOT NULL DEFAULT -2147483633,
    "BMP"      BLOB,
    "ICO"      BLOB
);
