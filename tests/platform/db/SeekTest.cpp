// Seeks over leading key fields with every comparison, the current row after failed seeks,
// and walks with MoveNext in index order.
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dao;
using dbtest::addRow;
using dbtest::field;

namespace {

// Lançamentos-like rows: key (Código, AnoMês, Item); a second index ItemPK (Item, Código, AnoMês).
class SeekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.file(QStringLiteral("Lan.Mdb")));
        // The 3 makes the first three fields the primary key. The numbers in an index definition
        // are zero-based field positions in key order, so {2, 0, 1} reads Item, Código, AnoMês.
        db.CreateTable(dbtest::table(QStringLiteral("Lançamentos"),
                                     {field(QStringLiteral("Código"), DataType::Long),
                                      field(QStringLiteral("AnoMês"), DataType::Text, 6),
                                      field(QStringLiteral("Item"), DataType::Integer),
                                      field(QStringLiteral("Valor"), DataType::Double)},
                                     3, {{QStringLiteral("ItemPK"), {2, 0, 1}}}));
        rs = db.OpenRecordset(QStringLiteral("Lançamentos"));
        // Added out of order: the index, not the order of adding, decides the walk.
        for (auto [c, m, i] : std::vector<std::tuple<int, const char *, int>>{
                 {2, "000000", 5}, {1, "201901", 2}, {1, "000000", 1}, {3, "201901", 1}, {1, "201902", 1}, {1, "201901", 1}})
            addRow(rs, {c, m, short(i), double(c * 100 + i)});
        rs.SetIndex(QStringLiteral("PrimaryKey"));
    }

    // Needs a current row, because reading a field without one raises. Tests check NoMatch or Eof
    // first wherever a seek may have missed.
    QString here() const
    {
        return QStringLiteral("%1/%2/%3").arg(rs.Value(QStringLiteral("Código")).toInt64())
            .arg(rs.Value(QStringLiteral("AnoMês")).toString()).arg(rs.Value(QStringLiteral("Item")).toInt64());
    }

    // Every row from the current one to the end, as "code/period/item".
    QStringList walk()
    {
        // Starts at the current row without rewinding and leaves the recordset at Eof, so a caller
        // must seek, move or set an index before it reads a field again.
        QStringList out;
        while (!rs.Eof()) {
            out << here();
            rs.MoveNext();
        }
        return out;
    }

    // Members are destroyed in reverse order, so the recordset and the database go before the
    // directory that holds their file.
    testsupport::TempDir dir;
    Database db;
    Recordset rs;
};

TEST_F(SeekTest, EveryComparisonOverLeadingFields)
{
    struct Case {
        const char *shows;
        const char *op;
        std::vector<Variant> keys;
        const char *lands; // "" for no match
    };
    // Only the supplied leading fields are compared, so rows equal in them form one group. "> 1"
    // passes all four rows of code 1, while "<= 1" lands on the last of them, 1/201902/1. "< 2,
    // 000000" finds nothing lower within code 2 and falls back to code 1. The Double 1.5 must not
    // be cut to 1, or ">=" would land on the first row of code 1 instead of on code 2.
    const Case cases[] = {
        {"= on the first field lands on its first row", "=", {1}, "1/000000/1"},
        {"= on two fields", "=", {1, "201901"}, "1/201901/1"},
        {"= on the whole key", "=", {1, "201901", short(2)}, "1/201901/2"},
        {"= missing", "=", {1, "201903"}, ""},
        {"> passes over every row equal in the supplied field", ">", {1}, "2/000000/5"},
        {"> on two fields steps to the next group", ">", {1, "201901"}, "1/201902/1"},
        {"> 0 starts a walk", ">", {0}, "1/000000/1"},
        {"> past the last", ">", {3}, ""},
        {">= lands on the first not smaller", ">=", {2}, "2/000000/5"},
        {">= between keys", ">=", {1, "201900"}, "1/201901/1"},
        {"< lands on the last row below", "<", {2}, "1/201902/1"},
        {"< with the upper period bound", "<", {1, "999999"}, "1/201902/1"},
        {"< may land on an earlier code", "<", {2, "000000"}, "1/201902/1"},
        {"< before the first", "<", {1}, ""},
        {"<= lands on the last row at or below", "<=", {1, "201901"}, "1/201901/2"},
        {"<= on the first field alone", "<=", {1}, "1/201902/1"},
        {"a text holding a number against a Long key", "=", {"3"}, "3/201901/1"},
        {"a Double against a Long key", ">=", {1.5}, "2/000000/5"},
    };
    // The cases share one recordset, so a hit that follows a miss also shows that a seek does not
    // depend on the position left by the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        rs.Seek(QString::fromLatin1(c.op), c.keys);
        EXPECT_EQ(rs.NoMatch(), *c.lands == 0);
        // After a miss there is no row for here() to read, so Eof is checked instead.
        if (*c.lands) EXPECT_EQ(here(), QString::fromLatin1(c.lands));
        else EXPECT_TRUE(rs.Eof());
    }
}

