// The thumbnail arithmetic: width limit first, then height, never enlarged, halves to even.
#include <gtest/gtest.h>

#include "browse/Fitting.h"

namespace {

TEST(Fitting, PicturesFitOneSixtyByOneTwenty)
{
    struct Case {
        int W, H, w, h;
    } cases[] = {
        {320, 240, 160, 120}, {800, 600, 160, 120}, {400, 300, 160, 120},
        {170, 150, 136, 120},  // 160 x 141 after the width step, then the height step
        {200, 400, 60, 120},   // the width step does not apply
        {200, 100, 160, 80},   {100, 300, 40, 120},
        {1000, 10, 160, 2},    {640, 10, 160, 2}, // 2.5 rounds to 2
        {80, 60, 80, 60},      {48, 48, 48, 48},   // never enlarged
        {165, 125, 158, 120},  // the empty thumbnail of an unreadable file
        {6000, 4000, 160, 107}, {4000, 6000, 80, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_EQ(browse::fitThumbnail(c.W, c.H), QSize(c.w, c.h));
    }
}

TEST(Fitting, CentringHalvesTowardZero)
{
    struct Case {
        double frame;
        int size, edge;
    } cases[] = {{165, 160, 2}, {165, 48, 58}, {125, 120, 2}, {125, 80, 22}, {125, 2, 61}, {165, 165, 0}, {160, 165, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(browse::centredEdge(c.frame, c.size), c.edge) << c.frame << " " << c.size;
}

} // namespace
