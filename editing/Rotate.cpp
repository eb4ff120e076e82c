// The rotation routine and the 90 and 180 degree commands.
#include "editing/Rotate.h"

#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "imaging/Picture.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

#include <QElapsedTimer>
#include <QPointer>
#include <cmath>
#include <utility>
#include <vector>

using platform::ignoreErrors;

namespace editing {

namespace {

// The angles of the fixed turns as the commands pass them (single precision).
constexpr double kPiLiteral = 3.14159265359;
const float kQuarterCW = float(-(kPiLiteral / 2));
const float kQuarterCCW = float(kPiLiteral / 2);
const float kHalf = float(kPiLiteral);

// Quarter and half turns by index: the destination offset (dx, dy) from its centre takes the
// source offset (u, v) = (a dx + b dy, c dx + d dy) from the source's centre, which is what the
// polar routine gives for these angles (its rounded radius never moves a pixel there).
// Pixels without a source keep what they hold. Rows are done in bands, so that the source
// rows a band reads stay in the cache.
void turnByIndex(const QImage& source, QImage& destination, int a, int b, int c, int d)
{
    const int sw = source.width(), sh = source.height();
    const int dw = destination.width(), dh = destination.height();
    const int sx = sw / 2, sy = sh / 2, ox = dw / 2, oy = dh / 2;
    const qsizetype inStride = source.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype outStride = destination.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constBits());
    QRgb* outBits = reinterpret_cast<QRgb*>(destination.bits());
    constexpr int kBand = 64;
    for (int y0 = 0; y0 < dh; y0 += kBand) {
        const int y1 = std::min(dh, y0 + kBand);
        for (int x0 = 0; x0 < dw; x0 += kBand) {
            const int x1 = std::min(dw, x0 + kBand);
            for (int y = y0; y < y1; ++y) {
                QRgb* out = outBits + qsizetype(y) * outStride;
                const int dy = y - oy;
                for (int x = x0; x < x1; ++x) {
                    const int dx = x - ox;
                    const int px = sx + a * dx + b * dy, py = sy + c * dx + d * dy;
                    if (unsigned(px) < unsigned(sw) && unsigned(py) < unsigned(sh))
                        out[x] = in[qsizetype(py) * inStride + px];
                }
            }
        }
    }
}

} // namespace

bool RotateImage(const QImage& source, QImage& destination, float angle,
                 const std::function<bool(const QImage&)>& progress)
{
    const int sw = source.width(), sh = source.height();
    const int dw = destination.width(), dh = destination.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return true;
    // y points down: the clockwise quarter reads (dy, -dx), the counter-clockwise (-dy, dx).
    if (angle == kQuarterCW) {
        turnByIndex(source, destination, 0, 1, -1, 0);
        return true;
    }
    if (angle == kQuarterCCW) {
        turnByIndex(source, destination, 0, -1, 1, 0);
        return true;
    }
    if (angle == kHalf || angle == -kHalf) {
        turnByIndex(source, destination, -1, 0, 0, -1);
        return true;
    }
    const int sx = sw / 2, sy = sh / 2, ox = dw / 2, oy = dh / 2;
    const int R = std::max(ox, oy);

    std::vector<const QRgb*> in(static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
        in[size_t(y)] = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    std::vector<QRgb*> out(static_cast<size_t>(dh));
    for (int y = 0; y < dh; ++y)
        out[size_t(y)] = reinterpret_cast<QRgb*>(destination.scanLine(y));

    // A point outside either picture is skipped: it reads as no colour, writes nowhere.
    const auto read = [&](int x, int y, QRgb* c) {
        if (x < 0 || y < 0 || x >= sw || y >= sh)
            return false;
        *c = in[size_t(y)][x];
        return true;
    };
    const auto write = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < dw && y < dh)
            out[size_t(y)][x] = c;
    };

    // The offset (i, j) has polar angle t and radius rho; its source offset is the rounded
    // radius r at angle t + a: r (cos(t + a), sin(t + a)) = r / rho (i cos a - j sin a,
    // j cos a + i sin a), which needs no arctangent, sine or cosine per pixel.
    const double ca = std::cos(double(angle)), sa = std::sin(double(angle));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i <= R; ++i) {
        for (int j = 0; j <= R; ++j) {
            int u = 0, v = 0;
            const qint64 sq = qint64(i) * i + qint64(j) * j;
            if (sq != 0) {
                const double rho = std::sqrt(double(sq));
                const double k = std::nearbyint(rho) / rho;
                u = int(std::nearbyint(k * (i * ca - j * sa)));
                v = int(std::nearbyint(k * (j * ca + i * sa)));
            }
            QRgb c1 = 0, c2 = 0, c3 = 0, c4 = 0;
            const bool h1 = read(sx + u, sy + v, &c1);
            const bool h2 = read(sx - u, sy - v, &c2);
            const bool h3 = read(sx + v, sy - u, &c3);
            const bool h4 = read(sx - v, sy + u, &c4);
            if (h1)
                write(ox + i, oy + j, c1);
            if (h2)
                write(ox - i, oy - j, c2);
            if (h3)
                write(ox + j, oy - i, c3);
            if (h4)
                write(ox - j, oy + i, c4);
        }
        if (progress && clock.elapsed() >= 50) {
            if (!progress(destination))
                return false;
            clock.restart();
        }
    }
    return true;
}

