// Scene 2 of the id-and-password edition against a scripted network: the legacy password moved
// into the secret store, the player id recovered from the stored settings, the one-text
// agreement, the sign-in with the stored pair, the account pages and the transfer, and the rule
// that the password travels over TLS only and shows nowhere.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/MessageBox.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/PlaceholderScene.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/start/ZQHalvoStartLayer.h"
#include "game/zq/ui/start/ZQStartScene.h"
#include "manager/LayoutManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/BuildSettings.h"
#include "platform/CCPNS.h"
#include "platform/NativeEntries.h"
#include "platform/SecretStore.h"
#include "start/StartFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
using Stage = AbsStartLayer::Stage;

// Tag names reach the tests as numbers. The popups below show the pattern: BUTTON_ACTION1 is 105
// and BUTTON_ACTION10 is 114, so the number is 104 plus the suffix, while DEFAULTDLG1 is 1000 and
// DEFAULTDLG3 is 3000. Renaming a tag in one of these layouts therefore breaks the lookups by
// number further down.
constexpr const char* kHalvoStart = R"(<?xml version="1.0"?>
<ROOT>
  <DefaultDialog tag="DEFAULTDLG_ROOT" src="ZQ/Image/zeropoint.png">
    <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="320" y="700" hide="1"/>
    <UnitSprite tag="SPRITE_3" src="ZQ/Image/zeropoint.png" x="320" y="260"/>
    <UnitSprite tag="SPRITE_4" src="ZQ/Image/zeropoint.png" x="320" y="340" hide="1"/>
    <UnitSprite tag="SPRITE_5" src="ZQ/Image/zeropoint.png" x="320" y="200"/>
    <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="320" y="120"/>
    <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="560" y="880"/>
  </DefaultDialog>
</ROOT>
)";

// Group 1000 with the text (203) and the full-text button (105); agree (106), decline (107).
constexpr const char* kAgreement = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <DefaultDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="0" y="100">
      <UnitTTF tag="SPRITE_4" fontName="Arial" fontSize="20" src="layout text" x="0" y="0"/>
      <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="0" y="-80"/>
    </DefaultDialog>
    <BaseButton tag="BUTTON_ACTION2" src="ZQ/Image/ZQ_Button.png" x="-120" y="-250"/>
    <BaseButton tag="BUTTON_ACTION3" src="ZQ/Image/ZQ_Button.png" x="120" y="-250"/>
  </PopupDialog>
</ROOT>
)";

// Buttons 105 to 110 (close, the two pages, the pair, the move advice, the input).
constexpr const char* kInfo = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="0" y="-300"/>
    <BaseButton tag="BUTTON_ACTION4" src="ZQ/Image/ZQ_Button.png" x="0" y="0"/>
    <BaseButton tag="BUTTON_ACTION6" src="ZQ/Image/ZQ_Button.png" x="0" y="-200"/>
  </PopupDialog>
</ROOT>
)";

// The pair (302 of rows 3000 and 4000 in group 1000), reveal (114), copy the id (112).
constexpr const char* kIdCode = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <DefaultDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="0" y="0">
      <UnitTTF tag="SPRITE_1" fontName="Arial" fontSize="20" src=" " x="0" y="180"/>
      <DefaultDialog tag="DEFAULTDLG3" src="ZQ/Image/zeropoint.png" x="0" y="60">
        <UnitTTF tag="FONT_TEXT_3" fontName="Arial" fontSize="20" src=" " x="0" y="0"/>
      </DefaultDialog>
      <DefaultDialog tag="DEFAULTDLG4" src="ZQ/Image/zeropoint.png" x="0" y="-20">
        <UnitTTF tag="FONT_TEXT_3" fontName="Arial" fontSize="20" src=" " x="0" y="0"/>
      </DefaultDialog>
    </DefaultDialog>
    <BaseButton tag="BUTTON_ACTION10" src="ZQ/Image/ZQ_Button.png" x="-160" y="-120"/>
    <BaseButton tag="BUTTON_ACTION8" src="ZQ/Image/ZQ_Button.png" x="160" y="-120"/>
  </PopupDialog>
