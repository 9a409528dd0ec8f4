// The format intern table and picture loading.
#include "grid/Format.h"
#include "grid/FormatCodec.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace grid {

namespace {

// Ids are handed out in sequence and double as positions: the upper bits choose the chunk and the
// lower ten the slot, so id 1025 is slot 1 of chunk 1. Nothing is removed or moved, which keeps
// both ids and references valid.
struct Pool {
    static constexpr int kChunkBits = 10;
    static constexpr std::size_t kChunk = std::size_t(1) << kChunkBits;
    static constexpr std::size_t kMaxChunks = 1 << 16;
    // Fixed chunk table: a reference handed out stays valid while new formats are added.
    std::unique_ptr<std::unique_ptr<Format[]>[]> chunks{new std::unique_ptr<Format[]>[kMaxChunks]};
    std::size_t count = 0;
    // By the formats' hash; a bucket's formats are told apart field by field.
    std::unordered_multimap<std::size_t, styles::Id> index;
    std::mutex mutex;

    const Format &at(std::size_t id) const { return chunks[id >> kChunkBits][id & (kChunk - 1)]; }

    // Search and insertion share one lock, so two equal formats cannot both miss and receive
    // different ids. The hash depends only on f and is taken before locking.
    styles::Id add(const Format &f) {
        const std::size_t key = hashFormat(f);
        std::lock_guard lock(mutex);
        for (auto [it, end] = index.equal_range(key); it != end; ++it)
            if (sameFormat(at(it->second), f)) return it->second;
        std::size_t id = count;
        // The limit is checked before anything changes, so the table is intact after the throw. It
        // is reached at 65536 * 1024 formats.
        if ((id >> kChunkBits) >= kMaxChunks) throw Error(ErrInvalidValue, QStringLiteral("Too many cell formats"));
        auto &chunk = chunks[id >> kChunkBits];
        if (!chunk) chunk.reset(new Format[kChunk]);
        chunk[id & (kChunk - 1)] = f;
        ++count;
        index.emplace(key, styles::Id(id));
        return styles::Id(id);
    }
};

Pool &pool() {
    // Built on first use, so static objects elsewhere can intern formats during startup.
    static Pool p;
    return p;
}

Format headerFormat() {
    Format f;
    f.cellType = CellTypeStaticText;
    f.hAlign = HAlign::Center;
    f.vAlign = VAlign::Center;
    f.backColor = kColorButtonFace;
    f.foreColor = kColorButtonText;
    return f;
}

} // namespace

namespace styles {
Id intern(const Format &format) { return pool().add(format); }
// The id must come from intern: it is used as a position without a range check.
const Format &get(Id id) {
    Pool &p = pool();
    return p.chunks[id >> Pool::kChunkBits][id & (Pool::kChunk - 1)];
}
Id defaultCell() {
    static const Id id = intern(Format{});
    return id;
}
Id defaultHeader() {
    static const Id id = intern(headerFormat());
    return id;
}
} // namespace styles

int pictureTypeCode(const QString &fileName) {
    // The last dot counts, so "a.b.png" gives 4; an extension not in the table gives 0, as does a
    // name without one.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    static const QHash<QString, int> codes{{"BMP", 1}, {"GIF", 2}, {"JPG", 3}, {"PNG", 4}, {"ICO", 5}, {"TIF", 6},
                                           {"TGA", 7}, {"PCX", 8}, {"WBM", 9}, {"WMF", 10}, {"JP2", 11}, {"JPC", 12}};
    return codes.value(fileName.mid(dot + 1).toUpper(), 0);
}

Picture loadPicture(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return Picture{file.readAll(), pictureTypeCode(fileName)};
}

} // namespace grid
