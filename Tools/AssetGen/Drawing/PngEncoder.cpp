/*
 * Encodes a canvas as an 8-bit RGBA PNG in memory: libpng compresses the rows in turn and passes
 * its output to a callback that appends it to the caller's vector.
 */
#include "AssetGen/Drawing/PngEncoder.h"

#include <png.h>

#include "AssetGen/Drawing/Canvas.h"

namespace AssetGen {

namespace {

// Called repeatedly with pieces of the stream; the io pointer is the vector given to
// png_set_write_fn.
void appendData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

}  // namespace

// Earlier contents of out are discarded. After a false return it may hold part of a stream, so use
// it only on true.
bool PngEncoder::encode(const Canvas& canvas, std::vector<uint8_t>* out) {
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing here owns resources that the
    // jump would skip besides the structs destroyed below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendData, flushNothing);
    png_set_IHDR(png, info, canvas.getWidth(), canvas.getHeight(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const std::vector<uint8_t>& pixels = canvas.getPixels();
    // Canvas rows are packed without padding, so a row starts every width * 4 bytes.
    size_t stride = static_cast<size_t>(canvas.getWidth()) * 4;
    for (int y = 0; y < canvas.getHeight(); ++y) {
        png_write_row(png, const_cast<png_bytep>(pixels.data() + stride * y));
    }
    // Writes the closing chunk, so it must follow the last row and precede the destroy call.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace AssetGen
