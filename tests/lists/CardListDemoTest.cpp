// The layout viewer's card list demo, run as a person runs it: the sample layout of 200 rows in
// a view of five, driven by drag steps, and the trace that shows what the list did.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "host/LayoutViewer.h"
#include "host/TraceWriter.h"

namespace {

class CardListDemoTest : public ::testing::Test {
 protected:
    void SetUp() override {
        char pattern[] = "/tmp/zq-card-list-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        previousWritable_ = engine::FileSystem::instance().writableRoot();
        previousAssets_ = engine::FileSystem::instance().assetsRoot();
    }
    void TearDown() override {
        engine::FileSystem::instance().setWritableRoot(previousWritable_);
        engine::FileSystem::instance().setAssetsRoot(previousAssets_);
        (void)std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    // Runs the demo with the script; the trace lines in order.
    std::vector<std::string> run(const std::string& script) {
        const std::string path = folder_ + "/demo.script";
        EXPECT_TRUE(engine::AtomicFile::write(path, script));
        host::LayoutViewOptions options;
        options.file = "ZQ/xml/ZQ_LayoutDemoList.xml";
        options.width = 540;
        options.height = 960;
        options.script = path;
        EXPECT_EQ(host::viewLayout(options, out_, err_), 0) << err_.str();
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static int count(const std::vector<std::string>& lines, const std::string& piece) {
        int n = 0;
        for (const std::string& line : lines) n += line.find(piece) != std::string::npos;
        return n;
    }

    std::string folder_, previousWritable_, previousAssets_;
    std::ostringstream out_, err_;
};

TEST_F(CardListDemoTest, rows_are_built_as_they_come_into_view_and_the_list_glides_and_springs) {
    // Rows are 84.375 pixels high; the list spans y 269 to 691 (view pixels, y down).
    const std::vector<std::string> lines = run("@5 drag 270 600 270 450 30\n"
                                               "@60 drag 270 650 270 350 3\n"
                                               "@120 drag 150 500 150 500 45\n"
                                               "@180 tap 150 400\n"
                                               "@190 stop\n");
    // Building shows the five rows in view, and only those.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(count(lines, "{\"frame\":0,\"t\":0,\"ev\":\"list_row_built\",\"row\":" + std::to_string(row) + "}"), 1)
            << row;
    EXPECT_EQ(count(lines, "\"frame\":0,\"t\":0,\"ev\":\"list_row_built\""), 5);
    // The slow drag of 150 pixels (under two rows) builds two rows, one move at a time, and
    // springs; the flick glides on.
    EXPECT_EQ(count(lines, "\"ev\":\"list_row_built\",\"row\":5}"), 1);
    EXPECT_EQ(count(lines, "\"ev\":\"list_row_built\",\"row\":6}"), 1);
    EXPECT_EQ(count(lines, "\"ev\":\"list_spring\""), 1);
    EXPECT_EQ(count(lines, "\"ev\":\"list_glide\""), 1);
    EXPECT_GE(count(lines, "\"ev\":\"list_rest\""), 3);
    // Holding still is a long touch, reported as a press of that row with the same tag a tap
    // gives; the tap after it presses its own row.
    EXPECT_EQ(count(lines, "\"ev\":\"list_long_touch\""), 1);
    EXPECT_EQ(count(lines, "\"ev\":\"list_item_pressed\",\"tag\":450"), 2);
    EXPECT_EQ(count(lines, "\"ev\":\"list_click\""), 1);
    // At the end only the rows in view have cells.
    EXPECT_EQ(count(lines, "CCListView tag=40000"), 1);
    EXPECT_EQ(count(lines, "  CCListViewCell tag="), 5);
}

}  // namespace
