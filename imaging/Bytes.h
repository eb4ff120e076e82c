#pragma once
// Bounds-checked little-endian reads over a byte range. A read outside the range gives 0,
// so a decoder that forgets a check still never reads past its data.
#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstring>

namespace imaging {

struct Bytes {
    const uchar* p = nullptr;
    size_t n = 0;

    Bytes() = default;
    Bytes(const uchar* data, size_t size) : p(data), n(size) {}
    explicit Bytes(const QByteArray& a) : p(reinterpret_cast<const uchar*>(a.constData())), n(size_t(a.size())) {}

    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    // True when [off, off + len) lies inside the data (no overflow on huge values).
    bool has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    // The sub-range [off, off + len), cut to the data.
    Bytes mid(size_t off, size_t len = size_t(-1)) const
    {
        if (off >= n)
            return {};
        return {p + off, len < n - off ? len : n - off};
    }
    quint8 u8(size_t o) const { return o < n ? p[o] : 0; }
    quint16 u16(size_t o) const { return has(o, 2) ? quint16(p[o] | (p[o + 1] << 8)) : 0; }
    quint32 u32(size_t o) const
    {
        return has(o, 4) ? quint32(p[o]) | (quint32(p[o + 1]) << 8) | (quint32(p[o + 2]) << 16) | (quint32(p[o + 3]) << 24) : 0;
    }
    qint16 i16(size_t o) const { return qint16(u16(o)); }
    qint32 i32(size_t o) const { return qint32(u32(o)); }
    float f32(size_t o) const
    {
        quint32 v = u32(o);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    quint16 be16(size_t o) const { return has(o, 2) ? quint16((p[o] << 8) | p[o + 1]) : 0; }
    quint32 be32(size_t o) const
    {
        return has(o, 4) ? (quint32(p[o]) << 24) | (quint32(p[o + 1]) << 16) | (quint32(p[o + 2]) << 8) | quint32(p[o + 3]) : 0;
    }
    QByteArray bytes(size_t off, size_t len) const
    {
        Bytes b = mid(off, len);
        return QByteArray(reinterpret_cast<const char*>(b.p), qsizetype(b.n));
    }
};

// Limits for every decoder: a picture may not need more than this many pixels, and none
// of its sides may be longer than kMaxSide.
constexpr qint64 kMaxPixels = qint64(1) << 28;   // 1 GiB as 32-bit pixels
constexpr int kMaxSide = 65535;

// Below this many pixels a picture is decoded whatever its data; above it, only when the
// data could describe a meaningful part of it (see plausibleSize).
constexpr qint64 kPlausibleFloor = qint64(1) << 22;

inline bool sizeAllowed(qint64 w, qint64 h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

} // namespace imaging
