// The converters' shared pieces on a table of every field type: the typed initialisation by a
// list of types from a first position, the field readers, and the memo splitter.
#include "Bancada.h"

#include "workflow/Comum.h"

namespace {

using namespace workflow;

// Gives each test a fresh temporary database with a single table covering the field types, and
// checks what the shared helpers write into it and read from it. The initialisation test adds rows
// through novaLinha and compares the fields it hands back; the reader test writes its own rows and
// seeks them by key. The splitter test leaves the table alone and works on the global TextoAux,
// filled beforehand so that an untouched element shows.
class Comum : public ::testing::Test {
protected:
    void SetUp() override
    {
        dao::TableDef t;
        t.name = "Tipos";
        const std::pair<const char *, dao::DataType> campos[] = {
            {"Chave", dao::DataType::Long},  {"Texto", dao::DataType::Text},   {"Memo", dao::DataType::Memo},
            {"Inteiro", dao::DataType::Integer}, {"Longo", dao::DataType::Long}, {"Simples", dao::DataType::Single},
            {"Duplo", dao::DataType::Double}, {"Data", dao::DataType::Date},   {"SimNao", dao::DataType::Boolean},
            {"Moeda", dao::DataType::Currency},
        };
        for (const auto &[nome, tipo] : campos) {
            dao::FieldDef f;
            f.name = nome;
            f.type = tipo;
            f.size = tipo == dao::DataType::Text ? 50 : dao::fixedSize(tipo);
            // The 7 tells an untouched field from a written one: no initialisation list here holds
            // it, so reading it back means the default survived. An untouched Texto or Memo,
            // without a default, reads Null.
            if (tipo != dao::DataType::Text && tipo != dao::DataType::Memo && tipo != dao::DataType::Date) f.defaultValue = 7;
            t.fields.push_back(f);
        }
        t.fields[0].required = true;
        dao::IndexDef pk;
        pk.name = "PrimaryKey";
        pk.primary = pk.unique = true;
        pk.fields = {0};
        t.indexes = {pk};
        db = dao::CreateDatabase(dir.file("tipos.db"));
        db.CreateTable(t);
        rs = db.OpenRecordset("Tipos");
    }
    void TearDown() override { db.Close(); }

    // Adds a row and returns it as the initialisation left it. Positions count from 0, so a
    // primeira of 1 spares only Chave and 2 spares Texto as well.
    bancada::Linha novaLinha(const ValoresIniciais &v, int primeira)
    {
        rs.AddNew();
        rs.SetValue("Chave", ++chave);
        IniciaCampos(rs, primeira, v);
        bancada::Linha l;
        // Read before Update, while the new row is still the one being edited, so no seek back to
        // it is needed.
        for (int i = 0; i < rs.FieldCount(); ++i) l[rs.Fields(i).Name()] = rs.Fields(i).Value();
        rs.Update();
        return l;
    }

    testsupport::TempDir dir;
    dao::Database db;
    dao::Recordset rs;
    int chave = 0;
};

TEST_F(Comum, TypedInitialisationByTheListOfTypes)
{
    // A list that gives text to every type but a few: numbers and yes/no refuse it and keep their defaults.
    const bancada::Linha a = novaLinha({{{dao::DataType::Double, 0.0}, {dao::DataType::Date, Publicas::DataVazia},
                                         {dao::DataType::Boolean, false}},
                                        QString()},
                                       1);
    bancada::confere(a, {{"Chave", 1}, {"Texto", ""}, {"Memo", ""}, {"Inteiro", short(7)}, {"Longo", 7},
                                  {"Simples", 7.0f}, {"Duplo", 0.0}, {"Data", dao::Variant::date(-657434)},
                                  {"SimNao", false}, {"Moeda", dao::Variant::currency(7)}});
    // A list without `outros` leaves the unlisted types alone; the first position is respected.
    const bancada::Linha b = novaLinha({{{dao::DataType::Text, "x"}, {dao::DataType::Long, 0}}, std::nullopt}, 2);
    // Texto stays Null although the list has a value for text, because it sits at position 1 and
    // the start is 2. Longo, at position 4, turns 0.
    bancada::confere(b, {{"Texto", dao::Variant()}, {"Memo", dao::Variant()}, {"Inteiro", short(7)}, {"Longo", 0},
                                  {"Duplo", 7.0}});
    // Every other type 0, memo included.
    const bancada::Linha c = novaLinha({{{dao::DataType::Text, ""}}, 0}, 1);
    bancada::confere(c, {{"Memo", "0"}, {"SimNao", false}, {"Inteiro", short(0)}, {"Moeda", dao::Variant::currency(0)},
                                  {"Data", dao::Variant::date(0)}});
}

TEST_F(Comum, ReadersGiveTheEmptyValueOfTheirKindForNoValue)
{
    rs.AddNew();
    rs.SetValue("Chave", 1);
    rs.SetValue("Texto", dao::Variant());
    rs.SetValue("Longo", dao::Variant());
    rs.SetValue("SimNao", dao::Variant());
    rs.Update();
    rs.AddNew();
    rs.SetValue("Chave", 2);
    rs.SetValue("Texto", " 12,5 anos");
    rs.SetValue("Longo", -4);
    rs.SetValue("SimNao", true);
    rs.Update();
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", 1);
    EXPECT_EQ(LeTexto(rs, "Texto"), "");
    EXPECT_EQ(LeNumero(rs, "Longo"), 0);
    EXPECT_FALSE(LeVerdadeiro(rs, "SimNao"));
    // LeTexto turns Null into an empty text; this reader keeps the two apart.
    EXPECT_FALSE(TextoDoCampo(rs, "Texto").has_value());
    // A field the table does not have is the program's mistake, never an empty value.
    EXPECT_THROW(LeTexto(rs, "Falta"), workflow::ErroProgramacao);
    EXPECT_THROW(TextoDoCampo(rs, "Falta"), workflow::ErroProgramacao);
    rs.Seek("=", 2);
    EXPECT_EQ(LeNumero(rs, "Texto"), 12) << "the number the text begins with, blanks skipped, '.' the separator";
    EXPECT_EQ(LeLong(rs, "Longo"), -4);
    EXPECT_TRUE(LeVerdadeiro(rs, "SimNao"));
    EXPECT_EQ(TextoDoCampo(rs, "Texto").value_or("-"), " 12,5 anos");
    rs.Seek("=", 3);
    EXPECT_FALSE(Achou(rs));
    rs.Close();
    EXPECT_TRUE(Terminou(rs)) << "a closed table ends a walk";
    EXPECT_FALSE(Avanca(rs));
}

TEST_F(Comum, TheMemoSplitterFillsTextoAuxFromItsFirstElement)
{
    Publicas::TextoAux.fill("old");
    DivideMemo("a\nb\r\nc", 79);
    EXPECT_EQ(Publicas::TextoAux[0], "old") << "element 0 is never touched";
    // Elements before the first position are emptied rather than left: 1 and 78 held "old".
    EXPECT_EQ(Publicas::TextoAux[1], "");
    EXPECT_EQ(Publicas::TextoAux[78], "");
    EXPECT_EQ(Publicas::TextoAux[79], "a");
    // Only the line feed cuts, so the carriage return stays with its piece.
    EXPECT_EQ(Publicas::TextoAux[80], "b\r");
    // A hundred line feeds make 101 empty pieces, more than the 80 elements looked at, so the
    // texts left at 79 and 80 must be gone.
    DivideMemo(QString(100, '\n'), 1);
    for (int i = 1; i <= 80; ++i) EXPECT_EQ(Publicas::TextoAux[size_t(i)], "");
}

} // namespace