TEST_F(SeekTest, WalksGoOnFromTheSoughtRowInIndexOrder)
{
    rs.Seek(">", 0);
    EXPECT_EQ(walk(), QStringList({"1/000000/1", "1/201901/1", "1/201901/2", "1/201902/1", "2/000000/5", "3/201901/1"}));
    rs.Seek("<", 1, "999999"); // a backward seek, then a forward walk
    EXPECT_EQ(walk(), QStringList({"1/201902/1", "2/000000/5", "3/201901/1"}));
    // The walk before this ended at Eof. Setting an index puts the recordset on the first row of
    // the new order, which is why the next walk needs no move.
    rs.SetIndex("ItemPK");
    EXPECT_EQ(walk(), QStringList({"1/000000/1", "1/201901/1", "1/201902/1", "3/201901/1", "1/201901/2", "2/000000/5"}));
    // Key values follow the field order of the current index, so Item comes first here.
    rs.Seek("=", short(1), 1, "201902");
    EXPECT_EQ(here(), "1/201902/1");
    // In ItemPK order the row before is 1/201901/1, with the same Item. In PrimaryKey order it
    // would have been 1/201901/2, so this move shows which index is in use.
    rs.MovePrevious();
    EXPECT_EQ(here(), "1/201901/1");
}

TEST_F(SeekTest, ASeekThatRaisesLeavesNoMatchAndNoCurrentRow)
{
    struct Case {
        const char *shows;
        const char *op;
        std::vector<Variant> keys;
        int error;
    };
    // These seeks raise instead of reporting a plain miss. The comparison and the number of values
    // are checked as well as the value types: four values are one too many for the three-field
    // key.
    const Case cases[] = {
        {"a Null key value", "=", {Variant()}, ErrInvalidUseOfNull},
        {"a text that is no number against a Long key", ">", {"abc"}, ErrTypeConversion},
        {"the empty text against a Long key", ">=", {""}, ErrTypeConversion},
        {"an unknown comparison", "<>", {1}, ErrInvalidArgument},
        {"more values than the index has fields", "=", {1, "201901", short(1), 4}, ErrInvalidArgument},
        {"no values", "=", {}, ErrInvalidArgument},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        rs.Seek("=", 1, "201901"); // a current row to lose
        ASSERT_FALSE(rs.NoMatch());
        try {
            rs.Seek(QString::fromLatin1(c.op), c.keys);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number(), c.error);
            EXPECT_FALSE(e.Description().isEmpty());
        }
        // The failed seek must drop the earlier row. If it stayed current, a caller that swallowed
        // the error could edit or delete a row it never asked for.
        EXPECT_TRUE(rs.NoMatch());
        EXPECT_TRUE(rs.Eof());
        try { rs.Edit(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNoCurrentRecord); }
        try { rs.Value("Valor"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNoCurrentRecord); }
        // A loop that moves on anyway cannot run on: the move raises and Eof stays True.
        try { rs.MoveNext(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNoCurrentRecord); }
        EXPECT_TRUE(rs.Eof());
    }
}

TEST_F(SeekTest, AFailedSeekLeavesNoCurrentRowAndMovesRaise)
{
    rs.Seek("=", 9);
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_TRUE(rs.Eof());
    // With no current row both ends report True, unlike running off one end with a move, where
    // just that end does.
    EXPECT_TRUE(rs.Bof());
    EXPECT_THROW(rs.MoveNext(), Error);
    EXPECT_THROW(rs.Delete(), Error);
    rs.Seek("=", 2);
    EXPECT_FALSE(rs.NoMatch()); // the next seek works normally
    EXPECT_EQ(here(), "2/000000/5");
}

TEST_F(SeekTest, SeekWithoutCurrentIndexRaises)
{
    // The current index belongs to a recordset, not to the table: the fixture's own recordset has
    // one set, yet this new one has none.
    Recordset plain = db.OpenRecordset("Lançamentos");
    try { plain.Seek("=", 1); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNoCurrentIndex); }
    EXPECT_TRUE(plain.NoMatch());
    try { plain.SetIndex("CodAMI"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrNotAnIndex); }
    EXPECT_EQ(plain.Index(), QString());
}

