// AddNew, Edit, Update and Delete; field assignment with its conversions and refusals; nulls,
// defaults, typed initialisation, long binary fields, and the fields by name and position.
#include "DbTestSupport.h"
#include "sqlite/Sqlite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace dao;
using dbtest::addRow;
using dbtest::field;

namespace {

// Exercises the edit cycle of a recordset: AddNew or Edit opens a pending row, SetValue converts
// and stores into it, and Update writes it or CancelUpdate drops it. Reads during an edit return
// the pending values, and assigning outside one is an error. The tests share a fixture whose table
// has a field of each type under test, and they usually find a row again by Seek on the key before
// checking what was stored.
constexpr double DataVazia = -657434;

// The test framework builds a new object for each test, so a test starts with an empty table in a
// folder of its own and cannot see rows of another.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.file("Fun.Mdb"));
        // Widths and defaults are chosen for the cases below: Nome takes six characters, Exigido
        // is required but has a default, and Horas, Salário and Ativo have defaults that differ
        // from zero or false.
        db.CreateTable(dbtest::table("Funcionários",
                                     {field("Código", DataType::Long),
                                      field("Nome", DataType::Text, 6),
                                      field("Memo", DataType::Memo),
                                      field("Horas", DataType::Integer, 0, false, short(8)),
                                      field("Salário", DataType::Long, 0, false, 5),
                                      field("Perc", DataType::Single),
                                      field("Valor", DataType::Double),
                                      field("Data", DataType::Date),
                                      field("Ativo", DataType::Boolean, 0, false, true),
                                      field("Byte", DataType::Byte),
                                      field("Preço", DataType::Currency),
                                      field("Foto", DataType::LongBinary),
                                      field("Exigido", DataType::Text, 10, true, "x")},
                                     1));
        rs = db.OpenRecordset("Funcionários");
        // Seek works on the current index, so it is set here once; a test that reopens the
        // recordset has to set it again.
        rs.SetIndex("PrimaryKey");
    }

    // Members are destroyed in reverse order: the recordset goes first, then the database, and the
    // folder last, when nothing holds its file open.
    testsupport::TempDir dir;
    Database db;
    Recordset rs;
};

TEST_F(EditTest, FieldsByPositionCarryTypeSizeRequiredAndDefault)
{
    ASSERT_EQ(rs.FieldCount(), 13);
    // The type codes are compared as plain numbers in field order, so changing a value in the
    // enumeration fails here even if the names stay. Long appears twice as 4 and Text twice as 10.
    const int types[] = {4, 10, 12, 3, 4, 6, 7, 8, 1, 2, 5, 11, 10};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(int(rs.Fields(i).Type()), types[i]) << i;
    EXPECT_EQ(rs.Fields("nome").Size(), 6);
    EXPECT_EQ(rs.Fields(1).Name(), "Nome");
    EXPECT_EQ(rs.Fields("CÓDIGO").OrdinalPosition(), 0); // names match without regard to case
    EXPECT_TRUE(rs.Fields("Exigido").Required());
    EXPECT_EQ(rs.Fields("Horas").DefaultValue(), Variant(short(8)));
    try { rs.Fields("Falta"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrItemNotFound); }
    // Valid positions run from 0 to 12. The first one beyond raises the same error as an unknown
    // name.
    try { rs.Fields(13); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrItemNotFound); }
}

TEST_F(EditTest, AddNewHoldsDefaultsAndReadsReturnPendingValues)
{
    rs.AddNew();
    // Mode 2 means a new row is pending; after an update, failed or not, the mode is 0.
    EXPECT_EQ(rs.EditMode(), 2);
    EXPECT_EQ(rs.Value("Horas"), Variant(short(8)));
    EXPECT_EQ(rs.Value("Ativo"), Variant(true));
    EXPECT_TRUE(rs.Value("Nome").isNull());
    rs.SetValue("Código", 7);
    rs.SetValue("Nome", "NN");
    rs.SetValue("Nome", rs.Value("Nome").toString() + "S"); // each call sees the one before
    EXPECT_EQ(rs.Value("Nome").toString(), "NNS");
    rs.Update();
    rs.Seek("=", 7);
    EXPECT_EQ(rs.Value("Nome").toString(), "NNS");
    EXPECT_TRUE(rs.Value("Valor").isNull()); // unassigned, no default
    rs.Edit();
    rs.SetValue("Valor", 2.5);
    EXPECT_EQ(rs.Value("Valor").toDouble(), 2.5);
    // The 2.5 was held in the pending row alone, so dropping that row brings back the Null that is
    // stored.
    rs.CancelUpdate();
    EXPECT_TRUE(rs.Value("Valor").isNull());
    try { rs.Update(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrUpdateWithoutEdit); }
    try { rs.SetValue("Valor", 1); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrUpdateWithoutEdit); }
    EXPECT_TRUE(rs.Value("Valor").isNull()); // a write outside edit mode leaves the field as it was
}

