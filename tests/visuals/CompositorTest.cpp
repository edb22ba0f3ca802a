/*
 * Small scenes are drawn into an in-memory canvas and single pixels are compared with values
 * worked out by hand. Many tests go through a stage: add hangs a sprite under the root, draw
 * visits the tree with a renderer, and the pixel helpers read the result. World y grows upwards
 * while canvas rows count from the top, so world row y of a canvas h pixels high is row h - 1 - y.
 * The texture cache, the frame cache and the director are shared by the whole process, so the
 * tests that load pictures keep them under their own temporary folders.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using namespace engine;

// The channels are ints so that failure messages print them as numbers; byte-sized values would be
// streamed as characters.
struct Rgba {
    int r, g, b, a;
};

Rgba at(const Canvas& canvas, int x, int y) {
    // Red sits in the lowest byte and alpha in the highest: 0xFF3264C8 reads as (200, 100, 50,
    // 255). The alpha shift needs no mask because the value is unsigned and 32 bits wide.
    std::uint32_t c = canvas.pixelAt(x, y);
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24)};
}

::testing::AssertionResult isColor(const Canvas& canvas, int x, int y, Rgba want) {
    Rgba got = at(canvas, x, y);
    if (got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << "," << got.b << "," << got.a
           << " not " << want.r << "," << want.g << "," << want.b << "," << want.a;
}

// A texture of width x height pixels given row by row (from the top) as straight RGBA.
RefPtr<Texture> textureOf(int width, int height, const std::vector<Rgba>& pixels, bool nearest = true) {
    // The list has to hold width * height pixels, since the image is built from these bytes with
    // the two sizes given separately.
    std::vector<std::uint8_t> bytes;
    for (const Rgba& p : pixels) {
        bytes.insert(bytes.end(),
                     {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b), std::uint8_t(p.a)});
    }
    Image image;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a texture.
    EXPECT_TRUE(image.initWithRGBA(width, height, bytes));
    RefPtr<Texture> texture = RefPtr<Texture>::adopt(new Texture());
    EXPECT_TRUE(texture->initWithImage(image));
    // Nearest sampling returns texel colours unmixed, which is what lets the tests compare pixels
    // exactly.
    if (nearest) texture->setAliasTexParameters();
    return texture;
}

// Sprites may use a rectangle larger than this texture, such as 12 x 12 over 4 x 4: clamped or
// repeated, the texels are all alike, so the sprite still shows one colour.
RefPtr<Texture> solid(Rgba color, int size = 4) {
    return textureOf(size, size, std::vector<Rgba>(static_cast<std::size_t>(size) * size, color));
}

// A root node standing for a scene: children placed in world points, y up.
struct Stage {
    RefPtr<Node> root{Node::create()};
    Canvas canvas;
    // The canvas starts as opaque black, so a pixel that nothing covers reads (0, 0, 0, 255).
    explicit Stage(int w, int h) : canvas(w, h) { canvas.clear(0, 0, 0, 255); }
    // The size w x h is both the texture region and the sprite's size in points. With the anchor
    // at the corner, (x, y) is the sprite's bottom left. The sprite becomes a child of the root,
    // so the returned pointer is meant for use while the stage lives.
    Sprite* add(Texture* texture, float x, float y, float w, float h) {
        Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, w, h));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        root->addChild(s);
        return s;
    }
    // Each call uses a new renderer, so no scissor carries over, but it does not clear the canvas:
    // a second draw would blend over the first. The scale is the number of pixels per point.
    void draw(float scale = 1) {
        Renderer renderer(canvas, scale, scale);
        root->visit(renderer, AffineTransform::identity());
    }
};

TEST(Compositor, OverlappingSpritesBlendExactlyInEachMode) {
    // Bottom: opaque (200, 100, 50). Top: (255, 128, 0) at alpha 128, premultiplied to
    // (128, 64, 0, 128). Expected values are worked by hand with round(x / 255) per channel.
    struct Case {
        const char* mode;
        BlendFunc blend;
        Rgba overlap;
    };
    // Red of each overlap, with 127 as the inverse alpha. Normal: 128 + round(200 * 127 / 255) =
    // 128 + 100 = 228. Additive scales the premultiplied 128 by alpha once more to 64, and 200 +
    // 64 is capped at 255. Modulate: round(200 * 128 / 255) + 100 = 100 + 100 = 200.
    const Case cases[] = {
        {"normal", BlendFunc::normal(), {228, 114, 25, 255}},
        {"additive", BlendFunc::additive(), {255, 132, 50, 255}},
        {"modulate", BlendFunc::modulate(), {200, 75, 25, 255}},
    };
    // Nearest and linear sampling of a solid picture agree; every pixel of the overlap (the
    // quad's edges and its inside take different paths) has the same value.
    for (bool nearest : {true, false}) {
        for (const Case& c : cases) {
            Stage stage(24, 24);
            RefPtr<Texture> bottom = solid({200, 100, 50, 255});
            RefPtr<Texture> top = solid({255, 128, 0, 128});
            // The helper makes nearest textures by default, so the linear pass has to switch the
            // filter itself.
            if (!nearest) top->setAntiAliasTexParameters();
            stage.add(bottom.get(), 0, 0, 12, 12);
            stage.add(top.get(), 4, 4, 12, 12)->setBlendFunc(c.blend);
            stage.draw();
            // Canvas rows run from the top: world y 4..12 is rows 12..19.
            for (int y = 12; y < 20; ++y) {
                for (int x = 4; x < 12; ++x)
                    ASSERT_TRUE(isColor(stage.canvas, x, y, c.overlap)) << c.mode << nearest;
            }
            // Row 23 is world y 0. Column 0 there lies left of the top sprite, which starts at x
            // 4, and column 23 lies beyond both sprites.
            EXPECT_TRUE(isColor(stage.canvas, 0, 23, {200, 100, 50, 255})) << c.mode;  // bottom only
            EXPECT_TRUE(isColor(stage.canvas, 23, 23, {0, 0, 0, 255})) << c.mode;      // neither
        }
    }
    // The top sprite alone over the black background: additive adds, modulate darkens to black.
    Stage stage(8, 8);
    RefPtr<Texture> top = solid({255, 128, 0, 128});
    stage.add(top.get(), 2, 2, 4, 4)->setBlendFunc(BlendFunc::additive());
    stage.draw();
    // Row 2 of 8 is world y 5, so this is the top right pixel of the sprite, which covers 2 to 5
    // both ways. Red is round(128 * 128 / 255) = 64, added to black.
    EXPECT_TRUE(isColor(stage.canvas, 5, 2, {64, 32, 0, 255}));
}

TEST(Compositor, LinearFilteringBlendsNeighboursWithoutSeams) {
    // A 16-texel ramp magnified three times: the row rises steadily from end to end, through
    // the edge pixels and the inside alike, and stays between the end colours.
    std::vector<Rgba> ramp;
    // Fifteen steps of 17 make exactly 255, so red runs from 0 to 255 while red and blue add up to
    // 255 in each texel.
    for (int i = 0; i < 16; ++i) ramp.push_back({i * 17, 0, 255 - i * 17, 255});
    RefPtr<Texture> texture = textureOf(16, 1, ramp, false);
    Stage stage(48, 3);
    Sprite* s = stage.add(texture.get(), 0, 0, 16, 1);
    s->setScale(3);
    s->setAnchorPoint(Vec2(0, 0));
    stage.draw();
    // Starting at -1 lets the first pixel, whose red is 0, pass the same comparison as the rest.
    int previous = -1;
    for (int x = 0; x < 48; ++x) {
        Rgba p = at(stage.canvas, x, 1);
        EXPECT_GE(p.r, previous) << x;
        // Red and blue are rounded separately after mixing, so their sum may miss 255 slightly.
        EXPECT_NEAR(p.r + p.b, 255, 2) << x;
        previous = p.r;
    }
    // The centre of pixel 0 maps to 0.5 / 3 - 0.5 = -0.33 in texel steps, before the centre of the
    // first texel. Clamping gives the pure end colour there, and the last pixel mirrors this.
    EXPECT_EQ(at(stage.canvas, 0, 1).r, 0);
    EXPECT_EQ(at(stage.canvas, 47, 1).r, 255);
    // Pixel 5 maps to 5.5 / 3 - 0.5 = 1.33, so its red should be near 17 + 17 / 3, about 23.
    EXPECT_GT(at(stage.canvas, 5, 1).r, 17);  // a third of the way from texel 1 to texel 2
    EXPECT_LT(at(stage.canvas, 5, 1).r, 34);
}

TEST(Compositor, ColourAndOpacityTintTheTexels) {
    Stage stage(4, 4);
    // White texels leave the tint unchanged when multiplied, so the result shows colour and
    // opacity alone.
    RefPtr<Texture> white = solid({255, 255, 255, 255});
    Sprite* s = stage.add(white.get(), 0, 0, 4, 4);
    s->setColor(Color3B(255, 0, 100));
    s->setOpacity(128);
    stage.draw();
    // Tint (255, 0, 100) at 128 premultiplies to (128, 0, 50, 128) and lies over black.
    EXPECT_TRUE(isColor(stage.canvas, 1, 1, {128, 0, 50, 255}));
}

TEST(Compositor, FlipsMirrorAndRepeatedTexturesTile) {
    // The blocks below share this texture, and its wrap mode stays as the last block set it. The
    // first two cover exactly the picture's 2 x 1 texels, so the mode does not matter to them.
    RefPtr<Texture> pair = textureOf(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
    {
        Stage stage(2, 1);
        stage.add(pair.get(), 0, 0, 2, 1);
        stage.draw();
        EXPECT_TRUE(isColor(stage.canvas, 0, 0, {255, 0, 0, 255}));
        EXPECT_TRUE(isColor(stage.canvas, 1, 0, {0, 255, 0, 255}));
    }
    {
        Stage stage(2, 1);
        stage.add(pair.get(), 0, 0, 2, 1)->setFlipX(true);
        stage.draw();
        EXPECT_TRUE(isColor(stage.canvas, 0, 0, {0, 255, 0, 255}));
        EXPECT_TRUE(isColor(stage.canvas, 1, 0, {255, 0, 0, 255}));
    }
    {
        // A rectangle twice the picture's width shows it twice side by side when repeating...
        pair->setWrap(TextureWrap::Repeat, TextureWrap::Repeat);
        Stage stage(4, 1);
        // The rectangle is 4 texels wide on a picture of 2, so columns 2 and 3 read texels 0 and 1
        // again.
        stage.add(pair.get(), 0, 0, 4, 1);
        stage.draw();
        EXPECT_TRUE(isColor(stage.canvas, 2, 0, {255, 0, 0, 255}));
        EXPECT_TRUE(isColor(stage.canvas, 3, 0, {0, 255, 0, 255}));
    }
    {
        // ... and stretches the edge texel when clamping.
        pair->setWrap(TextureWrap::Clamp, TextureWrap::Clamp);
        Stage stage(4, 1);
        // Columns 2 and 3 now lie past the last texel and both take its green.
        stage.add(pair.get(), 0, 0, 4, 1);
        stage.draw();
        EXPECT_TRUE(isColor(stage.canvas, 2, 0, {0, 255, 0, 255}));
        EXPECT_TRUE(isColor(stage.canvas, 3, 0, {0, 255, 0, 255}));
    }
}

TEST(Compositor, TransformsPlaceRotateAndScaleQuads) {
    RefPtr<Texture> pair = textureOf(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
    Stage stage(4, 4);
    Sprite* s = stage.add(pair.get(), 0, 0, 2, 1);
    // The quad turns about its centre at (2, 2), so the 2 x 1 picture ends up covering x 1.5 to
    // 2.5 and y 1 to 3, which is canvas rows 1 and 2.
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(2, 2);
    s->setRotation(90);  // clockwise: the left (red) half ends on top
    stage.draw();
    EXPECT_TRUE(isColor(stage.canvas, 1, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(isColor(stage.canvas, 1, 2, {0, 255, 0, 255}));
    // The centres of columns 1 and 2 fall exactly on the quad's left and right edges, at 1.5 and
    // 2.5. The left edge is drawn and the right is not, so quads that share an edge do not both
    // paint it.
    EXPECT_TRUE(isColor(stage.canvas, 2, 1, {0, 0, 0, 255}));
    // The renderer's scale maps one point to several pixels.
    Stage scaled(8, 8);
    scaled.add(pair.get(), 0, 0, 2, 1);
    // At two pixels per point the 2 x 1 sprite fills columns 0 to 3 of rows 6 and 7, each texel
    // becoming a 2 x 2 block. Column 4 is the first one outside.
    scaled.draw(2);
    EXPECT_TRUE(isColor(scaled.canvas, 1, 7, {255, 0, 0, 255}));
    EXPECT_TRUE(isColor(scaled.canvas, 3, 6, {0, 255, 0, 255}));
    EXPECT_TRUE(isColor(scaled.canvas, 4, 7, {0, 0, 0, 255}));
}

TEST(Compositor, ExtremeOrBrokenTransformsNeverDrawOutsideOrCrash) {
    // Scales and positions as a damaged layout could give them.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The list covers a collapsed quad, sizes far below and far above a pixel, mirrored quads and
    // values that are not finite.
    const float scales[] = {0.0f, 1e-30f, 1e-7f, 1e7f, 1e30f, -1e30f, inf, -inf, nan};
    RefPtr<Texture> white = solid({255, 255, 255, 255});
    for (float scale : scales) {
        // The 33 degree turn spreads the extreme scale over the off-diagonal terms of the
        // transform, which stay zero without rotation.
        for (float rotation : {0.0f, 33.0f}) {
            Stage stage(8, 8);
            Sprite* s = stage.add(white.get(), 4, 4, 4, 4);
            s->setScale(scale);
            s->setRotation(rotation);
            // The same extreme value serves as the x position, so the translation is tested as
            // well as the size.
            s->setPosition(scale, 4);
            stage.draw();
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    Rgba p = at(stage.canvas, x, y);
                    // The test leaves open which pixels are covered. It asks that each one be
                    // either untouched black or full white, so a broken transform may not yield a
                    // mixed or half-transparent colour.
                    ASSERT_TRUE((p.r == 0 || p.r == 255) && p.a == 255) << scale;
                }
            }
        }
    }
}

TEST(Compositor, NestedScissorsClipToTheirIntersectionAndRestore) {
    Canvas canvas(10, 10);
    canvas.clear(0, 0, 0, 255);
    RefPtr<Texture> white = solid({255, 255, 255, 255});
    Renderer r(canvas, 1, 1);
    EXPECT_FALSE(r.isScissorEnabled());
    r.pushScissor(Rect(0, 0, 6, 6));
    r.pushScissor(Rect(4, 4, 6, 6));
    EXPECT_TRUE(r.isScissorEnabled());
    // The inner rectangle reaches to 10, but the outer one ends at 6, so x and y both keep 4 to 6,
    // a 2 x 2 area.
    EXPECT_EQ(r.scissorRect(), Rect(4, 4, 2, 2));
    // The 4 x 4 texture region is stretched over the whole 10 x 10 canvas, so the scissor alone
    // decides which pixels turn white.
    r.drawTexture(*white, Rect(0, 0, 4, 4), Size(10, 10), AffineTransform::identity(), Color3B::white(), 255,
                  BlendFunc::normal());
    EXPECT_TRUE(isColor(canvas, 4, 5, {255, 255, 255, 255}));  // world (4, 4)
    EXPECT_TRUE(isColor(canvas, 3, 5, {0, 0, 0, 255}));
    EXPECT_TRUE(isColor(canvas, 6, 5, {0, 0, 0, 255}));
    r.popScissor();
    EXPECT_EQ(r.scissorRect(), Rect(0, 0, 6, 6));
    // This fill covers the canvas too, and shows that the outer scissor is in force again: column
    // 0 turns red while column 7 stays black.
    r.drawSolidRect(Rect(0, 0, 10, 10), AffineTransform::identity(), Color3B(255, 0, 0), 255);
    EXPECT_TRUE(isColor(canvas, 0, 9, {255, 0, 0, 255}));
    EXPECT_TRUE(isColor(canvas, 7, 9, {0, 0, 0, 255}));
    r.popScissor();
    EXPECT_FALSE(r.isScissorEnabled());
    // Disjoint rectangles clip everything.
    r.pushScissor(Rect(0, 0, 2, 2));
    // The intersection is empty and must block drawing; it must not be taken for having no scissor
    // at all.
    r.pushScissor(Rect(5, 5, 2, 2));
    r.drawSolidRect(Rect(0, 0, 10, 10), AffineTransform::identity(), Color3B(0, 255, 0), 255);
    // Pixel (6, 3) is world (6, 6), inside the second rectangle alone, and was still black. The
    // next two pixels lie in the second and the first rectangle and keep the red of the earlier
    // fill, so neither rectangle lets green through by itself.
    EXPECT_TRUE(isColor(canvas, 6, 3, {0, 0, 0, 255}));
    EXPECT_TRUE(isColor(canvas, 5, 4, {255, 0, 0, 255}));
    EXPECT_TRUE(isColor(canvas, 0, 9, {255, 0, 0, 255}));
}

// A 6 x 6 picture with 2 x 2 corners of distinct colours around a grey cross.
RefPtr<Texture> ninePatchTexture() {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
        grey{128, 128, 128, 255};
    std::vector<Rgba> px;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool left = x < 2, right = x >= 4, top = y < 2, bottom = y >= 4;
            // Rows are given from the top, so red is top left, green top right, blue bottom left
            // and white bottom right. A pixel in just one outer band, or in none, falls through to
            // grey.
            px.push_back(top && left       ? red
                         : top && right    ? green
                         : bottom && left  ? blue
                         : bottom && right ? white
                                           : grey);
        }
    }
    return textureOf(6, 6, px);
}

TEST(Compositor, NineSliceKeepsCornersAndShrinksThemBelowTheInsets) {
    RefPtr<Texture> texture = ninePatchTexture();
    struct Case {
        float size;
        int corner;  // pixels per corner in the result
    };
    // At size 10 the corners keep their 2 pixels and the middle stretches to 6. At size 2 the two
    // corners would need 4 pixels, so they shrink to 1 each. At size 1 they are half a pixel, and
    // corner 0 marks that case.
    for (Case c : {Case{10, 2}, Case{2, 1}, Case{1, 0}}) {
        Canvas canvas(10, 10);
        canvas.clear(0, 0, 0, 255);
        RefPtr<Scale9Sprite> panel = makeNode<Scale9Sprite>();
        // The inner rectangle starts at 2 and is 2 wide in a picture of 6, which leaves insets of
        // 2 on each side.
        ASSERT_TRUE(panel->initWithTexture(texture.get(), Rect(0, 0, 6, 6), Rect(2, 2, 2, 2)));
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPreferredSize(Size(c.size, c.size));
        EXPECT_EQ(panel->contentSize(), Size(c.size, c.size));
        Renderer r(canvas, 1, 1);
        panel->visit(r, AffineTransform::identity());
        // The panel stands on the bottom edge of the canvas. A size of 2 gives top row 8 and last
        // column 1, so its four corner pixels are the whole panel.
        const int top = 10 - static_cast<int>(c.size);  // first row of the panel
        const int last = static_cast<int>(c.size) - 1;
        if (c.corner == 0) {
            // Corners of half a pixel each: every pixel centre falls in one of them.
            EXPECT_EQ(at(canvas, 0, 9).a, 255);
            continue;
        }
        EXPECT_TRUE(isColor(canvas, 0, top, {255, 0, 0, 255})) << c.size;
        EXPECT_TRUE(isColor(canvas, last, top, {0, 255, 0, 255})) << c.size;
        EXPECT_TRUE(isColor(canvas, 0, 9, {0, 0, 255, 255})) << c.size;
        EXPECT_TRUE(isColor(canvas, last, 9, {255, 255, 255, 255})) << c.size;
        // These pixels lie further inside the panel than the 2 x 2 result reaches, so they are
        // checked for the large size alone.
        if (c.size == 10) {
            EXPECT_TRUE(isColor(canvas, 1, 1, {255, 0, 0, 255}));
            EXPECT_TRUE(isColor(canvas, 2, 2, {128, 128, 128, 255}));  // edge starts after the corner
            EXPECT_TRUE(isColor(canvas, 5, 5, {128, 128, 128, 255}));
        }
    }
}

TEST(Compositor, UnreadablePictureGivesAnEmptySpriteThatDrawsNothing) {
    visuals_test::TempFolder folder;
    visuals_test::TempFolder::writeAll(folder.root() + "empty.png", "");
    visuals_test::TempFolder::writeAll(folder.root() + "text.png", "not a picture");
    // The three files fail in different ways: one does not exist, one has no bytes and one has
    // bytes that are not an image.
    for (std::string file :
         {folder.root() + "missing.png", folder.root() + "empty.png", folder.root() + "text.png"}) {
        RefPtr<Sprite> sprite = Sprite::create(file);
        // Creation still returns a node when the picture cannot be loaded. It has no texture and a
        // zero size, so a caller must look at the texture and not at the pointer to notice the
        // failure.
        ASSERT_TRUE(sprite) << file;
        EXPECT_EQ(sprite->texture(), nullptr);
        EXPECT_EQ(sprite->contentSize(), Size());
        EXPECT_FALSE(sprite->initWithFile(file, Rect(0, 0, 4, 4)));
        RefPtr<Scale9Sprite> panel = Scale9Sprite::create(file);
        ASSERT_TRUE(panel);
        // This canvas is not cleared to opaque black, so a value of 0 means that the pixel was
        // never painted.
        Canvas canvas(4, 4);
        Renderer r(canvas, 1, 1);
        sprite->visit(r, AffineTransform::identity());
        panel->visit(r, AffineTransform::identity());
        EXPECT_EQ(canvas.pixelAt(0, 0), 0u);
    }
    // A failed re-initialisation leaves the picture the sprite had.
    RefPtr<Texture> texture = solid({1, 2, 3, 255});
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture.get());
    EXPECT_FALSE(sprite->initWithFile(folder.root() + "missing.png"));
    EXPECT_EQ(sprite->texture(), texture.get());
    // The failed path must not leave an entry in the cache either.
    EXPECT_EQ(TextureCache::instance().textureForKey(folder.root() + "missing.png"), nullptr);
}

// The metadata names sheet.png, so the picture has to lie beside the plist. The frame of
// broken.png has one pair of numbers where a rectangle needs two.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{0,0},{2,1}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{2,1}</string></dict>
    <key>b.png</key><dict><key>frame</key><string>{{0,1},{2,1}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{2,1}</string></dict>
    <key>broken.png</key><dict><key>frame</key><string>{{0,1}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

TEST(Compositor, AtlasFramesIncludingRotatedOnesShowTheRightWayRoundAndAnimate) {
    // sheet.png, 2 x 3: frame a is the top row (red, green); frame b, 2 x 1 as shown (its
    // "frame" size), is stored turned a quarter clockwise in the left column below (blue above
    // white) and shows as blue, white.
    visuals_test::TempFolder folder;
    // The rows are red and green, then blue and transparent, then white and transparent. Reading
    // frame b without its turn would take the second row and show a transparent pixel where white
    // belongs.
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0,   255, 0,   255, 0, 0, 255, 255,
                                          0,   0, 0, 0,   255, 255, 255, 255, 0, 0, 0,   0};
    Image sheet;
    ASSERT_TRUE(sheet.initWithRGBA(2, 3, px));
    // The picture is saved before the plist is loaded, because the frames take their texture from
    // it.
    ASSERT_TRUE(sheet.saveToFile(folder.root() + "sheet.png"));
    visuals_test::TempFolder::writeAll(folder.root() + "sheet.plist", kSheet);
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile(folder.root() + "sheet.plist"));
    EXPECT_TRUE(frames.spriteFrameByName("a.png"));
    EXPECT_TRUE(frames.spriteFrameByName("b.png")->isRotated());
    EXPECT_FALSE(frames.spriteFrameByName("broken.png"));  // unreadable rectangle: skipped
    EXPECT_FALSE(frames.spriteFrameByName("missing.png"));
    // Nearest sampling keeps neighbouring texels of the sheet from mixing into a frame's edge.
    for (SpriteFrame* f : {frames.spriteFrameByName("a.png"), frames.spriteFrameByName("b.png")}) {
        f->texture()->setAliasTexParameters();
    }

    // Draws the sprite at one pixel per texel on a fresh canvas and returns its left and right
    // pixels, so the order of the texels can be checked.
    auto drawn = [](Sprite* s) {
        Canvas canvas(2, 1);
        Renderer r(canvas, 1, 1);
        s->setAnchorPoint(Vec2(0, 0));
        s->visit(r, AffineTransform::identity());
        return std::make_pair(at(canvas, 0, 0), at(canvas, 1, 0));
    };
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("a.png");
    EXPECT_EQ(sprite->contentSize(), Size(2, 1));
    auto a = drawn(sprite.get());
    EXPECT_EQ(a.first.r, 255);
    EXPECT_EQ(a.second.g, 255);
    sprite->setDisplayFrame(frames.spriteFrameByName("b.png"));
    // A turned frame reports its upright size of 2 x 1, not the 1 x 2 area it takes up in the
    // sheet.
    EXPECT_EQ(sprite->contentSize(), Size(2, 1));
    auto b = drawn(sprite.get());
    EXPECT_EQ(b.first.b, 255);
    // White has full blue as well, so it is the red channel that tells blue (0) from white (255).
    EXPECT_EQ(b.first.r, 0);
    EXPECT_EQ(b.second.r, 255);
    EXPECT_EQ(b.second.b, 255);
    sprite->setFlipX(true);
    auto flipped = drawn(sprite.get());
    EXPECT_EQ(flipped.first.r, 255);  // white now on the left
    EXPECT_EQ(flipped.second.r, 0);
    // The flip belongs to the sprite and not to the frame, so it is undone before the animation
    // part.
    sprite->setFlipX(false);

    // A frame animation shows the frames in turn and stays on the last.
    RefPtr<Animation> animation =
        Animation::create({frames.spriteFrameByName("a.png"), frames.spriteFrameByName("b.png")}, 0.1f);
    sprite->setDisplayFrame(frames.spriteFrameByName("a.png"));
    sprite->runAction(Animate::create(animation.get()));
    // Three steps make 0.05 seconds, within the first frame's 0.1. The 30 steps further down bring
    // the total to 0.55, well past the 0.2 seconds that both frames take.
    for (int i = 0; i < 3; ++i) Director::instance().mainLoop(1.0f / 60);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.spriteFrameByName("a.png")));
    for (int i = 0; i < 30; ++i) Director::instance().mainLoop(1.0f / 60);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.spriteFrameByName("b.png")));
    // The frame cache outlives the test, so the sheet's frames are removed here, by the same plist
    // path that loaded them.
    frames.removeSpriteFramesFromFile(folder.root() + "sheet.plist");
    EXPECT_FALSE(frames.spriteFrameByName("a.png"));
}

TEST(Compositor, PurgingDropsOnlyTexturesNobodyShows) {
    visuals_test::TempFolder folder;
    Image image;
    // The picture needs 2 * 2 * 4 = 16 bytes.
    ASSERT_TRUE(image.initWithRGBA(2, 2, std::vector<std::uint8_t>(16, 200)));
    ASSERT_TRUE(image.saveToFile(folder.root() + "kept.png"));
    ASSERT_TRUE(image.saveToFile(folder.root() + "dropped.png"));
    TextureCache& cache = TextureCache::instance();
    // The sprite keeps using kept.png, while dropped.png is loaded below without a sprite to show
    // it. That difference decides what the purge may remove.
    RefPtr<Sprite> shown = Sprite::create(folder.root() + "kept.png");
    ASSERT_TRUE(cache.addImage(folder.root() + "dropped.png"));
    // Adding an image under a key that is already taken returns the texture the sprite shows, so
    // sprites using that key go on sharing one texture.
    EXPECT_EQ(cache.addImage(image, folder.root() + "kept.png"), shown->texture());  // an existing key wins
    Director::instance().purgeCachedData();
    EXPECT_TRUE(cache.textureForKey(folder.root() + "kept.png"));
    EXPECT_FALSE(cache.textureForKey(folder.root() + "dropped.png"));
    EXPECT_NE(cache.dumpCachedTextureInfo().find("kept.png"), std::string::npos);
}

// The dump lists pictures in the order they were loaded, not by their full paths, so that one
// run's dump reads the same whichever folders its files sit in.
TEST(Compositor, TextureDumpListsPicturesInLoadOrder) {
    visuals_test::TempFolder folder;
    Image image;
    ASSERT_TRUE(image.initWithRGBA(2, 2, std::vector<std::uint8_t>(16, 90)));
    // The names sort in the opposite order to loading, so a dump sorted by path would put
    // a_second.png first and fail the last check.
    ASSERT_TRUE(image.saveToFile(folder.root() + "z_first.png"));
    ASSERT_TRUE(image.saveToFile(folder.root() + "a_second.png"));
    TextureCache& cache = TextureCache::instance();
    // Creating the sprites is what loads the pictures, so the order of these two lines is the
    // order being tested.
    RefPtr<Sprite> first = Sprite::create(folder.root() + "z_first.png");
    RefPtr<Sprite> second = Sprite::create(folder.root() + "a_second.png");
    ASSERT_TRUE(first && second);
    const std::string dump = cache.dumpCachedTextureInfo();
    const std::size_t z = dump.find("z_first.png");
    const std::size_t a = dump.find("a_second.png");
    ASSERT_NE(z, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(z, a);
}

}  // namespace
