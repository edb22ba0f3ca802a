// zq-placeholder: draws the sample resources' generated pictures from a manifest, so that no
// binary picture is kept in the source tree and a screenshot shows which picture is where.
//
//   zq-placeholder MANIFEST OUTROOT
//
// Each manifest line (blank lines and lines starting with '#' are skipped) is one of:
//   image TREE PATH WIDTH HEIGHT COLOUR   a rectangle of COLOUR ("#rrggbb", or "none" for a fully
//                                          transparent picture) with a darker border and the
//                                          file's own name small on one line in its top-left
//                                          corner (none where it does not fit, nor on a picture
//                                          under 64 x 24); ".jpg" names are JPEG
//   panel TREE PATH WIDTH HEIGHT COLOUR   a picture for nine-slice use: the same without its name,
//                                          which the stretched edges would smear
//   frame TREE PATH WIDTH HEIGHT COLOUR   a panel whose middle is transparent: a nine-slice frame
//                                          drawn over a picture (a card's art) leaves it seen
//   dot   TREE PATH SIZE COLOUR            a soft round particle, opaque in the middle
//   font  TREE PATH SIZE CHARACTERS        a bitmap font: PATH (".fnt" text) and its page picture
//                                          (PATH with ".png"), the characters drawn white
//   glyph TREE PATH SIZE CHARACTER COLOUR  one character's picture (the digits and signs that
//                                          numbers are built of): CHARACTER in COLOUR, SIZE
//                                          pixels high, on a transparent picture as wide as it
// Output goes to OUTROOT/TREE/PATH. Exit status 0 on success, 1 when a file cannot be written,
// 2 on a bad manifest line.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Image.h"
#include "engine/TextRasterizer.h"

namespace {

// The name's size in pixels, and the smallest picture that carries it.
constexpr float kNameSize = 11.0f;
constexpr int kNamedMinWidth = 64;
constexpr int kNamedMinHeight = 24;

struct Color {
    int r = 0, g = 0, b = 0, a = 0;
};

bool parseColor(const std::string& text, Color& out) {
    if (text == "none") {
        out = Color{};
        return true;
    }
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    out = Color{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), 255};
    return true;
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeImage(const std::string& path, engine::Image& image) {
    bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    std::optional<std::string> bytes = jpeg ? image.encodeJPEG(92) : image.encodePNG();
    return bytes && engine::AtomicFile::write(path, *bytes).ok();
}

// Straight-alpha "over" of a coverage value in colour c onto pixel p.
void paint(std::uint8_t* p, const Color& c, int coverage) {
    const int a = coverage * c.a / 255;
    const int outA = a + p[3] * (255 - a) / 255;
    if (outA == 0) return;
    for (int i = 0; i < 3; ++i) {
        const int src = i == 0 ? c.r : i == 1 ? c.g : c.b;
        p[i] = static_cast<std::uint8_t>((src * a + p[i] * p[3] * (255 - a) / 255) / outA);
    }
    p[3] = static_cast<std::uint8_t>(outA);
}

bool makeImage(const std::string& out, const std::string& path, int width, int height, const Color& color,
               bool sliced = false, bool hollow = false) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 0);
    if (color.a > 0) {
        const Color border{color.r * 3 / 5, color.g * 3 / 5, color.b * 3 / 5, 255};
        const int edge = std::max(1, std::min(width, height) / 40);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool onBorder = x < edge || y < edge || x >= width - edge || y >= height - edge;
                const Color& c = onBorder ? border : color;
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
        }
        // A frame keeps a band of a quarter of its smaller side; inside it, nothing.
        const int band = std::min(width, height) / 4;
        for (int y = band; hollow && y < height - band; ++y)
            for (int x = band; x < width - band; ++x) px[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 0;
        // The name, small on one line in the top-left corner, so the widgets and texts drawn over
        // the picture stay legible. A picture too small to hold it carries none, and so does a
        // nine-slice picture, whose stretched edges would smear it across the widget. Light text
        // on dark colours, dark on light.
        if (sliced || width < kNamedMinWidth || height < kNamedMinHeight) {
            engine::Image image;
            return image.initWithRGBA(width, height, std::move(px)) && writeImage(out, image);
        }
        const std::string name = baseName(path);
        const int luminance = (color.r * 299 + color.g * 587 + color.b * 114) / 1000;
        const Color ink = luminance > 140 ? Color{20, 20, 20, 255} : Color{250, 250, 250, 255};
        engine::TextRasterizer& text = engine::TextRasterizer::instance();
        engine::TextBox box;
        box.hAlign = engine::TextHAlignment::Left;
        const float size = kNameSize;
        int tw = 0, th = 0;
        text.measure(name, size, box, tw, th);
        if (tw > width - 4 * edge || th > height - 4 * edge) {
            engine::Image image;
            return image.initWithRGBA(width, height, std::move(px)) && writeImage(out, image);
        }
        engine::RasterizedText raster = text.render(name, size, box);
        const int ox = 2 * edge;
        const int oy = 2 * edge;
        for (int y = 0; y < raster.height; ++y) {
            for (int x = 0; x < raster.width; ++x) {
                const int cx = ox + x, cy = oy + y;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                int coverage = raster.coverage[static_cast<std::size_t>(y) * raster.width + x];
                if (coverage) paint(&px[(static_cast<std::size_t>(cy) * width + cx) * 4], ink, coverage);
            }
        }
    }
    engine::Image image;
    return image.initWithRGBA(width, height, std::move(px)) && writeImage(out, image);
}

