// The compositor's fast paths (vector blends, run sampling, straight texel copies, banded
// drawing) against the plain per-pixel forms: every case must give the very same bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/PixelBlend.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/TexelRow.h"
#include "engine/Texture.h"

namespace {

using namespace engine;

// randomDraw and drawFrame pick from this table with random.below(6), so that 6 has to change in
// both when an entry is added or removed. The last two pairs weigh by destination alpha and by
// colour channels, which the named blends above them need not do.
const BlendFunc kBlends[] = {
    BlendFunc::normal(),
    BlendFunc::additive(),
    BlendFunc::modulate(),
    BlendFunc::alphaNonPremultiplied(),
    {BlendFactor::DstAlpha, BlendFactor::OneMinusSrcColor},
    {BlendFactor::OneMinusDstColor, BlendFactor::SrcColor},
};

// Gives the factors as enum numbers, source first, for use in failure messages.
std::string describe(BlendFunc b) {
    return std::to_string(static_cast<int>(b.src)) + "/" + std::to_string(static_cast<int>(b.dst));
}

TEST(CompositorFastPaths, RowBlendsEqualThePixelFormulaForEveryChannelValue) {
    // Every (source colour, source alpha, destination) triple of the three blends with vector
    // forms, colours above their alpha included (a texture need not be well premultiplied): one
    // row per source alpha, holding every source colour against every destination value, and
    // three pixels more for the vector body's tail.
    const int kRow = 256 * 256 + 3;
    // 65539 pixels leave three over after groups of 4, 8 or 16, so the leftover path runs on each
    // row.
    std::vector<std::uint8_t> src(kRow * 4), dst(kRow * 4), fast, slow;
    for (int sa = 0; sa < 256; ++sa) {
        for (int i = 0; i < kRow; ++i) {
            // Counts through all pairs: pixel 1000 has source colour 3 (1000 / 256) and
            // destination 232 (1000 % 256). The last three pixels wrap round to source 0 with
            // destinations 0, 1 and 2.
            const int sc = (i / 256) % 256, dc = i % 256;
            // The channels carry different values, so a vector form that mixes up lanes cannot
            // pass by luck.
            const std::uint8_t s[4] = {std::uint8_t(sc), std::uint8_t(255 - sc), std::uint8_t(sc / 2),
                                       std::uint8_t(sa)};
            // The XOR only reorders 0 to 255, so the third channel still takes every destination
            // value within a block of 256 pixels.
            const std::uint8_t d[4] = {std::uint8_t(dc), std::uint8_t(255 - dc), std::uint8_t(dc ^ 0x5A),
                                       std::uint8_t(dc)};
            std::memcpy(&src[i * 4], s, 4);
            std::memcpy(&dst[i * 4], d, 4);
        }
        for (BlendFunc blend : {BlendFunc::normal(), BlendFunc::additive(), BlendFunc::modulate()}) {
            // Blending writes over its destination, so both copies start afresh from dst for each
            // blend.
            fast = dst;
            slow = dst;
            // The row form gets the kind that blendKindOf works out, while blendPixel gets the
            // factors alone. A wrong classification therefore shows up here as well as a wrong
            // formula.
            blendRow(blendKindOf(blend), blend, src.data(), fast.data(), kRow);
            for (int i = 0; i < kRow; ++i) blendPixel(&src[i * 4], &slow[i * 4], blend);
            ASSERT_EQ(fast, slow) << describe(blend) << " source alpha " << sa;
        }
    }
}

TEST(CompositorFastPaths, RowTintEqualsThePixelTintForEveryPair) {
    // 258 pixels: the values 0 to 255 once each, then 0 and 1 again as a tail that does not fill a
    // group of four.
    std::vector<std::uint8_t> fast(256 * 4 + 8), slow;
    for (int t = 0; t < 256; ++t) {
        // The first two channels run through every tint value in opposite directions; the third
        // stays at 255, and alpha moves slowly from 0 to 85.
        const std::uint8_t tint[4] = {std::uint8_t(t), std::uint8_t(255 - t), 255, std::uint8_t(t / 3)};
        for (std::size_t i = 0; i < fast.size(); ++i) fast[i] = static_cast<std::uint8_t>(i / 4);
        // Tinting also works in place, so the copy must be taken before tintRow changes the
        // pixels.
        slow = fast;
        const int n = static_cast<int>(fast.size() / 4);
        tintRow(fast.data(), n, tint);
        for (int i = 0; i < n; ++i) tintPixel(&slow[i * 4], tint);
        ASSERT_EQ(fast, slow) << "tint " << t;
    }
}

// Random premultiplied texels with runs of clear and opaque ones, and now and then a colour
// above its alpha.
std::vector<std::uint8_t> randomTexels(Rand48& random, int width, int height) {
    // The cast comes first so that the product is computed in std::size_t and not in int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const long kind = random.below(10);
        // Out of ten kinds, 0 to 2 are opaque, 3 and 4 are clear, and 5 to 9 take a random alpha.
        const int a = kind < 3 ? 255 : kind < 5 ? 0 : static_cast<int>(random.below(256));
        for (int c = 0; c < 3; ++c) {
            // A bound of a + 1 keeps colour at or below alpha: alpha 100 allows 0 to 100, and a
            // clear texel can only get 0. Kind 9 ignores alpha and may take any value up to 255.
            const int bound = kind == 9 ? 256 : a + 1;
            px[i + c] = static_cast<std::uint8_t>(random.below(bound));
        }
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    return px;
}

TEST(CompositorFastPaths, RunSamplingInsideThePictureEqualsCarefulSampling) {
    // Walks of every kind that stay inside a picture: whole, half and odd steps, backwards,
    // turned (dt != 0), long runs past the sampler's internal chunks.
    Rand48 random(7);
    const int w = 37, h = 23;
    const std::vector<std::uint8_t> texels = randomTexels(random, w, h);
    for (bool linear : {true, false}) {
        TextureSampler sampler;
        sampler.pixels = texels.data();
        sampler.width = w;
        sampler.height = h;
        sampler.linear = linear;
        // Linear sampling also reads the next texel across and down, so its positions must end one
        // texel earlier. With w = 37 the last whole position is 35, and its neighbour 36 is the
        // last column.
        const std::int64_t reach = linear ? 1 : 0;
        // Positions and steps count 65536 to a texel. The values just off a whole multiple are
        // there to keep a shortcut for whole steps from being taken where fractions build up.
        const std::int64_t steps[] = {65536, 32768, 65536 * 2, 65536 * 2 + 1, 65536 * 3 + 77,
                                      1234,  0,     -65536,    -40000,        -65536 * 2};
        for (std::int64_t ds : steps) {
            // Zero stands twice, so level walks get forty rounds for each ds and the two turned
            // ones twenty each.
            for (std::int64_t dt :
                 {std::int64_t{0}, std::int64_t{0}, std::int64_t{311}, std::int64_t{-977}}) {
                for (int round = 0; round < 20; ++round) {
                    TexelWalk walk;
                    walk.ds = ds;
                    walk.dt = dt;
                    // Pick the run length the picture allows for these steps.
                    const std::int64_t spanS = (w - reach) * 65536 - 1, spanT = (h - reach) * 65536 - 1;
                    int n = 1 + static_cast<int>(random.below(700));
                    // Caps the run at what fits: for linear sampling with ds = 65536, spanS is
                    // 2359295, and 2359295 / 65536 + 1 gives 36 samples. A zero step never leaves
                    // its column, and the test for it also avoids dividing by zero.
                    if (ds != 0) n = static_cast<int>(std::min<std::int64_t>(n, spanS / std::llabs(ds) + 1));
                    if (dt != 0) n = static_cast<int>(std::min<std::int64_t>(n, spanT / std::llabs(dt) + 1));
                    // The slack left once the whole walk is laid out, 2359295 - 65536 * 35 = 65535
                    // in that example. The caps above keep it from going negative, so below() gets
                    // a bound of at least 1.
                    const std::int64_t roomS = spanS - std::llabs(ds) * (n - 1);
                    const std::int64_t roomT = spanT - std::llabs(dt) * (n - 1);
                    // A forward walk starts within the slack after 0, a backward one within the
                    // slack before the far end, so both the first and the last sample stay inside.
                    walk.s = (ds < 0 ? spanS : 0) + (ds < 0 ? -1 : 1) * random.below(roomS + 1);
                    walk.t = (dt < 0 ? spanT : 0) + (dt < 0 ? -1 : 1) * random.below(roomT + 1);
                    // On texel centres (rounding down stays inside for walks that go forward).
                    if (round % 5 == 0 && ds >= 0) walk.s &= ~std::int64_t{0xFFFF};
                    // A backward walk is left as it is: its last position may already be 0, and
                    // rounding its start down would carry that below the picture.
                    if (round % 5 == 0 && dt >= 0) walk.t &= ~std::int64_t{0xFFFF};
                    std::vector<std::uint8_t> fast(static_cast<std::size_t>(n) * 4),
                        careful(static_cast<std::size_t>(n) * 4);
                    sampleRowInside(sampler, walk, 0, n, fast.data());
                    sampleRowCareful(sampler, walk, 0, n, careful.data());
                    ASSERT_EQ(fast, careful) << "linear " << linear << " ds " << ds << " dt " << dt << " s "
                                             << walk.s << " t " << walk.t << " n " << n;
                }
            }
        }
    }
}

// One random draw, complete enough to be replayed on several canvases. sampler.pixels stays unset
// here; apply points its own copy of the sampler at texels, so copying or moving a RandomDraw
// cannot leave it looking into another one's buffer.
struct RandomDraw {
    std::vector<std::uint8_t> texels;
    TextureSampler sampler;
    TexturedQuad quad;
    QuadMap map;
    BlendFunc blend;
    PixelRect clip;
    // When set, apply calls fillQuad with color and uses only the size from quad; texels and
    // sampler play no part.
    bool fill = false;
    std::uint8_t color[4] = {0, 0, 0, 0};

