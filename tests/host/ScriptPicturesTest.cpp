// Where a script's screenshot lands: below the run's pictures folder unless the script names an
// absolute path, and the command line's --shots chooses that folder for runs and layouts alike.

#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace host
