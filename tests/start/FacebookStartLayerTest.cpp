// Scene 2 of the maker's edition against a scripted network and the Facebook bridge answered by
// the test: the client-version check before every button, the two-box agreement, the Facebook
// sign-in with its profile and friends graph, the type-1 login, the relation sync through the
// shared helper, the guest path and sign-out.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "game/zq/GameContext.h"
#include "game/zq/PlaceholderScene.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/start/ZQFBStartLayer.h"
#include "platform/BuildSettings.h"
#include "platform/CCFaceBook.h"
#include "platform/CCPNS.h"
#include "start/StartFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
using Stage = AbsStartLayer::Stage;

// Group 2000 with the base elements and the two sign-in buttons.
constexpr const char* kFacebookStart = R"(<?xml version="1.0"?>
<ROOT>
  <DefaultDialog tag="DEFAULTDLG_ROOT" src="ZQ/Image/zeropoint.png">
    <DefaultDialog tag="DEFAULTDLG2" src="ZQ/Image/zeropoint.png" x="0" y="0" hide="1">
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="320" y="700" hide="1"/>
      <UnitSprite tag="SPRITE_3" src="ZQ/Image/zeropoint.png" x="320" y="260"/>
      <UnitSprite tag="SPRITE_5" src="ZQ/Image/zeropoint.png" x="320" y="200"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="320" y="120"/>
      <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="200" y="300"/>
      <BaseButton tag="BUTTON_ACTION3" src="ZQ/Image/ZQ_Button.png" x="440" y="300"/>
    </DefaultDialog>
  </DefaultDialog>
</ROOT>
)";

// Two text groups with their check button (105), tick (201) and full-text button (106), and the
// confirm button (107).
constexpr const char* kAgreementLayout = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <DefaultDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="0" y="200">
      <UnitTTF tag="SPRITE_4" fontName="Arial" fontSize="20" src=" " x="0" y="0"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="-200" y="-80"/>
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="-200" y="-80" hide="1"/>
    </DefaultDialog>
    <DefaultDialog tag="DEFAULTDLG2" src="ZQ/Image/zeropoint.png" x="0" y="-100">
      <UnitTTF tag="SPRITE_4" fontName="Arial" fontSize="20" src=" " x="0" y="0"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="-200" y="-80"/>
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="-200" y="-80" hide="1"/>
    </DefaultDialog>
    <BaseButton tag="BUTTON_ACTION3" src="ZQ/Image/ZQ_Button.png" x="0" y="-300"/>
  </PopupDialog>
</ROOT>
)";

// The login body must carry this text unchanged as wstrAccessToken.
constexpr const char* kToken = "fb-token-51c2";
// The id becomes the login's slFaceBookUID, the name wstrPublisherUserName, and the picture
// address, in Base64, wstrPublisherUserData.
constexpr const char* kProfile =
    R"({"id":"770010001","name":"Me","picture":{"data":{"url":"https://graph.test/770010001/picture"}}})";

// SetUp registers this for scene 1, so a change to that scene lands on an empty one and runs none
// of the real scene's start-up.
engine::RefPtr<AbsScene> emptyInitScene() {
    auto* scene = new PlaceholderScene(1, "ZQInitScene");
    scene->init();
    return engine::RefPtr<AbsScene>::adopt(scene);
}

// A guest login turned into type 1. With 18010820 no update popup appears, while the
// outdated-client test uses 18010821 to get one.
Json::Value facebookLogin() {
    Json::Value reply = guestLogin("sns1-770010001", 18010820);
    reply["ssLoginType"] = 1;
    return reply;
}

// A graph answer: friends (id, installed).
std::string graph(const std::vector<std::pair<std::string, bool>>& friends) {
    // Created as an array, so a call without friends still sends a list.
    Json::Value data(Json::arrayValue);
    for (const auto& [id, installed] : friends) {
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["name"] = "Friend " + id;
        entry["installed"] = installed;
        data.append(entry);
    }
    data.append(Json::Value());  // a null element names nobody
    Json::Value root(Json::objectValue);
    root["data"] = data;
    // Only the body text is returned, because the bridge takes the graph as a plain string and not
    // as a network answer.
    return Answer::json(root).body;
}