    // gtest evaluates a streamed message only when the assertion fails, so passing draws never pay
    // for building this string.
    std::string text() const {
        std::ostringstream out;
        out << (fill ? "fill" : "texture") << " " << sampler.width << "x" << sampler.height << " linear "
            << sampler.linear << " repeat " << sampler.repeatS << sampler.repeatT << " quad " << quad.width
            << "x" << quad.height << " rect " << quad.rectX << "," << quad.rectY << " " << quad.rectWidth
            << "x" << quad.rectHeight << " flips " << quad.flipX << quad.flipY << " map " << map.a << " "
            << map.b << " " << map.c << " " << map.d << " " << map.tx << " " << map.ty << " blend "
            << describe(blend);
        return out.str();
    }
};

// A quad as layouts place them: mostly upright, at whole or fractional positions, one to one
// or scaled either way, some mirrored, turned or skewed; pictures repeating or clamped, sampled
// either way, tinted or not, under every blend.
RandomDraw randomDraw(Rand48& random, int canvasWidth, int canvasHeight) {
    // Each value comes from the next number of the generator, so adding, dropping or reordering a
    // call changes this draw and all that follow it under the same seed.
    RandomDraw d;
    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 4}, {16, 16}, {33, 7}, {64, 40}};
    const auto& size = sizes[random.below(6)];
    d.texels = randomTexels(random, size[0], size[1]);
    d.sampler.width = size[0];
    d.sampler.height = size[1];
    d.sampler.linear = random.below(3) != 0;
    d.sampler.repeatS = random.below(4) == 0;
    d.sampler.repeatT = random.below(4) == 0;
    const bool whole = random.below(3) == 0;  // whole numbers: straight texel copies
    // Rounds down when whole is set: with lo -8, hi 8 and a random 0.3 the value is -3.2, which
    // becomes -4. The lower bounds used are whole numbers, so rounding never goes below them.
    auto value = [&](double lo, double hi) {
        const double v = lo + random.nextDouble() * (hi - lo);
        return whole ? std::floor(v) : v;
    };
    // The rectangle may begin before the picture or run far past it, for example 70 texels wide
    // over a 1 x 1 picture, so that repeating and clamping have something to do.
    d.quad.rectX = random.below(4) == 0 ? value(-8, 8) : 0;
    d.quad.rectY = random.below(4) == 0 ? value(-8, 8) : 0;
    d.quad.rectWidth = random.below(3) == 0 ? std::max(1.0, value(1, 80)) : size[0];
    d.quad.rectHeight = random.below(3) == 0 ? std::max(1.0, value(1, 80)) : size[1];
    const long scaling = random.below(4);
    // Case 0 keeps the size, 1 enlarges up to six times, and 2 gives 0.2 to 1.2. Case 3 also
    // yields 1, but the width below is then stretched by 3.7 on its own.
    const double scale = scaling == 0   ? 1
                         : scaling == 1 ? value(1, 6)
                         : scaling == 2 ? 0.2 + random.nextDouble()
                                        : 1;
    // Sizes are whole and at least 1: a rectangle 1 wide at scale 0.2 would otherwise round to 0
    // and leave nothing to compare.
    d.quad.width = std::max(1.0, std::round(d.quad.rectWidth * scale * (scaling == 3 ? 3.7 : 1)));
    // Half of the draws leave the height unscaled, so the two axes often have different ratios.
    d.quad.height = std::max(1.0, std::round(d.quad.rectHeight * (random.below(2) ? scale : 1)));
    d.quad.flipX = random.below(4) == 0;
    d.quad.flipY = random.below(4) == 0;
    if (random.below(3) != 0) {
        for (auto& c : d.quad.tint) c = static_cast<std::uint8_t>(random.below(256));
    }
    const long placement = random.below(6);
    if (placement < 4) {  // upright
        d.map.a = 1;
        d.map.d = -1;
        if (placement == 3) d.map.d = 1;  // upside down
    } else {
        // At angle 0 this gives a = 1 and d = -1, the same as the upright map. Placement 5 adds
        // 0.3 to c alone, which skews the quad.
        const double angle = random.nextDouble() * 6.3;
        d.map.a = std::cos(angle);
        d.map.b = -std::sin(angle);
        d.map.c = -std::sin(angle) + (placement == 5 ? 0.3 : 0);
        d.map.d = -std::cos(angle);
    }
    // Origins may lie up to 20 pixels outside the left and bottom edges, so many quads are cut off
    // by the canvas.
    d.map.tx = value(-20, canvasWidth);
    d.map.ty = value(0, canvasHeight + 20);
    d.blend = kBlends[random.below(6)];
    // One draw in three has a random clip, which may start up to 3 pixels outside the canvas or
    // hold no pixels at all.
    d.clip = random.below(3) == 0 ? PixelRect{static_cast<int>(random.below(canvasWidth)) - 3,
                                              static_cast<int>(random.below(canvasHeight)) - 3,
                                              static_cast<int>(random.below(canvasWidth)),
                                              static_cast<int>(random.below(canvasHeight))}
                                  : PixelRect{0, 0, canvasWidth, canvasHeight};
    d.fill = random.below(8) == 0;
    for (auto& c : d.color) c = static_cast<std::uint8_t>(random.below(256));
    // Makes opaque fills common; by chance alone alpha 255 would come up once in 256.
    if (random.below(2)) d.color[3] = 255;
    return d;
}

