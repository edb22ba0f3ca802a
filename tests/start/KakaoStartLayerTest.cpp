// Scene 2 of the publisher's edition, against a scripted network and the Kakao bridge answered
// by the test: the terms agreement, the sign-in choice, the guest question, the Kakao sign-in
// with its profile and game login, the refused login's sign-out and the stored sign-in's retries.

#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Node.h"
#include "game/zq/GameContext.h"
#include "game/zq/PlaceholderScene.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/start/ZQKAKAOStartLayer.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/JavaChannels.h"
#include "start/StartFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"
#include "engine/LabelTTF.h"
#include "manager/LayoutManager.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
using Stage = AbsStartLayer::Stage;

// Group 3000 with the base elements and the two sign-in buttons.
constexpr const char* kKakaoLayout = R"(<?xml version="1.0"?>
<ROOT>
  <DefaultDialog tag="DEFAULTDLG_ROOT" src="ZQ/Image/zeropoint.png">
    <DefaultDialog tag="DEFAULTDLG3" src="ZQ/Image/zeropoint.png" x="0" y="0" hide="1">
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="320" y="700" hide="1"/>
      <UnitSprite tag="SPRITE_3" src="ZQ/Image/zeropoint.png" x="320" y="260"/>
      <UnitSprite tag="SPRITE_4" src="ZQ/Image/zeropoint.png" x="320" y="340" hide="1"/>
      <UnitSprite tag="SPRITE_5" src="ZQ/Image/zeropoint.png" x="320" y="200"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="320" y="120"/>
      <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="200" y="300" hide="1"/>
      <BaseButton tag="BUTTON_ACTION3" src="ZQ/Image/ZQ_Button.png" x="440" y="300" hide="1"/>
    </DefaultDialog>
  </DefaultDialog>
</ROOT>
)";

// Two text groups, each with its text (203), check button (105), check image (201) and full-text
// button (106), and the confirm button (107).
constexpr const char* kAgreementLayout = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <DefaultDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="0" y="200">
      <UnitTTF tag="SPRITE_4" fontName="Arial" fontSize="20" src="layout text 1" x="0" y="0"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="-200" y="-80"/>
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="-200" y="-80" hide="1"/>
      <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="200" y="-80"/>
    </DefaultDialog>
    <DefaultDialog tag="DEFAULTDLG2" src="ZQ/Image/zeropoint.png" x="0" y="-100">
      <UnitTTF tag="SPRITE_4" fontName="Arial" fontSize="20" src="layout text 2" x="0" y="0"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="-200" y="-80"/>
      <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="-200" y="-80" hide="1"/>
      <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="200" y="-80"/>
    </DefaultDialog>
    <BaseButton tag="BUTTON_ACTION3" src="ZQ/Image/ZQ_Button.png" x="0" y="-300"/>
  </PopupDialog>
</ROOT>
)";

// The order of the elements matters: the first value fills text group 1000 and the second fills
// group 2000. Neither equals the layout's own text, so a label shows which of the two it holds.
constexpr const char* kTwoTexts = R"(<?xml version="1.0"?>
<Agreement><text value="Terms of service"/><text value="Privacy policy"/></Agreement>
)";

// One fixed text, so that the sign-in test can search each traced field for it.
constexpr const char* kToken = "kakao-token-7f3a9";

// getCharValue may give a null pointer, from which a std::string must not be built. A missing
// value and an empty one therefore look the same to the tests.
std::string text(ZQUserGameData& game, const char* key) {
    const char* value = game.getCharValue(key);
    return value ? value : "";
}

// An empty indentation makes the writer put everything on one line, the form in which the tests
// hand profiles and friend lists to the bridge.
std::string profileJson(const Json::Value& profile) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, profile);
}

// The guest login's reply with another player id and login type 3, so the rest of the sequence
// after login is the same for both kinds of player.
Json::Value kakaoLogin() {
    Json::Value reply = guestLogin("kakao-77", 18010820);
    reply["ssLoginType"] = 3;
    return reply;
}

// The object made with new already holds one reference, and adopt takes that one over. A plain
// retaining pointer would add a second that nobody gives back.
engine::RefPtr<AbsScene> emptyInitScene() {
    auto* scene = new PlaceholderScene(1, "ZQInitScene");
    scene->init();
    return engine::RefPtr<AbsScene>::adopt(scene);
}

// Two sides are played by hand here: the server through scripted answers, and Kakao through calls
// to the bridge object. Nothing moves on until the test gives the answer that is due, which lets a
// test check what has not been sent yet. Server answers are scripted before the step that asks for
// them.
class KakaoStartLayerTest : public StartTest {
 protected:
    // Layouts, texts, publisher and device id have to be in place before start() builds the scene,
    // since the layer picks them up from there. Tests that want another agreement text rewrite the
    // file before they call start().
    void SetUp() override {
        StartTest::SetUp();
        // Scene 1 is replaced by an empty placeholder, so a change to that scene builds nothing
        // further.
        SceneFactory::instance().setCreator(1, &emptyInitScene);
        const fs::path writable = fs::path(engine::FileSystem::instance().writableRoot());
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQStart.xml", kKakaoLayout);
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQAgreementPopup.xml", kAgreementLayout);
        // copy_file throws if the source is missing or the target exists. The base SetUp therefore
        // has to leave the source in a fresh folder for each test.
        fs::copy_file(writable / "ZQDefualtPopup.xml", writable / "ZQDefaultLoginTextPopup.xml");
        writeAgreement(kTwoTexts);
        GameContext::getCtx()->setPublisher(1);
        CCPNS::sharedPNS()->setUuid("device-uuid-1");
    }

