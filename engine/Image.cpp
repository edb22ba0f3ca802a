/*
 * Decodes PNG and JPEG bytes into tightly packed 8-bit RGBA rows, top row first, and encodes such
 * rows again. Loading runs from initWithImageFile() to initWithImageData(), which picks a decoder
 * by the leading bytes and fills the members only on success; saving picks an encoder by the file
 * name's ending. The init methods clear the image first, so a failed load leaves it without
 * pixels. The JPEG code and the PNG writer leave library errors by longjmp and release the
 * library's objects at the setjmp.
 */
#include "engine/Image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libjpeg's headers need size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/FileSystem.h"

namespace engine {

namespace {

// The long long parameters hold an unsigned 32-bit width from a file header without turning it
// negative. The product is formed only after both sides have passed kMaxSide.
bool sizeAcceptable(long long width, long long height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           width * height <= Image::kMaxPixels;
}

bool decodePNG(const void* data, std::size_t size, int& width, int& height, bool& hasAlpha,
               std::vector<std::uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified read API requires a zeroed structure with the version filled in before
    // the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Checked on the header alone, before the pixel buffer is allocated, so a small file that
    // claims a huge picture costs no memory.
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Must be read before the next line replaces the file's own format with the wanted output
    // format.
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for RGBA makes libpng expand grey, palette and 16-bit pictures to four 8-bit
    // channels, with alpha 255 where the file has none.
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format just set: 100 x 50 pixels at 4 bytes make 20000.
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// The base member must stay first: libjpeg holds a pointer to it, and the callbacks cast that
// pointer back to the whole structure.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

// libjpeg requires that error_exit does not return; its default ends the process. The jump lands
// at the setjmp of the decoder or encoder that is running.
void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

// A JPEG cut short is decoded by libjpeg with grey filler and only a warning; we count it as
// damage so that a half-downloaded picture is never shown or cached.
void onJpegMessage(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<JpegErrorManager*>(info->err);
    // Negative levels are warnings. The other warnings and the trace messages are dropped, so
    // lesser damage still yields a picture.
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)) {
        err->truncated = true;
    }
}

// Everything that outlives a longjmp is created before setjmp; the output vector belongs to
// the caller.
bool decodeJPEG(const void* data, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>& pixels) {
    jpeg_decompress_struct info;
    JpegErrorManager err;
    // With the structure zeroed, the jump branch can call jpeg_destroy_decompress() even if
    // creation itself fails. It has to come before info.err is set, which it would otherwise wipe.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.base.emit_message = onJpegMessage;
    err.truncated = false;
    std::vector<std::uint8_t> row;
    // Gives 0 when the jump point is set and 1 when onJpegError() comes back here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!sizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these pictures are read as four
    // components and converted by hand below.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if ((cmyk && components != 4) || (!cmyk && components != 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t w = info.output_width;
    const std::size_t h = info.output_height;
    // Filling with 255 makes the picture opaque in advance; the loop writes just the three colour
    // bytes of each pixel.
    pixels.assign(w * h * 4, 255);
    row.resize(w * static_cast<std::size_t>(components));
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines() advances output_scanline.
        std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        std::uint8_t* out = pixels.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* in = row.data() + x * static_cast<std::size_t>(components);
            if (cmyk) {
                // Adobe writes CMYK inverted: each byte already is 255 minus the ink.
                unsigned k = in[3];
                // With both values inverted, the product scales the colour by how little black
                // there is: 200 with k = 128 gives 25600 / 255 = 100, and 255 with k = 255 stays
                // white.
                out[x * 4 + 0] = static_cast<std::uint8_t>(in[0] * k / 255);
                out[x * 4 + 1] = static_cast<std::uint8_t>(in[1] * k / 255);
                out[x * 4 + 2] = static_cast<std::uint8_t>(in[2] * k / 255);
            } else {
                out[x * 4 + 0] = in[0];
                out[x * 4 + 1] = in[1];
                out[x * 4 + 2] = in[2];
            }
        }
    }
    bool complete = info.output_scanline == info.output_height;
    // Called only when all rows were read; libjpeg treats an earlier finish as an error.
    if (complete) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tested after the finish, which reads on to the end marker and can still discover that the
    // data was cut short.
    if (!complete || err.truncated) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Writes the colour bytes as they are and drops alpha without blending, so transparent pixels show
