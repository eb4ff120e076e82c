// The thumbnail arithmetic shared by the preview and the thumbnail pages.
#include "browse/Fitting.h"

#include "platform/Text.h"

namespace browse {

QSize fitThumbnail(int W, int H)
{
    if (W <= 0 || H <= 0)
        return {qMax(W, 0), qMax(H, 0)};
    const double r = double(W) / double(H);
    int w = W, h = H;
    if (W > kThumbMaxW) {
        w = kThumbMaxW;
        h = int(platform::roundHalfEven(kThumbMaxW / r));
    }
    if (h > kThumbMaxH) {
        h = kThumbMaxH;
        w = int(platform::roundHalfEven(kThumbMaxH * r));
    }
    return {w, h};
}

int centredEdge(double frame, int size)
{
    return int(platform::roundHalfEven(frame - size)) / 2;
}

} // namespace browse
