/*
 * Measures and draws text with both label kinds: one rasterizes a font into its own texture, the
 * other places glyphs cut from a bitmap font page. Exact glyph shapes are left open for the first
 * kind, so its tests compare sizes with each other or look for inked columns. The bitmap font is
 * defined in this file, which lets its tests state sizes and pixels exactly.
 */
#include <gtest/gtest.h>

#include "engine/BMFontConfiguration.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/Texture.h"
#include "engine/Trace.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using namespace engine;

// Builds a throwaway label and returns its size by value, so nothing refers to the label after it
// is released. The default box is an empty Size, meaning no box at all.
Size sizeOf(const std::string& text, float fontSize, const Size& box = Size(),
            TextHAlignment h = TextHAlignment::Left) {
    RefPtr<LabelTTF> label = LabelTTF::create(text, "Arial", fontSize, box, h);
    return label->contentSize();
}

TEST(LabelTTF, SizesAreTheSameEveryTimeWhateverTheFontNameAndGrowWithTheText) {
    // Fatal, because without a usable font the measurements below would be meaningless; the
    // message shows which font file was tried.
    ASSERT_TRUE(TextRasterizer::instance().available()) << TextRasterizer::fontFile();
    const Size hello = sizeOf("Hello", 20);
    EXPECT_GT(hello.width, 0);
    EXPECT_GT(hello.height, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sizeOf("Hello", 20), hello);
    RefPtr<LabelTTF> other = LabelTTF::create("Hello", "Helvetica-Bold", 20);
    // The requested font name must not affect the result, so that layouts come out alike whatever
    // fonts a machine has.
    EXPECT_EQ(other->contentSize(), hello);
    // The same pixels too, not only the same size.
    RefPtr<LabelTTF> a = LabelTTF::create("Hello", "Arial", 20);
    RefPtr<LabelTTF> b = LabelTTF::create("Hello", "Arial", 20);
    EXPECT_EQ(a->texture()->pixels(), b->texture()->pixels());

    float previous = 0;
    // Each string extends the one before it by a letter, so the width has to grow strictly at
    // every step.
    for (const char* text : {"H", "He", "Hel", "Hell", "Hello"}) {
        const float w = sizeOf(text, 20).width;
        EXPECT_GT(w, previous) << text;
        previous = w;
    }
    EXPECT_GT(sizeOf("Hello", 40).width, hello.width);
    EXPECT_GT(sizeOf("Hello", 40).height, hello.height);
    // Two lines are exactly twice one line, with no extra spacing between them.
    EXPECT_EQ(sizeOf("two\nlines", 20).height, 2 * hello.height);
}

