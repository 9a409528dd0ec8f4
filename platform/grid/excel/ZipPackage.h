// An OOXML package (a zip) opened for reading with its sizes checked before anything is
// inflated: the sizes the directory claims are bounded one by one and in total, and every part
// read is inflated only up to what it claimed, so a zip bomb is refused instead of filling memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace grid::excel {

class ZipPackage {
public:
    static constexpr std::uint64_t kMaxPartSize = 512ull << 20;  // one inflated part
    static constexpr std::uint64_t kMaxTotalSize = 1024ull << 20; // every part together
    static constexpr std::uint64_t kMaxRatio = 1000;               // inflated over compressed, past 1 MiB

    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    // false with why() set when the bytes are no zip or claim sizes past the bounds. The bytes
    // must outlive the package.
    bool open(const QByteArray &bytes);
    QString why() const { return why_; }

    bool contains(const QString &name) const;
    QStringList names() const;
    // The inflated part; false when it is missing, damaged (CRC) or larger than it claimed.
    bool read(const QString &name, QByteArray &out);

    // A part read piece by piece, so a large one need not be held inflated at once.
    class Stream {
    public:
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;
        // Up to n inflated bytes; 0 at the end of a sound part; -1 when the part is damaged
        // (CRC) or longer than it claimed.
        qsizetype read(char *to, qsizetype n);

    private:
        friend class ZipPackage;
        Stream() = default;
        void *file_ = nullptr;
        std::uint64_t claimed_ = 0, got_ = 0;
        bool failed_ = false;
    };
    // nullptr when the part is missing or cannot be opened.
    std::unique_ptr<Stream> stream(const QString &name);
    // The size the directory claims for a part (0 when it is missing).
    std::uint64_t claimedSize(const QString &name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString why_;
};

// A zip of the given parts, stored without compression (for handing a mended package on).
QByteArray storedZip(const std::vector<std::pair<QString, QByteArray>> &parts);

// Whether the bytes start like a zip archive (a local file header).
bool looksLikeZip(const QByteArray &head);

} // namespace grid::excel
