/*
 * Fits a picture to the view by shrinking, then enlarging, then centring, each stage working on
 * the size the one before it left.
 */
#include "slideshow/Placement.h"

#include <cmath>

#include "platform/Text.h"

PicturePlacement ComputePlacement(const PlacementInput& in)
{
    PicturePlacement p;
    double w = in.width;
    double h = in.height;
    const double fw = in.viewWidth;
    const double fh = in.viewHeight;

    if (in.shrink && h > 0) {
        p.ratio = w / h;
        if (w > fw) {
            w = fw;
            h = platform::roundHalfEven(w / p.ratio);
            p.scaled = true;
        }
        if (h > fh) {
            h = fh;
            w = platform::roundHalfEven(h * p.ratio);
            p.scaled = true;
        }
    }

    // A shrunk picture already fills one direction, so the strict comparisons keep it out of here.
    // For example, 4800 x 2400 in a 12000 x 9000 view has ratio 2; 12000 / 2 = 6000 fits into
    // 9000, giving 12000 x 6000.
    if (in.enlarge && h > 0 && w / in.twipsPerPixelX >= 32 && h / in.twipsPerPixelY >= 32 && w < fw && h < fh) {
        p.scaled = true;
        p.ratio = w / h;
        if (fh < platform::roundHalfEven(fw / p.ratio)) {
            w = platform::roundHalfEven(fh * p.ratio);
            h = fh;
        } else {
            w = fw;
            h = platform::roundHalfEven(fw / p.ratio);
        }
    }

    p.width = w;
    p.height = h;
    if (in.exactHalves) {
        p.left = (fw - w) / 2;
        p.top = (fh - h) / 2;
    } else {
        p.left = std::trunc((fw - w) / 2);
        p.top = std::trunc((fh - h) / 2);
    }
    return p;
}
