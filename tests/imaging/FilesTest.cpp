// Loading and saving through drive paths, JPEG variants, thumbnails, error numbers.
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include "Fixtures.h"
#include "TestMachine.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace fixtures;

namespace {

// The inherited machine serves drive paths: writeFile and readFile take names like C:\x, while
// host turns one into the host path that the Qt and POSIX calls below need.
class PictureFiles : public corvtest::MachineTest {};

TEST_F(PictureFiles, LoadsByContentWhateverTheName)
{
    const QImage expected = pattern(7, 5, 40);
    // Each extension disagrees with the bytes or says nothing about them: two BMPs and a
    // true-colour PCX of the same pattern. A loader that chose its decoder by name would fail on
    // the .gif.
    machine.writeFile("C:\\Pics\\~undo.tmp", bmp(expected, 24, 40));
    machine.writeFile("C:\\Pics\\CORVSCR.DAT", pcx(expected, 8, 3, 40));
    machine.writeFile("C:\\Pics\\looks like.gif", bmp(expected, 8, 40));
    for (const char* name : {"C:\\Pics\\~undo.tmp", "C:\\Pics\\CORVSCR.DAT", "C:\\Pics\\looks like.gif"}) {
        QString text;
        // Starting at -1 makes the expected 0 prove that a successful load writes the number too.
        int number = -1;
        EXPECT_TRUE(samePixels(imaging::loadPicture(QString::fromLatin1(name), &text, &number), expected)) << name;
        EXPECT_EQ(number, 0);
        EXPECT_TRUE(text.isEmpty());
    }
}

TEST_F(PictureFiles, FailuresCarryTheSystemsNumbers)
{
    machine.writeFile("C:\\junk.bmp", "this is no picture at all");
    // A 40 by 40 picture at 24 bits has 120 bytes a row, 4854 in the whole file. The first 300
    // keep the 54 header bytes and just over two rows, so the header reads well and the pixels run
    // out; the expected answer is an error, not a partly filled picture.
    machine.writeFile("C:\\cut.bmp", bmp(pattern(40, 40, 40), 24, 40).left(300));
    struct Case { const char* path; int number; } cases[] = {
        {"C:\\missing.bmp", 53},
        {"C:\\NoFolder\\missing.bmp", 76},
        {"C:\\junk.bmp", 481},
        {"C:\\cut.bmp", 481},
        {"Q:\\nodrive.bmp", 68},
    };
    for (const Case& c : cases) {
        QString text;
        int number = 0;
        EXPECT_TRUE(imaging::loadPicture(QString::fromLatin1(c.path), &text, &number).isNull()) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
        EXPECT_EQ(text, platform::errorText(c.number)) << c.path;
    }
    try {
        imaging::loadPictureOrThrow("C:\\junk.bmp");
        ADD_FAILURE() << "no error raised";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 481);
    }
}

// A device, a named pipe, a socket and a folder are no pictures: each is refused before it is
// opened (opening the pipe would wait for a writer, and the device would be read until memory
// ran out), with the system's reason: not a regular file, or for a folder "Path/File access
// error".
TEST_F(PictureFiles, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(machine.host("C:\\pipe.bmp")).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(machine.host("C:\\sock.bmp"));
    // sun_path is a short fixed array. Strictly less leaves at least one byte of the zeroed
    // structure after the copied name as its terminator.
    ASSERT_LT(size_t(sockPath.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));
    // Binding creates the socket's entry in the folder; nothing needs to listen, and the entry
    // outlives the descriptor closed at the end.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    machine.makeHostDir(machine.host("C:\\folder.bmp"));
    // With the drive rooted at /dev, Y:\zero reaches the endless zero device of the host.
    platform::DriveInfo dev;
    dev.letter = QLatin1Char('Y');
    dev.hostRoot = QStringLiteral("/dev");
    machine.addDrive(dev);
    const std::pair<const char*, int> cases[] = {
        {"Y:\\zero", platform::err::NotAFile},
        {"C:\\pipe.bmp", platform::err::NotAFile},
        {"C:\\sock.bmp", platform::err::NotAFile},
        {"C:\\folder.bmp", platform::err::PathFileAccess},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        QString text;
        int number = 0;
        EXPECT_TRUE(imaging::loadPicture(QString::fromLatin1(path), &text, &number).isNull());
        EXPECT_EQ(number, expected);
        EXPECT_EQ(text, platform::errorText(expected));
        EXPECT_TRUE(imaging::loadThumbnail(QString::fromLatin1(path), QSize(64, 64), &text).isNull());
        EXPECT_EQ(text, platform::errorText(expected));
    }
    ::close(sock);
}

