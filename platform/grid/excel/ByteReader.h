// Little-endian reads over a byte buffer that never step past its end: a read beyond it yields
// zeros and clears ok, so a parser checks once after a group of reads instead of before each.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace grid::excel {

class ByteReader {
public:
    ByteReader(const char *data, qsizetype size) : p_(reinterpret_cast<const unsigned char *>(data)), n_(size) {}
    explicit ByteReader(const QByteArray &b) : ByteReader(b.constData(), b.size()) {}

    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return n_ - pos_; }
    bool has(qsizetype k) const { return k >= 0 && k <= n_ - pos_; }
    void seek(qsizetype pos) {
        if (pos < 0 || pos > n_) ok_ = false;
        else pos_ = pos;
    }
    void skip(qsizetype k) {
        if (!has(k)) { ok_ = false; pos_ = n_; }
        else pos_ += k;
    }
    std::uint8_t u8() { return has(1) ? p_[pos_++] : fail<std::uint8_t>(); }
    std::uint16_t u16() {
        if (!has(2)) return fail<std::uint16_t>();
        std::uint16_t v = std::uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint32_t u32() {
        if (!has(4)) return fail<std::uint32_t>();
        std::uint32_t v = std::uint32_t(p_[pos_]) | std::uint32_t(p_[pos_ + 1]) << 8 |
                          std::uint32_t(p_[pos_ + 2]) << 16 | std::uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    std::uint64_t u64() {
        const std::uint64_t lo = u32();
        return lo | std::uint64_t(u32()) << 32;
    }
    double f64() {
        const std::uint64_t bits = u64();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    QByteArray bytes(qsizetype k) {
        QByteArray b = raw(k);
        b.detach();
        return b;
    }
    // The next k bytes as an array over the buffer's own, not copied: valid while the buffer is.
    QByteArray raw(qsizetype k) {
        if (!has(k)) { fail<int>(); return {}; }
        const QByteArray b = QByteArray::fromRawData(reinterpret_cast<const char *>(p_ + pos_), k);
        pos_ += k;
        return b;
    }
    const unsigned char *here() const { return p_ + pos_; }

private:
    template <class T> T fail() {
        ok_ = false;
        pos_ = n_;
        return T{};
    }
    const unsigned char *p_;
    qsizetype n_, pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian values to a buffer (the writers' side).
class ByteWriter {
public:
    QByteArray data;
    void u8(unsigned v) { data.append(char(v & 0xFF)); }
    void u16(unsigned v) { u8(v); u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        u32(std::uint32_t(bits));
        u32(std::uint32_t(bits >> 32));
    }
    void raw(const QByteArray &b) { data.append(b); }
    void zeros(int n) { data.append(QByteArray(n, '\0')); }
};

} // namespace grid::excel