// whatever colour they store.
bool encodeJPEGRows(const std::vector<std::uint8_t>& rgba, int width, int height, int quality,
                    std::string& out) {
    jpeg_compress_struct info;
    JpegErrorManager err;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.truncated = false;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one with malloc and grows it as needed. It belongs to
    // this function, hence the free() after the copy.
    jpeg_mem_dest(&info, &buffer, &bufferSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and must precede jpeg_set_quality(), since it
    // installs a default quality of its own.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(info.next_scanline) * width * 4;
        // Packs four bytes per pixel into three: pixel 2 moves from offset 8 to offset 6.
        for (int x = 0; x < width; ++x) std::memcpy(&row[static_cast<std::size_t>(x) * 3], in + x * 4, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied after the finish, which flushes the last bytes and settles bufferSize.
    out.assign(reinterpret_cast<const char*>(buffer), bufferSize);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

// libpng requires that an error handler does not return; this one jumps to the setjmp in
// encodePNGRows().
void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// An empty function rather than null: for null, libpng would install its default flush, which
// takes the io pointer for a FILE, while here it is a string.
void flushPng(png_structp) {}

// How rows are packed: libpng's row filters and zlib's level and strategy.
struct PngPacking {
    int level = Image::kDefaultPngCompression;
    int filters = PNG_FILTER_SUB;
    int strategy = Z_DEFAULT_STRATEGY;
};

// Everything that outlives a longjmp is created before setjmp.
bool encodePNGRows(const std::vector<std::uint8_t>& rgba, int width, int height, const PngPacking& packing,
                   std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The rows point into rgba and copy nothing; libpng only reads them when writing, which is
    // what makes the const_cast acceptable.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
    }
    // After a failure out may hold the start of a file, so callers must discard it when the result
    // is false.
    out.clear();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, packing.level);
    png_set_compression_strategy(png, packing.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, packing.filters);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Ignores ASCII case in text only, so the suffix must be given in lower case: "A.JPG" matches
// ".jpg".
bool endsWith(const std::string& text, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

Image* Image::create() {
    return makeAutoreleased<Image>();
}

ImageFormat Image::detectFormat(const void* data, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes) return ImageFormat::Unknown;
    // The length is tested first, so a short buffer is not read past its end.
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return ImageFormat::PNG;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::JPEG;
    return ImageFormat::Unknown;
}

void Image::clear() {
    width_ = height_ = 0;
    hasAlpha_ = false;
    pixels_.clear();
    // vector::clear() keeps its capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

bool Image::initWithImageData(const void* data, std::size_t size) {
    // Frees the current pixels before decoding, so data must not point into this image's own
    // buffer.
    clear();
    int w = 0, h = 0;
    bool alpha = false;
    // The decoders work on locals, so partial rows from a failed decode never reach the members.
    std::vector<std::uint8_t> px;
    bool ok = false;
    switch (detectFormat(data, size)) {
        case ImageFormat::PNG:
            ok = decodePNG(data, size, w, h, alpha, px);
            break;
        case ImageFormat::JPEG:
            ok = decodeJPEG(data, size, w, h, px);
            break;
        case ImageFormat::Unknown:
            break;
    }
    if (!ok) return false;
    width_ = w;
    height_ = h;
    hasAlpha_ = alpha;
    pixels_ = std::move(px);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::optional<std::string> bytes = FileSystem::instance().read(path);
    if (!bytes) return false;
    return initWithImageData(bytes->data(), bytes->size());
}

bool Image::initWithRGBA(int width, int height, std::vector<std::uint8_t> pixels, bool hasAlpha) {
    clear();
    if (!sizeAcceptable(width, height)) return false;
    // Runs after the size check, so the casts see no negative value. The match must be exact: 2 x
    // 3 pixels need 24 bytes.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    pixels_ = std::move(pixels);
    return true;
}

std::uint32_t Image::colorAt(int x, int y) const {
    // Positions outside the picture give 0. Inside, with a width of 10, (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    if (empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpackPixel(
        PixelFormat::RGBA8888,
        pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4);
}

std::vector<std::uint8_t> Image::convertedPixels(PixelFormat format) const {
    return convertPixels(pixels_.data(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                         format);
}

std::optional<std::string> Image::encodePNG(int compressionLevel) const {
    if (empty()) return std::nullopt;
    PngPacking packing;
    // Out-of-range levels are pulled in: 12 becomes 9, and -1 becomes 0, which stores without
    // compressing, rather than zlib's default level.
    packing.level = std::clamp(compressionLevel, 0, 9);
    // The "sub" filter alone: most of the size benefit of adaptive filtering on screen-like
    // pictures for a fraction of its time.
    packing.filters = packing.level <= 3 ? PNG_FILTER_SUB : PNG_ALL_FILTERS;
    std::string out;
    if (!encodePNGRows(pixels_, width_, height_, packing, out)) return std::nullopt;
    return out;
}

// The pixels survive exactly as with encodePNG(); only the time taken and the size of the result
// differ.
std::optional<std::string> Image::encodePNGFast() const {
    if (empty()) return std::nullopt;
    // "Up" turns flat areas, and rows repeating the one above, into runs of zero bytes, and
    // zlib's run-length strategy looks for nothing but runs: it skips the match search that
    // costs most of deflate's time on detailed pictures and finds little there anyway.
    PngPacking packing;
    packing.level = 1;
    packing.filters = PNG_FILTER_UP;
    packing.strategy = Z_RLE;
    std::string out;
    if (!encodePNGRows(pixels_, width_, height_, packing, out)) return std::nullopt;
    return out;
}

std::optional<std::string> Image::encodeJPEG(int quality) const {
    if (empty()) return std::nullopt;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    std::string out;
    if (!encodeJPEGRows(pixels_, width_, height_, quality, out)) return std::nullopt;
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    // Any other ending, or none, is saved as PNG. A JPEG name costs the picture its alpha.
    bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    std::optional<std::string> bytes = jpeg ? encodeJPEG() : encodePNG();
    if (!bytes) return false;
    return FileSystem::instance().write(path, *bytes).ok();
}

}  // namespace engine