bool makeDot(const std::string& out, int size, const Color& color) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            const double a = d >= 1 ? 0 : std::pow(1 - d, 1.5);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(color.r);
            p[1] = static_cast<std::uint8_t>(color.g);
            p[2] = static_cast<std::uint8_t>(color.b);
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    engine::Image image;
    return image.initWithRGBA(size, size, std::move(px)) && writeImage(out, image);
}

bool makeFont(const std::string& out, const std::string& path, int size, const std::string& characters) {
    engine::TextRasterizer& text = engine::TextRasterizer::instance();
    const std::u32string chars = engine::decodeUtf8(characters);
    const int lineHeight = text.lineHeight(static_cast<float>(size));
    struct Cell {
        char32_t id;
        engine::RasterizedText raster;
        int x = 0, y = 0;
    };
    std::vector<Cell> cells;
    int pageWidth = 0;
    const int pad = 2;
    for (char32_t c : chars) {
        std::string utf8;
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else {
            continue;  // the sample font keeps to ASCII
        }
        Cell cell{
            c, text.render(utf8, static_cast<float>(size),
                           engine::TextBox{0, 0, engine::TextHAlignment::Left, engine::TextVAlignment::Top})};
        cell.x = pageWidth + pad;
        cell.y = pad;
        pageWidth += cell.raster.width + pad;
        cells.push_back(std::move(cell));
    }
    pageWidth += pad;
    const int pageHeight = lineHeight + 2 * pad;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(pageWidth) * pageHeight * 4, 0);
    std::ostringstream fnt;
    const std::string page = baseName(path.substr(0, path.find_last_of('.'))) + ".png";
    fnt << "info face=\"zq-sample\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1"
        << " padding=0,0,0,0 spacing=" << pad << "," << pad << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << lineHeight * 4 / 5 << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << page << "\"\n";
    fnt << "chars count=" << cells.size() << "\n";
    for (const Cell& cell : cells) {
        for (int y = 0; y < cell.raster.height; ++y) {
            for (int x = 0; x < cell.raster.width; ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(cell.y + y) * pageWidth + cell.x + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = cell.raster.coverage[static_cast<std::size_t>(y) * cell.raster.width + x];
            }
        }
        fnt << "char id=" << static_cast<unsigned>(cell.id) << " x=" << cell.x << " y=" << cell.y
            << " width=" << cell.raster.width << " height=" << cell.raster.height << " xoffset=0 yoffset=0"
            << " xadvance=" << cell.raster.width << " page=0 chnl=15\n";
    }
    engine::Image image;
    const std::string folder = out.substr(0, out.find_last_of('/') + 1);
    return image.initWithRGBA(pageWidth, pageHeight, std::move(px)) && writeImage(folder + page, image) &&
           engine::AtomicFile::write(out, fnt.str()).ok();
}

