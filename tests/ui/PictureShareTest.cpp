// An opaque picture that covers its box is shown without a copy; drawing still never
// touches the picture itself.
#include <gtest/gtest.h>
#include "TestMachine.h"
#include "ui/PictureBox.h"
#include <QWidget>

TEST(PictureShare, DrawingLeavesThePictureAndClsRestores)
{
    QWidget host;
    auto* box = new ui::PictureBox(&host);
    box->setBorderStyle(0);
    box->setAutoSize(true);
    box->setScaleMode(ui::kPixels);
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(qRgb(10, 20, 30));
    box->setPicture(pic);
    EXPECT_EQ(box->Image(), pic);
    box->setDrawMode(ui::kInvert);
    box->Line(5, 5, 20, 15, -1, true);
    EXPECT_EQ(box->Picture().pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(pic.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(box->Image().pixel(5, 5) & 0xFFFFFF, (~qRgb(10, 20, 30)) & 0xFFFFFF);
    box->Cls();
    EXPECT_EQ(box->Image(), pic);

    // A picture with transparency is still drawn on the back colour.
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    box->setBackColor(0x0000FF);
    box->setPicture(alpha);
    EXPECT_EQ(box->Image().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}
