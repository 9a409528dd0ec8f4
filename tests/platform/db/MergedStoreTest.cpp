// One table kept in four stores read as one, against the same rows in one store: every move lands
// on the same row, along every index and in stored order, both ways, after seeks of every kind
// and turns of direction; and when a store of the whole table comes in the middle of a walk,
// the walk goes on from the row it was on.
#include "DbTestSupport.h"
#include "db/Internal.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dao;
using namespace dao::detail;

namespace {

// Pessoas: Código (key), Setor and Nome (either may be Null, many rows alike).
TableDef pessoas()
{
    return dbtest::table("Pessoas",
                         {field("Código", DataType::Long), field("Setor", DataType::Long), field("Nome", DataType::Text, 20)}, 1,
                         {{"Setor", {1}}, {"SetorNome", {1, 2}}});
}

// A recordset's moves on one store: the row it is on stays when a move finds none.
struct Percurso {
    Store &store;
    Row row, outra;
    QList<qint64> vistos; // the identity of every row landed on, -1 for a move that found none

    void nota(bool achou) { vistos << (achou ? row.id : -1); }
    void primeiro() { nota(store.first(row)); }
    void ultimo() { nota(store.last(row)); }
    void anda(bool frente)
    {
        const bool achou = frente ? store.next(row, outra) : store.prev(row, outra);
        if (achou) std::swap(row, outra);
        nota(achou);
    }
    void busca(SeekOp op, const std::vector<Variant> &chaves) { nota(store.seek(op, chaves, row)); }
};

// The same script of moves on p: walks both ways, turns, and seeks of every kind on setor keys.
void roteiro(Percurso &p, const IndexDef *indice, const std::function<void()> &noMeio = {})
{
    p.store.setOrder(indice);
    p.primeiro();
    for (int i = 0; i < 1200; ++i) {
        if (i == 600) {
            // A turn back and forth in the middle of the walk (the whole table comes before it).
            if (noMeio) noMeio();
            p.anda(false);
            p.anda(true);
        }
        p.anda(true);
    }
    p.ultimo();
    for (int i = 0; i < 200; ++i) p.anda(i % 9 < 5 ? false : true);
    if (!indice) return;
    for (SeekOp op : {SeekOp::Eq, SeekOp::Ge, SeekOp::Gt, SeekOp::Le, SeekOp::Lt}) {
        for (int setor = -1; setor <= 8; ++setor) {
            std::vector<Variant> chaves{setor};
            if (indice->fields.size() == 2 && setor % 2 == 0) chaves.push_back(QStringLiteral("Nome %1").arg(setor + 3));
            p.busca(op, chaves);
            for (int i = 0; i < 3; ++i) p.anda(true);
            p.busca(op, chaves);
            for (int i = 0; i < 3; ++i) p.anda(false);
        }
    }
}

class MergedStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        whole = openSqlite(dir.file("inteira.sqlite"), OpenMode::Exclusive, true, CommitSync::ByCaller);
        whole->createTable(pessoas());
        for (int i = 0; i < 4; ++i) {
            parts.push_back(openSqlite(dir.file(QStringLiteral("parte%1.sqlite").arg(i)), OpenMode::Exclusive, true, CommitSync::ByCaller));
            parts.back()->createTable(pessoas());
        }
        RowLoader inteira(*whole, pessoas());
        std::vector<std::unique_ptr<RowLoader>> partes;
        for (auto &p : parts) partes.push_back(std::make_unique<RowLoader>(*p, pessoas()));
        // Identities that grow with the row, not one by one; every part takes runs of 50 rows.
        for (int i = 0; i < 2000; ++i) {
            const int codigo = (i * 7919) % 2000;
            const std::vector<Variant> linha{codigo, codigo % 11 == 0 ? Variant() : Variant(codigo % 7),
                                             codigo % 5 == 0 ? Variant() : Variant(QStringLiteral("Nome %1").arg(codigo % 13))};
            inteira.insert(qint64(i) * 3 + 1, linha);
            partes[size_t(i / 50 % 4)]->insert(qint64(i) * 3 + 1, linha);
        }
    }

    std::unique_ptr<Store> unica() { return whole->makeStore(whole->table("Pessoas")); }

    // The four parts as one; whole() gives the whole table's store once `pronta` is set.
    std::unique_ptr<Store> juntas()
    {
        std::vector<std::unique_ptr<Store>> stores;
        for (auto &p : parts) stores.push_back(p->makeStore(p->table("Pessoas")));
        return mergedStore(std::move(stores), [this]() -> std::unique_ptr<Store> { return pronta ? unica() : nullptr; });
    }

    testsupport::TempDir dir;
    std::shared_ptr<DatabaseImpl> whole;
    std::vector<std::shared_ptr<DatabaseImpl>> parts;
    bool pronta = false;
};

TEST_F(MergedStoreTest, PartsReadAsTheWholeAlongEveryOrder)
{
    const TableDef def = pessoas();
    for (const IndexDef *indice : {static_cast<const IndexDef *>(nullptr), &def.indexes[0], &def.indexes[1], &def.indexes[2]}) {
        SCOPED_TRACE(indice ? indice->name.toStdString() : "stored order");
        auto a = unica(), b = juntas();
        Percurso esperado{*a, {}, {}, {}}, visto{*b, {}, {}, {}};
        roteiro(esperado, indice);
        roteiro(visto, indice);
        EXPECT_EQ(visto.vistos, esperado.vistos);
        EXPECT_EQ(visto.vistos.count(-1), esperado.vistos.count(-1));
        EXPECT_GT(esperado.vistos.size(), 1400);
    }
}

TEST_F(MergedStoreTest, AWalkGoesOnInTheWholeTableWhenItComes)
{
    const TableDef def = pessoas();
    for (const IndexDef *indice : {static_cast<const IndexDef *>(nullptr), &def.indexes[2]}) {
        SCOPED_TRACE(indice ? indice->name.toStdString() : "stored order");
        pronta = false;
        auto a = unica(), b = juntas();
        Percurso esperado{*a, {}, {}, {}}, visto{*b, {}, {}, {}};
        roteiro(esperado, indice);
        roteiro(visto, indice, [&] { pronta = true; });
        EXPECT_EQ(visto.vistos, esperado.vistos);
    }
}

} // namespace