</ROOT>
)";

// The two fields (340 of rows 3000 and 4000 in group 1000, the second masked), move (111).
constexpr const char* kInput = R"(<?xml version="1.0"?>
<ROOT>
  <PopupDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
    <DefaultDialog tag="DEFAULTDLG1" src="ZQ/Image/zeropoint.png" x="0" y="0">
      <UnitTTF tag="SPRITE_1" fontName="Arial" fontSize="20" src=" " x="0" y="170"/>
      <DefaultDialog tag="DEFAULTDLG3" src="ZQ/Image/zeropoint.png" x="0" y="60">
        <BaseEditBox tag="FONT_INPUTTEXT_1" src="ZQ/Image/ZQ_Button.png" x="0" y="0" w="260" h="50"/>
      </DefaultDialog>
      <DefaultDialog tag="DEFAULTDLG4" src="ZQ/Image/zeropoint.png" x="0" y="-20">
        <BaseEditBox tag="FONT_INPUTTEXT_1" src="ZQ/Image/ZQ_Button.png" x="0" y="0" w="260" h="50" pw="1"/>
      </DefaultDialog>
    </DefaultDialog>
    <BaseButton tag="BUTTON_ACTION7" src="ZQ/Image/ZQ_Button.png" x="-120" y="-180"/>
  </PopupDialog>
</ROOT>
)";

// Both passwords use only letters, digits and hyphens, which URL encoding leaves alone, so the
// tests can compare request bodies with the raw text. Neither contains the other, so finding one
// in a body, a file or the trace is never a match for the other.
constexpr const char* kOldPassword = "old-pw-4471";
constexpr const char* kMovedPassword = "moved-pw-8830";

// Registered under scene 1 in SetUp. The class name given here is what the declined-agreement test
// looks for on the current scene.
engine::RefPtr<AbsScene> emptyInitScene() {
    auto* scene = new PlaceholderScene(1, "ZQInitScene");
    scene->init();
    return engine::RefPtr<AbsScene>::adopt(scene);
}

// A login reply for the id-and-password sign-in: the guest reply with the login type set to 2 and
// the password added. The layer stores the password from this reply, which is how a first sign-in
// that sent an empty pair ends up with one.
Json::Value pairLogin(const std::string& id, const std::string& password) {
    Json::Value reply = guestLogin(id, 18010820);
    reply["ssLoginType"] = 2;
    reply["wstrHJPWD"] = password;
    return reply;
}

// Reads the whole file as raw bytes, so a password is found whatever the format around it. A file
// that cannot be opened gives an empty string, in which a search finds nothing.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The battle-in-progress mark without the resume documents, and when it was last cleared.
class MarkedGameData : public ZQUserGameData {
 public:
    int GetZQIsPlaying() override { return mark; }
    // Keeps the mark in memory and, on a clear, notes how many requests had been sent by then. A
    // later clear overwrites the count.
    void SaveZQIsPlaying(int value) override {
        mark = value;
        if (value == 0) requestsAtClear = ScriptedNetwork::instance().bodies().size();
    }
    int mark = 0;
    // Doubles as an index: if three bodies were sent before the clear, this is 3 and bodies[3] is
    // the first request after it.
    std::size_t requestsAtClear = 0;
};