void apply(Canvas& canvas, const RandomDraw& d) {
    if (d.fill) {
        canvas.fillQuad(d.quad.width, d.quad.height, d.color, d.map, d.blend, d.clip);
        return;
    }
    TextureSampler sampler = d.sampler;
    sampler.pixels = d.texels.data();
    canvas.drawTexture(sampler, d.quad, d.map, d.blend, d.clip);
}

TEST(CompositorFastPaths, RandomQuadsDrawTheSamePixelsAsThePerPixelPath) {
    Rand48 random(2024);
    // A small canvas, and a wide one whose rows are longer than the runs drawn at a time.
    const int canvases[][2] = {{97, 61}, {613, 19}};
    for (const auto& size : canvases) {
        // Both canvases get the same draws in the same order, and only the path differs. They must
        // be cleared alike as well, since the blends read what is already there.
        Canvas fast(size[0], size[1]), reference(size[0], size[1]);
        reference.setPath(Canvas::Path::Reference);
        fast.clear(30, 20, 10, 200);
        reference.clear(30, 20, 10, 200);
        for (int i = 0; i < 1500; ++i) {
            const RandomDraw d = randomDraw(random, size[0], size[1]);
            apply(fast, d);
            apply(reference, d);
            // Comparing after each draw names the first one that differs, before later draws can
            // cover it up or spread it.
            ASSERT_EQ(fast.pixels(), reference.pixels()) << "draw " << i << ": " << d.text();
            // Now and then a fresh background, so that draws keep meeting every kind of pixel.
            if (i % 100 == 99) {
                const auto g = static_cast<std::uint8_t>(random.below(256));
                fast.clear(g, g, g, g);
                reference.clear(g, g, g, g);
            }
        }
    }
}

