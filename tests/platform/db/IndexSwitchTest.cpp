// What a converter that switches the index of an open recordset and appends to the table it
// walks relies on: fields looked up once follow the current row through moves and index
// switches, rows added to the group in hand are stepped over by a seek past the group, and a
// seek on a switched index finds rows written since.
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dao;
using dbtest::addRow;
using dbtest::field;

namespace {

class IndexSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.file(QStringLiteral("Fch.Mdb")));
        db.CreateTable(dbtest::table(QStringLiteral("FechaMensal"),
                                     {field(QStringLiteral("Código"), DataType::Long),
                                      field(QStringLiteral("AnoMês"), DataType::Text, 6),
                                      field(QStringLiteral("Item"), DataType::Integer),
                                      field(QStringLiteral("Valor"), DataType::Double)},
                                     3, {{QStringLiteral("ItemPK"), {2, 0, 1}}}));
        rs = db.OpenRecordset(QStringLiteral("FechaMensal"));
        for (auto [c, m, i] : std::vector<std::tuple<int, const char *, int>>{
                 {1, "202401", 301}, {1, "202401", 701}, {1, "202402", 301}, {2, "202401", 972}})
            addRow(rs, {c, m, short(i), double(i)});
        rs.SetIndex(QStringLiteral("PrimaryKey"));
    }

    testsupport::TempDir dir;
    Database db;
    Recordset rs;
};

TEST_F(IndexSwitchTest, AGroupWalkedAndAppendedToIsSteppedOverBySeekingPastIt)
{
    Field codigo = rs.Fields(QStringLiteral("Código"));
    Field mes = rs.Fields(QStringLiteral("AnoMês"));
    Field item = rs.Fields(QStringLiteral("Item"));
    QStringList grupos;
    rs.Seek(QStringLiteral(">"), 0);
    while (!rs.NoMatch()) {
        const qint64 c = codigo.Value().toInt64();
        const QString m = mes.Value().toString();
        int linhas = 0;
        for (; !rs.Eof() && codigo.Value().toInt64() == c && mes.Value().toString() == m; rs.MoveNext()) ++linhas;
        // A total of the group, added while the walk stands past it.
        addRow(rs, {int(c), m, short(986), 1.0});
        grupos << QStringLiteral("%1/%2:%3").arg(c).arg(m).arg(linhas);
        rs.Seek(QStringLiteral(">"), std::vector<Variant>{int(c), m});
    }
    EXPECT_EQ(grupos, (QStringList{"1/202401:2", "1/202402:1", "2/202401:1"})) << "no total was summed";

    // The same table on the other index: the rows added are there, in that index's order.
    rs.SetIndex(QStringLiteral("ItemPK"));
    rs.Seek(QStringLiteral(">="), short(986), 1, QStringLiteral("202402"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(item.Value().toInt64()).arg(codigo.Value().toInt64()).arg(mes.Value().toString()),
              "986/1/202402");
    rs.MoveNext();
    EXPECT_EQ(codigo.Value().toInt64(), 2) << "item 986 of employee 2 follows";
    rs.Edit();
    rs.Fields(QStringLiteral("Valor")).SetValue(5.0);
    rs.Update();
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), 2, QStringLiteral("202401"), short(986));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value(QStringLiteral("Valor")).toDouble(), 5.0) << "the edit made on the other index";
}

TEST_F(IndexSwitchTest, AFieldThatIsNothingRaises)
{
    Field nada;
    try {
        nada.Value();
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrObjectNotSet);
    }
    EXPECT_THROW(nada.SetValue(1), Error);
}

} // namespace