// Fixture for the id sign-in. Tests first put the stored account and the scripted answers in
// place, then call start(), which builds the scene and runs as far as it can without a press.
// After that they drive the layer through press() and read the outcome from the request bodies,
// the stores, the popup and the trace.
class HalvoStartLayerTest : public StartTest {
 protected:
    // The base SetUp runs first, as the lines after it write below the writable root and change
    // the shared context. The layouts, the agreement text and the layer setting must all be in
    // place before a test calls start().
    void SetUp() override {
        StartTest::SetUp();
        SceneFactory::instance().setCreator(1, &emptyInitScene);
        const fs::path xml = writable() / "ZQ/en/xml";
        testing_support::TempFolder::writeAll(xml / "ZQStart.xml", kHalvoStart);
        testing_support::TempFolder::writeAll(xml / "ZQAgreementPopup.xml", kAgreement);
        testing_support::TempFolder::writeAll(xml / "ZQJHVInfomationPopup.xml", kInfo);
        testing_support::TempFolder::writeAll(xml / "ZQJHVIDCodeInfomationPopup.xml", kIdCode);
        testing_support::TempFolder::writeAll(xml / "ZQJHVIDCodeInputPopup.xml", kInput);
        testing_support::TempFolder::writeAll(writable() / "ZQ/en/data/ZQ_Agreement.xml",
                                              R"(<Agreement><text value="Terms of the account"/></Agreement>)");
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kStartLayer, "halvo"));
        // This publisher is the ssPublisher=1 that the login bodies are compared with.
        GameContext::getCtx()->setPublisher(1);
        CCPNS::sharedPNS()->setUuid("device-uuid-2");
        // From here on game() is a MarkedGameData. The accepted-transfer test casts to that type
        // without a check, so replacing this object means changing that cast as well.
        GameContext::getCtx()->setZQUserGameData(std::make_unique<MarkedGameData>());
    }
    void TearDown() override {
        // BuildSettings is a single shared instance, so the "halvo" layer setting would otherwise
        // carry over into later tests of the same process.
        BuildSettings::instance().resetToDefaults();
        StartTest::TearDown();
    }

    static fs::path writable() { return fs::path(engine::FileSystem::instance().writableRoot()); }

    // A device that signed in with the pair before.
    void storePair(const std::string& id, const std::string& password) {
        game().setIntValue("LoginType", 2);
        game().setCharValue("PlayerID", id);
        // The password goes through setAccountPassword and not setCharValue, because it belongs in
        // the secret store. A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(game().setAccountPassword(password).ok());
    }
    // Returns null when the scene built some other layer. ASSERT macros need a void function, so
    // this one only records the failure and callers check the pointer before using it.
    ZQHalvoStartLayer* start() {
        auto* layer = dynamic_cast<ZQHalvoStartLayer*>(startScene());
        EXPECT_NE(layer, nullptr) << "the setting builds the id sign-in's layer";
        return layer;
    }
    // A ready start screen of the stored account "zqhalvo01".
    ZQHalvoStartLayer* readyLayer() {
        storePair("zqhalvo01", kOldPassword);
        // The answer has to be scripted before start(), because the stored pair makes the layer
        // log in during the start.
        net().answer("login", Answer::json(pairLogin("zqhalvo01", kOldPassword)));
        ZQHalvoStartLayer* layer = start();
        // A null layer is compared as Halted, so it fails here without being dereferenced.
        EXPECT_EQ(layer ? layer->stage() : Stage::Halted, Stage::Ready);
        return layer;
    }
    // Presses the button and hands settle() to the probe, so work set off by the press is run
    // before the test looks at the result. A missing button is reported with its tag.
    void press(engine::Node* parent, int tag) {
        ASSERT_TRUE(testing_support::probe::press(parent, tag, [this] { settle(); })) << "button " << tag;
    }
    void openInput(ZQHalvoStartLayer* layer) {
        press(layer->dialog(), ZQHalvoStartLayer::kInfoButton);
        // popup() is read again after the first press, because the info page only exists from then
        // on. Button 110 on it leads to the input.
        press(popup(), 110);
    }
    // Fills the fields of the input popup that is open now: the id in row 3000, the password in
    // row 4000. Each step of the lookup is guarded, so a missing popup, group or row ends in the
    // assertion with the row number.
    void typePair(const std::string& id, const std::string& password) {
        engine::Node* group = popup() ? popup()->childByTag(1000) : nullptr;
        for (auto [row, text] : {std::pair<int, std::string>{3000, id}, {4000, password}}) {
            engine::Node* box = group && group->childByTag(row) ? group->childByTag(row)->childByTag(340) : nullptr;
            auto* edit = dynamic_cast<BaseEditBox*>(box);
            ASSERT_NE(edit, nullptr) << "row " << row;
            edit->setEditBoxText(text);
        }
    }
    // Returns the most recent body of one command, or an empty string if none was sent. The
    // closing "&" in the prefix makes the name match in full: "login" matches "cmd=login&ss..."
    // but not a longer command that merely begins with it.
    std::string lastBody(const std::string& cmd) {
        std::string found;
        for (const std::string& body : net().bodies()) {
            if (body.rfind("cmd=" + cmd + "&", 0) == 0) found = body;
        }
        return found;
    }
    // A key without a value can come back as null, from which a std::string must not be built; it
    // is read as empty here.
    std::string stored(const char* key) {
        const char* value = game().getCharValue(key);
        return value ? value : "";
    }
    // Every text field of every trace event.
    bool traceHolds(const std::string& text) const {
        for (const engine::TraceEvent& e : capture_->events()) {
            for (const engine::TraceField& f : e.fields) {
                // A substring search, so a password inside a longer text, such as a logged request
                // body, is found too.
                if (e.text(f.key).find(text) != std::string::npos) return true;
            }
        }
        return false;
    }
};