CanvasSize RotateCanvas(float W0, float H0, int A, bool preserve, double px, double py)
{
    constexpr double pi = 3.14159265359;
    if (A == 180 || preserve)
        return {W0, H0};
    if (A == 90)
        return {H0, W0};
    // Past 90 degrees the sides change places and the rest of the angle does the same.
    const double w = A < 90 ? W0 : H0, h = A < 90 ? H0 : W0;
    const double t = (A < 90 ? A : A - 90) * pi / 180;
    return {float(w * std::cos(t) + h * std::sin(t) + 2 * px), float(h * std::cos(t) + w * std::sin(t) + 2 * py)};
}

} // namespace editing

namespace editing {

const QString kRotateFailed = QStringLiteral("Unable to rotate the current image.");

bool turnOnto(MainViewFrm& f, PictureEdit& edit, const QImage& source, QImage canvas, float angle)
{
    // The canvas is unshared while the routine takes its rows, so the partial drawings shown
    // meanwhile are the canvas itself, never copies of it.
    QPointer<ui::PictureBox> alive(f.MainImage);
    bool shown = false;
    const auto show = [&](const QImage& partial) {
        if (!shown)
            shown = showEdited(f, edit, partial);
        else
            f.MainImage->PaintPicture(partial, 0, 0);
        f.MainImage->Refresh();
        // Clear Screen (which makes no busy test) or the window's end may come meanwhile.
        return edit.yield() && !alive.isNull();
    };
    if (!RotateImage(source, canvas, angle, show))
        return false;
    if (alive.isNull() || edit.cancelled())
        return false;
    if (!shown)
        return showEdited(f, edit, canvas);
    ignoreErrors([&] { f.MainImage->PaintPicture(canvas, 0, 0); });
    return true;
}

} // namespace editing

namespace {

using namespace editing;

void rotateCommand(MainViewFrm& f, const QString& undoCaption, bool quarter, float angle)
{
    if (busy() || gCurrentImage.isEmpty())
        return;
    PictureEdit edit(f, undoCaption);
    if (!startPictureEdit(f, edit))
        return;
    const auto turn = [&](const QImage& source) {
        // The canvas is the cleared picture box: its back colour where no source pixel falls.
        QImage canvas = imaging::newPicture(quarter ? source.height() : source.width(),
                                            quarter ? source.width() : source.height());
        if (!canvas.isNull()) {
            canvas.fill(ui::toQColor(f.MainImage->BackColor()));
            RotateImage(source, canvas, angle);
        }
        return canvas;
    };
    if (!changePicture(f, edit, kRotateFailed, turn))
        return;
    layOut(f);
    if (!edit.commit(kWriteFailed))
        return;
    finishEdit(f);
}

} // namespace

void MainViewFrm::mnu90CW_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 90\u00B0 CW"), true, kQuarterCW);
}

void MainViewFrm::mnu90CCW_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 90\u00B0 CCW"), true, kQuarterCCW);
}

void MainViewFrm::mnu180Degrees_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 180\u00B0"), false, kHalf);
}