// Each entry pairs a Facebook id, sent as a string, with a player number. Success is a JSON
// boolean here, unlike the "false" string of the refused login further down.
Answer serverList(const std::vector<std::pair<std::string, int>>& entries, bool success = true) {
    Json::Value reply(Json::objectValue);
    reply["success"] = success;
    Json::Value list(Json::arrayValue);
    for (const auto& [uid, number] : entries) {
        Json::Value entry(Json::objectValue);
        entry["sl64UID"] = uid;
        entry["slPlayerUniqueNumber"] = number;
        list.append(entry);
    }
    reply["aSNSFriendList"] = list;
    return Answer::json(reply);
}

// The tests play two partners by hand, the scripted server and the Facebook bridge. A stored
// LoginType or showAgreement has to be set before start(), because the layer acts on them as it
// opens.
class FacebookStartLayerTest : public StartTest {
 protected:
    void SetUp() override {
        StartTest::SetUp();
        // Must precede start(), since the layer can move on to scene 1 during a test.
        SceneFactory::instance().setCreator(1, &emptyInitScene);
        const fs::path writable = fs::path(engine::FileSystem::instance().writableRoot());
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQStart.xml", kFacebookStart);
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQAgreementPopup.xml", kAgreementLayout);
        // The source has to exist already, so this comes after the base SetUp. copy_file throws if
        // the target is there, so the folder must be fresh for every test.
        fs::copy_file(writable / "ZQDefualtPopup.xml", writable / "ZQDefaultLoginTextPopup.xml");
        testing_support::TempFolder::writeAll(writable / "ZQ/en/data/ZQ_Agreement.xml",
                                              R"(<Agreement><text value="Terms"/><text value="Privacy"/></Agreement>)");
        // Decides which start layer gets built, and therefore has to be set before start().
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kStartLayer, "facebook"));
        // Shows up as ssPublisher=0 in the expected login bodies.
        GameContext::getCtx()->setPublisher(0);
        CCPNS::sharedPNS()->setUuid("device-uuid-3");
    }
    // The bridge and the settings are shared by the whole process. Both are put back here so that
    // the next test does not inherit a sign-in or the Facebook layer.
    void TearDown() override {
        CCFaceBook::end();
        BuildSettings::instance().resetToDefaults();
        StartTest::TearDown();
    }

    // ASSERT cannot be used in a function that returns a value. A wrong layer gives null, and the
    // caller has to stop on it before using the pointer.
    ZQFBStartLayer* start() {
        auto* layer = dynamic_cast<ZQFBStartLayer*>(startScene());
        EXPECT_NE(layer, nullptr) << "the setting builds the Facebook layer";
        return layer;
    }
    engine::Node* group(AbsStartLayer* layer) const {
        return layer && layer->dialog() ? layer->dialog()->childByTag(ZQFBStartLayer::kGroup) : nullptr;
    }
    // A missing node counts as not shown, so a false result alone does not prove that the button
    // exists.
    bool shown(AbsStartLayer* layer, int tag) const {
        engine::Node* node = group(layer) ? group(layer)->childByTag(tag) : nullptr;
        return node && node->isVisible();
    }
    void press(engine::Node* parent, int tag) {
        ASSERT_TRUE(testing_support::probe::press(parent, tag, [this] { settle(); })) << "button " << tag;
    }
    // Null without a popup or without button 107. The agreement test checks for that once before
    // it reads the enabled state.
    engine::MenuItem* confirmItem() const {
        auto* button = popup() ? dynamic_cast<BaseButton*>(popup()->childByTag(107)) : nullptr;
        return button ? button->getMenuItem() : nullptr;
    }
    // textGroup is the tag of one agreement box, 1000 or 2000. The tick counts as set while sprite
    // 201 in that box is visible.
    bool tick(int textGroup) const {
        engine::Node* box = popup() ? popup()->childByTag(textGroup) : nullptr;
        engine::Node* check = box ? box->childByTag(201) : nullptr;
        return check && check->isVisible();
    }
    // Facebook signs in with the profile and answers the graph with friends.
    void answerFacebook(const char* profile, const std::string& friends) {
        // Answers in the order in which the layer asks. The token and profile finish the sign-in,
        // and settling lets the layer react before the friends graph is delivered.
        CCFaceBook::sharedFB()->setupAccessToken(kToken, 0, profile);
        settle();
        CCFaceBook::sharedFB()->returnJSON(friends.c_str());
        settle();
    }
    // A signed-in-before device: the Facebook sign-in at once.
    ZQFBStartLayer* storedFacebook() {
        // The stored type 1 makes the layer start the Facebook sign-in as it opens, without the
        // agreement or a button press. It stops there until answerFacebook() is called.
        game().setIntValue("LoginType", 1);
        net().answer("login", Answer::json(facebookLogin()));
        return start();
    }
    // Keeps overwriting the match, so the latest request of that command wins. The result is empty
    // when none was sent, which callers use as a check.
    std::string lastBody(const std::string& cmd) {
        std::string found;
        for (const std::string& body : net().bodies()) {
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        }
        return found;
    }
};

