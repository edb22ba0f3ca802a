// The feature guides: the step engine, the popup's buttons, completion in the stored settings,
// targets that are missing, and the feature gates.

#include <filesystem>
#include <string>

#include "GuideFixture.h"
#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/ZQGuideData.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using guide_test::GuideTest;

namespace {

// Part of the settings key under which a finished guide is stored, as in Guide_10003_7001.
constexpr int kPlayer = 7001;

// The popup: the four groups, each with its button 105; the message group has skip 106.
const char* kPopup =
    "<ROOT><PopupDialog tag=\"DEFAULTDLG10\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/ZQ_TutorialDim.png\" x=\"0\" y=\"0\"/>"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\"/>"
    "<Scale9GridPopupDialog tag=\"DEFAULTDLG_BG\" src=\"ZQ/Image/ZQ_Popup_BG.png\" size=\"30\" w=\"500\" h=\"100\" "
    "x=\"0\" y=\"-300\"/>"
    "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \" w=\"400\" h=\"60\" x=\"0\" y=\"-300\"/>"
    "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/speaker.png\" x=\"-200\" y=\"-200\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"0\" y=\"0\"/>"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/pointer.png\" x=\"0\" y=\"0\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG3\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \" x=\"0\" y=\"0\"/>"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"-100\" y=\"-100\"/>"
    "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"100\" y=\"-100\"/>"
    "</DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG4\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\"/>"
    "</DefaultDialog>"
    "</PopupDialog></ROOT>";

// 10003: two pointer steps at the screen's button (the first waits for the screen); 10004: a
// message; 10005: speech of two lines then a pointer at a widget that is not there; 10006: an
// unknown type, then a list item in a list that does not exist.
const char* kGuides =
    "<GuideInfo>"
    "<Guide id=\"10003\" condition=\"2\">"
    "<Note/>"
    "<Step type=\"2\" x=\"10\" y=\"20\" rot=\"90\" bx=\"30\" by=\"40\" bw=\"200\" bh=\"120\" dlg=\"DEFAULTDLG1\" "
    "tag=\"BUTTON_ACTION1\" continue=\"0\"/>"
    "<Step type=\"2\" x=\"0\" y=\"0\" bw=\"100\" bh=\"60\" dlg=\"1000\" tag=\"106\" continue=\"0\"/>"
    "</Guide>"
    "<Guide id=\"10003\"><Step type=\"7\" bg=\"a later copy\"/></Guide>"
    "<Guide id=\"10004\"><Step type=\"7\" bg=\"Have fun!\" continue=\"0\"/><Step type=\"7\" bg=\"never\"/></Guide>"
    "<Guide id=\"10005\">"
    "<Step type=\"1\" continue=\"1\"><Ment sound=\"501\" ment=\"First line.\"/><Ment sound=\"0\" ment=\"Second line.\"/></Step>"
    "<Step type=\"6\" dlg=\"DEFAULTDLG9\" tag=\"BUTTON_ACTION9\" bw=\"50\" bh=\"50\" continue=\"0\"/>"
    "</Guide>"
    "<Guide id=\"10006\"><Step type=\"99\" continue=\"0\"/><Step type=\"5\" dlg=\"BASELISTVIEW1\" tag=\"3\"/></Guide>"
    "</GuideInfo>";

// The screen the guides point at (5000): its dialog 1000 with buttons 105 and 106.
const char* kScreen =
    "<ROOT><DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG5\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"300\">"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"0\" y=\"0\"/>"
    "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"200\" y=\"0\"/>"
    "</DefaultDialog>"
    "</DefaultDialog>"
    "</DefaultDialog></ROOT>";

// Gives the guide data its view of the player from plain fields, so a test changes the progress by
// assigning to them. The default newest map of 0 is the value at which the map gates are all open.
class Progress : public ZQGuideData::Progress {
 public:
    int playerUniqueNumber() const override { return player; }
    int newestMapId() const override { return newest; }
    int playerLevel() const override { return level; }
    int treasureCompleteCount() const override { return treasures; }
    int player = kPlayer;
    int newest = 0;
    int level = 1;
    int treasures = 0;
};

// Sets up a popup layout, a guide file, a screen for the guides to point at and a ZQGuideData that
// has read them. Completion is kept in the program-wide settings, so these are emptied before each
// test.
class GuideDataTest : public GuideTest {
 protected:
    // The stored settings bind their file at first use: one file for the whole program.
    static engine::UserDefault& settings() {
        // Static, so that the folder outlives the single tests whose settings are saved in it.
        static testing_support::TempFolder folder("zq-guide-settings");
        // The initialiser runs once. It moves the writable root to the lasting folder just for the
        // first call of instance, which fixes the settings file, and then puts the old root back.
        // If the settings were used earlier, the file would already be bound elsewhere.
        static engine::UserDefault& bound = [] () -> engine::UserDefault& {
            engine::FileSystem& files = engine::FileSystem::instance();
            const std::string previous = files.writableRoot();
            files.setWritableRoot(folder.path().string() + "/");
            engine::UserDefault& stored = engine::UserDefault::instance();
            files.setWritableRoot(previous);
            return stored;
        }();
        return bound;
    }