TEST_F(PictureFiles, JpegVariants)
{
    const QImage expected = pattern(32, 24, 3); // black, white and one colour: survives compression
    struct Case { const char* name; int components; bool progressive; } cases[] = {
        {"baseline", 3, false}, {"progressive", 3, true}, {"grey", 1, false}, {"greyProgressive", 1, true}, {"cmyk", 4, false},
    };
    for (const Case& c : cases) {
        const QString path = machine.writeFile(QStringLiteral("C:\\%1.jpg").arg(c.name), jpeg(expected, c.components, c.progressive, 100));
        const QImage img = imaging::loadPicture(QStringLiteral("C:\\%1.jpg").arg(c.name));
        ASSERT_EQ(img.size(), expected.size()) << c.name;
        // Compare away from colour edges, where subsampling blurs.
        const QRgb want = expected.pixel(0, 0), got = img.pixel(0, 0);
        const int g = qGray(want);
        // A one-component file keeps brightness alone, so its target is the grey from qGray, the
        // same conversion jpeg() uses when it fills the row.
        const QRgb target = c.components == 1 ? qRgb(g, g, g) : want;
        EXPECT_NEAR(qRed(got), qRed(target), 24) << c.name;
        EXPECT_NEAR(qGreen(got), qGreen(target), 24) << c.name;
        EXPECT_NEAR(qBlue(got), qBlue(target), 24) << c.name;
    }
}

TEST_F(PictureFiles, ThumbnailsDecodeSmallAndKeepProportions)
{
    // The box is 200 by 200 and the picture twice as wide as high, so width decides: 1600 / 200 =
    // 8, and 800 / 8 gives the expected height of 100.
    QImage big(1600, 800, QImage::Format_RGB32);
    big.fill(qRgb(10, 120, 200));
    machine.writeFile("C:\\big.jpg", jpeg(big, 3, false));
    // No palette is needed at 24 bits; 0 colours makes patternIndex() return 0 instead of dividing
    // by zero.
    machine.writeFile("C:\\big.bmp", bmp(big, 24, 0));
    machine.writeFile("C:\\small.bmp", bmp(pattern(20, 10, 4), 24, 4));
    for (const char* name : {"C:\\big.jpg", "C:\\big.bmp"}) {
        QSize full;
        const QImage t = imaging::loadThumbnail(QString::fromLatin1(name), QSize(200, 200), nullptr, &full);
        EXPECT_EQ(t.size(), QSize(200, 100)) << name;
        EXPECT_EQ(full, QSize(1600, 800)) << name;
        // One flat colour stays itself when scaled, so the tolerance of 8 has to cover compression
        // loss alone.
        EXPECT_NEAR(qBlue(t.pixel(100, 50)), 200, 8) << name;
    }
    EXPECT_EQ(imaging::loadThumbnail("C:\\small.bmp", QSize(200, 200)).size(), QSize(20, 10)); // never enlarged
}

