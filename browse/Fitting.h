#pragma once
// The thumbnail arithmetic of the Open Image preview and the thumbnail pages: a picture of
// W x H pixels fits 160 x 120, the width limit first, never enlarged; halves round to even.
#include <QSize>

namespace browse {

constexpr int kThumbMaxW = 160;
constexpr int kThumbMaxH = 120;

QSize fitThumbnail(int W, int H);
// The left (or top) edge that centres `size` in `frame`: the difference rounded, then halved
// toward zero.
int centredEdge(double frame, int size);

} // namespace browse
