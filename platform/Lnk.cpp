/*
 * Decodes the bytes of a shell link into a ShellLink and works out the path it points to.
 * resolveShortcut turns a drive path into a host file, reads it and hands the bytes to
 * parseShellLink, which walks the parts in file order with one running position; the header flags
 * say which parts are there. Reads go through Bytes, whose check ends the parse by throwing as
 * soon as a size or offset leaves its range. The target is chosen only after the parts are read,
 * since it may need several of them.
 */
#include "platform/Lnk.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace platform {

namespace {

enum : quint32 {
    HasLinkTargetIDList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
    ForceNoLinkInfo = 0x100,
};
enum : quint32 { VolumeIDAndLocalBasePath = 0x1, CommonNetworkRelativeLinkAndPathSuffix = 0x2 };

constexpr quint32 kHeaderSize = 0x4C;
// The shell link class identifier 00021401-0000-0000-C000-000000000046 as stored.
constexpr uchar kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Indexed by byte - 0x80, for bytes 0x80 to 0x9F only. The other bytes have the same value in
// Unicode and are used as they are.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

[[noreturn]] void bad(const char* what)
{
    throw Error(err::InvalidCall, QStringLiteral("damaged shortcut: ") + QLatin1String(what));
}

// Bounds-checked view of a byte range.
class Bytes {
public:
    // Keeps a reference, not a copy: the byte array must outlive this view and the views that sub
    // makes from it.
    Bytes(const QByteArray& d, qint64 begin, qint64 end) : d_(d), begin_(begin), end_(end) {}
    qint64 size() const { return end_ - begin_; }
    quint16 u16(qint64 off) const
    {
        check(off, 2);
        return qFromLittleEndian<quint16>(d_.constData() + begin_ + off);
    }
    quint32 u32(qint64 off) const
    {
        check(off, 4);
        return qFromLittleEndian<quint32>(d_.constData() + begin_ + off);
    }
    const uchar* at(qint64 off, qint64 n) const
    {
        check(off, n);
        return reinterpret_cast<const uchar*>(d_.constData() + begin_ + off);
    }
    // Offsets in the new view count from its own start, and its checks stop at its own end even
    // where the file goes on.
    Bytes sub(qint64 off, qint64 n) const
    {
        check(off, n);
        return Bytes(d_, begin_ + off, begin_ + off + n);
    }
    // A NUL-terminated 8-bit string starting at off, within this range.
    QString ansiz(qint64 off) const
    {
        check(off, 1);
        QString s;
        for (qint64 i = off;; ++i) {
            if (i >= size())
                bad("unterminated string");
            const uchar b = uchar(d_[begin_ + i]);
            if (!b)
                return s;
            s += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
        }
    }
    // A NUL-terminated UTF-16LE string starting at off, within this range.
    QString unicodez(qint64 off) const
    {
        check(off, 2);
        QString s;
        for (qint64 i = off;; i += 2) {
            if (i + 2 > size())
                bad("unterminated string");
            const char16_t c = qFromLittleEndian<quint16>(d_.constData() + begin_ + i);
            if (!c)
                return s;
            s += QChar(c);
        }
    }

private:
    void check(qint64 off, qint64 n) const
    {
        // The order matters: once off is known to be at most size(), the subtraction cannot go
        // negative, and no sum of off and n is formed that could overflow. With size 10, off 8 and
        // n 4, 4 > 2 throws.
        if (off < 0 || n < 0 || off > size() || n > size() - off)
            bad("size or offset outside the data");
    }
    const QByteArray& d_;
    qint64 begin_, end_;
};

// Reads the block at pos, whose inner offsets count from its own start, and sets next to the first
// byte after it.
void parseLinkInfo(const Bytes& all, qint64 pos, ShellLink& link, qint64* next)
{
    const quint32 size = all.u32(pos);
    const Bytes li = all.sub(pos, size); // throws when the size runs past the data
    const quint32 headerSize = li.u32(4);
    // 0x1C bytes are seven 32-bit fields, the last at offset 24, so the fields read below lie
    // inside the header.
    if (headerSize < 0x1C || headerSize > size)
        bad("link info header size");
    const quint32 flags = li.u32(8);
    const quint32 localBaseOff = li.u32(16);
    const quint32 networkOff = li.u32(20);
    const quint32 suffixOff = li.u32(24);
    // A header of 0x24 bytes or more has two further fields, at 28 and 32: the offsets of the
    // Unicode base path and suffix. A zero there keeps the 8-bit text.
    const bool hasUnicode = headerSize >= 0x24;
    if (flags & VolumeIDAndLocalBasePath) {
        link.localBasePath = li.ansiz(localBaseOff);
        if (hasUnicode && li.u32(28))
            link.localBasePath = li.unicodez(li.u32(28));
    }
    if (flags & CommonNetworkRelativeLinkAndPathSuffix) {
        const quint32 netSize = li.u32(networkOff);
        const Bytes net = li.sub(networkOff, netSize);
        const quint32 netNameOff = net.u32(8);
        link.networkPath = net.ansiz(netNameOff);
        // The fixed part of this block is 0x14 bytes long. A name that starts later leaves room
        // for the offset of a Unicode name at 20; with a name at exactly 0x14, those bytes are
        // already the name.
        if (netNameOff > 0x14 && net.u32(20))
            link.networkPath = net.unicodez(net.u32(20));
    }
    if (flags & (VolumeIDAndLocalBasePath | CommonNetworkRelativeLinkAndPathSuffix)) {
        link.commonPathSuffix = li.ansiz(suffixOff);
        if (hasUnicode && li.u32(32))
            link.commonPathSuffix = li.unicodez(li.u32(32));
    }
    *next = pos + size;
}

// The count is in characters and no terminator follows: a Unicode string of 5 takes 2 + 10 bytes,
// an 8-bit one 2 + 5. The position ends just after the string, where the next one starts.
QString readStringData(const Bytes& all, qint64* pos, bool unicode)
{
    const quint16 count = all.u16(*pos);
    *pos += 2;
    const qint64 bytes = qint64(count) * (unicode ? 2 : 1);
    // Checks the whole string at once, so the loop below can read through the bare pointer.
    const uchar* p = all.at(*pos, bytes);
    *pos += bytes;
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (unicode) {
            s += QChar(qFromLittleEndian<quint16>(p + 2 * i));
        } else {
            const uchar b = p[i];
            s += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
        }
    }
    return s;
}