    void SetUp() override {
        engine::UserDefault& stored = settings();
        // Deleting the file is not enough, since the values are also in memory; the reload drops
        // them. Without both steps a guide finished in one test would stay finished in the next.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(stored.path());
        ASSERT_TRUE(stored.reload());
        GuideTest::SetUp();
        write("ZQGuidePopup.xml", kPopup);
        write("ZQ/ko/data/ZQ_GuideInfo.xml", kGuides);
        build(kScreen);
        screen_ = child<DefaultDialog>(5000);
        ASSERT_NE(screen_, nullptr);
        guide_ = new ZQGuideData();
        guide_->autorelease();
        // Comes before initXmlData, because which guides are complete depends on the player's
        // number. The guide file must be written by then as well.
        guide_->setProgress(&progress_);
        guide_->initXmlData();
    }

    // Passes the recorder's callback, so the presses a guide hands on to the screen end up in
    // recorder_->tags.
    void start(int guideId, int firstStep = 0) {
        guide_->showGuidePopup(scene_.get(), recorder_->callback(), screen_, guideId, firstStep);
    }

    // Asks the manager anew each time, so null means that no popup is open on that floor at this
    // moment.
    PopupDialog* popup() const { return manager().getPriorityPopupDialog(PRIORITY_1STFLOOR); }
    // The popup's groups are 1000 for speech, 2000 for pointers, 3000 for messages and 4000. Null
    // when the popup is closed.
    engine::Node* group(int tag) const { return popup() ? popup()->childByTag(tag) : nullptr; }

    // Presses the guide popup's button tag of group (the item reports both added).
    void press(int groupTag, int tag) {
        auto* button = dynamic_cast<BaseButton*>(group(groupTag) ? group(groupTag)->childByTag(tag) : nullptr);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(button, nullptr) << groupTag << "/" << tag;
        // The press may close the popup and with it free the item, while activate is still running
        // on it; this reference keeps it alive until the call returns.
        engine::RefPtr<engine::Node> keep(button->getMenuItem());
        button->getMenuItem()->activate();
    }

    DefaultDialog* screen_ = nullptr;
    // Declared before guide_, which holds its address: members are destroyed in reverse order, so
    // the guide's reference goes first.
    Progress progress_;
    engine::RefPtr<ZQGuideData> guide_;
    LayoutManager& manager() const { return *LayoutManager::getLayoutManager(); }
};

}  // namespace