// Nothing is sent while the boxes change. The confirm button alone sends the agreement and brings
// up the sign-in buttons.
TEST_F(FacebookStartLayerTest, AgreementConfirmsOnlyWhileBothBoxesAreTickedThenShowsTheChoice) {
    ZQFBStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(layer->agreementTexts(), (std::vector<std::string>{"Terms", "Privacy"}));
    ASSERT_NE(confirmItem(), nullptr);
    struct Step {
        int group;
        bool first, second;
    };
    // Every step presses one box and lists the state of both afterwards. The third unticks the
    // first box again, which must turn the confirm button off although the second is still ticked.
    const Step steps[] = {{1000, true, false}, {2000, true, true}, {1000, false, true}, {1000, true, true}};
    for (const Step& s : steps) {
        press(popup()->childByTag(s.group), 105);
        EXPECT_EQ(tick(1000), s.first);
        EXPECT_EQ(tick(2000), s.second);
        EXPECT_EQ(confirmItem()->isEnabled(), s.first && s.second) << "unticking turns it off";
    }
    // Read just before confirming, so the change seen after the press comes from the confirmation.
    EXPECT_FALSE(shown(layer, 106));
    press(popup(), 107);
    EXPECT_EQ(net().commands(), std::vector<std::string>{"setAgreementInfo"});
    // The id comes from the push service set in SetUp and identifies the device, as no player is
    // signed in yet.
    EXPECT_NE(lastBody("setAgreementInfo").find("strUUID=device-uuid-3"), std::string::npos);
    EXPECT_TRUE(shown(layer, 106));
    EXPECT_TRUE(shown(layer, 107));
}

// Follows the whole chain: sign-in, graph, login, friend sync and loading. The order matters
// because the sync sends ids taken from the graph, and the player is loaded only when the sync has
// ended.
TEST_F(FacebookStartLayerTest, FacebookSignInSendsTheTypeOneLoginThenSyncsTheFriendsAndLoads) {
    // The same list answers all three requests. Its entry x1 is missing from the graph, while the
    // graph's 88000101 is missing from the list, so one relation is connected and one
    // disconnected.
    net().answer("snsfriend_list_get", serverList({{"x1", 501}}));
    ZQFBStartLayer* layer = storedFacebook();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(CCFaceBook::sharedFB()->isWaitingForSignIn()) << "the sign-in asked of the bridge";
    // 88000201 has not installed the game, so it must not appear among the ids to connect.
    answerFacebook(kProfile, graph({{"88000101", true}, {"88000201", false}}));
    EXPECT_EQ(layer->snsUserId(), "770010001");
    const std::string login = lastBody("login");
    // Comparing from position 0 fixes the order of the fields as well as their values.
    EXPECT_EQ(login.rfind("cmd=login&ssLoginType=1&ssPublisher=0&slFaceBookUID=770010001&wstrAccessToken=" +
                              std::string(kToken),
                          0),
              0u)
        << login;
    EXPECT_NE(login.find("&wstrPublisherUserName=Me&"), std::string::npos) << login;
    // The picture address as Base64 ("https://graph.test/" begins "aHR0cHM6Ly9ncmFwaC50ZXN0").
    EXPECT_NE(login.find("&wstrPublisherUserData=aHR0cHM6Ly9ncmFwaC50ZXN0"), std::string::npos) << login;
    const std::vector<std::string> commands = net().commands();
    const std::vector<std::string> expected = {"login", "snsfriend_list_get", "snsfriend_relation_connect",
                                               "snsfriend_list_get", "snsfriend_relation_disconnect",
                                               "snsfriend_list_get", "loadplayerinfo"};
    // More commands may follow the loading, so the test only needs enough of them and compares
    // just the first seven. The guard also keeps the range below within the vector.
    ASSERT_GE(commands.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + expected.size()), expected);
    EXPECT_NE(lastBody("snsfriend_relation_connect").find("str64UIDList=88000101&ssLoginType=1"), std::string::npos)
        << "the friend who plays, with login type 1";
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(game().getIntValue("LoginType"), 1);
    EXPECT_FALSE(capture_->named("friend_sync_send").empty());
}

