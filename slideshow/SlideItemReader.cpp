/*
 * Turns the text of a slide show into fields, and its slide entries into picture paths. After
 * open(), readText() and readInt16() take one comma-separated field at a time from the current
 * line, and fetchLine() supplies the next line once that one is used up. atEnd() may have to read
 * ahead; what it finds waits in pendingBlank_ and lookahead_, which fetchLine() serves before the
 * file. The free functions at the end resolve an entry against the show's folder and need no
 * reader.
 */
#include "slideshow/SlideItemReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

// Windows-1252 code points for the bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isBlank(const QByteArray& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace

// A line counts as UTF-8 only if all of it decodes. One bad byte makes the whole line
// Windows-1252, one character per byte: 0x80 takes table entry 0, the euro sign, while 0xE9 keeps
// its own value.
QString decodeSlideLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs as the result becomes a QString, so hasError() means something only after
    // this line.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

SlideItemReader::SlideItemReader() = default;
SlideItemReader::~SlideItemReader() = default;

void SlideItemReader::open(const QString& path)
{
    close();
    auto file = std::make_unique<QFile>(platform::toHost(path));
    if (!file->exists())
        throw platform::notFoundError(path);
    if (platform::folderExists(path))
        throw platform::Error(platform::err::PathFileAccess, path);
    // The layer's own open gives the system's reason (no permission, a device or a pipe) and
    // never waits on a pipe.
    platform::readFileHead(path, 0);
    const QFileInfo info(*file);
    // Reading stops at the size found here, so bytes appended to the file later are not read.
    left_ = info.size();
    if (!file->open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::PathFileAccess, path);
    // Set only once opening has worked: after a throw the reader stays closed, and atEnd() returns
    // true.
    file_ = std::move(file);
}

void SlideItemReader::close()
{
    if (file_)
        file_->close();
    file_.reset();
    line_.clear();
    pos_ = 0;
    haveLine_ = false;
    pendingBlank_ = 0;
    lookahead_.clear();
    haveLookahead_ = false;
    firstLine_ = true;
}

// Returns false only when no byte was left; an empty line gives true with out empty. CR, LF and CR
// LF each end one line.
bool SlideItemReader::readRawLine(QByteArray* out)
{
    out->clear();
    if (!file_)
        return false;
    bool any = false;
    char c;
    while (true) {
        if (left_ <= 0)
            break;
        if (!file_->getChar(&c)) {
            if (file_->error() != QFileDevice::NoError && !file_->atEnd())
                throw platform::Error(platform::err::DeviceIO);
            break;
        }
        any = true;
        --left_;
        if (c == '\n')
            break;
        if (c == '\r') {
            char next;
            if (left_ > 0 && file_->peek(&next, 1) == 1 && next == '\n') {
                file_->getChar(&next);
                --left_;
            }
            break;
        }
        // Bytes beyond MaxLineBytes are dropped but still consumed, so the next read starts at the
        // next line.
        if (out->size() < MaxLineBytes)
            out->append(c);
    }
    if (any && firstLine_ && out->startsWith("\xEF\xBB\xBF"))
        out->remove(0, 3);
    if (any)
        firstLine_ = false;
    return any;
}

bool SlideItemReader::fetchLine()
{
    // Blank lines passed by atEnd() stood before the lookahead line, so they go first. With two
    // blank lines and then A left, atEnd() counts 2 and keeps A; the next three fetches give two
    // empty lines, then A.
    if (pendingBlank_ > 0) {
        --pendingBlank_;
        line_.clear();
    } else if (haveLookahead_) {
        line_ = decodeSlideLine(lookahead_);
        lookahead_.clear();
        haveLookahead_ = false;
    } else {
        QByteArray raw;
        if (!readRawLine(&raw))
            return false;
        line_ = decodeSlideLine(raw);
    }
    pos_ = 0;
    haveLine_ = true;
    return true;
}

bool SlideItemReader::atEnd()
{
    if (haveLine_ || pendingBlank_ > 0 || haveLookahead_)
        return false;
    QByteArray raw;
    while (readRawLine(&raw)) {
        if (!isBlank(raw)) {
            lookahead_ = raw;
            haveLookahead_ = true;
            return false;
        }
        ++pendingBlank_;
    }
    // Only blank lines were left: the file has ended.
    pendingBlank_ = 0;
    return true;
}

