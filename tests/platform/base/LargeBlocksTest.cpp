// Large blocks asked for huge pages: the advice lands on the block's own mapping, the block's
// bytes stay what they were, and blocks too small or already in use are left as they are.
#include "base/LargeBlocks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <numeric>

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

TEST(LargeBlocks, ALargeFreshVectorIsAdvisedAndKeepsWhatIsWrittenInIt)
{
    std::vector<std::uint64_t> v;
    const std::size_t n = (16u << 20) / sizeof(std::uint64_t);
    base::reserveLarge(v, n);
    ASSERT_GE(v.capacity(), n);
    EXPECT_TRUE(v.empty());
    if (systemOffersHugePages()) {
        // the middle of the block lies in the advised, 2 MB-aligned part
        const QString flags = mappingFlags(v.data() + n / 2);
        EXPECT_TRUE(flags.split(QLatin1Char(' ')).contains(QStringLiteral("hg"))) << qPrintable(flags);
    }
    v.resize(n);
    std::iota(v.begin(), v.end(), std::uint64_t(7));
    EXPECT_EQ(v.front(), 7u);
    EXPECT_EQ(v.back(), 7u + n - 1);
}

TEST(LargeBlocks, BlocksInUseOrTooSmallAreLeftAsTheyAre)
{
    // a vector with something in it keeps it, and gains the room it asked for
    std::vector<int> used{1, 2, 3};
    base::reserveLarge(used, 4u << 20);
    EXPECT_GE(used.capacity(), std::size_t(4u << 20));
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3}));
    // room enough already: nothing moves
    const int *before = used.data();
    base::reserveLarge(used, 10);
    EXPECT_EQ(used.data(), before);
    // a block without a 2 MB-aligned part, one on the stack, one of no bytes: nothing to do
    char small[4096] = {'a'};
    base::adviseHugePages(small, sizeof small);
    base::adviseHugePages(small + 1, 0);
    base::adviseHugePages(nullptr, 0);
    EXPECT_EQ(small[0], 'a');
    if (systemOffersHugePages()) {
        EXPECT_FALSE(mappingFlags(small).split(QLatin1Char(' ')).contains(QStringLiteral("hg")));
    }
}

} // namespace
