// Scene 2 of the publisher's edition, against a scripted network and the Kakao bridge answered
// by the test: the terms agreement, the sign-in choice, the guest question, the Kakao sign-in
// with its profile and game login, the refused login's sign-out and the stored sign-in's retries.

#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include <string>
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

constexpr const char* kTwoTexts = R"(<?xml version="1.0"?>
<Agreement><text value="Terms of service"/><text value="Privacy policy"/></Agreement>
)";

constexpr const char* kToken = "kakao-token-7f3a9";

std::string text(ZQUserGameData& game, const char* key) {
    const char* value = game.getCharValue(key);
    return value ? value : "";
}

std::string profileJson(const Json::Value& profile) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, profile);
}

Json::Value kakaoLogin() {
    Json::Value reply = guestLogin("kakao-77", 18010820);
    reply["ssLoginType"] = 3;
    return reply;
}

engine::RefPtr<AbsScene> emptyInitScene() {
    auto* scene = new PlaceholderScene(1, "ZQInitScene");
    scene->init();
    return engine::RefPtr<AbsScene>::adopt(scene);
}

class KakaoStartLayerTest : public StartTest {
 protected:
    void SetUp() override {
        StartTest::SetUp();
        SceneFactory::instance().setCreator(1, &emptyInitScene);
        const fs::path writable = fs::path(engine::FileSystem::instance().writableRoot());
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQStart.xml", kKakaoLayout);
        testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQAgreementPopup.xml", kAgreementLayout);
        fs::copy_file(writable / "ZQDefualtPopup.xml", writable / "ZQDefaultLoginTextPopup.xml");
        writeAgreement(kTwoTexts);
        GameContext::getCtx()->setPublisher(1);
        CCPNS::sharedPNS()->setUuid("device-uuid-1");
    }

    void writeAgreement(const char* xml) {
        const fs::path file = fs::path(engine::FileSystem::instance().writableRoot()) / "ZQ/en/data/ZQ_Agreement.xml";
        if (xml) {
            testing_support::TempFolder::writeAll(file, xml);
        } else {
            fs::remove(file);
        }
    }

    ZQKAKAOStartLayer* start() {
        auto* layer = dynamic_cast<ZQKAKAOStartLayer*>(startScene());
        EXPECT_NE(layer, nullptr) << "publisher 1 gets the Kakao layer";
        return layer;
    }

    // A press of one of the group's buttons (tag 105, 106 or 107) or of a popup element.
    void pressIn(engine::Node* parent, int tag) {
        ASSERT_NE(parent, nullptr);
        auto* button = dynamic_cast<BaseButton*>(parent->childByTag(tag));
        ASSERT_NE(button, nullptr) << "button " << tag;
        ASSERT_NE(button->getMenuItem(), nullptr);
        button->getMenuItem()->activate();
        settle();
    }
    engine::Node* group(AbsStartLayer* layer) const {
        return layer && layer->dialog() ? layer->dialog()->childByTag(ZQKAKAOStartLayer::kGroup) : nullptr;
    }
    bool buttonShown(AbsStartLayer* layer, int tag) const {
        engine::Node* button = group(layer) ? group(layer)->childByTag(tag) : nullptr;
        return button && button->isVisible();
    }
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
        pressIn(popup()->childByTag(1000), 105);
        pressIn(popup()->childByTag(2000), 105);
        pressIn(popup(), 107);
    }
    std::vector<testing_support::JavaCall> channel(int number) {
        std::vector<testing_support::JavaCall> found;
        for (const auto& call : java_.calls()) {
            if (call.channel == number) found.push_back(call);
        }
        return found;
    }
    void answerKakao(const char* token, const std::string& profile) {
        CCKakao::sharedKKO()->setupAccessToken(token, profile.c_str());
        settle();
    }
    std::string lastBody(const std::string& cmd) const {
        std::string found;
        for (const std::string& body : ScriptedNetwork::instance().bodies()) {
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        }
        return found;
    }
};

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
        const bool both = step.first && step.second;
        EXPECT_EQ(confirmItem()->isEnabled(), both);
        EXPECT_EQ(confirmItem()->color().r, both ? 255 : 100) << "grey while disabled";
    }

    pressIn(popup(), 107);
    EXPECT_EQ(net().bodies(), (std::vector<std::string>{"cmd=setAgreementInfo&strUUID=device-uuid-1"}));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(buttonShown(layer, 106));
    EXPECT_TRUE(buttonShown(layer, 107));
}

