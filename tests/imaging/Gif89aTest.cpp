// The animated-GIF control: size from the frames, all frames played, loop count, clearing.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "TestMachine.h"
#include "imaging/Gif89a.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

using namespace fixtures;

namespace {

// Loads small GIFs from the test machine's drive into the control and checks name, size, frame
// count and playing state. These are read straight after setFileName, so loading and clearing must
// be done when it returns. Playback to the end needs the event loop, which waitFor runs.
class Gif89aTest : public corvtest::MachineTest {};

// Lets events run until done() or a generous limit; returns done().
template <class F>
bool waitFor(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met by the last batch of events still counts after the time
    // limit.
    return done();
}

TEST_F(Gif89aTest, PlaysEveryFrameAndStopsAfterItsLoops)
{
    machine.writeFile("C:\\anim.gif", gifAnimation(8, 6, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}, 2, 1));
    imaging::Gif89a gif;
    gif.move(10, 20);
    gif.show();
    gif.setFileName("C:\\anim.gif");
    EXPECT_EQ(gif.fileName(), "C:\\anim.gif");
    EXPECT_EQ(gif.size(), QSize(8, 6));
    EXPECT_EQ(gif.pos(), QPoint(10, 20));
    EXPECT_EQ(gif.frameCount(), 3);
    EXPECT_TRUE(gif.isPlaying());
    QSet<int> seen;
    // The condition also records the current frame on each poll, before it looks at isPlaying, so
    // the last frame is caught too.
    EXPECT_TRUE(waitFor([&] { seen.insert(gif.currentFrame()); return !gif.isPlaying(); }));
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(Gif89aTest, EmptyOrUnreadableFileClearsTheControl)
{
    // Loop count 0 repeats forever, so playback can only end here because the next file replaces
    // it.
    machine.writeFile("C:\\anim.gif", gifAnimation(8, 6, {qRgb(255, 0, 0), qRgb(0, 255, 0)}, 2, 0));
    machine.writeFile("C:\\bad.gif", "GIF89a but nothing else");
    imaging::Gif89a gif;
    gif.show();
    gif.setFileName("C:\\anim.gif");
    EXPECT_TRUE(gif.isPlaying());
    gif.setFileName("C:\\bad.gif");
    EXPECT_EQ(gif.fileName(), "C:\\bad.gif");
    EXPECT_FALSE(gif.isPlaying());
    EXPECT_EQ(gif.size(), QSize(0, 0));
    // A frame far larger than the file could fill is refused before Qt's reader sees it.
    Writer huge;
    huge.bytes("GIF89a").u16(0).u16(0).u8(0).u8(0).u8(0);
    // 60000 x 60000 is 3.6 billion pixels, backed by two bytes of LZW data.
    huge.u8(0x2C).u16(0).u16(0).u16(60000).u16(60000).u8(0).u8(2).u8(2).u8(0x44).u8(0x01).u8(0).u8(0x3B);
    machine.writeFile("C:\\huge.gif", huge.d);
    // Plays a good file first, so the zeros below come from clearing, not from bad.gif.
    gif.setFileName("C:\\anim.gif");
    gif.setFileName("C:\\huge.gif");
    EXPECT_FALSE(gif.isPlaying());
    EXPECT_EQ(gif.frameCount(), 0);
    EXPECT_EQ(gif.size(), QSize(0, 0));
    gif.setFileName("C:\\anim.gif");
    gif.setFileName("");
    EXPECT_TRUE(gif.fileName().isEmpty());
    EXPECT_FALSE(gif.isPlaying());
    EXPECT_EQ(gif.size(), QSize(0, 0));
}

} // namespace