    // Replaces the agreement file, or deletes it when given a null pointer, for the case of a
    // device that has none.
    void writeAgreement(const char* xml) {
        const fs::path file = fs::path(engine::FileSystem::instance().writableRoot()) / "ZQ/en/data/ZQ_Agreement.xml";
        if (xml) {
            testing_support::TempFolder::writeAll(file, xml);
        } else {
            fs::remove(file);
        }
    }

    // Builds a new start scene at every call, and some tests call it once per case. What the
    // previous round left in stored values, scripts and popups stays unless the test clears it.
    ZQKAKAOStartLayer* start() {
        auto* layer = dynamic_cast<ZQKAKAOStartLayer*>(startScene());
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer. Callers may still get null.
        EXPECT_NE(layer, nullptr) << "publisher 1 gets the Kakao layer";
        return layer;
    }

    // A press of one of the group's buttons (tag 105, 106 or 107) or of a popup element.
    void pressIn(engine::Node* parent, int tag) {
        // A failed ASSERT leaves just this helper and not the test that called it, so the test
        // runs on after a missing button.
        ASSERT_NE(parent, nullptr);
        auto* button = dynamic_cast<BaseButton*>(parent->childByTag(tag));
        ASSERT_NE(button, nullptr) << "button " << tag;
        ASSERT_NE(button->getMenuItem(), nullptr);
        button->getMenuItem()->activate();
        settle();
    }
    // Null at any missing step, so that the checks built on it answer false and do not crash when
    // the layer has no dialog.
    engine::Node* group(AbsStartLayer* layer) const {
        return layer && layer->dialog() ? layer->dialog()->childByTag(ZQKAKAOStartLayer::kGroup) : nullptr;
    }
    bool buttonShown(AbsStartLayer* layer, int tag) const {
        engine::Node* button = group(layer) ? group(layer)->childByTag(tag) : nullptr;
        return button && button->isVisible();
    }
    // Null without a popup or without button 107 in it. Tests also use that to see whether the
    // popup on top is the agreement.
    engine::MenuItem* confirmItem() const {
        auto* button = popup() ? dynamic_cast<BaseButton*>(popup()->childByTag(107)) : nullptr;
        return button ? button->getMenuItem() : nullptr;
    }
    bool checkShown(int textGroup) const {
        engine::Node* box = popup() ? popup()->childByTag(textGroup) : nullptr;
        engine::Node* check = box ? box->childByTag(201) : nullptr;
        return check && check->isVisible();
    }
    // Ticks both boxes and agrees; the agreement reply (scripted) follows.
    void agree() {
        // A press toggles a box, so this works just on a popup whose boxes are both unticked. With
        // one box already ticked the press would clear it and leave the confirm button disabled.
        pressIn(popup()->childByTag(1000), 105);
        pressIn(popup()->childByTag(2000), 105);
        pressIn(popup(), 107);
    }
    // The record of Java calls grows over the whole test. Tests that loop take the size before a
    // step and compare it with the size after.
    std::vector<testing_support::JavaCall> channel(int number) {
        std::vector<testing_support::JavaCall> found;
        for (const auto& call : java_.calls()) {
            if (call.channel == number) found.push_back(call);
        }
        return found;
    }
    // Plays the platform's answer to a sign-in request. The profile is passed as raw text, so
    // tests can send text that does not parse.
    void answerKakao(const char* token, const std::string& profile) {
        CCKakao::sharedKKO()->setupAccessToken(token, profile.c_str());
        settle();
    }
    // Kakao's answers to the two friend lists (an empty text: Kakao could not give the list).
    void answerFriends(const std::string& app = "[]", const std::string& other = "[]") {
        // Both lists come back through the same call with nothing to tell them apart but their
        // order: friends who play first, the others second. Settling in between lets the layer
        // deal with the first before the second arrives.
        for (const std::string* list : {&app, &other}) {
            CCKakao::sharedKKO()->returnJSON(list->c_str());
            settle();
        }
    }
    // A Kakao sign-in of an agreed device up to the game login's reply, with the friend lists.
    ZQKAKAOStartLayer* signInWithFriends(const std::string& app, const std::string& other = "[]") {
        // An agreement already on record skips the popup, so the path runs from button 106 over
        // the token and both friend lists to the login and what follows it. Answers for the friend
        // requests must be scripted before this call, because the whole sync has run when it
        // returns.
        game().setIntValue("showAgreement", 1);
        net().answer("login", Answer::json(kakaoLogin()));
        ZQKAKAOStartLayer* layer = start();
        pressIn(group(layer), 106);
        answerKakao(kToken, R"({"user_id":"700","nickname":"Me"})");
        answerFriends(app, other);
        return layer;
    }
    // The latest request of one command, or an empty text if none was sent; later matches
    // overwrite earlier ones.
    std::string lastBody(const std::string& cmd) const {
        std::string found;
        for (const std::string& body : ScriptedNetwork::instance().bodies()) {
            // rfind from position 0 is a test for a prefix. The ampersand at the end keeps a
            // command from matching a longer one that starts with the same name.
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        }
        return found;
    }
};