// A texture of random premultiplied texels.
RefPtr<Texture> randomTexture(Rand48& random, int width, int height) {
    RefPtr<Texture> texture = RefPtr<Texture>::adopt(new Texture());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(texture->initWithPremultipliedPixels(width, height, randomTexels(random, width, height)));
    return texture;
}

// A frame's worth of draws through a renderer: sprites of every kind, solid rectangles and lines,
// and nested scissors opened and closed between them.
void drawFrame(Renderer& renderer, Rand48 random, const std::vector<RefPtr<Texture>>& textures) {
    // random is passed by value, so the caller's generator does not advance and a second call
    // repeats the very same frame.
    for (int i = 0; i < 300; ++i) {
        if (i % 40 == 10)
            renderer.pushScissor(Rect(random.below(100), random.below(250), 40 + random.below(80), 60));
        // The scissor pushed at draw 10 of each forty is popped before draw 35, so no more than
        // one is open at a time.
        if (i % 40 == 35) renderer.popScissor();
        const Texture& texture =
            *textures[static_cast<std::size_t>(random.below(static_cast<long>(textures.size())))];
        const float x = static_cast<float>(random.below(170)) - 10,
                    y = static_cast<float>(random.below(330)) - 10;
        AffineTransform world = AffineTransform::make(1, 0, 0, 1, x, y);
        if (i % 3 == 0) {
            const float r = static_cast<float>(random.nextDouble() * 6.3);
            world = AffineTransform::make(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y);
        }
        const Color3B color(static_cast<std::uint8_t>(random.below(256)), 255,
                            static_cast<std::uint8_t>(random.below(256)));
        const auto opacity = static_cast<std::uint8_t>(i % 4 == 0 ? random.below(256) : 255);
        const BlendFunc blend = kBlends[random.below(6)];
        const Size size(static_cast<float>(4 + random.below(90)), static_cast<float>(4 + random.below(90)));
        // The choices hang on different remainders of i (3 for turning, 4 for opacity, 5 and 9 for
        // the last two flags, 7 for the kind of draw), so they meet in changing combinations. Draw
        // 0 is a turned texture with random opacity; draw 5 is an unturned solid rectangle at full
        // opacity.
        switch (i % 7) {
            case 5:
                renderer.drawSolidRect(Rect(0, 0, size.width, size.height), world, color, opacity, blend);
                break;
            case 6:
                renderer.drawLine(Vec2(0, 0), Vec2(size.width, size.height), world, color, opacity, 2);
                break;
            default:
                renderer.drawTexture(texture, Rect(0, 0, texture.pixelsWide(), texture.pixelsHigh()), size,
                                     world, color, opacity, blend, i % 5 == 0, i % 9 == 0);
        }
    }
}