// Follows guide 10003 through both its steps, then checks that its completion survives a reload
// and belongs to one player only.
TEST_F(GuideDataTest, StepWaitsForTheScreenThenTheLastStepCompletesTheGuideForGood) {
    start(10003);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(guide_->getStepIndex(), 0);
    // The first element of an id wins; steps start at the first "Step".
    EXPECT_EQ(guide_->getCurGuideInfo().condition, 2);
    // The Note element is not counted, and the later element with the same id, which has a single
    // step, is not used.
    ASSERT_EQ(guide_->getCurGuideInfo().steps.size(), 2u);
    EXPECT_TRUE(group(2000)->isVisible());
    EXPECT_FALSE(group(1000)->isVisible());
    // The pointer takes x, y and rot from the step, while the touch area takes bx, by, bw and bh.
    engine::Node* pointer = group(2000)->childByTag(200);
    EXPECT_FLOAT_EQ(pointer->position().x, 10);
    EXPECT_FLOAT_EQ(pointer->rotation(), 90);
    auto* touchArea = dynamic_cast<BaseButton*>(group(2000)->childByTag(105));
    EXPECT_FLOAT_EQ(touchArea->position().y, 40);
    // The button is scaled until its picture's width times the scale gives the step's bw of 200.
    EXPECT_NEAR(touchArea->scaleX() * touchArea->getMenuItem()->contentSize().width, 200, 0.01);

    // 105 hands the screen's button to its menu callback as if pressed; the popup closes and the
    // guide waits for the screen.
    press(2000, 105);
    // The callback sees the tag of the screen's button, 105 in dialog 1000, and not 2105, the
    // popup's own.
    EXPECT_EQ(recorder_->tags, (std::vector<int>{105 + 1000}));
    EXPECT_EQ(popup(), nullptr);
    // The step has continue 0 and another one follows, so closing the popup finishes nothing yet.
    EXPECT_FALSE(guide_->isComplete(10003));

    // This is the call that lets a waiting guide go on with its next step.
    guide_->showGuidePopupNext(10003);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(guide_->getStepIndex(), 1);
    press(2000, 105);
    // The second step names its target by numbers, 1000 and 106, and it is found just as by names.
    EXPECT_EQ(recorder_->tags, (std::vector<int>{1105, 1106}));
    EXPECT_TRUE(guide_->isComplete(10003));
    // An id of 0 means that no guide is running.
    EXPECT_EQ(guide_->getCurGuideInfo().id, 0);

    const std::string key = "Guide_10003_" + std::to_string(kPlayer);
    EXPECT_EQ(guide_->completionKey(10003), key);
    ASSERT_TRUE(settings().reload());  // a new process reads the file
    EXPECT_TRUE(settings().getBool(key));
    guide_->initXmlData();
    EXPECT_TRUE(guide_->isComplete(10003));
    start(10003);
    EXPECT_EQ(popup(), nullptr);

    // Another player sees it again.
    progress_.player = kPlayer + 1;
    // The completion is taken for the new player only once the data is set up again.
    guide_->initXmlData();
    EXPECT_FALSE(guide_->isComplete(10003));
    start(10003);
    EXPECT_NE(popup(), nullptr);
}

// The skip button completes a message guide even though a second step is left; the next button
// only closes the popup, as the step has continue 0.
TEST_F(GuideDataTest, MessageSkipCompletesAtOnceAndItsNextWaits) {
    start(10004);
    ASSERT_TRUE(group(3000)->isVisible());
    EXPECT_EQ(dynamic_cast<UnitTTF*>(group(3000)->childByTag(300))->string(), "Have fun!");
    press(3000, 106);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(guide_->isComplete(10004));
    EXPECT_TRUE(settings().getBool(guide_->completionKey(10004)));

    // A different player has not finished the guide, so it can be shown a second time.
    progress_.player = 1;
    guide_->initXmlData();
    start(10004);
    press(3000, 105);  // no continue: the guide waits
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(guide_->isComplete(10004));
    // A message has no widget behind it, so neither button reaches the screen's callback.
    EXPECT_TRUE(recorder_->tags.empty());
}

// A speech step holds several lines, and a press moves through the lines before it moves to the
// next step.
TEST_F(GuideDataTest, SpeechGoesThroughItsLinesWithTheirVoicesThenAMissingWidgetShowsNoPointer) {
    start(10005);
    ASSERT_TRUE(group(1000)->isVisible());
    auto* label = dynamic_cast<UnitTTF*>(group(1000)->childByTag(300));
    EXPECT_EQ(label->string(), "First line.");
    // The line's sound number names the file: 501 plays ZQ/Sound/501.mp3, and the guide keeps the
    // id of that sound.
    EXPECT_EQ(static_cast<unsigned>(guide_->getPlayingVoice()), playingId("ZQ/Sound/501.mp3"));
    EXPECT_EQ(group(1000)->childByTag(200)->opacity(), 128);

    press(1000, 105);
    // The popup stays open between lines, so the label found before the press is still the one
    // showing.
    EXPECT_EQ(label->string(), "Second line.");
    EXPECT_EQ(guide_->getLineIndex(), 1);
    EXPECT_FALSE(playing("ZQ/Sound/501.mp3"));  // any press stops the voice
    EXPECT_TRUE(playing("ZQ/Sound/19.mp3"));

    // After the last line the step has continue set: the widget step follows, its widget missing.
    engine::trace::Capture capture;
    press(1000, 105);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(guide_->getStepIndex(), 1);
    EXPECT_EQ(capture.named("guide_target_missing").size(), 1u);
    // The popup stays open, but the touch area is hidden, so there is nothing to press in place of
    // the absent widget.
    EXPECT_FALSE(group(2000)->childByTag(105)->isVisible());
    EXPECT_TRUE(recorder_->tags.empty());
}