// Nothing may reach the server and no sign-in button may show until both boxes are ticked and the
// confirm button is pressed. The walk through the boxes covers each way in which just one of them
// is ticked.
TEST_F(KakaoStartLayerTest, FreshInstallAgreesOnlyWithBothBoxesTickedThenShowsTheChoice) {
    ZQKAKAOStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(popup(), nullptr) << "the agreement popup";
    EXPECT_TRUE(net().commands().empty()) << "nothing is sent before the player agrees";
    ASSERT_EQ(layer->agreementTexts(), (std::vector<std::string>{"Terms of service", "Privacy policy"}));
    auto label = [&](int textGroup) {
        auto* ttf = dynamic_cast<engine::LabelTTF*>(popup()->childByTag(textGroup)->childByTag(203));
        return ttf ? ttf->string() : "";
    };
    EXPECT_EQ(label(1000), "Terms of service");
    EXPECT_EQ(label(2000), "Privacy policy");
    EXPECT_TRUE(group(layer)->isVisible());
    EXPECT_FALSE(buttonShown(layer, 106));

    // A step names the box to press and the state of both boxes afterwards. Group 0 presses
    // nothing and checks the popup as it opens.
    struct Step {
        int textGroup;
        bool first, second;
    };
    // Tick one, tick the other, untick the first, tick it again.
    const Step steps[] = {{0, false, false}, {1000, true, false}, {2000, true, true}, {1000, false, true},
                          {1000, true, true}};
    for (const Step& step : steps) {
        if (step.textGroup) pressIn(popup()->childByTag(step.textGroup), 105);
        SCOPED_TRACE(testing::Message() << "after group " << step.textGroup);
        EXPECT_EQ(checkShown(1000), step.first);
        EXPECT_EQ(checkShown(2000), step.second);
        ASSERT_NE(confirmItem(), nullptr);
        // The confirm button follows both boxes in both directions: the fourth step clears the
        // first box and must disable it again, with the colour going back from 255 to 100.
        const bool both = step.first && step.second;
        EXPECT_EQ(confirmItem()->isEnabled(), both);
        EXPECT_EQ(confirmItem()->color().r, both ? 255 : 100) << "grey while disabled";
    }

    pressIn(popup(), 107);
    // The whole list is compared, so the agreement is the one request sent up to here, and it
    // carries the device id set in SetUp.
    EXPECT_EQ(net().bodies(), (std::vector<std::string>{"cmd=setAgreementInfo&strUUID=device-uuid-1"}));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(buttonShown(layer, 106));
    EXPECT_TRUE(buttonShown(layer, 107));
}

