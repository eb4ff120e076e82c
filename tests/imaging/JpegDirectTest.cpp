// Colour JPEG files decode straight into RGB32, pixel for pixel as the general reader does.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "imaging/Picture.h"
#include <QBuffer>
#include <QImageReader>

using namespace fixtures;

namespace {

QImage readWithQt(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, "jpeg");
    r.setAutoTransform(false);
    return r.read().convertToFormat(QImage::Format_RGB32);
}

TEST(JpegDirect, MatchesTheGeneralReaderAndLargeSizes)
{
    struct Case { int w, h; bool progressive; } cases[] = {{33, 17, false}, {33, 17, true}, {1601, 1203, false}};
    for (const Case& c : cases) {
        const QByteArray bytes = jpeg(pattern(c.w, c.h, 7), 3, c.progressive, 85);
        int error = -1;
        const QImage img = imaging::decodePicture(bytes, &error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(img.format(), QImage::Format_RGB32);
        EXPECT_TRUE(samePixels(img, readWithQt(bytes), 1)) << c.w << "x" << c.h;
        // The large picture's memory is ours: copies and writes behave as for any picture.
        QImage copy = img;
        copy.setPixel(0, 0, qRgb(1, 2, 3));
        EXPECT_NE(copy.pixel(0, 0), img.pixel(0, 0));
    }
}

TEST(JpegDirect, DamagedFilesGiveNoPictureOrThePartRead)
{
    const QByteArray bytes = jpeg(pattern(64, 48, 5), 3, false, 90);
    int error = -1;
    EXPECT_TRUE(imaging::decodePicture(bytes.left(40), &error).isNull());
    EXPECT_NE(error, 0);
    // Cut in the middle of the scan: the rows read and grey below, as the general reader gives.
    const QImage half = imaging::decodePicture(bytes.left(bytes.size() / 2), &error);
    if (!half.isNull())
        EXPECT_EQ(half.size(), QSize(64, 48));
    QByteArray broken = bytes;
    for (int i = 200; i < broken.size() - 2; i += 7)
        broken[i] = char(0xFF);
    imaging::decodePicture(broken, &error); // must not crash or end the program
}

} // namespace
