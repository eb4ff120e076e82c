// JPEG decoding straight into a 32-bit picture. Opening a large photo is dominated by
// touching the freshly allocated pixels, so the picture's memory asks for huge pages (largeImage), and the
// decoder writes the final pixel layout directly (no RGB888 pass, no second buffer).
#include "imaging/Decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

namespace imaging::detail {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated = false;
};

[[noreturn]] void onError(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1);
}

void onMessage(j_common_ptr) {}

// Warnings are counted as the library counts them; the data ending early is noted.
void onEmit(j_common_ptr c, int level)
{
    if (level >= 0)
        return;
    if (c->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(c->err)->truncated = true;
    ++c->err->num_warnings;
}

enum class Result { Done, Failed, Unsupported };

// Runs the decoder; the picture lives in the caller's frame so a jump leaves it intact.
Result run(jpeg_decompress_struct* c, ErrorManager* err, Bytes data, QImage* out, const QSize& box = {}, QSize* fullSize = nullptr)
{
    if (setjmp(err->jump))
        return Result::Failed;
    jpeg_create_decompress(c);
    jpeg_mem_src(c, data.p, static_cast<unsigned long>(data.n));
    if (jpeg_read_header(c, TRUE) != JPEG_HEADER_OK)
        return Result::Failed;
    // A header promising far more pixels than the data could hold is not decoded (the
    // decoder would fill the rest and touch all of that memory for a few bytes).
    if (!plausibleSize(c->image_width, c->image_height, data.n, 1024))
        return Result::Failed;
    // Colour photos only; grey and CMYK files keep the general reader and its formats.
    if (c->num_components != 3 || (c->jpeg_color_space != JCS_YCbCr && c->jpeg_color_space != JCS_RGB))
        return Result::Unsupported;
    if (fullSize)
        *fullSize = QSize(int(c->image_width), int(c->image_height));
    // DCT scaling: the smallest of 1/1, 1/2, 1/4, 1/8 that still covers the box.
    if (box.isValid()) {
        const QSize fit = QSize(int(c->image_width), int(c->image_height)).scaled(box, Qt::KeepAspectRatio);
        for (unsigned d : {8u, 4u, 2u}) {
            if (c->image_width / d >= unsigned(fit.width()) && c->image_height / d >= unsigned(fit.height())) {
                c->scale_num = 1;
                c->scale_denom = d;
                break;
            }
        }
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    c->out_color_space = JCS_EXT_BGRX;
#else
    c->out_color_space = JCS_EXT_XRGB;
#endif
    jpeg_start_decompress(c);
    if (c->output_components != 4 || !sizeAllowed(c->output_width, c->output_height))
        return Result::Failed;
    *out = largeImage(int(c->output_width), int(c->output_height), QImage::Format_RGB32);
    if (out->isNull())
        return Result::Failed;
    while (c->output_scanline < c->output_height) {
        JSAMPROW row = out->scanLine(int(c->output_scanline));
        if (jpeg_read_scanlines(c, &row, 1) != 1)
            return Result::Failed;
    }
    jpeg_finish_decompress(c);
    return Result::Done;
}

} // namespace

QImage decodeJpegReduced(Bytes data, const QSize& box, QSize* fullSize, bool* unsupported)
{
    *unsupported = false;
#ifdef JCS_EXTENSIONS
    jpeg_decompress_struct c{};
    ErrorManager err{};
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    err.pub.emit_message = onEmit;
    QImage image;
    const Result r = run(&c, &err, data, &image, box, fullSize);
    jpeg_destroy_decompress(&c);
    if (r == Result::Unsupported)
        *unsupported = true;
    // A file that ends early would show grey where its data is missing: refused.
    return r == Result::Done && !err.truncated ? image : QImage();
#else
    *unsupported = true;
    return {};
#endif
}

QImage decodeJpeg(Bytes data, bool* unsupported)
{
    *unsupported = false;
#ifdef JCS_EXTENSIONS
    jpeg_decompress_struct c{};
    ErrorManager err{};
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    QImage image;
    const Result r = run(&c, &err, data, &image);
    jpeg_destroy_decompress(&c);
    if (r == Result::Unsupported)
        *unsupported = true;
    return r == Result::Done ? image : QImage();
#else
    *unsupported = true;
    return {};
#endif
}

} // namespace imaging::detail