TEST_F(EditTest, ADuplicateKeyFailsTheUpdateAndTheNextAddNewWorks)
{
    addRow(rs, {1, "A"});
    rs.AddNew();
    rs.SetValue("Código", 1);
    rs.SetValue("Nome", "B");
    // The key is checked when the row is written, not when Código is assigned, so both assignments
    // above pass and Update raises.
    try { rs.Update(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrDuplicateKey); }
    EXPECT_EQ(rs.EditMode(), 0); // that row's changes are gone
    addRow(rs, {2, "C"});
    rs.Seek("=", 1);
    EXPECT_EQ(rs.Value("Nome").toString(), "A");
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Value("Nome").toString(), "C");
}

TEST_F(EditTest, ARowARuleOfTheFileRefusesIsAValidationFailureNotADamagedFile)
{
    // The recordset and the database are closed so that a plain SQLite connection can change the
    // file. The block below ends that connection before the exclusive open, which would otherwise
    // find the file in use.
    rs.Close();
    db.Close();
    {
        sqlite::Connection c(dir.file("Fun.Mdb"), SQLITE_OPEN_READWRITE);
        // The trigger aborts the insert with a constraint error that is neither a duplicate key
        // nor a missing value. It has to be told apart from both, and from a damaged file.
        c.exec("CREATE TRIGGER recusa BEFORE INSERT ON \"Funcionários\" WHEN NEW.\"Nome\" = 'X' "
               "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }
    db = OpenDatabase(dir.file("Fun.Mdb"), OpenMode::Exclusive);
    rs = db.OpenRecordset("Funcionários");
    rs.SetIndex("PrimaryKey");
    rs.AddNew();
    rs.SetValue("Código", 1);
    rs.SetValue("Nome", "X");
    try { rs.Update(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrValidationRule); }
    addRow(rs, {2, "Y"}); // the file is as good as before
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Value("Nome").toString(), "Y");
}

TEST_F(EditTest, EditingTheKeyRenumbersTheRowAndTheOtherFieldsTravel)
{
    addRow(rs, {1, "A"});
    addRow(rs, {2, "B"});
    rs.Seek("=", 2);
    rs.Edit();
    rs.SetValue("Código", 31);
    rs.Update();
    // Read before any Seek, so this shows where Update left the recordset.
    EXPECT_EQ(rs.Value("Código").toInt64(), 31); // the edited row stays current
    rs.Seek("=", 2);
    EXPECT_TRUE(rs.NoMatch());
    rs.Seek("=", 31);
    EXPECT_EQ(rs.Value("Nome").toString(), "B");
}

TEST_F(EditTest, RefusedAssignmentsRaiseAndLeaveTheFieldAsItWas)
{
    struct Case {
        const char *shows;
        const char *field;
        Variant value;
        int error;
    };
    // The numbers lie just or well outside the range of the field: 40000 against 32767, 256
    // against 255, 3e9 against 2147483647. "ABCDEFG" is one character more than Nome holds.
    const Case cases[] = {
        {"the empty text into a Long", "Salário", "", ErrTypeConversion},
        {"the empty text into an Integer", "Horas", "", ErrTypeConversion},
        {"the empty text into a Boolean", "Ativo", "", ErrTypeConversion},
        {"the empty text into a Date", "Data", "", ErrTypeConversion},
        {"the empty text into a Currency", "Preço", "", ErrTypeConversion},
        {"a text that is no number into a Double", "Valor", "1,2,3", ErrTypeConversion},
        {"a date that does not exist", "Data", "31/02/1950", ErrTypeConversion},
        {"a day number before year 100", "Data", -700000.0, ErrTypeConversion},
        {"a text longer than the field", "Nome", "ABCDEFG", ErrFieldTooSmall},
        {"a number beyond 16 bits", "Horas", 40000, ErrNumericOverflow},
        {"a number beyond a byte", "Byte", 256, ErrNumericOverflow},
        {"a number beyond 32 bits", "Salário", 3e9, ErrNumericOverflow},
        {"Null into a required field", "Exigido", Variant(), ErrRequiredField},
        {"bytes into a text", "Nome", QByteArray("ab"), ErrTypeConversion},
        {"a text into a long binary", "Foto", "ab", ErrTypeConversion},
    };
    // The cases run first on a pending new row, where the old value is a default or Null, and then
    // on a stored row opened by Edit.
    for (bool onNewRow : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.shows) + (onNewRow ? " (new row)" : " (existing row)"));
            if (onNewRow) {
                rs.AddNew();
                rs.SetValue("Código", 1);
            } else {
                rs.Seek("=", 1);
                rs.Edit();
            }
            // Read from the pending row, so for a new row this is the default, such as 8 for
            // Horas, or Null where there is none.
            const Variant before = rs.Value(c.field);
            try {
                rs.SetValue(c.field, c.value);
                ADD_FAILURE() << "accepted";
            } catch (const Error &e) {
                EXPECT_EQ(e.Number(), c.error);
            }
            EXPECT_EQ(rs.Value(c.field), before);
            rs.SetValue("Memo", "ok"); // the other fields are still written and the row stored
            rs.Update();
            rs.Seek("=", 1);
            EXPECT_EQ(rs.Value(c.field), before);
            EXPECT_EQ(rs.Value("Memo").toString(), "ok");
            // Every case uses key 1, so the row has to go before the next AddNew or its Update
            // would fail as a duplicate.
            if (onNewRow) rs.Delete();
        }
        // Leaves before the seed row is added a second time, which would repeat key 1. The seed is
        // needed once, between the two passes.
        if (!onNewRow) break;
        addRow(rs, {1, "seed"});
    }
}