TEST_F(KakaoStartLayerTest, AgreementFailuresBringThePopupBackOnTheButton) {
    const struct {
        const char* name;
        Answer answer;
        const char* text;
    } cases[] = {{"dropped", Answer::dropped(), "NetworkDisconnect"}, {"404", Answer::notFound(), "WebError"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        net().answer("setAgreementInfo", c.answer, 1);
        ZQKAKAOStartLayer* layer = start();
        agree();
        EXPECT_EQ(popupText(), c.text);
        EXPECT_FALSE(buttonShown(layer, 106));
        pressPopup(105);
        ASSERT_NE(confirmItem(), nullptr) << "the agreement popup again";
        EXPECT_FALSE(confirmItem()->isEnabled()) << "its boxes start unticked";
        agree();
        EXPECT_TRUE(buttonShown(layer, 106));
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
    }
}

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
        engine::MessageBox::clearHistory();
        writeAgreement(c.xml);
        ZQKAKAOStartLayer* layer = start();
        EXPECT_EQ(layer->agreementTexts(), c.texts);
        ASSERT_NE(popup(), nullptr) << "the popup shows either way";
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

TEST_F(KakaoStartLayerTest, GuestQuestionBackOnlyClosesAndStartSignsInThisDevicesGuest) {
    game().setIntValue("showAgreement", 1);
    game().setCharValue("ThisDeviceGuestID", "guest-old-3");
    ZQKAKAOStartLayer* layer = start();
    ASSERT_EQ(popup(), nullptr) << "an agreed device goes straight to the choice";
    ASSERT_TRUE(buttonShown(layer, 107));

    pressIn(group(layer), 107);
    ASSERT_NE(popup(), nullptr);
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
    EXPECT_EQ(text(game(), "ThisDeviceGuestID"), "guest-10005") << "the login's guest is this device's now";
    EXPECT_EQ(game().getIntValue("LoginType"), 0);
}

TEST_F(KakaoStartLayerTest, KakaoSignInStoresTheProfileAndSendsTheTypeThreeLogin) {
    game().setIntValue("showAgreement", 1);
    game().getZQUserCommonData()->SetSNSURL("https://old.example/pic.png");
    net().answer("login", Answer::json(kakaoLogin()));
    ZQKAKAOStartLayer* layer = start();
    pressIn(group(layer), 106);
    ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), 1u);
    EXPECT_TRUE(net().commands().empty());

    Json::Value profile(Json::objectValue);
    profile["user_id"] = Json::Int64(9007199254740993LL);
    profile["nickname"] = "x&ssLoginType=0";
    profile["profile_image_url"] = Json::nullValue;
    profile["message_blocked"] = true;
    answerKakao(kToken, profileJson(profile));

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
    for (const engine::TraceEvent& event : capture_->events()) {
        for (const engine::TraceField& field : event.fields) {
            EXPECT_EQ(event.text(field.key).find(kToken), std::string::npos)
                << "the token is never traced: " << event.name << "." << field.key;
        }
    }
}

TEST_F(KakaoStartLayerTest, UnreadableProfileStopsWithTheDebugReport) {
    game().setIntValue("showAgreement", 1);
    ZQKAKAOStartLayer* layer = start();
    pressIn(group(layer), 106);
    for (const char* profile : {"not json", "[1,2]"}) {
        SCOPED_TRACE(profile);
        answerKakao(kToken, profile);
        EXPECT_EQ(popupText(), "ServerResponseDataError");
        EXPECT_TRUE(net().commands().empty()) << "no login";
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
        CCKakao::sharedKKO()->kkologin(layer, kakaologin_selector(ZQKAKAOStartLayer::res_kakaoLogin));
    }
}

TEST_F(KakaoStartLayerTest, RefusedLoginSignsKakaoOutAndForgetsTheStoredSignIn) {
    game().setIntValue("LoginType", 3);
    game().setCharValue("PlayerID", "kakao-77");
    Json::Value refused(Json::objectValue);
    refused["success"] = "false";
    refused["errcode"] = 9;
    net().answer("login", Answer::json(refused));
    ZQKAKAOStartLayer* layer = start();
    ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), 1u) << "a stored Kakao player signs in at once";
    answerKakao(kToken, R"({"user_id":"501","nickname":"Mina"})");
    EXPECT_EQ(popupText(), "LoginFail3");
    EXPECT_EQ(channel(JavaChannel::kKakaoLogout).size(), 0u);
    pressPopup(105);  // 116
    ASSERT_EQ(channel(JavaChannel::kKakaoLogout).size(), 1u);
    CCKakao::sharedKKO()->returnResultCode(0, "");
    settle();
    EXPECT_EQ(text(game(), "PlayerID"), "");
    EXPECT_EQ(game().getIntValue("LoginType"), -1);
    EXPECT_EQ(layer->snsUserId(), " ");
    EXPECT_TRUE(buttonShown(layer, 106));
}

TEST_F(KakaoStartLayerTest, StoredKakaoSignInRetriesAFewTimesThenShowsTheButtons) {
    game().setIntValue("LoginType", 3);
    ZQKAKAOStartLayer* layer = start();
    for (int attempt = 1; attempt <= ZQKAKAOStartLayer::kKakaoRetries; ++attempt) {
        ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(attempt));
        CCKakao::sharedKKO()->setupAccessToken(nullptr, nullptr);
        frames(10);
        EXPECT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(attempt))
            << "not asked again at once";
        frames(60);
    }
    ASSERT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(ZQKAKAOStartLayer::kKakaoRetries + 1));
    CCKakao::sharedKKO()->setupAccessToken(nullptr, nullptr);
    frames(120);
    EXPECT_EQ(channel(JavaChannel::kKakaoLogin).size(), static_cast<std::size_t>(ZQKAKAOStartLayer::kKakaoRetries + 1));
    EXPECT_TRUE(buttonShown(layer, 106));
    EXPECT_TRUE(net().commands().empty());
}

}  // namespace
}  // namespace start_test
