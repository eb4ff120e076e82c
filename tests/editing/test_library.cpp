// ImportImageFile and SaveAsJpeg over the image library.
#include "EditTest.h"

#include "editing/ImageLibrary.h"
#include "imaging/Kavrilib.h"
#include "platform/Error.h"

#include <QBuffer>
#include <QFile>

namespace edittest {
namespace {

// Checks bringing a picture file into MainImage and writing the shown picture out as a JPEG. The
// tests place files on the test machine, run the routine, then compare pixels through shown() or
// bytes through machine.readFile. SaveAsJpeg reports through the global gMsgAnswer, non-zero after
// a written file and 0 after a failure, so it is read right after the call. When the current file
// cannot be read, the export goes through a temporary bitmap.
class Library : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        imaging::kavrilibReset();
        machine.makeHostDir(machine.host("C:\\out"));
    }
    QByteArray encoded(const QImage& img, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, format);
        return bytes;
    }
    QString tempBmp() { return GetTempDir() + "~temp.BMP"; }
};

TEST_F(Library, ImportDrawsThePictureAndSizesTheTarget)
{
    open(pattern(8, 8));
    const QImage pic = pattern(640, 480);
    machine.writeFile("C:\\in\\a.bmp", encoded(pic, "BMP"));
    ImportImageFile(*frm().MainImage, "C:\\in\\a.bmp", 1);
    // Sizes are in twips at 15 per pixel: 640 x 15 = 9600 and 480 x 15 = 7200.
    EXPECT_EQ(frm().MainImage->Width(), 9600);
    EXPECT_EQ(frm().MainImage->Height(), 7200);
    EXPECT_EQ(shown(), pic);
}

TEST_F(Library, FailedImportLeavesTheTargetAndRaises)
{
    open(pattern(30, 20));
    machine.writeFile("C:\\in\\bad.pcx", QByteArray("\x0A\x05\x01\x08 not a picture", 20));
    struct Case {
        const char* path;
        int error;
    } cases[] = {{"C:\\in\\missing.pcx", platform::err::FileNotFound}, {"C:\\in\\bad.pcx", platform::err::InvalidPicture}};
    for (const Case& c : cases) {
        // Stays 0 if nothing is thrown, so an import that fails silently also breaks the
        // comparison below.
        int raised = 0;
        try {
            ImportImageFile(*frm().MainImage, QString::fromLatin1(c.path), 1);
        } catch (const platform::Error& e) {
            raised = e.number();
        }
        EXPECT_EQ(raised, c.error) << c.path;
        EXPECT_EQ(shown(), pattern(30, 20));
    }
}

TEST_F(Library, SaveAsJpegDirectlyAtTenTimesTheIndex)
{
    open(pattern(64, 48));
    // The index is scaled by 10 for saveJpeg: 8, 0 and 10 stand for 80, 0 and 100.
    for (qint16 index : {qint16(8), qint16(0), qint16(10)}) {
        SaveAsJpeg(*frm().MainImage, index, "C:\\out\\a.jpg");
        EXPECT_NE(gMsgAnswer, 0);
        // The reference goes through the same encoder, so the two files can be compared byte for
        // byte although JPEG is lossy.
        ASSERT_TRUE(imaging::saveJpeg("C:\\out\\want.jpg", pattern(64, 48), index * 10));
        EXPECT_EQ(machine.readFile("C:\\out\\a.jpg"), machine.readFile("C:\\out\\want.jpg")) << index;
        EXPECT_FALSE(QFile::exists(machine.host(tempBmp())));
    }
}

TEST_F(Library, FallbackExportsThePictureAsShown)
{
    // Red fills columns 0 to 19 and blue 20 to 39, so a flipped picture can be told from the
    // stored one.
    QImage halves(40, 30, QImage::Format_RGB32);
    halves.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    open(halves);
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage asShown = shown();
    // The current file cannot be read any more: the picture as shown goes through ~temp.BMP.
    machine.writeFile(gCurrentImage, QByteArray("garbage"));
    SaveAsJpeg(*frm().MainImage, 10, "C:\\out\\b.jpg");
    EXPECT_NE(gMsgAnswer, 0);
    EXPECT_EQ(shown(), asShown);
    const QImage written = fileAt("C:\\out\\b.jpg");
    ASSERT_EQ(written.size(), asShown.size());
    // Lossy compression shifts colours, hence a threshold instead of equality; columns 5 and 35
    // lie well away from the colour edge at 20.
    EXPECT_GT(qBlue(written.pixel(5, 15)), 200);   // flipped: blue on the left
    EXPECT_GT(qRed(written.pixel(35, 15)), 200);
    EXPECT_FALSE(QFile::exists(machine.host(tempBmp())));

    // No JPEG can be written: 0, and still no ~temp.BMP left behind.
    SaveAsJpeg(*frm().MainImage, 8, "C:\\no such folder\\c.jpg");
    EXPECT_EQ(gMsgAnswer, 0);
    EXPECT_FALSE(QFile::exists(machine.host(tempBmp())));
}

TEST_F(Library, TemporaryBitmapThatCannotBeWrittenGivesNoJpeg)
{
    open(pattern(40, 30));
    machine.writeFile(gCurrentImage, QByteArray("garbage"));
    machine.makeHostDir(machine.host(tempBmp()));   // the name is taken by a folder
    SaveAsJpeg(*frm().MainImage, 8, "C:\\out\\d.jpg");
    EXPECT_EQ(gMsgAnswer, 0);
    EXPECT_FALSE(QFile::exists(machine.host("C:\\out\\d.jpg")));
}

} // namespace
} // namespace edittest
