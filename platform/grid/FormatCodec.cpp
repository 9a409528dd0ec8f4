// Every field of a format in a fixed order, versioned so later fields can be appended.
#include "grid/FormatCodec.h"

#include <QDataStream>
#include <QHashFunctions>
#include <QIODevice>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace grid {

namespace {

constexpr quint8 kFormatVersion = 1;

// One list of the fields serves both directions.
template <class S, class F> void fields(S &s, F &f) {
    s(f.cellType); s(f.lock);
    s(f.fontName); s(f.fontSize); s(f.fontBold); s(f.fontItalic); s(f.fontUnderline); s(f.fontStrikethru);
    s(f.foreColor); s(f.backColor);
    s(f.hAlign); s(f.vAlign); s(f.textOrient); s(f.wordWrap); s(f.ellipses); s(f.spin); s(f.spinInc); s(f.negRed);
    s(f.currencyNegStyle); s(f.currencyPosStyle); s(f.currencyMin); s(f.currencyMax); s(f.currencyDecPlaces);
    s(f.currencyDecimal); s(f.currencySeparator); s(f.currencyLeadingZero); s(f.currencyShowSymbol);
    s(f.currencySymbol); s(f.currencyShowSep);
    s(f.numberNegStyle); s(f.numberMin); s(f.numberMax); s(f.numberDecPlaces); s(f.numberDecimal);
    s(f.numberSeparator); s(f.numberLeadingZero); s(f.numberShowSep);
    s(f.dateFormat); s(f.dateMin); s(f.dateMax); s(f.dateCentury); s(f.dateSeparator);
    s(f.editCharSet); s(f.editCharCase); s(f.editMultiLine); s(f.editPassword); s(f.maxEditLen);
    s(f.buttonAlign); s(f.buttonType); s(f.buttonTextColor); s(f.buttonColor);
    s(f.checkType); s(f.checkCenter); s(f.checkText); s(f.checkTextAlign);
    for (auto &b : f.borders) { s(b.color); s(b.style); }
}

struct Writer {
    QDataStream &d;
    void operator()(int v) { d << qint32(v); }
    void operator()(unsigned v) { d << quint32(v); }
    void operator()(bool v) { d << v; }
    void operator()(double v) { d << v; }
    void operator()(const QString &v) { d << v; }
    template <class E> requires std::is_enum_v<E> void operator()(E v) { d << qint32(v); }
};

struct Reader {
    QDataStream &d;
    void operator()(int &v) { qint32 x = 0; d >> x; v = x; }
    void operator()(unsigned &v) { quint32 x = 0; d >> x; v = x; }
    void operator()(bool &v) { d >> v; }
    void operator()(double &v) { d >> v; }
    void operator()(QString &v) { d >> v; }
    template <class E> requires std::is_enum_v<E> void operator()(E &v) {
        qint32 x = 0;
        d >> x;
        if (x < 0 || x > 255) d.setStatus(QDataStream::ReadCorruptData); // no code set is that large
        v = E(x);
    }
};

// Where each field of the list lies in a format, and whether it is a text: what sameFormat
// and hashFormat walk, so that they follow the list as the byte form does.
struct Slot {
    std::ptrdiff_t at;
    std::size_t size; // 0 for a text
};

struct CollectPlaces {
    std::vector<Slot> &v;
    const char *base;
    void operator()(const QString &t) { v.push_back({reinterpret_cast<const char *>(&t) - base, 0}); }
    template <class T> requires(!std::is_same_v<T, QString>) void operator()(const T &x) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);
        v.push_back({reinterpret_cast<const char *>(&x) - base, sizeof(T)});
    }
};

const std::vector<Slot> &fieldPlaces() {
    static const std::vector<Slot> all = [] {
        std::vector<Slot> v;
        Format f;
        CollectPlaces collect{v, reinterpret_cast<const char *>(&f)};
        fields(collect, f);
        return v;
    }();
    return all;
}

} // namespace

bool sameFormat(const Format &a, const Format &b) {
    const char *pa = reinterpret_cast<const char *>(&a), *pb = reinterpret_cast<const char *>(&b);
    for (const Slot &s : fieldPlaces()) {
        if (s.size == 0) { // a null text and an empty one have byte forms of their own
            const QString &ta = *reinterpret_cast<const QString *>(pa + s.at), &tb = *reinterpret_cast<const QString *>(pb + s.at);
            if (ta != tb || ta.isNull() != tb.isNull()) return false;
        } else if (std::memcmp(pa + s.at, pb + s.at, s.size) != 0) {
            return false;
        }
    }
    return true;
}

std::size_t hashFormat(const Format &format) {
    const char *p = reinterpret_cast<const char *>(&format);
    std::size_t h = 0;
    auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const Slot &s : fieldPlaces()) {
        if (s.size == 0) {
            mix(qHash(*reinterpret_cast<const QString *>(p + s.at)));
        } else {
            std::uint64_t v = 0;
            std::memcpy(&v, p + s.at, s.size);
            mix(std::size_t(v));
        }
    }
    return h;
}

QByteArray encodeFormat(const Format &format) {
    QByteArray bytes;
    QDataStream d(&bytes, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_0);
    d << kFormatVersion;
    Writer w{d};
    fields(w, format);
    return bytes;
}

std::optional<Format> decodeFormat(const QByteArray &bytes) {
    QDataStream d(bytes);
    d.setVersion(QDataStream::Qt_6_0);
    quint8 version = 0;
    d >> version;
    if (version != kFormatVersion) return std::nullopt;
    Format f;
    Reader r{d};
    fields(r, f);
    if (d.status() != QDataStream::Ok || !d.atEnd()) return std::nullopt;
    // The values a view switches on must be ones it knows.
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!in(f.cellType, 0, 13) || !in(int(f.hAlign), 0, 2) || !in(int(f.vAlign), 0, 2) ||
        !in(int(f.textOrient), 0, 5) ||
        !(f.fontSize > 0 && f.fontSize <= 409))
        return std::nullopt;
    for (const BorderLine &b : f.borders)
        if (!in(int(b.style), 0, kLastLineStyle)) return std::nullopt;
    return f;
}

} // namespace grid