TEST_F(SeekTest, DeleteThenMoveNextGoesOnWithTheFollowingRow)
{
    // Four of the six rows have Item 1 and are deleted on the way. Delete keeps the place of the
    // row, so MoveNext goes to its successor. If Delete moved on by itself, the MoveNext after it
    // would skip a row and fewer than six would be seen.
    rs.Seek(">", 0);
    QStringList seen;
    while (!rs.Eof()) {
        seen << here();
        if (rs.Value("Item").toInt64() == 1) rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(seen.size(), 6);
    rs.MoveFirst();
    EXPECT_EQ(walk(), QStringList({"1/201901/2", "2/000000/5"}));
}

TEST_F(SeekTest, ReadingADeletedRowRaises)
{
    // Code 3 is the last row. Once deleted it still holds the position, so Eof stays False and
    // reads raise ErrRecordDeleted, not ErrNoCurrentRecord, until MoveNext leaves it.
    rs.Seek("=", 3);
    rs.Delete();
    try { rs.Value("Valor"); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrRecordDeleted); }
    EXPECT_FALSE(rs.Eof());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(SeekTest, SeekAndDeleteLoopsEnd)
{
    // Code 1 has four rows, so the fifth seek misses and ends the loop. The limit of 100 stops a
    // run in which a deleted row is found again.
    int deleted = 0;
    rs.Seek("=", 1);
    while (!rs.NoMatch() && deleted < 100) {
        rs.Delete();
        ++deleted;
        rs.Seek("=", 1);
    }
    EXPECT_EQ(deleted, 4);
    rs.Seek(">", 0);
    EXPECT_EQ(walk(), QStringList({"2/000000/5", "3/201901/1"}));
}

TEST_F(SeekTest, RowsAddedAreSeenAtOnceBySeeksAndWalks)
{
    // A group walked, its totals appended after the walk, and the seek past the group skips them.
    rs.Seek("=", 1, "201901");
    double total = 0;
    // Eof must be tested first, since reading a field past the last row raises. The loop adds 101
    // and 102, giving the 203 expected below.
    while (!rs.Eof() && rs.Value("Código").toInt64() == 1 && rs.Value("AnoMês").toString() == "201901") {
        total += rs.Value("Valor").toDouble();
        rs.MoveNext();
    }
    // Item 982 sorts after items 1 and 2 of the group, so a row added during the walk would be met
    // by it and counted into its own total.
    addRow(rs, {1, "201901", short(982), total});
    rs.Seek("=", 1, "201901", short(982));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value("Valor").toDouble(), 203.0);
    rs.Seek(">", 1, "201901");
    EXPECT_EQ(here(), "1/201902/1");
    // Each recordset keeps its own position; another one on the same table sees the new row.
    Recordset other = db.OpenRecordset("Lançamentos");
    other.SetIndex("PrimaryKey");
    // The last row below 1/201902 is now the appended one, item 982.
    other.Seek("<", 1, "201902");
    EXPECT_EQ(other.Value("Item").toInt64(), 982);
    EXPECT_EQ(here(), "1/201902/1");
    // An edit through the other recordset is what this one reads next.
    other.Edit();
    other.SetValue("Valor", 7.0);
    other.Update();
    rs.Seek("=", 1, "201901", short(982));
    EXPECT_EQ(rs.Value("Valor").toDouble(), 7.0);
}

TEST_F(SeekTest, MovesAtTheEnds)
{
    rs.MoveLast();
    EXPECT_EQ(here(), "3/201901/1");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    // A second move past the end raises but keeps the place after the last row, so MovePrevious
    // can still return to that row.
    EXPECT_THROW(rs.MoveNext(), Error);
    EXPECT_TRUE(rs.Eof());
    rs.MovePrevious();
    EXPECT_EQ(here(), "3/201901/1");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.MoveNext();
    EXPECT_EQ(here(), "1/000000/1");
}

TEST(SeekTextKey, ANumberAgainstATextKeyComparesAsItsText)
{
    testsupport::TempDir dir;
    Database db = CreateDatabase(dir.file("Ger.Mdb"));
    db.CreateTable(dbtest::table("Centros", {field("Centro", DataType::Text, 10), field("Nome", DataType::Text, 40)}, 1));
    Recordset rs = db.OpenRecordset("Centros");
    for (const char *c : {"A1", "010101", "0", "", "1", "99"}) addRow(rs, {c, "x"});
    rs.SetIndex("PrimaryKey");
    // The number 0 is compared as the text "0". The key "0" is equal and is passed over, while
    // "010101" is greater because it goes on after the same first character.
    rs.Seek(">", 0);
    QStringList seen;
    while (!rs.Eof()) {
        seen << rs.Value("Centro").toString();
        rs.MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"010101", "1", "99", "A1"}));
    rs.Seek(">", "");
    EXPECT_EQ(rs.Value("Centro").toString(), "0");
    rs.Seek(">=", "");
    EXPECT_EQ(rs.Value("Centro").toString(), "");
    // Text order goes character by character: "99" is a prefix of "999999" and so lies below it,
    // while "A1" lies above because letters follow digits.
    rs.Seek("<", "999999");
    EXPECT_EQ(rs.Value("Centro").toString(), "99");
}

} // namespace