// The id in the settings replaces the local one only if it has exactly nine characters and the
// local one does not. So "zqhalvo01" replaces the eight-character "zqhalvo0", the ten-character
// "zqhalvo012" does not, and a local "zqhalvo02" stays although the settings hold another valid
// id.
TEST_F(HalvoStartLayerTest, PlayerIdOfTheStoredSettingsIsTakenOnlyWhenItHasNineCharacters) {
    struct Case {
        const char* local;     // nullptr: none stored
        const char* settings;
        const char* expected;
    };
    const Case cases[] = {
        {"zqhalvo0", "zqhalvo01", "zqhalvo01"},
        {nullptr, "zqhalvo01", "zqhalvo01"},
        {"zqhalvo0", "zqhalvo012", "zqhalvo0"},
        {"zqhalvo02", "zqhalvo01", "zqhalvo02"},
        {"zqhalvo0", "", "zqhalvo0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.local ? c.local : "(none)") + " / " + c.settings);
        // The cases share one store, so the id of the previous case is removed first; otherwise
        // the case with no local id would still find one.
        game().removeElement("PlayerID");
        if (c.local) game().setCharValue("PlayerID", c.local);
        engine::UserDefault::instance().setString("PlayerID", c.settings);
        game().setIntValue("LoginType", 2);
        ASSERT_TRUE(game().setAccountPassword(kOldPassword).ok());
        net().reset();
        start();
        const std::string login = lastBody("login");
        const std::string field = "&wstrPlayerID=";
        const std::size_t at = login.find(field);
        ASSERT_NE(at, std::string::npos) << login;
        // Cuts out the value between the field name and the next "&". With the field found at 37
        // and 14 characters long, the value starts at 51; if the next "&" is at 60, the length is
        // 60 - 37 - 14 = 9, the whole of "zqhalvo01".
        EXPECT_EQ(login.substr(at + field.size(), login.find('&', at + field.size()) - at - field.size()), c.expected)
            << "the id the login sends";
    }
}

TEST_F(HalvoStartLayerTest, LegacyPasswordMovesToTheSecretStoreAndSignsInWithoutShowingAnywhere) {
    game().setIntValue("LoginType", 2);
    game().setCharValue("PlayerID", "zqhalvo01");
    // An earlier install's clear copies, written behind the store's back.
    engine::UserDefault::instance().setString("UserPW", kOldPassword);
    // Flushed so that the clear copy is really on disk before the start; only then does the file
    // scan below show that the move also removed it from there.
    ASSERT_TRUE(engine::UserDefault::instance().flush());
    net().answer("login", Answer::json(pairLogin("zqhalvo01", kOldPassword)));
    ZQHalvoStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>(kOldPassword));
    EXPECT_FALSE(engine::UserDefault::instance().contains("UserPW"));
    // rfind with position 0 tests for a prefix: it returns 0 only if the body begins with this
    // text. The fields after the password are left open.
    EXPECT_EQ(lastBody("login").rfind("cmd=login&ssLoginType=2&ssPublisher=1&wstrPlayerID=zqhalvo01&wstrPlayerPW=" +
                                          std::string(kOldPassword),
                                      0),
              0u)
        << lastBody("login");
    EXPECT_FALSE(traceHolds(kOldPassword)) << "the trace masks the password";
    // Walks everything below the writable root, so a copy of the password left in any file there,
    // not just the settings, fails the test.
    for (const auto& entry : fs::recursive_directory_iterator(writable())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(fileText(entry.path()).find(kOldPassword), std::string::npos) << entry.path();
    }
    EXPECT_EQ(stored("ThisDeviceGuestID"), "zqhalvo01");
}