TEST(CompositorFastPaths, BandedFrameEqualsTheFrameDrawnAtOncePixelByPixel) {
    Rand48 random(99);
    std::vector<RefPtr<Texture>> textures;
    // The sizes are 8 x 5, 21 x 16, 34 x 27 and 47 x 38.
    for (int i = 0; i < 4; ++i) textures.push_back(randomTexture(random, 8 + 13 * i, 5 + 11 * i));
    textures[1]->setAliasTexParameters();
    textures[2]->setWrap(TextureWrap::Repeat, TextureWrap::Repeat);
    // Taller than several bands, and not a whole number of them.
    const int width = 150, height = 3 * DrawList::kBandRows + 17;
    Canvas banded(width, height), reference(width, height);
    reference.setPath(Canvas::Path::Reference);
    banded.clear(5, 10, 15, 255);
    reference.clear(5, 10, 15, 255);
    {
        // The inner block matters: the banded renderer may still hold draws, and they are sure to
        // be on the canvas only once it has been destroyed, before the comparison below.
        Renderer renderer(banded, 1.5f, 1.5f, Renderer::Mode::Banded);
        drawFrame(renderer, random, textures);
        // Each pass of drawFrame makes one draw call, and a rectangle or a line counts as one quad
        // just as a texture does.
        EXPECT_EQ(renderer.quadCount(), 300u);
    }
    {
        Renderer renderer(reference, 1.5f, 1.5f);
        drawFrame(renderer, random, textures);
    }
    EXPECT_EQ(banded.pixels(), reference.pixels());
}

TEST(CompositorFastPaths, BandedRendererShowsItsDrawsWhenTheCanvasIsAskedForAndWhenDone) {
    Canvas canvas(4, 200);
    RefPtr<Texture> white = RefPtr<Texture>::adopt(new Texture());
    ASSERT_TRUE(white->initWithPremultipliedPixels(1, 1, {255, 255, 255, 255}));
    {
        Renderer renderer(canvas, 1, 1, Renderer::Mode::Banded);
        renderer.drawSolidRect(Rect(0, 0, 4, 200), AffineTransform::identity(), Color3B(255, 0, 0), 255);
        // Asking for canvas() has to carry out the held rectangle first, or this pixel would not
        // be red yet. Red sits in the lowest byte of the colour and alpha in the highest.
        EXPECT_EQ(renderer.canvas().pixelAt(1, 150), 0xFF0000FFu);
        // Held draws keep their picture even when the texture goes before the frame is drawn.
        renderer.drawTexture(*white, Rect(0, 0, 1, 1), Size(2, 200), AffineTransform::identity(),
                             Color3B::white(), 255, BlendFunc::normal());
        // Drops the test's own reference while the draw is still waiting, so the renderer must
        // have kept what it needs.
        white.reset();
    }
    // Read after the renderer is gone, so its destructor must have drawn the rest. The white quad
    // covers columns 0 and 1 only, which leaves column 3 red.
    EXPECT_EQ(canvas.pixelAt(0, 199), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixelAt(3, 0), 0xFF0000FFu);
}

}  // namespace