TEST(LabelTTF, BoxWrapsWordsAndAlignsInsideIt) {
    const Size line = sizeOf("word", 20);
    // Two words and the space between them fit in 2.5 word widths, but three words do not, so four
    // words wrap into two lines.
    const float boxWidth = line.width * 2.5f;
    // Natural height: the text decides; the box width stays.
    const Size wrapped = sizeOf("word word word word", 20, Size(boxWidth, 0));
    // The picture has whole pixels, so a fractional box width is rounded up.
    EXPECT_EQ(wrapped.width, std::ceil(boxWidth));
    EXPECT_EQ(wrapped.height, 2 * line.height);
    // A fixed box keeps its size whatever the text.
    EXPECT_EQ(sizeOf("word", 20, Size(100, 40)), Size(100, 40));
    // A word longer than the box breaks between characters instead of overflowing.
    const Size longWord = sizeOf("abcdefghijklmnopqrstuvwxyz", 20, Size(line.width, 0));
    // The text has no spaces, so more than one line of height proves that it was broken inside the
    // word.
    EXPECT_GT(longWord.height, line.height);

    // Alignment moves the ink: left ink starts at the left edge, right ink ends at the right.
    auto inkColumns = [](const LabelTTF& label, int& first, int& last) {
        const Texture& t = *label.texture();
        // Both start outside the picture, so a label without ink leaves first greater than last
        // and fails the checks below.
        first = t.pixelsWide();
        last = -1;
        for (int y = 0; y < t.pixelsHigh(); ++y) {
            for (int x = 0; x < t.pixelsWide(); ++x) {
                // Pixels are stored row by row with 4 bytes each, and offset 3 is alpha. In a
                // picture 200 wide, x = 2 and y = 1 give (200 + 2) * 4 + 3 = 811.
                if (t.pixels()[(static_cast<std::size_t>(y) * t.pixelsWide() + x) * 4 + 3] > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
    };
    RefPtr<LabelTTF> left = LabelTTF::create("hi", "Arial", 20, Size(200, 40), TextHAlignment::Left);
    RefPtr<LabelTTF> right = LabelTTF::create("hi", "Arial", 20, Size(200, 40), TextHAlignment::Right);
    RefPtr<LabelTTF> centre = LabelTTF::create("hi", "Arial", 20, Size(200, 40), TextHAlignment::Center);
    int lf, ll, rf, rl, cf, cl;
    inkColumns(*left, lf, ll);
    inkColumns(*right, rf, rl);
    inkColumns(*centre, cf, cl);
    EXPECT_LT(lf, 5);
    // The last column of a 200 pixel box is 199, so the ink must end within five columns of the
    // right edge.
    EXPECT_GT(rl, 194);
    // The midpoint of the ink is compared with half of 200; the tolerance allows for uneven space
    // around the letters.
    EXPECT_NEAR((cf + cl) / 2.0, 100, 4);
}

TEST(LabelTTF, ZeroSizesAndEmptyTextDoNotFail) {
    struct Case {
        const char* text;
        float size;
        Size box;
        Size expected;
    };
    // Without a box, a label with nothing to draw has size zero. With a box it keeps the box's
    // size, even though no text appears in it.
    const Case cases[] = {
        {"text", 0, Size(), Size()},
        {"text", -5, Size(), Size()},
        {"", 20, Size(), Size()},
        {"text", 0, Size(50, 20), Size(50, 20)},
        {"", 20, Size(50, 20), Size(50, 20)},
    };
    for (const Case& c : cases) {
        RefPtr<LabelTTF> label = LabelTTF::create(c.text, "Arial", c.size, c.box, TextHAlignment::Center);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->contentSize(), c.expected) << c.text << " " << c.size;
        Canvas canvas(8, 8);
        Renderer r(canvas, 1, 1);
        // No assertion follows: the check is that drawing a label with no ink gets through.
        label->visit(r, AffineTransform::identity());
    }
    // A box of width 0 means no box: one line at its natural width.
    EXPECT_EQ(sizeOf("a b c d e", 20, Size(0, 0)), sizeOf("a b c d e", 20));
    EXPECT_EQ(sizeOf("a b c d e", 20, Size(0, 100)).height, 100);
    // Width 0 turns wrapping off even when a height is given, so the natural width stays while the
    // height is fixed at 100.
    EXPECT_EQ(sizeOf("a b c d e", 20, Size(0, 100)).width, sizeOf("a b c d e", 20).width);
}

TEST(LabelTTF, SetStringRerendersAndKeepsPlacement) {
    RefPtr<LabelTTF> label = LabelTTF::create("a", "Arial", 20);
    label->setPosition(10, 20);
    label->setAnchorPoint(Vec2(0, 1));
    label->setColor(Color3B(255, 0, 0));
    // Read before setString, which replaces the size along with the picture.
    const float narrow = label->contentSize().width;
    label->setString("a much longer text");
    EXPECT_GT(label->contentSize().width, narrow);
    EXPECT_EQ(label->position(), Vec2(10, 20));
    EXPECT_EQ(label->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(label->color(), Color3B(255, 0, 0));
    EXPECT_EQ(label->string(), "a much longer text");
}

// A small font in the BMFont text format with A (65), B (66) and the space (32). Expected sizes
// below follow from its numbers: lines are 12 high, A advances 6, B advances 5, the space advances
// 3, and B moves 1 to the left after A.
const char* kFont =
    "info face=\"t\" size=10\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0\n"
    "char id=66 x=4 y=0 width=4 height=6 xoffset=0 yoffset=2 xadvance=5 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0\n"
    "kerning first=65 second=66 amount=-1\n";

// No text makes a label's picture larger than the largest texture: a long line, a tall text and a
// box past the limit are cut to fit, between characters, and the cut is traced once.
TEST(LabelTTF, PictureNeverPassesTheLargestTextureAndTheCutIsTraced) {
    ASSERT_TRUE(TextRasterizer::instance().available()) << TextRasterizer::fontFile();
    std::string tall;
    for (int i = 0; i < 2000; ++i) tall += "line\n";
    std::string wide;
    // 20000 repeats of 3 bytes make 60000 bytes, and every third byte is the second half of a
    // character, so a cut made by bytes alone could easily land inside one.
    for (int i = 0; i < 20000; ++i) wide += "\xC3\xA9x";  // two-byte characters among one-byte ones
    struct Case {
        const char* name;
        std::string text;
        Size box;
        bool cut;
    };
    // The flag says whether text is lost. An oversized box only has its picture limited, so
    // "Hello" survives whole and no cut is traced. In the wrapped case, 20000 bytes are 6666
    // groups of 3 plus the 2 bytes of an e-acute, so the shortened string ends on a whole
    // character.
    const Case cases[] = {
        {"a long line", wide, Size(), true},
        {"a tall text", tall, Size(), true},
        {"a wrapped text in a narrow box", wide.substr(0, 20000) + " " + tall, Size(100, 0), true},
        {"a box past the limit", "Hello", Size(100000, 100000), false},
        {"a text that fits", "Hello", Size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created afresh for each case and before its label, so that the count covers this label
        // only.
        engine::trace::Capture capture;
        RefPtr<LabelTTF> label = LabelTTF::create(c.text, "Arial", 20, c.box, TextHAlignment::Left);
        ASSERT_NE(label->texture(), nullptr);
        EXPECT_LE(label->texture()->pixelsWide(), Texture::kMaxSize);
        EXPECT_LE(label->texture()->pixelsHigh(), Texture::kMaxSize);
        const auto cuts = capture.named("label_text_cut");
        // Fatal on a mismatch, because cuts[0] is read next.
        ASSERT_EQ(cuts.size(), c.cut ? 1u : 0u);
        if (c.cut) {
            // Lengths are counted in bytes, not characters.
            EXPECT_EQ(cuts[0].integer("length"), static_cast<std::int64_t>(c.text.size()));
            const std::int64_t kept = cuts[0].integer("kept");
            EXPECT_GT(kept, 0);
            EXPECT_LT(kept, static_cast<std::int64_t>(c.text.size()));
            // UTF-8 continuation bytes have the form 10xxxxxx. The first byte left out must not be
            // one: keeping 3 bytes stops before 0xC3, which passes, while keeping 1 would stop
            // before 0xA9, where 0xA9 & 0xC0 is 0x80.
            EXPECT_NE(static_cast<unsigned char>(c.text[static_cast<std::size_t>(kept)]) & 0xC0, 0x80)
                << "cut between characters";
        }
    }
}

TEST(BMFont, DescriptionReadsEveryLineAndMissingKeysDefault) {
    BMFontConfiguration font = BMFontConfiguration::parse(kFont);
    EXPECT_EQ(font.lineHeight, 12);
    EXPECT_EQ(font.pages.at(0), "font.png");
    ASSERT_TRUE(font.glyph('A'));
    EXPECT_EQ(font.glyph('A')->xOffset, 1);
    EXPECT_EQ(font.glyph('B')->x, 4);
    EXPECT_EQ(font.kerning('A', 'B'), -1);
    // Kerning depends on the order of the pair: the font lists A then B, so B then A gets 0.
    EXPECT_EQ(font.kerning('B', 'A'), 0);
    EXPECT_EQ(font.glyph('Z'), nullptr);

    // No common line, a char with only its id and size, junk lines and values.
    BMFontConfiguration damaged = BMFontConfiguration::parse(
        "char id=48 width=5 height=9\nchar x=1\ngarbage line\ncommon lineHeight=oops\nchar id=49 "
        "xadvance=\n");
    ASSERT_TRUE(damaged.glyph('0'));
    EXPECT_EQ(damaged.glyph('0')->x, 0);
    // Missing numbers read as 0, and the glyph is still kept.
    EXPECT_EQ(damaged.glyph('0')->xAdvance, 0);
    EXPECT_EQ(damaged.lineHeight, 9);  // the tallest glyph stands in
    EXPECT_TRUE(damaged.pages.empty());
    EXPECT_TRUE(BMFontConfiguration::parse("").glyphs.empty());
}

TEST(BMFont, LabelLaysOutGlyphsWithKerningLinesAndAlignment) {
    visuals_test::TempFolder folder;
    // The font names its page as font.png without a folder, so the image is saved next to it.
    visuals_test::TempFolder::writeAll(folder.root() + "font.fnt", kFont);
    {
        Image page;
        // The page is solid white, so a glyph draws as a filled rectangle and its edges can be
        // checked pixel by pixel.
        ASSERT_TRUE(page.initWithRGBA(32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 255)));
        ASSERT_TRUE(page.saveToFile(folder.root() + "font.png"));
    }
    RefPtr<LabelBMFont> label = LabelBMFont::create("AB", folder.root() + "font.fnt");
    ASSERT_TRUE(label);
    // A: advance 6; kerning -1; B: advance 5 -> 10 wide, one line of 12.
    EXPECT_EQ(label->contentSize(), Size(10, 12));
    EXPECT_EQ(label->glyphCount(), 2u);
    label->setString("A\nAB Z");
    // Two lines of 12.
    EXPECT_EQ(label->contentSize().height, 24);
    EXPECT_EQ(label->glyphCount(), 3u);  // the space draws nothing, Z is not in the font

    // Drawn: A's ink starts one pixel in (xoffset) and two rows down from the line's top.
    label->setString("A");
    // With the bottom-left corner at the origin, the 12 high line fills the 12 rows of the canvas,
    // so canvas rows match rows of the line.
    label->setAnchorPoint(Vec2(0, 0));
    Canvas canvas(8, 12);
    // Opaque black makes the low byte of a pixel 0 wherever no white glyph is drawn.
    canvas.clear(0, 0, 0, 255);
    Renderer r(canvas, 1, 1);
    label->visit(r, AffineTransform::identity());
    EXPECT_EQ(canvas.pixelAt(0, 2) & 0xFF, 0u);
    EXPECT_EQ(canvas.pixelAt(1, 2) & 0xFF, 255u);
    EXPECT_EQ(canvas.pixelAt(1, 1) & 0xFF, 0u);
    // A is 4 x 6 at offset (1, 2), so it inks columns 1 to 4 and rows 2 to 7. This is its last
    // inked pixel, and the next column must stay black.
    EXPECT_EQ(canvas.pixelAt(4, 7) & 0xFF, 255u);
    EXPECT_EQ(canvas.pixelAt(5, 7) & 0xFF, 0u);

    // A width wraps at spaces and right alignment pushes the line to the right edge.
    RefPtr<LabelBMFont> wrapped =
        LabelBMFont::create("AB AB", folder.root() + "font.fnt", 12, TextHAlignment::Right);
    // On one line the text would take 10 + 3 + 10 = 23, more than 12, so it breaks at the space.
    // The width reported is the given 12, not the 10 that a line takes up.
    EXPECT_EQ(wrapped->contentSize(), Size(12, 24));

    // An unreadable font gives an empty label.
    RefPtr<LabelBMFont> missing = LabelBMFont::create("AB", folder.root() + "none.fnt");
    // Creation still returns a label when the font cannot be read; the failure shows in the result
    // of initWithString instead.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->initWithString("AB", folder.root() + "none.fnt"));
    EXPECT_EQ(missing->contentSize(), Size());
    EXPECT_EQ(missing->glyphCount(), 0u);
    BMFontConfiguration::purgeCache();
}

}  // namespace