// No pair is stored, so the start stops at the agreement. Agreeing sends setAgreementInfo and then
// a login with both fields empty, and the id and password come from the reply.
TEST_F(HalvoStartLayerTest, FirstSignInAgreesThenSendsTheEmptyPairAndKeepsTheIssuedPasswordSecret) {
    ZQHalvoStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(popup(), nullptr) << "the agreement";
    EXPECT_EQ(layer->agreementTexts(), std::vector<std::string>{"Terms of the account"});
    auto* text = dynamic_cast<engine::LabelTTF*>(popup()->childByTag(1000)->childByTag(203));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "Terms of the account");
    EXPECT_TRUE(net().bodies().empty()) << "nothing is sent before the agreement";
    // Scripted before the press, since pressing agree runs on through the login.
    net().answer("login", Answer::json(pairLogin("hj0010002", "issued-pw-1")));
    press(popup(), 106);
    EXPECT_EQ(net().commands().at(0), "setAgreementInfo");
    EXPECT_EQ(lastBody("login").rfind("cmd=login&ssLoginType=2&ssPublisher=1&wstrPlayerID=&wstrPlayerPW=&", 0), 0u)
        << lastBody("login");
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>("issued-pw-1"));
    EXPECT_EQ(fileText(game().storePath()).find("issued-pw-1"), std::string::npos);
    EXPECT_EQ(game().getIntValue("LoginType"), 2);
}

TEST_F(HalvoStartLayerTest, DeclinedAgreementBuildsTheInitSceneAndAMissingFileStillAsks) {
    fs::remove(writable() / "ZQ/en/data/ZQ_Agreement.xml");
    // The message box history is shared, so it is emptied before the start to make the count of
    // one below belong to this start.
    engine::MessageBox::clearHistory();
    ZQHalvoStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    const auto boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "can not get file data");
    ASSERT_NE(popup(), nullptr) << "the agreement shows without its text";
    press(popup(), 107);
    ASSERT_NE(GameContext::getCtx()->getScene(), nullptr);
    EXPECT_EQ(GameContext::getCtx()->getScene()->className(), "ZQInitScene");
    EXPECT_EQ(layer->stage(), Stage::Leaving);
    EXPECT_TRUE(net().bodies().empty());
}

TEST_F(HalvoStartLayerTest, RefusedTransferKeepsThePairAndTheTypeAndAsksAgain) {
    ZQHalvoStartLayer* layer = readyLayer();
    ASSERT_NE(layer, nullptr);
    Json::Value refused(Json::objectValue);
    // The reply carries success as the text "false", not as a JSON boolean; the accepted transfer
    // likewise sends the text "true".
    refused["success"] = "false";
    net().answer("check_transfer", Answer::json(refused));
    openInput(layer);
    typePair("zqhalvo02", "wrong");
    press(popup(), 111);
    EXPECT_EQ(popupText(), "strretryInputIDPW");
    // The pair typed for a refused transfer must not reach either store: id, password and login
    // type are still those of the account that was signed in.
    EXPECT_EQ(stored("PlayerID"), "zqhalvo01");
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>(kOldPassword));
    EXPECT_EQ(game().getIntValue("LoginType"), 2);
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_TRUE(layer->startButton()->isVisible()) << "the ready screen is back";
    EXPECT_FALSE(layer->loadingImage()->isVisible());
    pressPopup(105);
    ASSERT_NE(popup(), nullptr) << "the button opens the input again";
}