TEST_F(EditTest, AcceptedAssignmentsConvertToTheFieldType)
{
    struct Case {
        const char *shows;
        const char *field;
        Variant value;
        Variant stored;
    };
    // Expected values are typed, so the conversion is checked as well as the number. Halves go to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4. True becomes -1, and 1.23456 is 12345.6
    // ten-thousandths, stored as 12346.
    const Case cases[] = {
        {"a date text into a Date", "Data", "31/01/1950", Variant::date(18294)},
        {"a day number into a Date", "Data", DataVazia, Variant::date(DataVazia)},
        {"a Long day number into a Date", "Data", 18294, Variant::date(18294)},
        {"an ISO date text", "Data", "1950-01-01", Variant::date(18264)},
        {"a number text into a Long", "Salário", " 12 ", Variant(12)},
        {"a decimal comma text into a Double", "Valor", "1,5", Variant(1.5)},
        {"a half rounds to even", "Horas", 2.5, Variant(short(2))},
        {"another half rounds to even", "Horas", 3.5, Variant(short(4))},
        {"True into a Long", "Salário", true, Variant(-1)},
        {"0 into a Memo", "Memo", 0, Variant("0")},
        {"0 into a Boolean", "Ativo", 0, Variant(false)},
        {"a number into a Text", "Nome", 1.5, Variant("1,5")},
        {"a date into a Text", "Nome", Variant::date(18294), Variant("31/01/1950").toString().left(6)},
        {"a Boolean into a Text", "Nome", true, Variant("-1")},
        {"a yes/no word into a Boolean", "Ativo", "Falso", Variant(false)},
        {"a double into a Single", "Perc", 0.25, Variant(0.25f)},
        {"a double into Currency", "Preço", 1.23456, Variant::currencyScaled(12346)},
        {"a memo keeps line ends byte for byte", "Memo", "a\r\nb\nc\x03", Variant("a\r\nb\nc\x03")},
        {"a text that looks like a number stays a text", "Memo", "000123", Variant("000123")},
        {"Null into an optional field", "Valor", Variant(), Variant()},
    };
    // One row serves all the cases. A case changes its own field and the others keep what earlier
    // cases left there, which the check after reopening relies on.
    addRow(rs, {1});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        rs.Seek("=", 1);
        rs.Edit();
        if (QByteArray(c.shows) == "a date into a Text") {
            // The date's text has ten characters: it takes a field that can hold it.
            try { rs.SetValue(c.field, c.value); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrFieldTooSmall); }
            // Ends the edit that the refused assignment left open, so the next case can begin its
            // own.
            rs.CancelUpdate();
            continue;
        }
        rs.SetValue(c.field, c.value);
        rs.Update();
        rs.Seek("=", 1);
        EXPECT_EQ(rs.Value(c.field), c.stored);
    }
    db.Close();
    Database again = OpenDatabase(dir.file("Fun.Mdb"), OpenMode::Shared);
    Recordset back = again.OpenRecordset("Funcionários");
    // These are the last Memo and Data cases of the table above, read from the reopened file; the
    // leading zeros show that the text did not become a number.
    EXPECT_EQ(back.Value("Memo").toString(), "000123");
    EXPECT_EQ(back.Value("Data"), Variant::date(18264));
}