// One ASCII character in colour on a transparent picture of its own size, with a darker outline
// so that it reads over any effect.
bool makeGlyph(const std::string& out, int size, char character, const Color& color) {
    engine::TextRasterizer& text = engine::TextRasterizer::instance();
    const engine::RasterizedText raster =
        text.render(std::string(1, character), static_cast<float>(size),
                    engine::TextBox{0, 0, engine::TextHAlignment::Left, engine::TextVAlignment::Top});
    const int pad = 2;
    const int width = raster.width + 2 * pad;
    const int height = raster.height + 2 * pad;
    if (raster.width <= 0 || raster.height <= 0) return false;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 0);
    auto coverage = [&](int x, int y) -> int {
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return 0;
        return raster.coverage[static_cast<std::size_t>(y) * raster.width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int outline = 0;
            for (int dy = -pad; dy <= pad; ++dy)
                for (int dx = -pad; dx <= pad; ++dx) outline = std::max(outline, coverage(x + dx, y + dy));
            const int inside = coverage(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            // The character over its outline (the colour darkened to two fifths).
            p[0] = static_cast<std::uint8_t>((color.r * inside + color.r * 2 / 5 * (255 - inside)) / 255);
            p[1] = static_cast<std::uint8_t>((color.g * inside + color.g * 2 / 5 * (255 - inside)) / 255);
            p[2] = static_cast<std::uint8_t>((color.b * inside + color.b * 2 / 5 * (255 - inside)) / 255);
            p[3] = static_cast<std::uint8_t>(std::max(inside, outline));
        }
    }
    engine::Image image;
    return image.initWithRGBA(width, height, std::move(px)) && writeImage(out, image);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: zq-placeholder MANIFEST OUTROOT\n       zq-placeholder --help\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "zq-placeholder: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string root = argv[2];
    std::string line;
    int lineNumber = 0;
    while (std::getline(manifest, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string kind, tree, path;
        if (!(in >> kind) || kind[0] == '#') continue;
        auto bad = [&]() {
            std::fprintf(stderr, "zq-placeholder: %s:%d: bad line\n", argv[1], lineNumber);
            return 2;
        };
        if (!(in >> tree >> path) || path.find("..") != std::string::npos || path[0] == '/') return bad();
        const std::string out = root + "/" + tree + "/" + path;
        bool ok = false;
        if (kind == "image" || kind == "panel" || kind == "frame") {
            int w = 0, h = 0;
            std::string colorText;
            Color color;
            if (!(in >> w >> h >> colorText) || w <= 0 || h <= 0 || w > 4096 || h > 4096 ||
                !parseColor(colorText, color)) {
                return bad();
            }
            ok = makeImage(out, path, w, h, color, kind != "image", kind == "frame");
        } else if (kind == "dot") {
            int size = 0;
            std::string colorText;
            Color color;
            if (!(in >> size >> colorText) || size <= 0 || size > 1024 || !parseColor(colorText, color))
                return bad();
            ok = makeDot(out, size, color);
        } else if (kind == "font") {
            int size = 0;
            std::string characters;
            if (!(in >> size >> characters) || size <= 0 || size > 256) return bad();
            ok = makeFont(out, path, size, characters);
        } else if (kind == "glyph") {
            int size = 0;
            std::string character, colorText;
            Color color;
            if (!(in >> size >> character >> colorText) || size <= 0 || size > 256 || character.size() != 1 ||
                static_cast<unsigned char>(character[0]) >= 0x80 || !parseColor(colorText, color) || color.a == 0)
                return bad();
            ok = makeGlyph(out, size, character[0], color);
        } else {
            return bad();
        }
        if (!ok) {
            std::fprintf(stderr, "zq-placeholder: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