// A failed agreement shows its message first, and closing that brings the agreement back with
// fresh boxes. The second try succeeds, which shows that a failure leaves nothing behind that
// blocks the layer.
TEST_F(KakaoStartLayerTest, AgreementFailuresBringThePopupBackOnTheButton) {
    const struct {
        const char* name;
        Answer answer;
        const char* text;
    } cases[] = {{"dropped", Answer::dropped(), "NetworkDisconnect"},
                 {"404", Answer::notFound(), "WebError"},
                 // An agreement the server did not record is no agreement.
                 {"refused", Answer{0, R"({"success":"false","errcode":4})"}, "ErrorCode"},
                 {"refused without a code", Answer{0, R"({"success":"false"})"}, "ErrorCode"},
                 {"unreadable", Answer::unreadable(), "WebError"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the script and the requests of the case before, as all cases share one network.
        net().reset();
        // Meant for one request: the first agreement fails, and the second one in the same round
        // has to go through.
        net().answer("setAgreementInfo", c.answer, 1);
        ZQKAKAOStartLayer* layer = start();
        agree();
        EXPECT_EQ(popupText(), c.text);
        EXPECT_FALSE(buttonShown(layer, 106));
        pressPopup(105);
        ASSERT_NE(confirmItem(), nullptr) << "the agreement popup again";
        // agree() toggles the boxes, so a popup that kept its ticks would end up unticked after
        // the second call.
        EXPECT_FALSE(confirmItem()->isEnabled()) << "its boxes start unticked";
        agree();
        EXPECT_TRUE(buttonShown(layer, 106));
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
    }
}

// Texts from the file replace the layout's texts one by one. Where the file gives fewer than two,
// the second label keeps what the layout says, and a missing file also raises a message box.
TEST_F(KakaoStartLayerTest, AgreementFileWithOneTextOrNoneKeepsTheLayoutsText) {
    struct Case {
        const char* name;
        const char* xml;  // null: no file
        std::vector<std::string> texts;
        bool messageBox;
    };
    const Case cases[] = {
        {"one text", R"(<Agreement><text value="Only terms"/></Agreement>)", {"Only terms"}, false},
        {"missing file", nullptr, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history of message boxes is shared by the whole process, so boxes from an earlier
        // case would spoil the count below.
        engine::MessageBox::clearHistory();
        writeAgreement(c.xml);
        ZQKAKAOStartLayer* layer = start();
        EXPECT_EQ(layer->agreementTexts(), c.texts);
        ASSERT_NE(popup(), nullptr) << "the popup shows either way";
        // In neither case is there a second text, so this label must still hold the layout's own.
        auto* second = dynamic_cast<engine::LabelTTF*>(popup()->childByTag(2000)->childByTag(203));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->string(), "layout text 2");
        const auto boxes = engine::MessageBox::history();
        ASSERT_EQ(boxes.size(), c.messageBox ? 1u : 0u);
        if (c.messageBox) {
            EXPECT_NE(boxes[0].title.find("ZQ/en/data/ZQ_Agreement.xml"), std::string::npos);
            EXPECT_EQ(boxes[0].text, "can not get file data");
        }
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
    }
}

// The guest sign-in asks first. Going back must leave everything as it was, so the test opens the
// question a second time and then accepts it.
TEST_F(KakaoStartLayerTest, GuestQuestionBackOnlyClosesAndStartSignsInThisDevicesGuest) {
    game().setIntValue("showAgreement", 1);
    // The stored id has to appear in the login request, and the reply then replaces it. The test
    // checks both ends.
    game().setCharValue("ThisDeviceGuestID", "guest-old-3");
    ZQKAKAOStartLayer* layer = start();
    ASSERT_EQ(popup(), nullptr) << "an agreed device goes straight to the choice";
    ASSERT_TRUE(buttonShown(layer, 107));

    pressIn(group(layer), 107);
    ASSERT_NE(popup(), nullptr);
    // 105 answers no and 106 answers yes in this popup. After going back, the choice with both
    // buttons is there again and nothing was sent.
    pressPopup(105);  // back (114)
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(net().commands().empty());
    EXPECT_TRUE(buttonShown(layer, 106));
    EXPECT_TRUE(buttonShown(layer, 107));

    pressIn(group(layer), 107);
    pressPopup(106);  // start as guest (113)
    EXPECT_FALSE(buttonShown(layer, 107));
    ASSERT_FALSE(net().bodies().empty());
    EXPECT_EQ(net().bodies()[0], "cmd=login&ssLoginType=0&ssPublisher=1&wstrPlayerID=guest-old-3"
                                 "&wstrPlayerPW=ZQ.guest.signin&ucPlatform=2&ucMarket=2");
    EXPECT_EQ(layer->stage(), Stage::Ready);
    // The id sent was guest-old-3. The server's reply names another player, and that is the one
    // stored for the next start.
    EXPECT_EQ(text(game(), "ThisDeviceGuestID"), "guest-10005") << "the login's guest is this device's now";
    EXPECT_EQ(game().getIntValue("LoginType"), 0);
}

// Follows one sign-in from the button to the stored values and the exact request. The profile
// holds three awkward values: an id too large for a double, a name with form characters and a null
// picture.
TEST_F(KakaoStartLayerTest, KakaoSignInStoresTheProfileAndSendsTheTypeThreeLogin) {
    game().setIntValue("showAgreement", 1);
    // Set beforehand so that the null picture address has something it could wrongly overwrite.
    game().getZQUserCommonData()->SetSNSURL("https://old.example/pic.png");
    net().answer("login", Answer::json(kakaoLogin()));
    ZQKAKAOStartLayer* layer = start();
    pressIn(group(layer), 106);
    ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), 1u);
    EXPECT_TRUE(net().commands().empty());

    Json::Value profile(Json::objectValue);
    // This is 2 to the 53rd plus 1, the first whole number a double cannot hold. Read as a double
    // it would come out ending in 992 and not 993, so the id has to be read as a 64-bit integer.
    profile["user_id"] = Json::Int64(9007199254740993LL);
    // Sent bare, this name would add a second ssLoginType field to the form. The request below
    // must hold it as x%26ssLoginType%3D0, while the stored name keeps its plain characters.
    profile["nickname"] = "x&ssLoginType=0";
    profile["profile_image_url"] = Json::nullValue;
    profile["message_blocked"] = true;
    answerKakao(kToken, profileJson(profile));
    // The token alone does not start the login: both friend lists have to be answered before the
    // first request goes out.
    EXPECT_TRUE(net().commands().empty()) << "the friend lists come first";
    answerFriends();

    EXPECT_EQ(layer->snsUserId(), "9007199254740993");
    ZQUserCommonData& common = *game().getZQUserCommonData();
    EXPECT_EQ(common.GetSNSName(), "x&ssLoginType=0");
    EXPECT_EQ(common.GetSNSURL(), "https://old.example/pic.png") << "a null picture keeps the stored one";
    EXPECT_TRUE(common.GetSNSMessageBlocked());
    ASSERT_FALSE(net().bodies().empty());
    EXPECT_EQ(net().bodies()[0],
              "cmd=login&ssLoginType=3&ssPublisher=1&slKAKAOTALKUID=9007199254740993&wstrAccessToken=kakao-token-7f3a9"
              "&ucPlatform=2&ucPublisherInfoOpen=0&wstrPublisherUserName=x%26ssLoginType%3D0"
              "&wstrPublisherUserData=https%3A%2F%2Fold.example%2Fpic.png&ucMarket=2")
        << "the nickname adds no field";
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(game().getIntValue("LoginType"), 3);
    // Goes through each field of each captured event and not just those of the login, so a new
    // trace that includes the token fails here too.
    for (const engine::TraceEvent& event : capture_->events()) {
        for (const engine::TraceField& field : event.fields) {
            EXPECT_EQ(event.text(field.key).find(kToken), std::string::npos)
                << "the token is never traced: " << event.name << "." << field.key;
        }
    }
}

// A profile that cannot be used must end in the debug report before the friend lists or the login
// are reached.
TEST_F(KakaoStartLayerTest, UnreadableProfileStopsWithTheDebugReport) {
    game().setIntValue("showAgreement", 1);
    ZQKAKAOStartLayer* layer = start();
    pressIn(group(layer), 106);
    // The first text is no JSON at all. The second one parses but is an array, so a check for
    // parse errors alone would let it through.
    for (const char* profile : {"not json", "[1,2]"}) {
        SCOPED_TRACE(profile);
        answerKakao(kToken, profile);
        EXPECT_EQ(popupText(), "ServerResponseDataError");
        EXPECT_TRUE(net().commands().empty()) << "no login";
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
        // The first answer has used up the pending sign-in. The second round needs one again, so
        // it is requested by hand with the layer's own callback.
        CCKakao::sharedKKO()->kkologin(layer, kakaologin_selector(ZQKAKAOStartLayer::res_kakaoLogin));
    }
}