TEST_F(EditTest, TypedInitialisationByTypeCodeKeepsDefaultsWhereRefused)
{
    // Positions 1 to last by type: Text/Memo "", Integer/Single/Double 0, Date DataVazia,
    // Boolean False, every other type "" (refused, so the default stays).
    rs.AddNew();
    rs.SetValue("Código", 5);
    int refused = 0;
    // Starts at 1 because position 0 is the key, which has its value already.
    for (int i = 1; i < rs.FieldCount(); ++i) {
        Field f = rs.Fields(i);
        try {
            switch (f.Type()) {
            case DataType::Text:
            // Exigido is among the Text fields: the empty text is not Null, so a required field
            // accepts it.
            case DataType::Memo: f.SetValue(""); break;
            case DataType::Integer:
            case DataType::Single:
            case DataType::Double: f.SetValue(0); break;
            case DataType::Date: f.SetValue(DataVazia); break;
            case DataType::Boolean: f.SetValue(false); break;
            // Long lands here and not beside Integer, so it is given the empty text, refuses it
            // and keeps its default of 5.
            default: f.SetValue(""); break;
            }
        } catch (const Error &) {
            ++refused;
        }
    }
    rs.Update();
    EXPECT_EQ(refused, 4); // Long, Byte, Currency, LongBinary
    rs.Seek("=", 5);
    EXPECT_EQ(rs.Value("Salário"), Variant(5));
    // Zero was accepted and replaced the default of 8, unlike Salário, whose default survived the
    // refusal.
    EXPECT_EQ(rs.Value("Horas"), Variant(short(0)));
    EXPECT_EQ(rs.Value("Data"), Variant::date(DataVazia));
    EXPECT_EQ(rs.Value("Ativo"), Variant(false));
    EXPECT_EQ(rs.Value("Memo"), Variant(""));
    EXPECT_TRUE(rs.Value("Byte").isNull());
}

TEST_F(EditTest, UpdateRefusesAMissingRequiredField)
{
    db.CreateTable(dbtest::table("T", {field("K", DataType::Long), field("R", DataType::Text, 5, true)}, 1));
    Recordset t = db.OpenRecordset("T");
    // R has no default and is never assigned. No assignment can raise the error, so Update has to
    // look for required fields that are still Null.
    t.AddNew();
    t.Fields(0).SetValue(1);
    try { t.Update(); ADD_FAILURE(); } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrRequiredField);
        EXPECT_TRUE(e.Description().contains("'R'"));
    }
    // The refused row must not have been stored: the table is still empty.
    EXPECT_TRUE(t.Eof());
}

TEST_F(EditTest, EditWithoutACurrentRowRaisesAndTheAssignmentsAfterItToo)
{
    // The table is empty, so the Seek finds nothing and leaves no current row.
    rs.Seek("=", 99);
    try { rs.Edit(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNoCurrentRecord); }
    // The failed Edit opened no pending row, so the calls meant to follow it raise the error for a
    // missing edit, not the one for a missing row.
    try { rs.SetValue("Nome", "x"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrUpdateWithoutEdit); }
    try { rs.Update(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrUpdateWithoutEdit); }
}

TEST_F(EditTest, LongBinaryFieldsBySizeChunkAndAppend)
{
    QByteArray picture(70000, '\0');
    // The pattern runs through all 256 byte values, zeros included, so data cut at a zero byte
    // would show. The 70,000 bytes also exceed what a 16-bit length can count.
    for (int i = 0; i < picture.size(); ++i) picture[i] = char(i * 7);
    rs.AddNew();
    rs.SetValue("Código", 1);
    // A long binary that is still Null has size 0, and no error is raised.
    EXPECT_EQ(rs.Fields("Foto").FieldSize(), 0);
    rs.Fields("Foto").AppendChunk(picture.left(1000));
    // The second chunk is added behind the first: 1000 and 69,000 bytes make up the picture.
    rs.Fields("Foto").AppendChunk(picture.mid(1000));
    rs.Update();
    rs.Seek("=", 1);
    Field foto = rs.Fields("Foto");
    EXPECT_EQ(foto.FieldSize(), picture.size());
    EXPECT_EQ(foto.GetChunk(0, foto.FieldSize()), picture);
    // Offsets count from zero, so this returns bytes 10 to 14.
    EXPECT_EQ(foto.GetChunk(10, 5), picture.mid(10, 5));
    try { rs.Fields("Valor").AppendChunk("x"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNotSupported); }
}

TEST_F(EditTest, NullsAreStoredAndReadBack)
{
    // Four values cover Código, Nome, Memo and Horas. Salário is not reached and keeps its default
    // of 5, while Horas was given Null expressly and loses its 8.
    addRow(rs, {1, Variant(), Variant(), Variant()});
    rs.Seek("=", 1);
    EXPECT_TRUE(rs.Value("Nome").isNull());
    EXPECT_TRUE(rs.Value("Memo").isNull());
    EXPECT_TRUE(rs.Value("Horas").isNull()); // assigned Null over its default
    EXPECT_EQ(rs.Value("Salário"), Variant(5));
    // Null and the empty text must stay distinct after storing.
    EXPECT_NE(rs.Value("Nome"), Variant(""));
}

} // namespace
