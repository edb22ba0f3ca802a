// The tutorial's tables, its voice and its two popups.

#include <string>

#include "GuideFixture.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQTutorialData.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using guide_test::GuideTest;

namespace {

// Two rows share ID 50001 so that a lookup can tell the first row from the later one: slot 1 reads
// 550 from the first and would read 777 from the second. The 50002 row sets just TeamSlot2, which
// leaves its other slots and its ETCCard to the defaults.
const char* kTeams =
    "<ZQ_TutorialTeamInfo>"
    "<Team ID=\"50001\" TeamSlot1=\"550\" TeamSlot2=\"1\" TeamSlot3=\"2\" TeamSlot4=\"3\" TeamSlot5=\"4\" ETCCard=\"9\"/>"
    "<Team ID=\"50001\" TeamSlot1=\"777\"/>"
    "<Team ID=\"50002\" TeamSlot2=\"5\"/>"
    "</ZQ_TutorialTeamInfo>";

// The sound numbers match clips that the base fixture writes. Tutorial1_BATTLE1 is doubled to test
// which row wins, Tutorial1_BATTLE2 has text but no sound, and Tutorial1_BATTLE3 has a sound but
// empty text, so the text condition and the sound condition can be tested apart.
const char* kScript =
    "<ZQ_TutorialScript>"
    "<Script name=\"Tutorial1_BATTLE1\" sound=\"501\" value=\"Slide a row.\"/>"
    "<Script name=\"Tutorial1_BATTLE1\" sound=\"502\" value=\"Second copy.\"/>"
    "<Script name=\"Tutorial1_BATTLE2\" value=\"No voice here.\"/>"
    "<Script name=\"Tutorial1_BATTLE3\" sound=\"503\" value=\"\"/>"
    "<Script name=\"Tutorial_REWARD\" sound=\"502\" value=\"A reward!\"/>"
    "</ZQ_TutorialScript>";

// The authored h="100" of SpeechBG is a starting value: the speech test expects the box to carry a
// height worked out from the label and the image instead.
const char* kSpeechPopup =
    "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/ZQ_TutorialDim.png\" x=\"0\" y=\"0\"/>"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\"/>"
    "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \" w=\"400\" h=\"80\" x=\"10\" y=\"-200\"/>"
    "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/speaker.png\" x=\"-150\" y=\"0\"/>"
    "<SpeechBG src=\"ZQ/Image/ZQ_Popup_BG.png\" size=\"30\" w=\"500\" h=\"100\" x=\"0\" y=\"-220\"/>"
    "</PopupDialog></ROOT>";

// SPRITE_3 starts with hide="1", so the visibility check on node 202 passes only if opening the
// popup shows it.
const char* kRewardPopup =
    "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
    "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/ZQ_TutorialDim.png\" x=\"0\" y=\"0\"/>"
    "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/speaker.png\" x=\"0\" y=\"60\" hide=\"1\"/>"
    "<UnitTTF tag=\"FONT_TEXT_1\" fontSize=\"20\" src=\" \" w=\"400\" h=\"80\" x=\"0\" y=\"-90\"/>"
    "</PopupDialog></ROOT>";

class TutorialDataTest : public GuideTest {
 protected:
    // The base SetUp has to run first, because it prepares the writable folder and the audio state
    // that the calls below build on. Loading comes last, since initXmlData reads the tables that
    // exist at that moment.
    void SetUp() override {
        GuideTest::SetUp();
        // The team table lives in the pack while the script is a loose file. That split lets a
        // test take away one table by closing the pack and keep the other.
        pack({{"ZQ/data/ZQ_TutorialTeamInfo.xml", kTeams}});
        write("ZQ/ko/data/ZQ_TutorialScript.xml", kScript);
        write("ZQTutorialPopup.xml", kSpeechPopup);
        write("ZQTutorialRewardPopup.xml", kRewardPopup);
        tutorial_.initXmlData();
    }

    // gtest builds a new fixture object for each test, so this object is also new each time.
    ZQTutorialData tutorial_;
};

}  // namespace