// Broken Facebook data costs one error box for each unreadable part, but does not stop the start:
// in all three cases the login is sent and the layer ends up Ready.
TEST_F(FacebookStartLayerTest, UnreadableProfileOrGraphShowsTheGraphErrorAndTheLoginStillGoesOut) {
    struct Case {
        const char* name;
        const char* profile;
        std::string friends;
        int boxes;
    };
    const Case cases[] = {
        {"profile", "not json", graph({}), 1},
        {"graph", kProfile, "<html>busy</html>", 1},
        {"both", "{", "[", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and message boxes are cleared for each case. Otherwise an earlier case's login
        // would satisfy the check, and its boxes would add to the count.
        net().reset();
        engine::MessageBox::clearHistory();
        ZQFBStartLayer* layer = storedFacebook();
        answerFacebook(c.profile, c.friends);
        int boxes = 0;
        for (const engine::ShownMessageBox& box : engine::MessageBox::history()) {
            // Only boxes with the graph error's title count, so any other message does not disturb
            // the numbers.
            boxes += box.title == ZQFBStartLayer::kGraphErrorTitle ? 1 : 0;
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_FALSE(lastBody("login").empty()) << "the login goes out";
        EXPECT_EQ(layer->stage(), Stage::Ready);
    }
}

// Nothing to connect and nothing to disconnect leaves two list requests in a row and then the
// loading. The full sync in the test above also has a connect, a disconnect and a third list.
TEST_F(FacebookStartLayerTest, NoFriendWhoPlaysGoesStraightToTheConnectPhaseList) {
    net().answer("snsfriend_list_get", serverList({}));
    ZQFBStartLayer* layer = storedFacebook();
    // The only friend has not installed the game, so there is no id to send.
    answerFacebook(kProfile, graph({{"88000201", false}}));
    const std::vector<std::string> commands = net().commands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 4),
              (std::vector<std::string>{"login", "snsfriend_list_get", "snsfriend_list_get", "loadplayerinfo"}));
    EXPECT_TRUE(layer->connectBatches().empty());
}

// The first list succeeds and the one after the connect is dropped. The layer stops there, and the
// popup's button repeats the failed request alone.
TEST_F(FacebookStartLayerTest, AFailedSyncStepIsRepeatedOnItsButton) {
    net().answerInTurn("snsfriend_list_get", {serverList({}), Answer::dropped()});
    ZQFBStartLayer* layer = storedFacebook();
    answerFacebook(kProfile, graph({{"88000101", true}}));
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    EXPECT_EQ(layer->stage(), Stage::Halted);
    // The last body in this copy is the request that was dropped. The first new body after the
    // press has to equal it, so neither the login nor the connect is sent a second time.
    const std::vector<std::string> before = net().bodies();
    pressPopup(106);
    const std::vector<std::string> after = net().bodies();
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after[before.size()], before.back()) << "the list after connecting again";
    EXPECT_EQ(layer->stage(), Stage::Ready);
}

