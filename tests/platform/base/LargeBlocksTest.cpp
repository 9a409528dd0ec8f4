// Large blocks in huge pages: a container's block of megabytes is a mapping of its own, aligned
// and advised whole, and keeps what is written in it; small blocks stay in the heap.
#include "base/LargeBlocks.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace {

// The flags of the mapping that holds p, as /proc/self/smaps gives them ("hg": huge pages
// asked for), or an empty text when it is not found.
QString mappingFlags(const void *p) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    bool inside = false;
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash > 0 && space > dash) {
            bool ok1 = false, ok2 = false;
            const std::uintptr_t lo = line.left(dash).toULongLong(&ok1, 16), hi = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) inside = lo <= at && at < hi;
        } else if (inside && line.startsWith("VmFlags:")) {
            return QString::fromLatin1(line.mid(8).trimmed());
        }
    }
    return {};
}

bool systemOffersHugePages() { return QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")); }

bool hugePagesAsked(const void *p) { return mappingFlags(p).split(QLatin1Char(' ')).contains(QStringLiteral("hg")); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // every block is the heap's, for the sanitizer to see
#else
constexpr bool kSanitized = false;
#endif

using LargeVector = std::vector<std::uint64_t, base::LargeBlocks<std::uint64_t>>;

TEST(LargeBlocks, ALargeBlockIsAMappingOfItsOwnInHugePagesAndKeepsWhatIsWrittenInIt)
{
    LargeVector v;
    // grown a step at a time past the heap's sizes into mappings of its own: what was written
    // moves along with each step
    for (std::uint64_t i = 0; i < (16u << 20) / sizeof(std::uint64_t); ++i) v.push_back(i * 7);
    for (std::size_t i = 0; i < v.size(); i += 4099) ASSERT_EQ(v[i], i * 7);
    EXPECT_EQ(v.back(), (v.size() - 1) * 7);
    if (!kSanitized && systemOffersHugePages()) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (2u << 20), 0u);
        EXPECT_TRUE(hugePagesAsked(v.data())) << qPrintable(mappingFlags(v.data()));
        EXPECT_TRUE(hugePagesAsked(v.data() + v.size() - 1));
    }
    // copies and moves between such vectors keep every element
    LargeVector copy = v, moved = std::move(v);
    EXPECT_EQ(copy, moved);
    copy.resize(3);
    copy.shrink_to_fit();
    EXPECT_EQ(copy, (LargeVector{0, 7, 14}));
}

TEST(LargeBlocks, SmallBlocksAndBlocksNotOwnedAreLeftAsTheyAre)
{
    LargeVector small(1000, 5);
    EXPECT_EQ(small[999], 5u);
    if (systemOffersHugePages()) {
        EXPECT_FALSE(hugePagesAsked(small.data()));
    }
    // advice on a block without a 2 MB-aligned part, on the stack, of no bytes: nothing to do
    char stack[4096] = {'a'};
    base::adviseHugePages(stack, sizeof stack);
    base::adviseHugePages(stack + 1, 0);
    base::adviseHugePages(nullptr, 0);
    EXPECT_EQ(stack[0], 'a');
    if (systemOffersHugePages()) {
        EXPECT_FALSE(hugePagesAsked(stack));
    }
    // a QByteArray's block of megabytes, advised, keeps what is written in it
    QByteArray bytes(8 << 20, Qt::Uninitialized);
    base::adviseHugePages(bytes.constData(), std::size_t(bytes.size()));
    bytes.fill('z');
    EXPECT_EQ(bytes.count('z'), bytes.size());
    if (!kSanitized && systemOffersHugePages()) {
        EXPECT_TRUE(hugePagesAsked(bytes.constData() + bytes.size() / 2));
    }
}

} // namespace