TEST_F(TutorialDataTest, TablesKeepTheFirstRowOfAnIdAndAnswerTheEmptyRecordForOthers) {
    struct Case {
        int mapId;
        int slots[5];
        int etc;
    } cases[] = {
        {50001, {550, 1, 2, 3, 4}, 9},  // the later row of 50001 is ignored
        {50002, {0, 5, 0, 0, 0}, 0},    // missing attributes read 0
        {50003, {0, 0, 0, 0, 0}, 0},    // no tutorial team
    };
    for (const Case& c : cases) {
        const _ST_TUTORIALTEAMINFO team = tutorial_.getTutorialTeamInfobyMapID(c.mapId);
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(team.teamSlot[slot], c.slots[slot]) << c.mapId << " " << slot;
        EXPECT_EQ(team.etcCard, c.etc) << c.mapId;
    }

    EXPECT_EQ(tutorial_.getTutorialScriptbyKeyText("Tutorial1_BATTLE1").value, "Slide a row.");
    EXPECT_EQ(tutorial_.getTutorialScriptbyKeyText("Tutorial1_BATTLE1").sound, 501);
    EXPECT_EQ(tutorial_.getTutorialScriptbyKeyText("Tutorial1_BATTLE2").sound, 0);
    EXPECT_TRUE(tutorial_.getTutorialScriptbyKeyText("Tutorial9_BATTLE9").value.empty());

    // A missing file empties its table.
    CCPackFileSystem::getPackageManager()->zip_close();
    // Loading again on the same object shows that old rows are not kept: slot 0 of 50001 goes from
    // 550 to 0. The script is still found because it lies outside the closed pack.
    tutorial_.initXmlData();
    EXPECT_EQ(tutorial_.getTutorialTeamInfobyMapID(50001).teamSlot[0], 0);
    EXPECT_EQ(tutorial_.getTutorialScriptbyKeyText("Tutorial1_BATTLE1").value, "Slide a row.");
}

TEST_F(TutorialDataTest, StarterCardsFollowTheChosenIndex) {
    EXPECT_TRUE(tutorial_.getIsTutorialComplete());
    // Indices 0 to 3 give cards 550 to 553. Both 4 and -1 lie outside that range and give 0.
    const int expected[] = {550, 551, 552, 553, 0, 0};
    const int indices[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tutorial_.getucAvatarUniquebyIndex(indices[i]), expected[i]) << indices[i];
    tutorial_.setucAvatarIndex(2);
    EXPECT_EQ(tutorial_.getucAvatarUnique(), 552);
    // The setter clamps instead of rejecting: 9 becomes 3, the last valid index. The lookup above
    // differs, as an index out of range gives card 0 there.
    tutorial_.setucAvatarIndex(9);
    EXPECT_EQ(tutorial_.getucAvatarIndex(), 3);
}

TEST_F(TutorialDataTest, VoicePlaysTheLinesClipKeepsItsHandleAndStopsIt) {
    tutorial_.startTutorialEffSound("Tutorial1_BATTLE1");
    ASSERT_TRUE(playing("ZQ/Sound/501.mp3"));
    // playingId answers 0 when no clip matches, and 0 is also the handle for silence. The
    // assertion before this line keeps two zeros from passing as a match.
    EXPECT_EQ(static_cast<unsigned>(tutorial_.getPlayingVoice()), playingId("ZQ/Sound/501.mp3"));

    // A second line stops the first, so no clip is left playing without a handle.
    tutorial_.startTutorialEffSound("Tutorial_REWARD");
    EXPECT_FALSE(playing("ZQ/Sound/501.mp3"));
    EXPECT_EQ(static_cast<unsigned>(tutorial_.getPlayingVoice()), playingId("ZQ/Sound/502.mp3"));

    tutorial_.stopTutorialEffSound();
    EXPECT_FALSE(playing("ZQ/Sound/502.mp3"));
    EXPECT_EQ(tutorial_.getPlayingVoice(), 0);

    // No voice number, an empty text or an unknown name play nothing.
    for (const char* name : {"Tutorial1_BATTLE2", "Tutorial1_BATTLE3", "Unknown"}) {
        // The clip 503.mp3 does exist, so the silence for Tutorial1_BATTLE3 comes from its empty
        // text and not from a missing file.
        tutorial_.startTutorialEffSound(name);
        EXPECT_TRUE(engine::Audio::instance().playingEffects().empty()) << name;
        EXPECT_EQ(tutorial_.getPlayingVoice(), 0) << name;
    }
}

