#pragma once
// Our own decoders. Each takes the whole file (or record) as bytes and returns a null
// QImage for data it cannot read; none of them reads outside its data or allocates more
// than the picture's declared size allows once that size has been checked against the data.
#include "imaging/Bytes.h"
#include <QImage>

class QImageReader;

namespace imaging::detail {

// BMP file ("BM" and its headers), packed DIB (info header, colours, bits), and a DIB
// whose header and bits lie apart (metafile records). colorUsage 1 = palette indices.
QImage decodeBmpFile(Bytes data);
// In icons and cursors, the fourth byte of a 32-bit pixel is alpha whatever the header size.
enum class DibAlpha { AsDeclared, FourthByte };
QImage decodePackedDib(Bytes data, int colorUsage = 0, DibAlpha alpha = DibAlpha::AsDeclared);
QImage decodeDib(Bytes header, Bytes bits, int colorUsage = 0, DibAlpha alpha = DibAlpha::AsDeclared);
// Plausible start of a packed DIB (header size and fields make sense).
bool looksLikePackedDib(Bytes data);

// Icons and cursors: the largest image, then the one with most colours.
QImage decodeIconFile(Bytes data);
bool looksLikeIconFile(Bytes data);

QImage decodePcx(Bytes data);
bool looksLikePcx(Bytes data);

QImage decodeTga(Bytes data);
bool looksLikeTga(Bytes data);

// Metafiles, played onto a picture of their own size (transparent where nothing is drawn).
QImage renderWmf(Bytes data);
QImage renderEmf(Bytes data);
bool looksLikeWmf(Bytes data);
bool looksLikeEmf(Bytes data);

// Colour JPEG files through libjpeg into an RGB32 picture; null for a damaged file.
// *unsupported is set for files it leaves to the general reader (grey, CMYK).
QImage decodeJpeg(Bytes data, bool* unsupported);
// The same at reduced size: the smallest DCT scaling (1/2, 1/4, 1/8) that still covers the
// picture fitted into box. fullSize receives the picture's own size. A file whose data ends
// early is refused (null), rather than shown with a grey part.
QImage decodeJpegReduced(Bytes data, const QSize& box, QSize* fullSize, bool* unsupported);
// A picture whose memory, when large, asks for huge pages (32-bit formats; others as QImage).
QImage largeImage(int width, int height, QImage::Format format);

// A picture through Qt's reader for the format ("gif", "png", "jpeg"); null when qtMayRead
// refuses it or its declared size is more than the data could fill (see plausibleSize).
QImage readWithQt(Bytes data, const char* format);
// What must hold before data goes to Qt's reader for the format: every length it declares
// lies within the data (PNG chunks), and the size it declares (GIF: screen and frames; PNG:
// header) is plausible for that much data. Formats without such checks pass.
bool qtMayRead(Bytes data, const char* format);
// A PNG signature, then chunks that each fit in the data up to IEND (or the data's end).
bool pngChunksFit(Bytes data);
// Qt's reader under the decoders' limits: no automatic turn, an allocation limit for kMaxPixels.
void limitQtReader(QImageReader& reader);
// A whole regular file no larger than any picture may be (a folder: error 75; a device, pipe
// or socket: error 321, refused before it is opened).
bool readPictureFile(const QString& hostPath, QByteArray* out, int* error);
// True when a width x height picture is allowed and, above kPlausibleFloor pixels, its
// data of dataBytes could describe it at pixelsPerByte at most.
bool plausibleSize(qint64 width, qint64 height, size_t dataBytes, qint64 pixelsPerByte);
// A new picture of an allowed size; throws std::bad_alloc when memory runs out, which
// decodePicture reports as error 7.
QImage newImage(qint64 width, qint64 height, QImage::Format format);
// Asks for huge pages for a big buffer about to be written whole (a no-op for small ones).
void adviseLargePages(void* data, size_t bytes);

// Windows-1252 text as the metafiles and old files hold it.
QString fromAnsi(const uchar* s, size_t n);

} // namespace imaging::detail