QString joinPath(const QString& base, const QString& suffix)
{
    if (suffix.isEmpty())
        return base;
    if (base.endsWith(QLatin1Char('\\')))
        return base + suffix;
    return base + QLatin1Char('\\') + suffix;
}

} // namespace

ShellLink parseShellLink(const QByteArray& data, const QString& linkFolder)
{
    const Bytes all(data, 0, data.size());
    // The size is tested first, so a short file is reported as no shortcut and not as a bad
    // offset.
    if (all.size() < kHeaderSize || all.u32(0) != kHeaderSize || memcmp(all.at(4, 16), kLinkClsid, 16) != 0)
        bad("not a shortcut");
    ShellLink link;
    link.linkFlags = all.u32(20);
    link.fileAttributes = all.u32(24);
    qint64 pos = kHeaderSize;
    if (link.linkFlags & HasLinkTargetIDList) {
        const quint16 idSize = all.u16(pos);
        // Called only for its check; the list itself is not used. With idSize 100, pos goes from
        // 76 to 178.
        all.sub(pos + 2, idSize);
        pos += 2 + idSize;
    }
    if ((link.linkFlags & HasLinkInfo) && !(link.linkFlags & ForceNoLinkInfo))
        parseLinkInfo(all, pos, link, &pos);
    else if (link.linkFlags & HasLinkInfo) {
        const quint32 size = all.u32(pos); // present but to be ignored: skipped by its size
        all.sub(pos, size);
        pos += size;
    }
    // Governs the strings below only; the link info has its own offsets for Unicode text.
    const bool unicode = link.linkFlags & IsUnicode;
    // These five strings lie one after another without any tag, so the reads must keep this order
    // and skip none whose flag is set.
    if (link.linkFlags & HasName)
        link.name = readStringData(all, &pos, unicode);
    if (link.linkFlags & HasRelativePath)
        link.relativePath = readStringData(all, &pos, unicode);
    if (link.linkFlags & HasWorkingDir)
        link.workingDir = readStringData(all, &pos, unicode);
    if (link.linkFlags & HasArguments)
        link.arguments = readStringData(all, &pos, unicode);
    if (link.linkFlags & HasIconLocation)
        link.iconLocation = readStringData(all, &pos, unicode);

    if (!link.localBasePath.isEmpty())
        link.target = joinPath(link.localBasePath, link.commonPathSuffix);
    else if (!link.networkPath.isEmpty())
        link.target = joinPath(link.networkPath, link.commonPathSuffix);
    else if (!link.relativePath.isEmpty()) {
        const QString rel = link.relativePath;
        // A path such as "C:\A.TXT" already names its drive and must not be joined to the folder.
        const bool absolute = rel.size() >= 2 && rel[1] == QLatin1Char(':');
        if (absolute || linkFolder.isEmpty())
            link.target = rel;
        else
            link.target = fullPath(withBackslash(linkFolder) + rel);
    }
    return link;
}

QString resolveShortcut(const QString& winLinkPath)
{
    const QString host = toHost(winLinkPath);
    QFile f(host);
    // Tested before opening, so a missing file or a folder is reported as not found and
    // PermissionDenied is left for a file that exists but does not open.
    if (!QFileInfo(host).isFile())
        throw notFoundError(winLinkPath);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::PermissionDenied, winLinkPath);
    if (f.size() > kMaxFileSize)
        bad("file too large");
    // The bound is given again because the file may have grown since its size was read.
    const QByteArray data = f.read(kMaxFileSize);
    const ShellLink link = parseShellLink(data, parentFolder(fullPath(winLinkPath)));
    // A shortcut that holds only an ID list parses well but gives no path, and ends here.
    if (link.target.isEmpty())
        bad("no target");
    return link.target;
}

} // namespace platform