// The sign-out hangs on the popup's button and not on the refused reply, and both of its buttons
// must lead there. The stored player is forgotten once Kakao has answered the sign-out.
TEST_F(KakaoStartLayerTest, RefusedLoginSignsKakaoOutAndForgetsTheStoredSignIn) {
    // Either answer of the refusal's popup (116 both).
    for (const int button : {105, 106}) {
        SCOPED_TRACE(button);
        game().setIntValue("LoginType", 3);
        game().setCharValue("PlayerID", "kakao-77");
        Json::Value refused(Json::objectValue);
        refused["success"] = "false";
        refused["errcode"] = 9;
        net().answer("login", Answer::json(refused));
        // Calls from the first round are still in the record, so both numbers are taken anew
        // before each start.
        const std::size_t logins = channel(JavaChannel::kKakaoLogin).size();
        const std::size_t logouts = channel(JavaChannel::kKakaoLogout).size();
        ZQKAKAOStartLayer* layer = start();
        ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), logins + 1) << "a stored Kakao player signs in at once";
        answerKakao(kToken, R"({"user_id":"501","nickname":"Mina"})");
        answerFriends();
        EXPECT_EQ(popupText(), "LoginFail3");
        // With the refusal still on screen, Kakao has not been asked to sign out yet.
        EXPECT_EQ(channel(JavaChannel::kKakaoLogout).size(), logouts);
        pressPopup(button);
        ASSERT_EQ(channel(JavaChannel::kKakaoLogout).size(), logouts + 1);
        // Plays Kakao's answer to the sign-out, which the layer is waiting for. The cleared values
        // and the buttons are checked after it.
        CCKakao::sharedKKO()->returnResultCode(0, "");
        settle();
        EXPECT_EQ(text(game(), "PlayerID"), "");
        EXPECT_EQ(game().getIntValue("LoginType"), -1);
        // A single space and not an empty text stands for no user id, while a cleared PlayerID is
        // empty and a cleared LoginType is -1.
        EXPECT_EQ(layer->snsUserId(), " ");
        EXPECT_TRUE(buttonShown(layer, 106));
    }
}

// A null token stands for a failed sign-in. The layer tries again by itself after a pause and
// gives up after a fixed number of tries, so a player is not kept waiting without any button.
TEST_F(KakaoStartLayerTest, StoredKakaoSignInRetriesAFewTimesThenShowsTheButtons) {
    game().setIntValue("LoginType", 3);
    ZQKAKAOStartLayer* layer = start();
    // At the start of round n exactly n sign-ins have been asked for: one at the start of the
    // scene and one after each earlier failure.
    for (int attempt = 1; attempt <= ZQKAKAOStartLayer::kKakaoRetries; ++attempt) {
        ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(attempt));
        CCKakao::sharedKKO()->setupAccessToken(nullptr, nullptr);
        // Frames are counted in place of settle() because the pause itself is tested: nothing
        // after 10 frames, the next try within 60 more.
        frames(10);
        EXPECT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(attempt))
            << "not asked again at once";
        frames(60);
    }
    // The first try plus kKakaoRetries repeats. One more failure is answered now, and it must
    // bring no further request.
    ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(ZQKAKAOStartLayer::kKakaoRetries + 1));
    CCKakao::sharedKKO()->setupAccessToken(nullptr, nullptr);
    // Longer than the 70 frames in which a retry came before, so one more try would show up here.
    frames(120);
    EXPECT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(ZQKAKAOStartLayer::kKakaoRetries + 1));
    EXPECT_TRUE(buttonShown(layer, 106));
    EXPECT_TRUE(net().commands().empty());
}

// Kakao friend records: an id, and optionally a name with characters a form must not carry bare.
std::string friendArray(const std::vector<std::string>& ids, bool withNull = false) {
    // Gives the array as text, since Kakao's answers reach the layer through the bridge as JSON
    // text. With no ids it is an empty array, which differs from the empty text that stands for no
    // list.
    Json::Value list(Json::arrayValue);
    // A null in first place shifts the real records by one, so code that stopped at the first bad
    // element would find no friend at all.
    if (withNull) list.append(Json::nullValue);
    for (const std::string& id : ids) {
        Json::Value record(Json::objectValue);
        record["user_id"] = id;
        // Every friend has this name, which lets a test look for its characters in all requests.
        record["nickname"] = "x&ssLoginType=0";
        record["profile_image_url"] = "https://img.example/" + id + ".png";
        record["supported_device"] = true;
        record["message_blocked"] = false;
        list.append(record);
    }
    return profileJson(list);
}

// The server's friend list: (social id, player number) pairs, with a null element.
Answer serverList(const std::vector<std::pair<std::string, int>>& friends, bool success = true) {
    // The success value is a text, "true" or "false", as in the other scripted replies, and not a
    // JSON boolean. A refused reply still carries its friends, so a test can show that they are
    // ignored.
    Json::Value reply(Json::objectValue);
    reply["success"] = success ? "true" : "false";
    Json::Value list(Json::arrayValue);
    // Always there, so every sync test also covers a reply that holds an element without data.
    list.append(Json::nullValue);
    for (const auto& [id, number] : friends) {
        Json::Value element(Json::objectValue);
        element["sl64UID"] = id;
        element["slPlayerUniqueNumber"] = number;
        list.append(element);
    }
    reply["aSNSFriendList"] = list;
    return Answer::json(reply);
}

// The two lists are joined in order, while the state map has one entry for each id. State 1 is a
// friend who plays and 0 one who does not; an id that was never listed also reads 0.
TEST_F(KakaoStartLayerTest, FriendListsBecomeTheSocialFriendsWithTheirStates) {
    // Null elements are nobody; a friend Kakao lists among the others does not play, whatever
    // the first list said.
    ZQKAKAOStartLayer* layer =
        signInWithFriends(friendArray({"101", "102", "103"}, true), friendArray({"201", "103"}, true));
    ASSERT_NE(layer, nullptr);
    const ZQUserCommonData& common = *game().getZQUserCommonData();
    const std::vector<_ST_SNSFRIENDONGAME> friends = common.GetListSNSFriendOnGame();
    std::vector<std::string> ids;
    for (const auto& record : friends) ids.push_back(record.userId);
    // 103 is in both of Kakao's lists and stays in twice. The null elements leave no record.
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "102", "103", "201", "103"}));
    EXPECT_EQ(friends[0].nickname, "x&ssLoginType=0");
    EXPECT_EQ(friends[0].profileImageUrl, "https://img.example/101.png");
    // 103 is first entered as playing and then overwritten by the second list, so the later list
    // wins.
    const std::pair<const char*, int> states[] = {{"101", 1}, {"102", 1}, {"103", 0}, {"201", 0}, {"999", 0}};
    for (const auto& [id, state] : states) EXPECT_EQ(common.GetMapSNSFriendOnGame(id), state) << id;
    // The ampersand right after 102 shows that the id list ends there and 103 is left out.
    EXPECT_NE(lastBody("snsfriend_relation_connect").find("&str64UIDList=101%3A102&"), std::string::npos)
        << "only friends who play are connected";
    for (const std::string& body : net().bodies()) {
        EXPECT_EQ(body.find("x&"), std::string::npos) << "no friend's name reaches a request: " << body;
    }
}

