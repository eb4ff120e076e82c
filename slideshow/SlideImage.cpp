#include "slideshow/SlideImage.h"

#include <QPainter>
#include <QPaintEvent>

SlideImage::SlideImage(QWidget* parent) : ui::ControlT<QWidget>(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(0, 0);
}

void SlideImage::setPicture(QImage image, QSize ownSize)
{
    image_ = std::move(image);
    ownSize_ = ownSize.isValid() && !ownSize.isEmpty() ? ownSize : image_.size();
    scaled_ = QImage();
    if (!stretch_)
        resize(ownSize_);
    update();
}

void SlideImage::clearPicture()
{
    image_ = QImage();
    scaled_ = QImage();
    ownSize_ = QSize();
    update();
}

void SlideImage::setStretch(bool on)
{
    if (stretch_ == on)
        return;
    stretch_ = on;
    if (!stretch_) {
        scaled_ = QImage();
        // Without scaling the box shows the picture at its own size again.
        if (!image_.isNull())
            resize(ownSize_);
    }
    update();
}

void SlideImage::prepare()
{
    if (image_.isNull())
        return;
    const QSize target = size();
    if (!stretch_ || target.isEmpty() || target == image_.size()) {
        scaled_ = QImage();
        return;
    }
    if (scaled_.size() != target)
        scaled_ = image_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage& SlideImage::shownImage() const
{
    return (stretch_ && !scaled_.isNull()) ? scaled_ : image_;
}

void SlideImage::paintEvent(QPaintEvent* e)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    if (stretch_ && size() != image_.size()) {
        prepare();
        p.drawImage(e->rect(), scaled_, e->rect());
    } else if (size() == image_.size()) {
        p.drawImage(e->rect(), image_, e->rect());
    } else {
        // A reduced picture shown without scaling (cannot happen through the view's
        // placement, but never draw it wrongly): draw it at its own size.
        p.drawImage(QRect(QPoint(0, 0), ownSize_), image_);
    }
}
