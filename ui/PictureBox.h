#pragma once
// Picture box and image control.
//
// A picture box keeps a persistent image (what AutoRedraw keeps): the picture with every
// drawing on it. Drawing (Line, PSet, Cls, PaintPicture) goes to that image and is never
// lost on repaint; Point reads it. Coordinates are in the box's ScaleMode (twips or
// pixels). DrawMode kInvert inverts each pixel of a line or box outline exactly once, so
// drawing the same figure twice restores the picture. With AutoSize the box takes its
// picture's size. Image() is the persistent image, Picture() the picture last assigned.
#include <QImage>
#include <QWidget>

#include "ui/Controls.h"

namespace ui {

class PictureBox : public ControlT<QWidget> {
public:
    explicit PictureBox(QWidget* parent);

    const QImage& Picture() const { return picture_; }
    // A new picture: the persistent image becomes the picture on the back colour; fires
    // Change, and Resize when AutoSize changes the size.
    void setPicture(const QImage& picture);
    // The persistent image (picture plus drawing), the size of the box or of its picture.
    QImage Image() const;

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double ScaleWidth() const { return width() * unitsPerPixelX(); }
    double ScaleHeight() const { return height() * unitsPerPixelY(); }
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int mode);
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w);
    void setBackColor(long color) override;
    void setForeColor(long color) override;
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    double CurrentX = 0, CurrentY = 0;

    double unitsPerPixelX() const override;
    double unitsPerPixelY() const override;

    // Line (x1, y1)-(x2, y2), colour (-1 = ForeColor), B (box) and BF (filled box).
    void Line(double x1, double y1, double x2, double y2, long color = -1, bool box = false, bool fill = false);
    void PSet(double x, double y, long color = -1);
    // The colour 0x00BBGGRR of a point, -1 outside the box.
    long Point(double x, double y) const;
    // Clears the drawing: the picture on the back colour.
    void Cls();
    // Copies (part of) a picture scaled into the box. Omitted sizes (< 0 or NaN) take the
    // picture's; a negative destination width or height mirrors the copy.
    void PaintPicture(const QImage& source, double x1, double y1, double width1 = qQNaN(), double height1 = qQNaN(),
                      double x2 = 0, double y2 = 0, double width2 = qQNaN(), double height2 = qQNaN(),
                      int opcode = kSrcCopy);
    void Refresh() { update(); }

    std::function<void()> Change;   // a new picture
    std::function<void()> Resize;   // the box changed size
    std::function<void()> Paint;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool firesOwnClick() const override { return true; }

private:
    QPoint toPixel(double x, double y) const;
    void ensureCanvas();
    void noticeResize();
    void plot(int x, int y, QRgb color);
    void drawPixelLine(QPoint a, QPoint b, QRgb color);
    QImage picture_;
    QImage canvas_;
    bool autoSize_ = false;
    bool autoRedraw_ = false;
    int scaleMode_ = kTwips;
    int drawMode_ = kCopyPen;
    int drawWidth_ = 1;
    int borderStyle_ = 0;
    bool painting_ = false;
    QSize lastSize_;
};

// The image control: shows a picture, sized to it unless Stretch scales the picture to the control.
class Image : public ControlT<QWidget> {
public:
    explicit Image(QWidget* parent);
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    bool isLightweight() const override { return true; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool firesOwnClick() const override { return true; }

private:
    QImage picture_;
    bool stretch_ = false;
};

} // namespace ui