// Two kinds of failure are kept apart. Text that is not a JSON array stops the sign-in at the
// debug report, while an empty text means that Kakao had no list, and the login goes on with the
// friends already known.
TEST_F(KakaoStartLayerTest, UnusableFriendAnswersEitherStopAtTheDebugReportOrLeaveTheListAsItWas) {
    struct Case {
        // The ids column holds the friends after both answers. A usable first list replaces the
        // stored friends, so "old" gives way to "101"; the second list is added at the end, so
        // with no first list the result is "old" and "201".
        const char* name;
        std::string app, other;
        bool debugReport;
        std::vector<std::string> ids;  // the social friends after the answers
    };
    const Case cases[] = {
        {"app list not JSON", "not json", "[]", true, {"old"}},
        {"app list an object", R"({"user_id":"1"})", "[]", true, {"old"}},
        {"other list not JSON", friendArray({"101"}), "[1,", true, {"101"}},
        {"Kakao gives neither list", "", "", false, {"old"}},
        {"Kakao gives only the other list", "", friendArray({"201"}), false, {"old", "201"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        _ST_SNSFRIENDONGAME old;
        old.userId = "old";
        // A friend from before, to show which answers replace the list and which leave it alone.
        game().getZQUserCommonData()->SetListSNSFriendOnGame({old});
        ZQKAKAOStartLayer* layer = signInWithFriends(c.app, c.other);
        std::vector<std::string> ids;
        for (const auto& record : game().getZQUserCommonData()->GetListSNSFriendOnGame()) ids.push_back(record.userId);
        EXPECT_EQ(ids, c.ids);
        if (c.debugReport) {
            EXPECT_EQ(popupText(), "ServerResponseDataError");
            EXPECT_TRUE(net().commands().empty()) << "no login follows";
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
        } else {
            ASSERT_FALSE(net().commands().empty());
            EXPECT_EQ(net().commands()[0], "login");
            EXPECT_EQ(layer->stage(), Stage::Ready);
        }
    }
}

// Three list requests frame the sync: the first finds whom to connect, the second finds whom to
// disconnect, and the third settles the final state. Each gets its own scripted reply, so the
// order of the replies is the story of the test.
TEST_F(KakaoStartLayerTest, RelationSyncConnectsNewPlayingFriendsAndDisconnectsTheRestByPlayerNumber) {
    // Kakao: 101 to 103 play, 201 does not. The server already has 101 (a game friend), 201 and
    // 999 (whom Kakao does not report).
    net().answerInTurn("snsfriend_list_get",
                       {serverList({{"101", 10101}, {"201", 20201}, {"999", 29999}}),
                        serverList({{"101", 10101}, {"102", 10102}, {"103", 10103}, {"201", 20201}, {"999", 29999}}),
                        serverList({{"101", 10101}, {"102", 10102}, {"103", 10103}})});
    ZQKAKAOStartLayer* layer = signInWithFriends(friendArray({"101", "102", "103"}), friendArray({"201"}));
    // Just the beginning of the command list is compared, because more requests may follow
    // loadplayerinfo.
    const std::vector<std::string> expected = {"login",
                                               "snsfriend_list_get",
                                               "snsfriend_relation_connect",
                                               "snsfriend_list_get",
                                               "snsfriend_relation_disconnect",
                                               "snsfriend_list_get",
                                               "loadplayerinfo"};
    const std::vector<std::string> commands = net().commands();
    ASSERT_GE(commands.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + expected.size()), expected);
    const std::vector<std::string> bodies = net().bodies();
    EXPECT_EQ(bodies[1], "cmd=snsfriend_list_get&slPlayerUniqueNumber=10005&ssLoginType=3");
    // Kakao reports 101, 102 and 103 as playing and the server already has 101, which leaves two
    // ids joined by a colon, written %3A in the form.
    EXPECT_EQ(bodies[2], "cmd=snsfriend_relation_connect&slPlayerUniqueNumber=10005&str64UIDList=102%3A103"
                         "&ssLoginType=3&ssSecurityKey=4242")
        << "101 is a game friend already";
    // Connecting goes by social id but disconnecting by player number, so 201 and 999 appear as
    // 20201 and 29999. The numbers are known from the second server list. 201 goes because Kakao
    // says it does not play, and 999 because Kakao does not name it.
    EXPECT_EQ(bodies[4], "cmd=snsfriend_relation_disconnect&slPlayerUniqueNumber=10005"
                         "&strFriendUniqueNumberList=20201%3A29999&ssLoginType=3&ssSecurityKey=4242");
    const ZQUserCommonData& common = *game().getZQUserCommonData();
    // State 2 is a game friend, confirmed by the last list. The two that were disconnected are at
    // 0.
    const std::pair<const char*, int> states[] = {{"101", 2}, {"102", 2}, {"103", 2}, {"201", 0}, {"999", 0}};
    for (const auto& [id, state] : states) EXPECT_EQ(common.GetMapSNSFriendOnGame(id), state) << id;
    EXPECT_EQ(layer->stage(), Stage::Ready);
}

// The server's one friend is also Kakao's one playing friend, so both batch lists stay empty. The
// second list is still fetched, as the strangers are looked for in it, but without a disconnect no
// third one follows.
TEST_F(KakaoStartLayerTest, NoPlayingFriendAndNoStrangerSendsNeitherConnectNorDisconnect) {
    net().answer("snsfriend_list_get", serverList({{"101", 10101}}));
    ZQKAKAOStartLayer* layer = signInWithFriends(friendArray({"101"}), friendArray({"201"}));
    const std::vector<std::string> commands = net().commands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 4),
              (std::vector<std::string>{"login", "snsfriend_list_get", "snsfriend_list_get", "loadplayerinfo"}));
    EXPECT_EQ(layer->stage(), Stage::Ready);
}