TEST_F(FacebookStartLayerTest, FailedFacebookSignInShowsTheButtonsAgain) {
    // Marks the agreement as already given, so the layer opens directly on the sign-in buttons.
    game().setIntValue("showAgreement", 1);
    ZQFBStartLayer* layer = start();
    ASSERT_TRUE(shown(layer, 106));
    press(group(layer), 106);
    ASSERT_TRUE(CCFaceBook::sharedFB()->isWaitingForSignIn());
    // A null token is how the bridge reports a failed sign-in. The buttons come back and no
    // request goes to the server.
    CCFaceBook::sharedFB()->setupAccessToken(nullptr, 0, nullptr);
    settle();
    EXPECT_TRUE(shown(layer, 106));
    EXPECT_TRUE(shown(layer, 107));
    EXPECT_TRUE(net().bodies().empty());
}

// Button 107 first asks a question, and only button 106 of that popup starts the login. The stored
// guest id goes along as wstrPlayerID, so the device returns to the same guest.
TEST_F(FacebookStartLayerTest, GuestQuestionStartsThisDevicesGuestWithTypeZero) {
    game().setIntValue("showAgreement", 1);
    game().setCharValue("ThisDeviceGuestID", "guest-9001");
    ZQFBStartLayer* layer = start();
    press(group(layer), 107);
    EXPECT_EQ(popupText(), "strGuestStartDesFacebook");
    pressPopup(106);
    EXPECT_EQ(lastBody("login").rfind("cmd=login&ssLoginType=0&ssPublisher=0&wstrPlayerID=guest-9001&", 0), 0u)
        << lastBody("login");
    EXPECT_EQ(layer->stage(), Stage::Ready);
    // The sign-in buttons stay hidden once the guest is in.
    EXPECT_FALSE(shown(layer, 106));
}

TEST_F(FacebookStartLayerTest, OutdatedClientAnswersEveryButtonWithTheUpdatePopupOnly) {
    // One above the 18010820 of the normal login, which is enough to make the client count as
    // outdated.
    Json::Value newer = guestLogin("guest-1", 18010821);
    net().answer("login", Answer::json(newer));
    // Type 0 signs the guest in as the layer opens, so the newer version is known before any
    // button is pressed.
    game().setIntValue("LoginType", 0);
    ZQFBStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    for (int button : {105, 106, 107}) {
        SCOPED_TRACE(button);
        // Taken anew for each button, because the login at the start has already been sent.
        const std::size_t sent = net().bodies().size();
        java_.clear();
        press(group(layer), button);
        EXPECT_EQ(popupText(), "UpdatePlease");
        EXPECT_EQ(net().bodies().size(), sent);
        EXPECT_FALSE(CCFaceBook::sharedFB()->isWaiting()) << "no Facebook sign-in";
        // Closing the popup must leave the layer Ready, otherwise the next button in the loop
        // would start from a different state.
        pressPopup(105);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(layer->stage(), Stage::Ready);
    }
}

// Signing out takes two steps. Closing the error popup asks the bridge for it, and the stored
// sign-in is forgotten after the bridge has answered.
TEST_F(FacebookStartLayerTest, RefusedLoginSignsFacebookOutAndForgetsTheStoredSignIn) {
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    refused["errcode"] = 1;
    game().setIntValue("LoginType", 1);
    net().answer("login", Answer::json(refused));
    ZQFBStartLayer* layer = start();
    // An empty friends list is enough, since the login goes out once the graph is answered and its
    // refusal ends the start before any sync.
    answerFacebook(kProfile, graph({}));
    EXPECT_EQ(popupText(), "LoginFail3");
    pressPopup(105);
    ASSERT_TRUE(CCFaceBook::sharedFB()->isWaitingForResult()) << "the sign-out asked";
    // Until this result arrives the bridge is still waiting. Afterwards LoginType is -1, the token
    // is gone and the sign-in button is back.
    CCFaceBook::sharedFB()->returnResultCode(0, "");
    settle();
    EXPECT_EQ(game().getIntValue("LoginType"), -1);
    EXPECT_FALSE(layer->accessTokenHeld());
    EXPECT_TRUE(shown(layer, 106));
}

}  // namespace
}  // namespace start_test