TEST_F(PictureFiles, SavesBmpAs24BitAndJpegWithItsQuality)
{
    const QImage expected = pattern(13, 9, 40);
    ASSERT_TRUE(imaging::saveBmp("C:\\out.bmp", expected));
    const QByteArray data = machine.readFile("C:\\out.bmp");
    // The bit depth sits at offset 14 of the info header, which follows the 14-byte file header:
    // byte 28. The source image has 32 bits, so 24 shows a conversion.
    EXPECT_EQ(quint8(data[28]), 24);
    EXPECT_TRUE(samePixels(imaging::loadPicture("C:\\out.bmp"), expected));

    // Transparent parts become white.
    QImage clear(4, 4, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so dropping the alpha without blending onto white
    // would give black pixels.
    clear.fill(Qt::transparent);
    ASSERT_TRUE(imaging::saveBmp("C:\\clear.bmp", clear));
    EXPECT_EQ(imaging::loadPicture("C:\\clear.bmp").pixel(1, 1), qRgb(255, 255, 255));

    QImage noisy(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + 3 * y) % 256));
    qint64 previous = 0;
    // The qualities must rise, since each file has to be strictly larger than the one before;
    // starting from 0 bytes also rejects an empty first file.
    for (int q : {0, 10, 80, 100}) {
        const QString path = QStringLiteral("C:\\q%1.jpg").arg(q);
        ASSERT_TRUE(imaging::saveJpeg(path, noisy, q)) << q;
        const qint64 size = machine.readFile(path).size();
        EXPECT_GT(size, previous) << q;
        previous = size;
        EXPECT_EQ(imaging::loadPicture(path).size(), noisy.size());
    }
}

TEST_F(PictureFiles, SaveFailuresLeaveNothingBehind)
{
    QString text;
    int number = 0;
    EXPECT_FALSE(imaging::saveJpeg("C:\\NoFolder\\x.jpg", pattern(3, 3, 4), 80, &text, &number));
    EXPECT_EQ(number, 76);
    EXPECT_FALSE(imaging::saveBmp("C:\\x.bmp", QImage(), &text, &number));
    EXPECT_EQ(number, 481);
    EXPECT_FALSE(QFile::exists(machine.host("C:\\x.bmp")));

    // A read-only picture is not replaced, whoever runs the program.
    ASSERT_TRUE(imaging::saveBmp("C:\\locked.bmp", pattern(3, 3, 4)));
    const QString locked = machine.host("C:\\locked.bmp");
    const QByteArray before = machine.readFile("C:\\locked.bmp");
    // Taking away the write bits is not enough by itself to stop a save: root may write anyway,
    // and renaming a new file over this one needs write access to the folder, not to the file. The
    // 75 expected here calls for a look at the permission itself.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(imaging::saveBmp("C:\\locked.bmp", pattern(5, 5, 9), &text, &number));
    EXPECT_EQ(number, 75);
    EXPECT_FALSE(imaging::saveJpeg("C:\\locked.bmp", pattern(5, 5, 9), 80, &text, &number));
    EXPECT_EQ(number, 75);
    EXPECT_EQ(machine.readFile("C:\\locked.bmp"), before);
}

