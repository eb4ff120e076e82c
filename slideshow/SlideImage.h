#pragma once
// The picture of the full-screen view (Image1): an image box that shows its picture at its
// own size, or, with Stretch on, scaled to the box. The scaled picture is made once per size
// and kept, so a repaint never scales again.
//
// A picture may arrive already reduced (decoded at a smaller size than the file's own);
// its own size is then given with it and is what the box takes as its size.
#include <QImage>
#include <QSize>

#include "ui/Controls.h"

class SlideImage : public ui::ControlT<QWidget> {
public:
    explicit SlideImage(QWidget* parent);

    // Gives the box a picture; the box takes the picture's own size (in pixels).
    void setPicture(QImage image, QSize ownSize = {});
    void clearPicture();
    bool hasPicture() const { return !image_.isNull(); }
    QSize ownSize() const { return ownSize_; }
    const QImage& picture() const { return image_; }

    bool Stretch() const { return stretch_; }
    void setStretch(bool on);

    // Makes the scaled picture for the current size now (instead of at the first paint).
    void prepare();
    // The picture as drawn: the scaled one with Stretch on, else the picture itself.
    const QImage& shownImage() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    QSize ownSize_;
    QImage scaled_;
    bool stretch_ = false;
};
