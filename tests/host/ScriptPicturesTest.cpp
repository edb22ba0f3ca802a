// Where a script's screenshot lands: below the run's pictures folder unless the script names an
// absolute path, and the command line's --shots chooses that folder for runs and layouts alike.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "host/RunOptions.h"
#include "host/Screenshots.h"

namespace host {
namespace {

TEST(ScriptPictures, RelativeNamesGoBelowThePicturesFolder) {
    struct Case {
        const char* folder;
        const char* file;
        const char* path;
    };
    const Case cases[] = {
        {"/src/build", "demo-ready.png", "/src/build/demo-ready.png"},
        {"/src/build/", "battle/start.png", "/src/build/battle/start.png"},
        {"/src/build", "/tmp/elsewhere.png", "/tmp/elsewhere.png"},
        {"out", "a.png", "out/a.png"},
        {"", "a.png", "a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screenshots::scriptPicturePath(c.folder, c.file), c.path) << c.folder << " + " << c.file;
}

TEST(ScriptPictures, ShotsOptionChoosesTheFolderAndTheDefaultIsTheBuildFolder) {
    EXPECT_EQ(RunOptions{}.shotsFolder, std::string(ZQ_SOURCE_DIR) + "/build");
    EXPECT_EQ(LayoutViewOptions{}.shotsFolder, std::string(ZQ_SOURCE_DIR) + "/build");
    const ParseResult run = parseArguments({"run", "--shots", "/tmp/pictures"});
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.parsed->options.shotsFolder, "/tmp/pictures");
    const ParseResult layout = parseArguments({"layout", "ZQMainMenu.xml", "--shots=/tmp/p2"});
    ASSERT_TRUE(layout.parsed) << layout.error;
    EXPECT_EQ(layout.parsed->layout.shotsFolder, "/tmp/p2");
    EXPECT_FALSE(parseArguments({"run", "--shots"}).parsed);
}

// --shot-width: the pictures a run takes (script steps, --screenshot, --screenshot-at) are
// scaled down, each pixel the rounded mean of the block it covers.
TEST(ScriptPictures, ShotWidthScalesEveryPictureDownByBlockMeans) {
    const ParseResult run = parseArguments({"run", "--shot-width", "270"});
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.parsed->options.shotWidth, 270);
    EXPECT_EQ(RunOptions{}.shotWidth, 0) << "full size unless asked";

    // Pixel i (rows from the top) has red 10 * i.
    auto picture = [](engine::Image& image, int w, int h) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            for (std::uint8_t c : {static_cast<std::uint8_t>(i * 10), static_cast<std::uint8_t>(i), std::uint8_t{0},
                                   std::uint8_t{255}})
                pixels.push_back(c);
        EXPECT_TRUE(image.initWithRGBA(w, h, std::move(pixels)));
    };
    struct Case {
        int w, h, width;
        int outW, outH;
        std::vector<std::uint8_t> reds;  // the scaled picture's red channel, rows from the top
    };
    const Case cases[] = {
        // Two-by-two blocks: (0+10+40+50)/4, (20+30+60+70)/4.
        {4, 2, 2, 2, 1, {25, 45}},
        // Uneven columns: five across to two takes columns 0-1 and 2-4 of one row.
        {5, 1, 2, 2, 1, {5, 30}},
        // Halving the width halves the height, rounded: 4x3 to 2x2 (rows 0 and 1-2).
        {4, 3, 2, 2, 2, {5, 25, 65, 85}},
        // No wider than asked, or no width: left as it is.
        {4, 2, 4, 4, 2, {0, 10, 20, 30, 40, 50, 60, 70}},
        {4, 2, 0, 4, 2, {0, 10, 20, 30, 40, 50, 60, 70}},
        // A very flat picture keeps one row.
        {8, 1, 2, 2, 1, {15, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.width));
        engine::Image image;
        picture(image, c.w, c.h);
        Screenshots::scaleDown(image, c.width);
        ASSERT_EQ(image.width(), c.outW);
        ASSERT_EQ(image.height(), c.outH);
        std::vector<std::uint8_t> reds;
        for (std::size_t i = 0; i < image.pixels().size(); i += 4) {
            reds.push_back(image.pixels()[i]);
            EXPECT_EQ(image.pixels()[i + 3], 255) << "an opaque picture stays opaque";
        }
        EXPECT_EQ(reds, c.reds);
    }
}

}  // namespace
}  // namespace host