// The limit is tested before an entry is added and not after, so a finished batch may be longer
// than 1000 characters. Entries are joined with a colon, which is why one that is empty or holds a
// colon itself is not taken.
TEST_F(KakaoStartLayerTest, BatchesTakeEntriesWhileTheyHoldAtMostATousandCharacters) {
    using Batches = std::vector<std::string>;
    auto fill = [](const std::vector<std::string>& entries) {
        Batches batches;
        for (const std::string& entry : entries) ZQKAKAOStartLayer::addToBatches(batches, entry);
        return batches;
    };
    EXPECT_EQ(fill({"a", "b"}), (Batches{"a:b"}));
    EXPECT_EQ(fill({}), Batches{});
    EXPECT_EQ(fill({"a", "", "b:c", "d"}), (Batches{"a:d"})) << "an entry that names nobody or two is left out";
    const std::string full(1000, 'x');
    // The batch holds exactly 1000 characters and takes y, which makes it 1002 long, so z has to
    // open a new one. With one character more, as in the next line, even the first addition is
    // refused.
    EXPECT_EQ(fill({full, "y", "z"}), (Batches{full + ":y", "z"})) << "1000 characters still take one more";
    EXPECT_EQ(fill({full + "x", "y"}), (Batches{full + "x", "y"}));
}

// Each batch is sent after the reply to the one before, and with twelve of them a fixed small
// number of steps would lose friends. What was sent is therefore joined again and compared with
// the full list.
TEST_F(KakaoStartLayerTest, EveryBatchIsSentOneAfterTheOtherHoweverManyThereAre) {
    // 19-character ids: a batch takes 51 of them (1019 characters), so 600 friends fill twelve.
    std::vector<std::string> ids;
    // These ids have 19 digits and still fit a signed 64-bit integer, which ends a little above
    // 9.22 times 10 to the 18th.
    for (int i = 0; i < 600; ++i) ids.push_back(std::to_string(9000000000000000000LL + i));
    std::vector<std::pair<std::string, int>> strangers;
    for (int i = 0; i < 300; ++i) strangers.push_back({"x" + std::to_string(i), 1000000 + i});
    net().answerInTurn("snsfriend_list_get", {serverList({}), serverList(strangers), serverList({})});
    ZQKAKAOStartLayer* layer = signInWithFriends(friendArray(ids));
    // Fifty ids and their colons make 999 characters, so a 51st is still taken and the batch
    // closes at 1019. Eleven full batches hold 561 ids, and the twelfth takes the last 39.
    ASSERT_EQ(layer->connectBatches().size(), 12u);
    std::vector<std::string> connects;
    std::vector<std::string> disconnects;
    std::vector<std::string> order;
    for (const std::string& body : net().bodies()) {
        const std::string connect = "cmd=snsfriend_relation_connect&slPlayerUniqueNumber=10005&str64UIDList=";
        const std::string disconnect =
            "cmd=snsfriend_relation_disconnect&slPlayerUniqueNumber=10005&strFriendUniqueNumberList=";
        // Cuts out the list value: from the end of the prefix up to the next ampersand. An
        // ampersand inside a value would be escaped, so the first one found ends the field.
        if (body.rfind(connect, 0) == 0) connects.push_back(body.substr(connect.size(), body.find('&', connect.size()) - connect.size()));
        if (body.rfind(disconnect, 0) == 0) disconnects.push_back(body.substr(disconnect.size(), body.find('&', disconnect.size()) - disconnect.size()));
    }
    ASSERT_EQ(connects.size(), 12u);
    std::string joined;
    for (std::size_t i = 0; i < connects.size(); ++i) {
        std::string batch = connects[i];
        // Turns each escaped colon back into a plain one, until none is left, so that the text can
        // be compared with the batch the layer holds.
        for (std::size_t at; (at = batch.find("%3A")) != std::string::npos;) batch.replace(at, 3, ":");
        EXPECT_EQ(batch, layer->connectBatches()[i]);
        // The last batch is left out because it holds just the remaining ids and is shorter.
        if (i + 1 < connects.size()) {
            EXPECT_EQ(batch.size(), 1019u) << "batch " << i;
        }
        joined += (joined.empty() ? "" : ":") + batch;
    }
    std::string all;
    for (const std::string& id : ids) all += (all.empty() ? "" : ":") + id;
    EXPECT_EQ(joined, all) << "every friend once, in order";
    // 300 seven-digit numbers: 126 to a batch (999 characters take one more).
    EXPECT_EQ(disconnects.size(), 3u);
    // 126 numbers to a batch make two full ones and a third with 48.
    EXPECT_EQ(layer->disconnectBatches().size(), 3u);
    EXPECT_EQ(layer->stage(), Stage::Ready);
}

