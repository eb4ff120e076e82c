// The image library stand-in: current picture, sizes, handles, JPEG export.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "TestMachine.h"
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"

using namespace fixtures;

namespace {

// GetWidth, GetHeight and KavrilibSaveAsJPG take no handle: they act on one current picture shared
// by all callers, so it is reset before each test.
class Kavrilib : public corvtest::MachineTest {
protected:
    void SetUp() override { imaging::kavrilibReset(); }
};

TEST_F(Kavrilib, LoadMakesTheCurrentPicture)
{
    // The two pictures differ in size, so 640 x 480 or 30 x 20 tells which one is current.
    machine.writeFile("C:\\a.pcx", pcx(pattern(640, 480, 3), 8, 1, 3));
    TgaOptions o;
    machine.writeFile("C:\\b.tga", tga(pattern(30, 20, 40), 40, o));
    const qint32 a = imaging::KavrilibLoad("C:\\a.pcx", 1);
    ASSERT_NE(a, 0);
    EXPECT_EQ(imaging::GetWidth(), 640);
    EXPECT_EQ(imaging::GetHeight(), 480);
    EXPECT_EQ(imaging::KavrilibBitmap(a).size(), QSize(640, 480));

    const qint32 b = imaging::KavrilibLoad("C:\\b.tga", 1);
    ASSERT_NE(b, 0);
    // A fresh handle keeps the old one from reaching the new picture.
    EXPECT_NE(a, b);
    EXPECT_EQ(imaging::GetWidth(), 30);
    EXPECT_TRUE(imaging::KavrilibBitmap(a).isNull()); // only the latest picture is kept
    EXPECT_EQ(imaging::KavrilibBitmap(b).size(), QSize(30, 20));
}

TEST_F(Kavrilib, FailedLoadLeavesNoPictureAndNothingToSave)
{
    machine.writeFile("C:\\a.pcx", pcx(pattern(8, 8, 3), 8, 1, 3));
    // This load must succeed first; otherwise the zero sizes below would not show that a failed
    // load drops the earlier picture.
    ASSERT_NE(imaging::KavrilibLoad("C:\\a.pcx", 0), 0);
    EXPECT_EQ(imaging::KavrilibLoad("C:\\missing.pcx", 0), 0);
    EXPECT_EQ(imaging::GetWidth(), 0);
    EXPECT_EQ(imaging::GetHeight(), 0);
    EXPECT_EQ(imaging::KavrilibSaveAsJPG(80, "C:\\out.jpg"), 0);
    EXPECT_TRUE(machine.readFile("C:\\out.jpg").isEmpty());
}

TEST_F(Kavrilib, SavesTheCurrentPictureAsJpeg)
{
    machine.writeFile("C:\\a.bmp", bmp(pattern(64, 48, 40), 24, 40));
    ASSERT_NE(imaging::KavrilibLoad("C:\\a.bmp", 0), 0);
    EXPECT_EQ(imaging::KavrilibSaveAsJPG(80, "C:\\out.jpg"), 1);
    // Detection works on the written bytes, so the .jpg name alone cannot satisfy it.
    EXPECT_EQ(imaging::detectFormat(machine.readFile("C:\\out.jpg")), imaging::Format::Jpeg);
    EXPECT_EQ(imaging::loadPicture("C:\\out.jpg").size(), QSize(64, 48));
    // A picture is still current here, so the 0 comes from the destination folder, not from having
    // nothing to save.
    EXPECT_EQ(imaging::KavrilibSaveAsJPG(80, "C:\\NoFolder\\out.jpg"), 0);
}

} // namespace