QString SlideItemReader::readText()
{
    if (!haveLine_ && !fetchLine())
        throw platform::Error(platform::err::InputPastEnd);
    const qsizetype len = line_.size();
    while (pos_ < len && (line_[pos_] == u' ' || line_[pos_] == u'\t'))
        ++pos_;
    QString field;
    if (pos_ < len && line_[pos_] == u'"') {
        const qsizetype close = line_.indexOf(u'"', pos_ + 1);
        // Without a closing quote the rest of the line is the field, commas included.
        if (close < 0) {
            field = line_.mid(pos_ + 1);
            pos_ = len;
            haveLine_ = false;
            return field;
        }
        field = line_.mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // Text between the closing quote and the next comma is skipped, and a doubled quote is no
        // escape: "a""b",c gives a, then c.
        const qsizetype comma = line_.indexOf(u',', pos_);
        if (comma >= 0) {
            pos_ = comma + 1;
        } else {
            pos_ = len;
            haveLine_ = false;
        }
        return field;
    }
    const qsizetype comma = line_.indexOf(u',', pos_);
    // A comma leaves haveLine_ set even when nothing follows it, so the line a, gives a and then
    // an empty field.
    if (comma >= 0) {
        field = line_.mid(pos_, comma - pos_);
        pos_ = comma + 1;
    } else {
        field = line_.mid(pos_);
        pos_ = len;
        haveLine_ = false;
    }
    while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
        field.chop(1);
    return field;
}

qint16 SlideItemReader::readInt16()
{
    const QString text = readText();
    if (text.isEmpty())
        return 0;
    return platform::CInt(text);
}

// Returns an empty string for an empty entry or one starting with two backslashes. With the show
// in C:\shows, a.bmp and C:a.bmp both give C:\shows\a.bmp, and \pics\a.bmp gives C:\pics\a.bmp.
QString SlideEntryFullPath(const QString& entry, const QString& showFolder)
{
    QString e = entry;
    e.replace(u'/', u'\\');
    if (e.isEmpty() || e.startsWith(QLatin1String("\\\\")))
        return {};
    const QString folder = platform::withBackslash(showFolder);
    const bool drive = e.size() >= 2 && e[1] == u':' && e[0].unicode() < 128 && e[0].isLetter();
    QString full;
    if (drive && e.size() > 2 && e[2] == u'\\')
        full = platform::fullPath(e);
    else if (drive)
        full = e[0].toUpper() == folder[0].toUpper() ? platform::fullPath(folder + e.mid(2)) : platform::fullPath(e);
    else if (e.startsWith(u'\\'))
        full = platform::fullPath(folder.left(2) + e);
    else
        full = platform::fullPath(folder + e);
    return full;
}

QString SlideEntryPath(const QString& entry, const QString& showFolder)
{
    // A show may be written elsewhere, by hand, in any letter case: its entry names the file
    // its folders spell so.
    const QString full = SlideEntryFullPath(entry, showFolder);
    return full.isEmpty() ? full : platform::spelledAsOnDisk(full);
}

// With kept set, the path is not respelled as on disk. If D:\pics\a.bmp is missing and the show is
// in C:\shows, path becomes C:\shows\a.bmp; found stays false, as that second place is not checked
// here.
SlidePicture SlidePictureFile(const QString& entry, const QString& showFolder, bool kept)
{
    const auto read = kept ? SlideEntryFullPath : SlideEntryPath;
    SlidePicture s;
    QString p = read(entry, showFolder);
    if (p.isEmpty())
        p = entry;
    platform::ignoreErrors([&] { s.found = platform::fileExists(p); });
    s.path = p;
    if (!s.found) {
        s.bareName = p.mid(p.lastIndexOf(u'\\') + 1);
        // The bare name is written in the show as the entry was, in any letter case.
        const QString inFolder = read(s.bareName, showFolder);
        s.path = inFolder.isEmpty() ? platform::withBackslash(showFolder) + s.bareName : inFolder;
    }
    return s;
}