// Sixty ids make two connect batches of 51 and 9. A refusal of the first must not keep the second
// from being sent, because each reply moves the sync on whatever it says.
TEST_F(KakaoStartLayerTest, ConnectRepliesThatRefuseStillMoveOnAndAFailedListAfterConnectingSkipsToTheChain) {
    std::vector<std::string> ids;
    for (int i = 0; i < 60; ++i) ids.push_back(std::to_string(9000000000000000000LL + i));
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    net().answer("snsfriend_relation_connect", Answer::json(refused));
    // The second list is marked as failed and yet names a stranger. No disconnect may be sent for
    // 31, and the sync goes straight on to loadplayerinfo.
    net().answerInTurn("snsfriend_list_get", {serverList({}), serverList({{"x", 31}}, false)});
    ZQKAKAOStartLayer* layer = signInWithFriends(friendArray(ids));
    const std::vector<std::string> commands = net().commands();
    const std::vector<std::string> expected = {"login",
                                               "snsfriend_list_get",
                                               "snsfriend_relation_connect",
                                               "snsfriend_relation_connect",
                                               "snsfriend_list_get",
                                               "loadplayerinfo"};
    ASSERT_GE(commands.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + expected.size()), expected);
    EXPECT_EQ(layer->stage(), Stage::Ready);
}

// A network failure in the middle of the sync halts the layer with a popup, and its retry must
// send the very same request again and then go on from there. The cases put the failure at each
// kind of step and, for the batches, at the second one, where a retry from the start would show.
TEST_F(KakaoStartLayerTest, AFailedSyncStepIsRepeatedExactlyWithTheSameBatch) {
    struct Case {
        const char* name;
        const char* cmd;
        // For the list request the number picks the step: 0 is the list after login, 1 the one
        // after connecting and 2 the last one.
        int failedTurn;  // which request of cmd fails (0: the first)
        Answer failure;
        const char* text;
    };
    const Case cases[] = {
        {"login list", "snsfriend_list_get", 0, Answer::dropped(), "NetworkDisconnect"},
        {"second connect batch", "snsfriend_relation_connect", 1, Answer::notFound(), "WebError"},
        {"list after connecting", "snsfriend_list_get", 1, Answer::dropped(), "NetworkDisconnect"},
        {"second disconnect batch", "snsfriend_relation_disconnect", 1, Answer::dropped(), "NetworkDisconnect"},
        {"last list", "snsfriend_list_get", 2, Answer::notFound(), "WebError"},
    };
    std::vector<std::string> ids;
    // Two connect batches, so that the second can fail.
    for (int i = 0; i < 60; ++i) ids.push_back(std::to_string(9000000000000000000LL + i));
    std::vector<std::pair<std::string, int>> strangers;
    // Two disconnect batches, since the first is full at 126 of the 200 numbers.
    for (int i = 0; i < 200; ++i) strangers.push_back({"x" + std::to_string(i), 1000000 + i});
    const Answer lists[] = {serverList({}), serverList(strangers), serverList({})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        std::vector<Answer> listTurns(std::begin(lists), std::end(lists));
        std::vector<Answer> turns;
        const std::string cmd = c.cmd;
        if (cmd == "snsfriend_list_get") {
            // The failure is put in front of the reply for that step and replaces nothing, so the
            // repeated request gets the reply the first one missed. For turn 1 the order becomes
            // empty list, failure, strangers, empty list.
            listTurns.insert(listTurns.begin() + c.failedTurn, c.failure);
        } else {
            // Accepted replies for the batches before the failing one, then the failure. Requests
            // after that are served by the network's standing answer.
            for (int i = 0; i < c.failedTurn; ++i) turns.push_back({0, R"({"success":"true"})"});
            turns.push_back(c.failure);
            net().answerInTurn(cmd, turns);
        }
        net().answerInTurn("snsfriend_list_get", listTurns);
        ZQKAKAOStartLayer* layer = signInWithFriends(friendArray(ids));
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(layer->stage(), Stage::Halted);
        ASSERT_NE(layer->loadingImage(), nullptr);
        // The loading picture must not go on turning behind a popup that waits for the player.
        EXPECT_FALSE(layer->loadingImage()->isVisible());
        const std::vector<std::string> before = net().bodies();
        pressPopup(106);
        const std::vector<std::string> after = net().bodies();
        ASSERT_GT(after.size(), before.size());
        // The first request after the retry has the index of the old size, and it must equal the
        // last one before it in full, with the same batch of ids.
        EXPECT_EQ(after[before.size()], before.back()) << "the failed request again";
        EXPECT_EQ(std::count(after.begin(), after.end(), "cmd=loadplayerinfo&slPlayerUniqueNumber=10005"), 1);
        EXPECT_EQ(layer->stage(), Stage::Ready);
        // Two batches mean two connect requests, and a third just where one of them had failed. A
        // retry that began the sync again would send more.
        EXPECT_EQ(std::count_if(after.begin(), after.end(),
                                [](const std::string& b) { return b.rfind("cmd=snsfriend_relation_connect", 0) == 0; }),
                  cmd == "snsfriend_relation_connect" ? 3 : 2);
    }
}

// An unreadable list is handled differently from a dropped one: the debug report comes up, and
// neither a connect nor loadplayerinfo follows the list request.
TEST_F(KakaoStartLayerTest, UnreadableSyncReplyStopsTheSyncAtTheDebugReport) {
    net().answer("snsfriend_list_get", Answer::unreadable());
    ZQKAKAOStartLayer* layer = signInWithFriends(friendArray({"101"}));
    EXPECT_EQ(popupText(), "ServerResponseDataError");
    const std::vector<std::string> commands = net().commands();
    EXPECT_EQ(commands, (std::vector<std::string>{"login", "snsfriend_list_get"}));
    EXPECT_EQ(layer->stage(), Stage::Halted);
}

}  // namespace
}  // namespace start_test
