// The rotation routine and the 90 and 180 degree commands.
#include "editing/Rotate.h"

#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QElapsedTimer>
#include <QPointer>
#include <cmath>
#include <vector>

using platform::ignoreErrors;

namespace editing {

bool RotateImage(const QImage& source, QImage& destination, float angle,
                 const std::function<bool(const QImage&)>& progress)
{
    const int sw = source.width(), sh = source.height();
    const int dw = destination.width(), dh = destination.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return true;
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

void RotatePicture(ui::PictureBox& source, ui::PictureBox& destination, float angle)
{
    QImage src = source.Image();
    QImage dst = destination.Image();
    if (!src.isNull())
        src = src.convertToFormat(QImage::Format_RGB32);
    if (!dst.isNull())
        dst = dst.convertToFormat(QImage::Format_RGB32);
    if (src.isNull() || dst.isNull() || dst.bits() == nullptr)
        throw platform::Error(platform::err::OutOfMemory);
    QPointer<ui::PictureBox> alive(&destination);
    const bool hadPicture = !gCurrentImage.isEmpty();
    const auto show = [&](const QImage& partial) {
        destination.PaintPicture(partial, 0, 0);
        destination.Refresh();
        ui::DoEvents();
        // Clear Screen (which makes no busy test) or the window's end may come meanwhile.
        return !alive.isNull() && (!hadPicture || !gCurrentImage.isEmpty());
    };
    if (!editing::RotateImage(src, dst, angle, show))
        throw platform::Error(platform::err::InvalidCall, QStringLiteral("turn stopped"));
    destination.PaintPicture(dst, 0, 0);
    destination.Refresh();
}

namespace editing {

bool rotateInto(MainViewFrm& f, float angle)
{
    try {
        RotatePicture(*f.PictureTemp, *f.MainImage, angle);
        return true;
    } catch (const platform::Error& e) {
        if (gCurrentImage.isEmpty()) {
            // The picture was cleared while the turn yielded: nothing is left to commit.
            emptyScratch(f);
            normalPointer();
            return false;
        }
        // A half-turned picture is never committed: the picture comes back as it was.
        ignoreErrors([&] { f.MainImage->setPicture(f.PictureTemp->Picture()); });
        layOut(f);
        emptyScratch(f);
        withdrawUndo(f);
        normalPointer();
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to rotate the current image.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kCritical + ui::kOKOnly, QStringLiteral("Corvala"));
        });
        return false;
    }
}

} // namespace editing

namespace {

using namespace editing;

// The literal the angles come from, in double precision.
constexpr double kPi = 3.14159265359;

void rotateCommand(MainViewFrm& f, const QString& undoCaption, bool quarter, float angle)
{
    if (!startPictureEdit(f, undoCaption))
        return;
    const double W = f.PictureTemp->Width(), H = f.PictureTemp->Height();
    ignoreErrors([&] {
        f.MainImage->setWidth(quarter ? H : W);
        f.MainImage->setHeight(quarter ? W : H);
    });
    layOut(f);
    if (!rotateInto(f, angle))
        return;
    emptyScratch(f);
    if (!commitEdit(f, kWriteFailed))
        return;
    finishEdit(f);
}

} // namespace

void MainViewFrm::mnu90CW_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 90\u00B0 CW"), true, float(-(kPi / 2)));
}

void MainViewFrm::mnu90CCW_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 90\u00B0 CCW"), true, float(kPi / 2));
}

void MainViewFrm::mnu180Degrees_Click()
{
    rotateCommand(*this, QString::fromUtf8("&Undo Rotate 180\u00B0"), false, float(kPi));
}