// Contrasts two cases: a step of unknown type opens the popup with all four groups hidden, while a
// list row that cannot be found closes the popup and ends the guide.
TEST_F(GuideDataTest, UnknownTypesLeaveAnEmptyPopupAndAMissingListRowEndsTheGuide) {
    start(10006);
    ASSERT_NE(popup(), nullptr);
    for (int tag : {1000, 2000, 3000, 4000}) EXPECT_FALSE(group(tag)->isVisible()) << tag;
    // Buttons of no group or of a hidden one do nothing.
    engine::RefPtr<engine::MenuItem> stray(engine::MenuItem::create());
    // Stands for button 105 in group 7000, which the popup does not have.
    stray->setTag(7105);
    guide_->menuCallback(stray.get());
    EXPECT_NE(popup(), nullptr);

    guide_->showGuidePopupNext(10006);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(guide_->getCurGuideInfo().id, 0);
    // No guide is running any more, so asking for the next step again has to do nothing.
    guide_->showGuidePopupNext(10006);
    EXPECT_EQ(popup(), nullptr);
    // The guide ended on its last step, but through a failure, so it is not stored as complete and
    // can be shown again.
    EXPECT_FALSE(guide_->isComplete(10006));
}

TEST_F(GuideDataTest, GuidesTheFileDoesNotHoldShowNothing) {
    start(424242);
    EXPECT_EQ(popup(), nullptr);
    guide_->showGuidePopupNext(424242);
    EXPECT_EQ(popup(), nullptr);

    std::filesystem::remove(folder_ + "ZQ/ko/data/ZQ_GuideInfo.xml");
    // Reading again without the file must also forget the guides SetUp loaded; otherwise 10003
    // would still open.
    guide_->initXmlData();
    start(10003);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(guide_->isComplete(10003));
}

// Tries each gate on both sides of its limits. Map 0 opens everything. Team change is closed at 8
// and open at 9, combining and evolution are open by 11, and the history library is closed at 13
// but open at 121. PVP is open from 13 up to and including 50000, then closed.
TEST_F(GuideDataTest, FeatureGatesFollowTheNewestMapLevelAndTreasures) {
    struct Case {
        int newest;
        bool team, combine, evolution, history, pvp;
    } cases[] = {
        {0, true, true, true, true, true},        {1, false, false, false, false, false},
        {8, false, false, false, false, false},   {9, true, false, false, false, false},
        {11, true, true, true, false, false},     {12, true, true, true, false, false},
        {13, true, true, true, false, true},      {121, true, true, true, true, true},
        {50000, true, true, true, true, true},    {50001, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // The gates read the progress at each call, so a new value counts at once, without
        // initXmlData.
        progress_.newest = c.newest;
        EXPECT_EQ(guide_->enableTeamChange(), c.team) << c.newest;
        EXPECT_EQ(guide_->enableCardCombine(), c.combine) << c.newest;
        EXPECT_EQ(guide_->enableCardEvolution(), c.evolution) << c.newest;
        EXPECT_EQ(guide_->enableHistoryLibrary(), c.history) << c.newest;
        EXPECT_EQ(guide_->enablePVPPlay(), c.pvp) << c.newest;
    }
    // The special dungeon goes by the player's level, closed at 9 and open at 10.
    progress_.level = 9;
    EXPECT_FALSE(guide_->enableSpecialDungeon());
    progress_.level = 10;
    EXPECT_TRUE(guide_->enableSpecialDungeon());
    // The treasure guide is offered only until the first treasure is complete: open at 0, closed
    // at 1.
    EXPECT_TRUE(guide_->enableTreasureGuide());
    progress_.treasures = 1;
    EXPECT_FALSE(guide_->enableTreasureGuide());
}
