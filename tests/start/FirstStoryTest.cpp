// The start story of the first-card choice: lines of play time 0 right after a shown line are
// passed over, a story whose last step lands past its end stops without the continue button, and
// skip leads to the cards whatever the story did (a missing story included).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "manager/LayoutManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

class FirstStoryTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        useSampleLayouts({"ZQTutorial_SelectAvatarMiddleDialog.xml"});
    }

    // A story of lines with these play times.
    void writeStory(const std::vector<const char*>& playTimes) {
        // The story goes under the writable root, at the path the last test removes it from. The
        // folders are created first, as writing a file does not make them.
        const fs::path path = fs::path(engine::FileSystem::instance().writableRoot()) / "ZQ/en/data/ZQ_StartStory.xml";
        fs::create_directories(path.parent_path());
        std::string xml = "<?xml version=\"1.0\"?>\n<StartStory><FirstStory>";
        // The play times are copied in as written, and each text carries its line's index, the
        // number the expected lists use.
        for (std::size_t i = 0; i < playTimes.size(); ++i)
            xml += "<Line value=\"line " + std::to_string(i) + "\" sound=\"\" playtime=\"" + playTimes[i] + "\"/>";
        xml += "</FirstStory></StartStory>\n";
        testing_support::TempFolder::writeAll(path, xml);
    }

    std::vector<int> shownLines() const {
        std::vector<int> lines;
        for (const engine::TraceEvent& e : capture_->named("first_story_line"))
            lines.push_back(static_cast<int>(e.integer("line", -1)));
        return lines;
    }
    // A missing screen or button also counts as not shown.
    bool continueShown() const {
        DefaultDialog* screen = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        engine::Node* next = screen ? screen->childByTag(105) : nullptr;
        return next && next->isVisible();
    }
};

TEST_F(FirstStoryTest, LinesOfPlayTimeZeroArePassedOverAfterAShownLine) {
    struct Case {
        const char* name;
        std::vector<const char*> playTimes;
        std::vector<int> shown;
        // Whether the end event is expected and, with it, a visible continue button.
        bool ends;
    };
    const Case cases[] = {
        {"one zero line between two", {"0.5", "0", "0.5"}, {0, 2}, true},
        {"of two zero lines in a row the second shows", {"0.5", "0", "0", "0.5"}, {0, 2, 3}, true},
        {"a zero line at the end: the story stops without its end", {"0.5", "0.5", "0"}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The story is written before the menu opens, and the trace is emptied so that lines of
        // the case before are not counted.
        writeStory(c.playTimes);
        capture_->clear();
        ASSERT_NE(openMenu(), nullptr);
        ASSERT_EQ(screenName(), "TUTORIAL_SELECTAVATAR");
        // Long enough for the stories to run out; that the third one never reports its end can be
        // judged only after that.
        frames(900);
        EXPECT_EQ(shownLines(), c.shown);
        EXPECT_EQ(capture_->named("first_story_end").size(), c.ends ? 1u : 0u);
        EXPECT_EQ(continueShown(), c.ends);
    }
}

TEST_F(FirstStoryTest, SkipLeadsToTheCardsEvenWithoutAStory) {
    // Removing a file that is not there is no error, so this works whether or not an earlier test
    // wrote a story.
    fs::remove(fs::path(engine::FileSystem::instance().writableRoot()) / "ZQ/en/data/ZQ_StartStory.xml");
    ASSERT_NE(openMenu(), nullptr);
    ASSERT_EQ(screenName(), "TUTORIAL_SELECTAVATAR");
    // Asserted before back(), which must not be called on an empty list.
    ASSERT_FALSE(capture_->named("first_story").empty());
    EXPECT_EQ(capture_->named("first_story").back().integer("lines", -1), 0) << "no story file";
    // Tag 106 is the skip button, handed to the callback directly.
    LayoutManager::getLayoutManager()->getCurrentMiddleDialog()->menuCallback(
        LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode()->childByTag(106));
    settle();
    ASSERT_EQ(capture_->named("first_card_list").size(), 1u);
    EXPECT_EQ(capture_->named("first_card_list").back().integer("rows", 0), 5) << "the text box and four starters";
}

}  // namespace
}  // namespace start_test