TEST_F(TutorialDataTest, SpeechPopupShowsTheLineOverAScreenWideNextButton) {
    // The capture has to exist before the popup opens, or the tutorial_popup event checked at the
    // end would not be recorded.
    engine::trace::Capture capture;
    PopupDialog* popup = tutorial_.showTutorialPopupAndNextBtn(scene_.get(), recorder_->callback(),
                                                               "Tutorial1_BATTLE1", false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(manager().getPriorityPopupDialog(PRIORITY_1STFLOOR), popup);
    EXPECT_FALSE(playing("ZQ/Sound/501.mp3"));  // the flag is off

    // The cast gives null both for a missing child and for a child of another type, so the
    // assertion below covers the two cases.
    auto* label = dynamic_cast<UnitTTF*>(popup->childByTag(300));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Slide a row.");
    EXPECT_FLOAT_EQ(label->position().y, label->getElementPosition().y);
    engine::Node* image = popup->childByTag(202);
    ASSERT_NE(image, nullptr);
    const float labelHeight = label->contentSize().height * label->scaleY();
    const float imageHeight = image->contentSize().height * image->scaleY();
    // The image is moved under the label, away from its authored y of 0. With a label at y -200
    // that is 80 tall and an image 50 tall, it would stand at -200 - (50 + 40) = -290.
    EXPECT_FLOAT_EQ(image->position().y, label->position().y - (imageHeight + labelHeight * 0.5f));

    // The next button covers the window (1080 x 1920 points; the popup stands unscaled on the
    // scene).
    auto* next = dynamic_cast<BaseButton*>(popup->childByTag(105));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    engine::Node* item = next->getMenuItem();
    ASSERT_NE(item, nullptr);
    // The inner menu item carries the button's tag plus 1000: 105 becomes 1105.
    EXPECT_EQ(item->tag(), 1105);
    EXPECT_EQ(item->opacity(), 128);
    // The button reaches window size through its scale, so scale times content size is compared.
    // An item of 2 x 2 points, the size of the dim picture, needs scales of 540 and 960.
    EXPECT_NEAR(next->scaleX() * item->contentSize().width, 1080, 0.01);
    EXPECT_NEAR(next->scaleY() * item->contentSize().height, 1920, 0.01);

    // The speech box on node 200 is as tall as the label and the image plus 60.
    engine::Node* holder = popup->childByTag(200);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1u);
    auto* box = dynamic_cast<BaseSprite*>(holder->children().front());
    ASSERT_NE(box, nullptr);
    // The sum is cut to a whole number, not rounded, and the attribute must match it as text.
    // Heights of 80 and 50 would give "190".
    EXPECT_EQ(box->getElement()->Attribute("h"), std::to_string(static_cast<int>(labelHeight + imageHeight + 60)));
    EXPECT_TRUE(box->isVisible());

    const auto opened = capture.named("tutorial_popup");
    ASSERT_EQ(opened.size(), 1u);
}

TEST_F(TutorialDataTest, PopupsOpenOnlyForALineWithTextAndPlayTheirVoice) {
    EXPECT_EQ(tutorial_.showTutorialPopupAndNextBtn(scene_.get(), recorder_->callback(), "Unknown", true), nullptr);
    EXPECT_EQ(tutorial_.showTutorialPopupAndNextBtn(scene_.get(), recorder_->callback(), "Tutorial1_BATTLE3", true),
              nullptr);
    EXPECT_EQ(tutorial_.showTutorialRewardPopupAndNextBtn(scene_.get(), recorder_->callback(), "Unknown"), nullptr);
    // A refused popup must leave nothing registered with the layout manager, not merely return
    // null.
    EXPECT_EQ(manager().getCurrentPopupDialog(), nullptr);
    EXPECT_TRUE(engine::Audio::instance().playingEffects().empty());

    ASSERT_NE(tutorial_.showTutorialPopupAndNextBtn(scene_.get(), recorder_->callback(), "Tutorial1_BATTLE1", true),
              nullptr);
    EXPECT_EQ(static_cast<unsigned>(tutorial_.getPlayingVoice()), playingId("ZQ/Sound/501.mp3"));

    // The reward popup opens while the speech popup is still up, and must become the one found at
    // this priority. It takes no voice flag, yet its clip is expected to play.
    PopupDialog* reward = tutorial_.showTutorialRewardPopupAndNextBtn(scene_.get(), recorder_->callback(),
                                                                      "Tutorial_REWARD");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(manager().getPriorityPopupDialog(PRIORITY_1STFLOOR), reward);
    EXPECT_TRUE(reward->childByTag(202)->isVisible());
    EXPECT_EQ(dynamic_cast<UnitTTF*>(reward->childByTag(300))->string(), "A reward!");
    EXPECT_NE(playingId("ZQ/Sound/502.mp3"), 0u);
}