// Both faults run on the same layer, so the second case also proves that the first left the start
// screen usable.
TEST_F(HalvoStartLayerTest, TransferReplyFaultsRestoreTheReadyScreenAndTheButtonAsksForThePairAgain) {
    struct Case {
        const char* name;
        Answer answer;
        const char* text;
    };
    const Case cases[] = {
        {"no reply", Answer::dropped(), "NetworkDisconnect"},
        {"error page", Answer::notFound(), "WebError"},
    };
    ZQHalvoStartLayer* layer = readyLayer();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().answer("check_transfer", c.answer, 1);
        openInput(layer);
        typePair("zqhalvo02", kMovedPassword);
        press(popup(), 111);
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(stored("PlayerID"), "zqhalvo01");
        EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>(kOldPassword));
        EXPECT_TRUE(layer->startButton()->isVisible());
        pressPopup(106);
        ASSERT_NE(popup(), nullptr);
        // Group 1000 tells the input popup apart from the message that was showing before the
        // press.
        EXPECT_NE(popup()->childByTag(1000), nullptr) << "the input popup again";
        // Closes the reopened input, so the next case begins from the plain start screen.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer);
    }
}

TEST_F(HalvoStartLayerTest, AcceptedTransferStoresTheNewPairClearsTheOldAccountAndSignsInWithIt) {
    ZQHalvoStartLayer* layer = readyLayer();
    ASSERT_NE(layer, nullptr);
    // Gives the old account a battle mark and a nickname, so that their absence after the transfer
    // means they were cleared and not merely never set.
    game().SaveZQIsPlaying(1);
    game().getZQUserCommonData()->SetNickName("Old Account");
    ASSERT_EQ(game().GetZQIsPlaying(), 1) << "the old account's battle in progress";
    Json::Value moved(Json::objectValue);
    moved["success"] = "true";
    moved["wstrHJID"] = "zqhalvo02";
    moved["wstrHJPWD"] = kMovedPassword;
    net().answer("check_transfer", Answer::json(moved));
    // Replaces the login answer scripted by readyLayer(), so the second login returns the new
    // account.
    net().answer("login", Answer::json(pairLogin("zqhalvo02", kMovedPassword)));
    openInput(layer);
    // A typed id cannot add or change a field.
    typePair("zqhalvo02&ssLoginType=0", kMovedPassword);
    press(popup(), 111);
    // The typed "&" and "=" travel as %26 and %3D and so stay inside the id field. The id stored
    // afterwards is the one from the reply, "zqhalvo02", not the longer typed text.
    EXPECT_EQ(lastBody("check_transfer"),
              "cmd=check_transfer&wstrHJID=zqhalvo02%26ssLoginType%3D0&wstrHJPWD=" + std::string(kMovedPassword));
    EXPECT_EQ(stored("PlayerID"), "zqhalvo02");
    EXPECT_EQ(engine::UserDefault::instance().getString("PlayerID"), "zqhalvo02");
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>(kMovedPassword));
    EXPECT_EQ(game().GetZQIsPlaying(), 0) << "the old account's battle is not resumed";
    const std::vector<std::string> bodies = net().bodies();
    const std::size_t cleared = static_cast<MarkedGameData&>(game()).requestsAtClear;
    // Guards the index below: a clear after the last request would give a count equal to the size,
    // and there would be no following body to read.
    ASSERT_LT(cleared, bodies.size());
    EXPECT_EQ(bodies[cleared].rfind("cmd=login&", 0), 0u) << "cleared before the new login";
    EXPECT_EQ(game().getZQUserCommonData()->GetNickName(), "") << "the old profile is gone";
    EXPECT_EQ(lastBody("login").rfind("cmd=login&ssLoginType=2&ssPublisher=1&wstrPlayerID=zqhalvo02&wstrPlayerPW=" +
                                          std::string(kMovedPassword),
                                      0),
              0u);
    EXPECT_EQ(game().getIntValue("LoginType"), 2);
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_FALSE(traceHolds(kMovedPassword));
}

