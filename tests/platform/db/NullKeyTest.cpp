// Indexes over fields that may hold Null: Null orders first, as in Jet, and every move and seek
// finds its place from a row whose key holds Null, also after the row was written or deleted.
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dao;
using dbtest::addRow;
using dbtest::field;

namespace {

// Pessoas: Código (key), Setor and Nome (both may be Null), Obs. Indexes "Setor" (Setor) and
// "SetorNome" (Setor, Nome). In "Setor" order: 1 3 7 (Null), 4 6 (5), 2 5 (10); in "SetorNome"
// order: 3 (Null, Null), 1 7 (Null, "a"), 6 (5, Null), 4 (5, "b"), 2 (10, Null), 5 (10, "c").
class NullKeyTest : public ::testing::Test {
protected:
    void SetUp() override { build(0); }

    // A fresh database with the seven rows.
    void build(int n)
    {
        db = CreateDatabase(dir.file(QStringLiteral("Nulos%1.Mdb").arg(n)));
        db.CreateTable(dbtest::table("Pessoas",
                                     {field("Código", DataType::Long), field("Setor", DataType::Long),
                                      field("Nome", DataType::Text, 20), field("Obs", DataType::Text, 20)},
                                     1, {{"Setor", {1}}, {"SetorNome", {1, 2}}}));
        rs = db.OpenRecordset("Pessoas");
        const Variant null;
        for (auto [code, setor, nome] : std::vector<std::tuple<int, Variant, Variant>>{
                 {1, null, "a"}, {2, 10, null}, {3, null, null}, {4, 5, "b"}, {5, 10, "c"}, {6, 5, null}, {7, null, "a"}})
            addRow(rs, {code, setor, nome});
    }

    QString code() { return QString::number(rs.Value("Código").toInt64()); }

    testsupport::TempDir dir;
    Database db;
    Recordset rs;
};

TEST_F(NullKeyTest, MovesAndSeeksAlongAnIndexWithNullKeys)
{
    // What each walk does at a row before it moves on; the walks record the codes they meet.
    using Step = std::function<void(Recordset &)>;
    const Step look = [](Recordset &) {};
    const Step edit = [](Recordset &r) {
        r.Edit();
        r.SetValue("Obs", "visto");
        r.Update();
    };
    const Step remove = [](Recordset &r) { r.Delete(); };
    struct Case {
        const char *index;
        const char *walk;   // "forward", "backward", or a seek: "<op> key[,key]" then a forward walk
        Step step;
        const char *codes;  // met in order
    } cases[] = {
        {"Setor", "forward", look, "1 3 7 4 6 2 5"},
        {"Setor", "forward", edit, "1 3 7 4 6 2 5"},
        {"Setor", "forward", remove, "1 3 7 4 6 2 5"},
        {"Setor", "backward", look, "5 2 6 4 7 3 1"},
        {"Setor", "backward", edit, "5 2 6 4 7 3 1"},
        {"Setor", "backward", remove, "5 2 6 4 7 3 1"},
        {"SetorNome", "forward", look, "3 1 7 6 4 2 5"},
        {"SetorNome", "forward", edit, "3 1 7 6 4 2 5"},
        {"SetorNome", "forward", remove, "3 1 7 6 4 2 5"},
        {"SetorNome", "backward", look, "5 2 4 6 7 1 3"},
        {"SetorNome", "backward", edit, "5 2 4 6 7 1 3"},
        {"SetorNome", "backward", remove, "5 2 4 6 7 1 3"},
        // A seek below every non-Null key lands among the Nulls; the walk goes on from there.
        {"Setor", "< 5", look, "7 4 6 2 5"},
        {"Setor", "<= 5", edit, "6 2 5"},
        {"Setor", ">= 5", look, "4 6 2 5"},
        {"Setor", "> 5", remove, "2 5"},
        {"Setor", "= 10", look, "2 5"},
        {"SetorNome", "< 5,b", look, "6 4 2 5"},
        {"SetorNome", "< 5", edit, "7 6 4 2 5"},
        {"SetorNome", "<= 5", look, "4 2 5"},
        {"SetorNome", "> 5,b", look, "2 5"},
        {"SetorNome", ">= 10", remove, "2 5"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString walk = QString::fromLatin1(c.walk);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.index, walk).toStdString());
        build(++n); // every case on the seven rows
        rs.SetIndex(c.index);
        const bool backward = walk == QLatin1String("backward");
        if (backward) {
            rs.MoveLast();
        } else if (walk != QLatin1String("forward")) {
            const QStringList parts = walk.split(QLatin1Char(' '));
            std::vector<Variant> keys;
            const QStringList given = parts[1].split(QLatin1Char(','));
            keys.push_back(given[0].toInt());
            if (given.size() > 1) keys.push_back(given[1]);
            rs.Seek(parts[0], keys);
            ASSERT_FALSE(rs.NoMatch());
        }
        QStringList met;
        for (int guard = 0; !(backward ? rs.Bof() : rs.Eof()) && guard < 20; ++guard) {
            met << code();
            c.step(rs);
            backward ? rs.MovePrevious() : rs.MoveNext();
        }
        EXPECT_EQ(met.join(QLatin1Char(' ')), QString::fromLatin1(c.codes));
    }
}

TEST_F(NullKeyTest, NullKeysStayFirstWhenRowsComeAndGo)
{
    rs.SetIndex("Setor");
    // A Null key written into a row moves it among the Nulls, after those already there.
    rs.Seek("=", 10);
    rs.Edit();
    rs.SetValue("Setor", Variant());
    rs.Update();
    rs.MoveFirst();
    QStringList met;
    for (; !rs.Eof(); rs.MoveNext()) met << code();
    EXPECT_EQ(met.join(QLatin1Char(' ')), "1 2 3 7 4 6 5");
    // A key field of the PrimaryKey never takes Null, which is no "required" flag of its own.
    EXPECT_FALSE(rs.Fields("Código").Required());
    rs.AddNew();
    rs.SetValue("Setor", 1);
    try {
        rs.Update();
        ADD_FAILURE() << "a row without its key was stored";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrNullKey);
    }
}

} // namespace
