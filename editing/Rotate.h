#pragma once
// Turning a picture by any angle: the rotation routine and the fixed rotation commands.
#include <QImage>
#include <QSizeF>
#include <functional>

class MainViewFrm;

namespace editing {

class PictureEdit;

// The rotation routine on the main window (RotatePicture): source turned onto canvas, which
// has its final size and fill, and shown as MainImage's drawing (the box taking the canvas's
// size), growing while the turn runs. False when the edit was cancelled or the window went
// meanwhile: then nothing more may touch the window.
bool turnOnto(MainViewFrm& f, PictureEdit& edit, const QImage& source, QImage canvas, float angle);
// "Unable to rotate the current image."
extern const QString kRotateFailed;

// Turns source into destination by angle (radians; positive turns counter-clockwise as
// seen on the screen, whose y axis points down), about the centre pixels (w / 2, h / 2)
// rounded down of both. Each destination pixel takes the source pixel at its own offset
// turned back by the angle, in polar form with the radius rounded; destination pixels
// whose source point lies outside the source keep what they held. Quarter turns and the
// half turn are exact. Both images are 32-bit. progress runs about every 50 ms; when it
// returns false the turn stops there. Returns false when stopped.
bool RotateImage(const QImage& source, QImage& destination, float angle,
                 const std::function<bool(const QImage&)>& progress = {});

// The Rotate Image dialog's canvas (twips) for a picture of W0 x H0 twips turned by a whole
// number of degrees (1..180), px and py twips per pixel: the turned picture's bounding box
// with a margin of two pixels, or the picture's own size when it is to be kept (and for
// 180 degrees).
struct CanvasSize {
    float width, height;
};
CanvasSize RotateCanvas(float W0, float H0, int degrees, bool preserve, double px, double py);

} // namespace editing