TEST_F(HalvoStartLayerTest, PairPageMasksThePasswordUntilRevealedAndTheClipboardGetsTheIdOnly) {
    ZQHalvoStartLayer* layer = readyLayer();
    ASSERT_NE(layer, nullptr);
    press(layer->dialog(), ZQHalvoStartLayer::kInfoButton);
    press(popup(), 108);
    // Looks the popup up on each call, so it still reads the right label if a press rebuilds the
    // page. A missing label gives "(none)", which no expected value equals.
    auto label = [this](int row) {
        engine::Node* group = popup() ? popup()->childByTag(1000) : nullptr;
        engine::Node* r = group ? group->childByTag(row) : nullptr;
        auto* text = dynamic_cast<engine::LabelTTF*>(r ? r->childByTag(302) : nullptr);
        return text ? text->string() : std::string("(none)");
    };
    EXPECT_EQ(label(3000), "zqhalvo01");
    // One star for each character: the eleven characters of the stored password show as eleven
    // stars.
    EXPECT_EQ(label(4000), std::string(std::string(kOldPassword).size(), '*'));
    press(popup(), 114);
    EXPECT_EQ(label(4000), kOldPassword) << "a deliberate reveal";
    press(popup(), 114);
    EXPECT_EQ(label(4000), std::string(std::string(kOldPassword).size(), '*'));
    // Drops the earlier Java calls, so the single clipboard call counted below comes from the copy
    // button.
    java_.clear();
    press(popup(), 112);
    const std::vector<testing_support::JavaCall> clipboard = java_.take(7);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].first.value_or(""), "zqhalvo01");
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(traceHolds(kOldPassword));
}

TEST_F(HalvoStartLayerTest, OutdatedClientAnswersEveryButtonWithTheUpdatePopupOnly) {
    storePair("zqhalvo01", kOldPassword);
    Json::Value newer = pairLogin("zqhalvo01", kOldPassword);
    // One higher than the 18010820 that pairLogin uses, which is enough for the client to count as
    // outdated. The login itself still succeeds and the stage is Ready.
    newer["slGoogleVersion"] = 18010821;
    net().answer("login", Answer::json(newer));
    ZQHalvoStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    for (int button : {AbsStartLayer::kStartButton, ZQHalvoStartLayer::kInfoButton}) {
        SCOPED_TRACE(button);
        // Counted anew for each button, so a request caused by either the press or the popup's OK
        // shows up as a difference.
        const std::size_t sent = net().bodies().size();
        press(layer->dialog(), button);
        EXPECT_EQ(popupText(), "UpdatePlease");
        EXPECT_EQ(net().bodies().size(), sent);
        EXPECT_EQ(layer->stage(), Stage::Ready);
        pressPopup(105);
        EXPECT_EQ(popup(), nullptr) << "its OK only opens the store page";
        EXPECT_EQ(net().bodies().size(), sent);
    }
}

TEST_F(HalvoStartLayerTest, PasswordIsNeverSentInTheClear) {
    storePair("zqhalvo01", kOldPassword);
    // Plain http addresses, set before start() because the login goes out during the start. The
    // refusal happens before anything is sent: no body is recorded, one refusal is traced, and the
    // player sees the same popup as for a lost connection.
    setGameServerURLs("http://game.test/zq/", "http://game.test/zq/", "http://game.test/zq/patchlist.php",
                      "market://zq");
    ZQHalvoStartLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(net().bodies().empty()) << "the login never reached the wire";
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    EXPECT_EQ(capture_->named("http_request_refused").size(), 1u);
}

}  // namespace
}  // namespace start_test