// A write the system refuses halfway (the disk full: here a file size limit, which the system
// reports the same way) gives the system's reason for JPEG as for BMP, never "Invalid picture",
// and leaves no file; so does a floppy whose capacity the picture would pass.
TEST_F(PictureFiles, AFullDiskIsDiskFullForEveryWriter)
{
    // The noise keeps the JPEG large, and the BMP takes 900 bytes a row, 270054 in all, so both
    // pass the 2000 bytes free on the floppy and the 4096-byte limit.
    QImage noisy(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7919 + y * 104729) & 255, (x * y * 31) & 255, (x ^ y) * 13 & 255));
    machine.writeFile("A:\\fill.bin", QByteArray(corvtest::TestMachine::FloppyCapacity - 2000, 'f'));
    struct Writer {
        const char* what;
        std::function<bool(const QString&, int*)> save;
    } writers[] = {
        {"JPEG", [&](const QString& p, int* n) { return imaging::saveJpeg(p, noisy, 100, nullptr, n); }},
        {"BMP", [&](const QString& p, int* n) { return imaging::saveBmp(p, noisy, nullptr, n); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        int number = 0;
        EXPECT_FALSE(w.save("A:\\x.out", &number));
        EXPECT_EQ(number, platform::err::DiskFull);
        EXPECT_FALSE(QFile::exists(machine.host("A:\\x.out")));

        rlimit was{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
        rlimit small = was;
        // Lowering the soft limit and leaving the hard one lets an ordinary process raise it again
        // afterwards.
        small.rlim_cur = 4096;
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // saver can report, so this must be in place before the limit is.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        number = 0;
        // The result is kept and checked later because the limit holds for the whole process: it
        // is lifted before anything else, such as the test log, has to write.
        const bool written = w.save("C:\\x.out", &number);
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        EXPECT_EQ(number, platform::err::DiskFull);
        EXPECT_FALSE(QFile::exists(machine.host("C:\\x.out")));
    }
}

TEST_F(PictureFiles, ExportOntoALinkKeepsTheLinkAndWritesTheFileItNames)
{
    for (const char* name : {"out.bmp", "out.jpg"}) {
        const QString named = machine.writeFile(QString("C:\\Photos\\") + name, "old picture");
        const QString link = machine.host("C:\\") + "/" + name;
        // The link lies in the drive's root and points to the file in Photos. A saver that renamed
        // its finished file over the given path would replace the link itself.
        QFile::link(named, link);
        const QString drivePath = QString("C:\\") + name;
        ASSERT_TRUE(QString(name).endsWith(".bmp") ? imaging::saveBmp(drivePath, pattern(3, 3, 4))
                                                  : imaging::saveJpeg(drivePath, pattern(3, 3, 4), 80))
            << name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << name;
        EXPECT_EQ(imaging::loadPicture(QString("C:\\Photos\\") + name).size(), QSize(3, 3)) << name;
    }
    // Hidden files are listed so that a leftover helper file would show.
    EXPECT_EQ(QDir(machine.host("C:\\Photos")).entryList(QDir::Files | QDir::Hidden), QStringList({"out.bmp", "out.jpg"}));
}

// The temporary picture's writer: the same file as saveBmp, replacing the old one whole, and
// the same refusals, with nothing left beside the target.
TEST_F(PictureFiles, TemporaryBmpIsTheSameFileAndRefusesAlike)
{
    const QImage picture = pattern(13, 9, 40);
    ASSERT_TRUE(imaging::saveBmp("C:\\durable.bmp", picture));
    // The first save puts a 90-byte file in place; the second must replace it with 414 bytes,
    // equal to what saveBmp wrote.
    ASSERT_TRUE(imaging::saveTemporaryBmp("C:\\quick.bmp", pattern(3, 3, 4)));
    ASSERT_TRUE(imaging::saveTemporaryBmp("C:\\quick.bmp", picture));
    EXPECT_EQ(machine.readFile("C:\\quick.bmp"), machine.readFile("C:\\durable.bmp"));
    EXPECT_EQ(QDir(machine.host("C:\\")).entryList(QDir::Files | QDir::Hidden).filter(".~").size(), 0);

    QString text;
    int number = 0;
    EXPECT_FALSE(imaging::saveTemporaryBmp("C:\\NoFolder\\x.bmp", picture, &text, &number));
    EXPECT_EQ(number, 76);
    EXPECT_FALSE(imaging::saveTemporaryBmp("C:\\x.bmp", QImage(), &text, &number));
    EXPECT_EQ(number, 481);
    EXPECT_FALSE(QFile::exists(machine.host("C:\\x.bmp")));
    const QByteArray before = machine.readFile("C:\\quick.bmp");
    QFile::setPermissions(machine.host("C:\\quick.bmp"), QFile::ReadOwner);
    EXPECT_FALSE(imaging::saveTemporaryBmp("C:\\quick.bmp", pattern(5, 5, 9), &text, &number));
    EXPECT_EQ(number, 75);
    EXPECT_EQ(machine.readFile("C:\\quick.bmp"), before);
    EXPECT_EQ(QDir(machine.host("C:\\")).entryList(QDir::Files | QDir::Hidden).filter(".~").size(), 0);
}

} // namespace
