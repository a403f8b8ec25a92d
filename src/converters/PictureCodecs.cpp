/*
 * Passes pixels between QImage and the two coding libraries row by row, with the coded data held
 * in memory. Both libraries report a fatal error through a callback that must not return, so each
 * function sets a jump point first and the callbacks jump back to it for the clean-up. Encoding
 * gives an empty array on such an error, while decoding may still hand out the rows it had
 * finished. Warnings are swallowed on both sides.
 */
#include "converters/PictureCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace leafline {

namespace {

constexpr qint64 MaxPixels = qint64(100) * 1000 * 1000;

// base must stay the first member: libjpeg knows only a pointer to it, and onError casts that
// pointer back to the whole structure.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void onMessage(j_common_ptr, int) { } // warnings (such as a stream cut short) are not printed

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    // Three bytes per pixel in R, G, B order is what the compressor is told to expect below. Rows
    // are passed one at a time because QImage may pad them.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to the range baseline JPEG allows, which matters at low
    // quality.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied only after finishing the compression, as the buffer and its size are final from then
    // on. libjpeg allocates the buffer and leaves freeing it to the caller.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

QImage DecodeJpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    // Rows read before a fatal error are kept. Nothing that the long jump must restore lives
    // in this frame's variables: the picture is reached through a pointer set before it.
    const auto image = std::make_unique<QImage>();
    // Volatile because it changes after setjmp and is read after the jump; otherwise its value
    // there would be undefined.
    volatile int rowsDone = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return rowsDone > 0 ? *image : QImage();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size());
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    // Checked on the header, before memory for the pixels is taken. The product is formed in 64
    // bits; 10000 by 10000 is just allowed.
    if (qint64(cinfo.image_width) * cinfo.image_height > MaxPixels || cinfo.image_width == 0) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    cinfo.out_color_space = JCS_RGB; // grey and YCbCr alike; CMYK is refused by libjpeg here
    jpeg_start_decompress(&cinfo);
    *image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    // Rows that are not reached before an error remain white instead of holding random memory.
    image->fill(Qt::white);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(int(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        rowsDone = rowsDone + 1;
    }
    // After an early break libjpeg treats this call as a fatal error, so the function then leaves
    // through the jump above.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return *image;
}

namespace {

// The pointer is the byte array that EncodePng registered with png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void flushPng(png_structp) { }

// libpng requires that an error handler does not return; the jump lands in the clean-up branch of
// EncodePng.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngWarning(png_structp, png_const_charp) { }

} // namespace

QByteArray EncodePng(const QImage& image, int level)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Kept on the heap so that the pointer, set before setjmp, is all that has to survive a jump
    // while the array grows.
    const auto out = std::make_unique<QByteArray>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    // One branch serves both a missing info structure and a later jump. The order of the test
    // matters: the jump point is set only once info exists.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, out.get(), appendPng, flushPng);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    // The fastest levels also skip the search for the best row filter per row, which costs
    // more than the deflate itself; "up" alone keeps the files nearly as small.
    if (level <= 1)
        png_set_filter(png, 0, PNG_FILTER_UP);
    // The colour type must agree with the pixel format chosen above, since libpng takes three or
    // four bytes per pixel from a row accordingly.
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return *out;
}

} // namespace leafline
