// Scene 2 of a plain edition, against a scripted network: the guest sign-in, the sorting of the
// login answer, the eight-step data-load chain with its retries, the purchase that awaits
// confirmation, push registration, the update check and the start press.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <json/value.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "common/DiskSpaceGuard.h"
#include "engine/AtomicFile.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "engine/WriteFaults.h"
#include "game/zq/GameContext.h"
#include "game/zq/PlaceholderScene.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "platform/CCPNS.h"
#include "platform/JavaChannels.h"
#include "start/StartFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/UnitSprite.h"

namespace start_test {
namespace {

using Stage = AbsStartLayer::Stage;

// The order is part of what is tested: it is the order in which the requests must go out.
const std::vector<std::string> kChain = {"loadplayerinfo",      "loadcollectioninfo", "loadavatarinfo",
                                         "loadachievementinfo", "loadmapclear",       "loadmapinfo",
                                         "get_raziderade_needs", "loadhistorylibraryinfo"};

// With "login" at index 0, step n of the chain sits at index n. The resume positions in the tests
// below rely on this: index 3 is "loadavatarinfo", index 8 the last step.
std::vector<std::string> loginAndChain() {
    std::vector<std::string> all = {"login"};
    all.insert(all.end(), kChain.begin(), kChain.end());
    return all;
}

// The init scene of these tests: shown, but it installs nothing.
engine::RefPtr<AbsScene> emptyInitScene() {
    auto* scene = new PlaceholderScene(1, "ZQInitScene");
    scene->init();
    return engine::RefPtr<AbsScene>::adopt(scene);
}

// A null value becomes "", since building a std::string from a null pointer is undefined.
std::string text(ZQUserGameData& game, const char* key) {
    const char* value = game.getCharValue(key);
    return value ? value : "";
}

// Builds an answer holding just the listed fields, so a test can leave out "errcode" or "success"
// on purpose. A string "false" and a boolean false stay different JSON values here.
Json::Value object(std::initializer_list<std::pair<const char*, Json::Value>> fields) {
    Json::Value value(Json::objectValue);
    for (const auto& [key, field] : fields) value[key] = field;
    return value;
}

class StartLayerTest : public StartTest {
 protected:
    void SetUp() override {
        StartTest::SetUp();
        // Registered after the base SetUp, which resets the process state. Maintenance answers
        // lead to scene 1, and this creator gives them somewhere harmless to land.
        SceneFactory::instance().setCreator(1, &emptyInitScene);
    }

    // Tests take the command count before a press and pass it here to see what the press caused.
    // The clamp turns a start beyond the end into an empty list: from = 10 with 9 commands
    // recorded gives none, not an iterator past the end.
    std::vector<std::string> commandsSince(std::size_t from) const {
        const std::vector<std::string> all = ScriptedNetwork::instance().commands();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                                        all.end());
    }
};

TEST_F(StartLayerTest, FirstStartSignsInANewGuestLoadsTheChainAndShowsTheReadyScreen) {
    AbsStartLayer* layer = startScene();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(net().commands(), loginAndChain()) << "no purchase to confirm, push not ready";
    const std::vector<std::string> bodies = net().bodies();
    // The empty player id is how a first start asks for a new guest; the id the server answers
    // with is stored and used by the second start below.
    EXPECT_EQ(bodies[0], "cmd=login&ssLoginType=0&ssPublisher=2&wstrPlayerID=&wstrPlayerPW=ZQ.guest.signin"
                         "&ucPlatform=2&ucMarket=2");
    // The number comes from the login answer, so this also shows that the answer was taken over
    // before the chain began.
    EXPECT_EQ(bodies[1], "cmd=loadplayerinfo&slPlayerUniqueNumber=10005");
    EXPECT_EQ(bodies[8], "cmd=loadhistorylibraryinfo&slPlayerUniqueNumber=10005");

    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(layer->loginType(), 0);
    EXPECT_EQ(text(game(), "PlayerID"), "guest-10005");
    EXPECT_EQ(text(game(), "ThisDeviceGuestID"), "guest-10005");
    EXPECT_EQ(game().getIntValue("LoginType"), 0);
    EXPECT_EQ(game().getIntValue("LastPlayBattleFieldNum"), 1) << "an absent battle field becomes 1";
    EXPECT_EQ(game().getZQMapInfoData()->getCurBattleFieldNum(), 1);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_NE(layer->loadingImage(), nullptr);
    EXPECT_FALSE(layer->loadingImage()->isVisible());
    EXPECT_EQ(layer->loadingImage()->getImagePath(), "ZQ/en/Image/UI_StartScene_Loading.png");
    ASSERT_NE(layer->touchToStartImage(), nullptr);
    EXPECT_NE(layer->touchToStartImage()->runningActionCount(), 0u) << "the touch-to-start image blinks";
    EXPECT_TRUE(layer->startButton()->isVisible());
    ASSERT_EQ(capture_->named("start_ready").size(), 1u);

    // The next start signs into the same guest.
    const std::size_t before = net().bodies().size();
    // Nothing is reset in between: the same game data serves this start, as it would when the
    // player comes back to the scene.
    startScene();
    // Guards the index on the next line, which would be out of range if the second start sent
    // nothing.
    ASSERT_GT(net().bodies().size(), before);
    EXPECT_EQ(net().bodies()[before],
              "cmd=login&ssLoginType=0&ssPublisher=2&wstrPlayerID=guest-10005&wstrPlayerPW=ZQ.guest.signin"
              "&ucPlatform=2&ucMarket=2");
}

// A kill can land after any write: at every write of the local store during the first start the
// file on disk names no account yet, or names it with its login type and guest id together.
TEST_F(StartLayerTest, EveryStoreWriteOfTheFirstStartHoldsAWholeSignInIdentity) {
    struct Seen {
        std::string player, guest, type;
    };
    // One entry for each write of the store, in order, holding what a process started right after
    // that write would find.
    std::vector<Seen> seen;
    const std::string storePath = game().storePath();
    // Declared before the sink is set because the lambda captures it by reference and needs the
    // sink it replaces. Forwarding to that sink keeps capture_ filled, on which the last check of
    // this test depends.
    engine::TraceSink previous;
    previous = engine::trace::setSink([&](const engine::TraceEvent& event) {
        if (previous) previous(event);
        if (event.name != "file_written" || event.text("path").find("ZQUserGameData.xml") == std::string::npos) return;
        TiXmlDocument document;
        // Read from disk, not from the game's memory, because a kill leaves just the file behind.
        const std::optional<std::string> bytes = engine::readWholeFile(storePath);
        // A fatal assertion in a lambda returns from the lambda alone; the start itself carries
        // on.
        ASSERT_TRUE(bytes);
        document.Parse(bytes->c_str());
        auto value = [&](const char* key) {
            const TiXmlElement* root = document.FirstChildElement("ROOT");
            const TiXmlElement* element = root ? root->FirstChildElement(key) : nullptr;
            const char* text = element ? element->Attribute("value") : nullptr;
            return std::string(text ? text : "");
        };
        seen.push_back({value("PlayerID"), value("ThisDeviceGuestID"), value("LoginType")});
    });
    startScene();
    // Put back before the locals go out of scope, since the lambda refers to them and later traces
    // would otherwise reach dead variables.
    engine::trace::setSink(previous);
    ASSERT_FALSE(seen.empty());
    bool named = false;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("store write " + std::to_string(i));
        // Writes without an account are allowed until the first one that has it. After that, an
        // empty id means the identity was lost again.
        if (seen[i].player.empty()) {
            EXPECT_FALSE(named) << "an account once stored is never dropped";
            continue;
        }
        named = true;
        EXPECT_EQ(seen[i].player, "guest-10005");
        EXPECT_EQ(seen[i].guest, "guest-10005");
        EXPECT_EQ(seen[i].type, "0");
    }
    // Without this, a run in which no write ever named the account would pass the loop unnoticed.
    EXPECT_TRUE(named);
    EXPECT_EQ(capture_->named("sign_in_identity_saved").size(), 1u);
}

// A login whose identity cannot be written does not go on as if saved: the storage popup stands,
// nothing of the chain is asked, and the retry once space returns stores it and goes on.
TEST_F(StartLayerTest, IdentityThatCannotBeSavedHaltsBehindTheStoragePopupUntilItIs) {
    // Declared before space is cut off and kept to the end of the scope, so it is also destroyed
    // when a failed ASSERT leaves the test early.
    const testing_support::DiskSpaceGuard spaceReturns;
    engine::WriteFaults::setSpaceLeft(0);
    AbsStartLayer* layer = startScene();
    ASSERT_NE(layer, nullptr);
    // The identity is saved between the login answer and the first chain request, so a failed save
    // stops the road right there.
    EXPECT_EQ(net().commands(), std::vector<std::string>{"login"});
    EXPECT_EQ(layer->stage(), Stage::Halted);
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(popupText().find("storage"), std::string::npos) << popupText();
    EXPECT_EQ(capture_->named("storage_popup").size(), 1u);

    // Still full: the retry shows the popup again and goes nowhere.
    pressPopup(105);
    EXPECT_EQ(net().commands(), std::vector<std::string>{"login"});
    ASSERT_NE(popup(), nullptr);

    engine::WriteFaults::setSpaceLeft(std::nullopt);
    // The full list has "login" once: the retry stores the answer already received and does not
    // sign in a second time.
    pressPopup(105);
    EXPECT_EQ(net().commands(), loginAndChain());
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(text(game(), "PlayerID"), "guest-10005");
    EXPECT_EQ(text(game(), "ThisDeviceGuestID"), "guest-10005");
    EXPECT_EQ(game().getIntValue("LoginType"), 0);
}

TEST_F(StartLayerTest, EachLoginAnswerEndsWhereThePlayerCanSeeIt) {
    // Every field of a successful sign-in is present here, so the maintenance flag alone has to
    // keep it from being loaded.
    Json::Value maintenance = guestLogin();
    maintenance["ucMaintainenceMode"] = true;
    // Each row pairs a login answer with the three things that may follow: a popup, a loaded
    // login, or a change of scene.
    struct Case {
        const char* name;
        Answer answer;
        const char* popupText;  // "" none
        bool signedIn;
        int scene;  // the scene id afterwards
    };
    const Case cases[] = {
        {"withdrawn", Answer::json(object({{"success", "false"}, {"errcode", 2}})), "strDropOutUserLoginFail", false, 2},
        {"blocked", Answer::json(object({{"success", "false"}, {"errcode", 3}})), "strBlockUserLoginFail", false, 2},
        {"other code", Answer::json(object({{"success", "false"}, {"errcode", 9}})), "LoginFail3", false, 2},
        {"no code", Answer::json(object({{"success", "false"}})), "LoginFail3", false, 2},
        {"maintenance", Answer::json(maintenance), "", false, 1},
        {"closed connection", Answer::dropped(), "NetworkDisconnect", false, 2},
        {"error page", Answer::notFound(), "WebError", false, 2},
        {"not JSON", Answer::unreadable(), "ServerResponseDataError", false, 2},
        {"a JSON array", {0, "[1,2]"}, "ServerResponseDataError", false, 2},
        {"signed in", Answer::json(guestLogin()), "", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        capture_->clear();
        net().answer("login", c.answer);
        // Builds scene 2 afresh for every case, which is why the row after maintenance can expect
        // scene 2 although scene 1 was left showing.
        startScene();
        EXPECT_EQ(popupText(), c.popupText);
        EXPECT_EQ(capture_->named("login_loaded").size(), c.signedIn ? 1u : 0u);
        EXPECT_EQ(GameContext::getCtx()->getSceneID(), c.scene);
        // For every row but the signed-in one the list is the login alone, so a chain request
        // slipping out after a refusal fails the case.
        const std::vector<std::string> expected =
            c.signedIn ? loginAndChain() : std::vector<std::string>{"login"};
        EXPECT_EQ(net().commands(), expected) << "nothing follows a login that did not succeed";
    }
}

// Unlike a failed transfer, a refusal is the server's decision: both buttons close the popup,
// nothing is sent again and the layer stays halted.
TEST_F(StartLayerTest, RefusedLoginPopupOnlyCloses) {
    for (int button : {105, 106}) {
        SCOPED_TRACE(button);
        net().reset();
        net().answer("login", Answer::json(object({{"success", "false"}, {"errcode", 2}})));
        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(popupText(), "strDropOutUserLoginFail");
        // Drops events from the start itself, so the check below sees what the press alone sent.
        java_.clear();
        pressPopup(button);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(net().commands(), std::vector<std::string>{"login"});
        EXPECT_TRUE(java_.take(JavaChannel::kStorePage).empty());
        EXPECT_EQ(layer->stage(), Stage::Halted);
    }
}

// A failed request at any step shows its popup; either button sends the failed request again and
// the road goes on from there. The last step is retried from the card list (step 3).
TEST_F(StartLayerTest, AFailedStepIsRepeatedByEitherButtonOfItsPopup) {
    struct Case {
        std::string cmd;
        Answer failure;
        const char* popupText;
        int button;
        std::vector<std::string> afterRetry;
    };
    std::vector<Case> cases;
    const std::vector<std::string> all = loginAndChain();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // For i = 2 the retry is expected to send indices 2 to 8, seven commands. For i = 8 it
        // starts at 3 and sends six, because the last step is not repeated on its own.
        const std::size_t from = i == all.size() - 1 ? 3 : i;  // index in all: step 8 resumes at step 3
        // Alternating the buttons by index covers both over the chain without running each step
        // twice.
        cases.push_back({all[i], Answer::dropped(), "NetworkDisconnect", i % 2 == 0 ? 105 : 106,
                         std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end())});
    }
    // The same two resume points again with an error page in place of a dropped connection: the
    // kind of failure changes the popup's text, not where the retry starts.
    cases.push_back({"loadhistorylibraryinfo", Answer::notFound(), "WebError", 105,
                     std::vector<std::string>(all.begin() + 3, all.end())});
    cases.push_back({"login", Answer::notFound(), "WebError", 106, all});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd + " " + c.popupText + " button " + std::to_string(c.button));
        net().reset();
        // Scripted for one request, so the retry falls back to the default answer and can succeed.
        net().answer(c.cmd, c.failure, 1);
        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(popupText(), c.popupText);
        EXPECT_EQ(layer->stage(), Stage::Halted);
        ASSERT_EQ(net().commands().back(), c.cmd) << "nothing was sent after the failed step";
        // Taken after the failure. When index 2 failed this is 3, and the retry's commands are
        // those from position 3 on.
        const std::size_t before = net().commands().size();
        pressPopup(c.button);
        EXPECT_EQ(commandsSince(before), c.afterRetry);
        EXPECT_EQ(layer->stage(), Stage::Ready);
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(StartLayerTest, ChainAnswersAreLoadedWhateverTheySayOfMaintenanceAndMissingFieldsKeepDefaults) {
    // Maintenance inside the chain is not looked at; missing fields keep defaults.
    net().answer("loadmapclear", Answer::json(object({{"success", "true"}, {"ucMaintainenceMode", true}})));
    // The default chain answer has no token, so this one can come from no other place while the
    // push service has none.
    net().answer("loadplayerinfo", Answer::json(object({{"success", "true"}, {"strDeviceToken", "server-token"}})));
    AbsStartLayer* layer = startScene();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(net().commands(), loginAndChain());
    EXPECT_EQ(layer->stage(), Stage::Ready);
    EXPECT_EQ(layer->deviceToken(), "server-token") << "the server's token until the push service has one";
}

// A step the server refused is a failed step: nothing of it is loaded, the ready screen does not
// show, and either button of its popup sends the step again.
TEST_F(StartLayerTest, RefusedChainStepIsNotLoadedAndItsPopupSendsItAgain) {
    // The rows cover the forms a refusal can take: with or without a code, as a string or a
    // boolean, and as a success that lacks its player.
    struct Case {
        const char* name;
        std::string cmd;
        Json::Value answer;
        std::size_t resumeAt;  // index in loginAndChain() the retry resumes from
    };
    // "success" is "true" here, yet a "userinfo" of false means there is no player to load, so the
    // step counts as refused all the same.
    Json::Value noPlayer = object({{"success", "true"}});
    noPlayer["userinfo"] = false;
    const Case cases[] = {
        {"refused with a code", "loadcollectioninfo", object({{"success", "false"}, {"errcode", 5}}), 2},
        {"refused without a code", "loadmapinfo", object({{"success", "false"}}), 6},
        {"code with a false success", "get_raziderade_needs", object({{"success", false}, {"errcode", 31}}), 7},
        {"no player record", "loadplayerinfo", noPlayer, 1},
        {"last step refused", "loadhistorylibraryinfo", object({{"success", "false"}, {"errcode", 8}}), 3},
    };
    const std::vector<std::string> all = loginAndChain();
    for (const Case& c : cases) {
        for (const int button : {105, 106}) {
            SCOPED_TRACE(std::string(c.name) + " button " + std::to_string(button));
            net().reset();
            capture_->clear();
            net().answer(c.cmd, Answer::json(c.answer), 1);
            AbsStartLayer* layer = startScene();
            ASSERT_NE(layer, nullptr);
            // The chain has one text for all its refusals, whereas a refused login picks its text
            // by code. The buttons differ too: here both send the step again.
            EXPECT_EQ(popupText(), "ErrorCode");
            EXPECT_EQ(layer->stage(), Stage::Halted);
            EXPECT_TRUE(capture_->named("start_ready").empty());
            ASSERT_EQ(net().commands().back(), c.cmd) << "nothing was sent after the refused step";
            ASSERT_EQ(capture_->named("start_step_refused").size(), 1u);
            // The refused request is already in this count, so commandsSince() begins with its
            // repetition.
            const std::size_t before = net().commands().size();
            pressPopup(button);
            EXPECT_EQ(commandsSince(before),
                      std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(c.resumeAt), all.end()));
            EXPECT_EQ(layer->stage(), Stage::Ready);
        }
    }
}

// After the debug report of an unreadable answer, whichever its answer, the failed step is
// offered again: the sign-in is never left halted for good.
TEST_F(StartLayerTest, UnreadableAnswerGoesToTheDebugReportAndThenOffersTheStepAgain) {
    // A row runs through two popups: the first sends the report, the second offers the failed step
    // again. The button belongs to the first; the second is answered with 105 throughout.
    struct Case {
        std::string cmd;
        Answer answer;
        int button;  // of the debug-report popup
        std::vector<std::string> reported;
    };
    const std::vector<std::string> all = loginAndChain();
    // Both buttons of the report's popup send it (its first is given the second's id).
    const Case cases[] = {
        {"loadmapclear", Answer::unreadable(), 106, {"senddebugdata"}},
        {"loadmapclear", {0, "[1,2]"}, 105, {"senddebugdata"}},
        {"login", Answer::unreadable(), 105, {"senddebugdata"}},
        {"loadhistorylibraryinfo", Answer::unreadable(), 106, {"senddebugdata"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd + " button " + std::to_string(c.button));
        net().reset();
        capture_->clear();
        // Limited to one request, since the step is sent again at the end of the case and has to
        // succeed then. The report itself gets the default success.
        net().answer(c.cmd, c.answer, 1);
        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(popupText(), "ServerResponseDataError");
        std::size_t before = net().commands().size();
        pressPopup(c.button);
        EXPECT_EQ(commandsSince(before), c.reported);
        // The waiting popup is gone by the time pressPopup returns, because that settles the
        // network. Its opening can therefore be shown just by the trace.
        bool waited = false;
        for (const engine::TraceEvent& e : capture_->named("popup_opened"))
            waited = waited || e.text("layout") == "ZQNetworkWait.xml";
        EXPECT_TRUE(waited) << "the waiting popup stood while the report was sent";
        EXPECT_EQ(popupText(), "WebError") << "the failed step is offered again";
        EXPECT_EQ(layer->stage(), Stage::Halted);
        before = net().commands().size();
        pressPopup(105);
        const auto at = std::find(all.begin(), all.end(), c.cmd);
        // The last step again resumes at index 3; any other command resumes at its own place in
        // the list.
        const std::size_t from = c.cmd == "loadhistorylibraryinfo" ? 3 : static_cast<std::size_t>(at - all.begin());
        EXPECT_EQ(commandsSince(before), std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()));
        EXPECT_EQ(layer->stage(), Stage::Ready);
    }
}

// A sign-in answer without a player number above 0 signs nobody in: the chain is never sent for
// player 0, and the popup signs in again.
TEST_F(StartLayerTest, LoginWithoutAPlayerNumberAboveZeroIsAFailedLogin) {
    // The values surround the range of a usable number: absent, of the wrong type, zero, negative,
    // and too large. 2^31 is 2147483648, one more than a signed 32-bit integer can hold.
    const std::vector<std::pair<const char*, Json::Value>> numbers = {
        {"missing", Json::Value()},  // removed below
        {"null", Json::Value(Json::nullValue)},
        {"-2^63", Json::Value(std::numeric_limits<Json::Int64>::min())},
        {"1e308", Json::Value(1e308)},
        {"NaN", Json::Value("NaN")},
        {"0", Json::Value(0)},
        {"-7", Json::Value(-7)},
        {"2^31", Json::Value(Json::Int64{1} << 31)},
    };
    for (const auto& [name, number] : numbers) {
        SCOPED_TRACE(name);
        net().reset();
        capture_->clear();
        Json::Value login = guestLogin();
        // A missing member and a null one are separate cases, so the first row's value is ignored
        // and the member is taken out of the answer.
        if (std::string(name) == "missing") {
            login.removeMember("slPlayerUniqueNumber");
        } else {
            login["slPlayerUniqueNumber"] = number;
        }
        // Spoils the first login only; the second, sent by the popup, gets the default answer with
        // a valid number.
        net().answer("login", Answer::json(login), 1);
        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(popupText(), "LoginFail3");
        EXPECT_TRUE(capture_->named("login_loaded").empty()) << "nothing of the answer is kept";
        EXPECT_EQ(net().commands(), std::vector<std::string>{"login"});
        EXPECT_EQ(layer->stage(), Stage::Halted);
        pressPopup(106);
        // The list holds "login" twice, first the failed one and then the repeated one, followed
        // by the chain: ten commands in all.
        std::vector<std::string> signedInAgain{"login"};
        for (const std::string& cmd : loginAndChain()) signedInAgain.push_back(cmd);
        EXPECT_EQ(net().commands(), signedInAgain);
        EXPECT_EQ(layer->stage(), Stage::Ready);
        // Searches every body, including those of the chain. The valid number 10005 begins with 1,
        // so it cannot match.
        for (const std::string& body : net().bodies())
            EXPECT_EQ(body.find("slPlayerUniqueNumber=0"), std::string::npos) << body;
    }
}

TEST_F(StartLayerTest, StoredPurchaseIsSentAgainAndKeptUntilTheServerSettlesIt) {
    // A row says what is stored, what the server answers, and what must then be true of the stored
    // proof and of the count, which starts at 100.
    struct Case {
        const char* name;
        int platform;
        std::string data, extra;
        Answer answer;
        std::vector<std::string> proofFields;  // expected in the body; empty: nothing is sent
        bool cleared;
        int premium;  // after, from 100
    };
    // Shared by rows that differ in whether the purchase is sent at all, so an unchanged count of
    // 100 shows that no request took place.
    const Json::Value three = object({{"success", "true"}, {"ssItemCount", 3}});
    // A plus sign is replaced by the word plus in double square brackets before percent-encoding,
    // so "s+g==" travels as "s%5B%5Bplus%5D%5Dg%3D%3D". A refusal with code 7 clears the purchase
    // without adding its three items. One without a code, or with 11013, keeps it for a later
    // start.
    const Case cases[] = {
        {"platform 2, three bought", 2, "{\"id\":\"1+2\"}", "s+g==", Answer::json(three),
         {"ucPlatform=2", "responseData=%7B%22id%22%3A%221%5B%5Bplus%5D%5D2%22%7D",
          "signature=s%5B%5Bplus%5D%5Dg%3D%3D", "slRazideradeChangeCount=4", "ucAuthAge=2", "slFriendUniqueNumber=77"},
         true, 103},
        {"platform 1, none counted", 1, "receipt+1", "", Answer::json(object({{"success", "true"}, {"ssItemCount", 0}})),
         {"ucPlatform=1", "strReceipt=receipt%5B%5Bplus%5D%5D1"}, true, 100},
        {"platform 3", 3, "sd", "tx", Answer::json(three), {"ucPlatform=3", "signdata=sd", "txid=tx"}, true, 103},
        {"refused with a code", 2, "d", "s", Answer::json(object({{"success", "false"}, {"errcode", 7}, {"ssItemCount", 3}})),
         {"responseData=d"}, true, 100},
        {"refusal without a code", 2, "d", "s", Answer::json(object({{"success", "false"}})), {"responseData=d"}, false, 100},
        {"session lost", 2, "d", "s", Answer::json(object({{"success", "false"}, {"errcode", 11013}})),
         {"responseData=d"}, false, 100},
        {"proof without its signature", 2, "d", "", Answer::json(three), {}, false, 100},
        {"no purchase", 2, "", "s", Answer::json(three), {}, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        PendingPurchaseRecord purchase;
        purchase.platform = c.platform;
        purchase.data = c.data;
        purchase.extraData = c.extra;
        purchase.changeCount = 4;
        purchase.ageIndex = 2;
        purchase.sendPlayerUnique = 77;
        purchase.itemIndex = 5;
        ASSERT_TRUE(game().savePendingPurchase(purchase));
        // The default chain answers leave this count alone, so a later difference comes from the
        // purchase: 100 + 3 = 103.
        game().getZQUserCommonData()->SetRazideRadeCount(100);
        net().answer("buy_soulstar", c.answer);

        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> expected = loginAndChain();
        // The purchase follows the finished chain, so it is the last command and its body the last
        // one recorded.
        if (!c.proofFields.empty()) expected.push_back("buy_soulstar");
        EXPECT_EQ(net().commands(), expected);
        if (!c.proofFields.empty()) {
            const std::string body = net().bodies().back();
            // rfind with position 0 matches at the very start or not at all, which makes this a
            // prefix check.
            EXPECT_EQ(body.rfind("cmd=buy_soulstar&slPlayerUniqueNumber=10005&", 0), 0u) << body;
            EXPECT_NE(body.find("ssSecurityKey=4242"), std::string::npos) << body;
            for (const std::string& field : c.proofFields) EXPECT_NE(body.find(field), std::string::npos) << field;
        }
        const PendingPurchaseRecord after = game().loadPendingPurchase();
        EXPECT_EQ(!after.pending(), c.cleared);
        // The row with no purchase counts as cleared from the outset, as its data is empty, though
        // nothing was sent to settle it. It therefore takes the other branch, where its data must
        // still be "".
        if (c.cleared && !c.proofFields.empty()) {
            // Every key of the purchase, not only its proof.
            EXPECT_EQ(after.platform, 0);
            EXPECT_EQ(after.itemIndex, 0);
            EXPECT_EQ(after.changeCount, 0);
            EXPECT_EQ(after.sendPlayerUnique, 0);
            EXPECT_EQ(after.extraData, "");
        } else {
            EXPECT_EQ(after.data, c.data) << "the proof is still stored";
        }
        EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), c.premium);
        // Holds for every row: a purchase that stays unsettled does not keep the player from
        // starting.
        EXPECT_EQ(layer->stage(), Stage::Ready);
        // The cases share one store, so a proof kept by this row would otherwise still be there
        // when the next one begins.
        ASSERT_TRUE(game().clearPendingPurchase());
    }
}

TEST_F(StartLayerTest, PurchaseWithoutAnAnswerStaysAndItsRetryOrMaintenanceKeepsIt) {
    PendingPurchaseRecord purchase;
    purchase.platform = 2;
    purchase.data = "proof";
    purchase.extraData = "signature";
    ASSERT_TRUE(game().savePendingPurchase(purchase));
    // Fails once; the retry then gets the plain default success, which settles the purchase even
    // without an item count.
    net().answer("buy_soulstar", Answer::dropped(), 1);
    AbsStartLayer* layer = startScene();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    EXPECT_TRUE(game().loadPendingPurchase().pending());
    const std::size_t before = net().commands().size();
    pressPopup(105);
    // The chain was complete before the purchase failed, so the retry sends this one request and
    // repeats nothing else.
    EXPECT_EQ(commandsSince(before), std::vector<std::string>{"buy_soulstar"}) << "the same purchase again";
    EXPECT_FALSE(game().loadPendingPurchase().pending()) << "its success settles it";

    ASSERT_TRUE(game().savePendingPurchase(purchase));
    // This answer has no "success" at all, just the flag. It must lead to scene 1 and leave the
    // proof stored, since the server has not settled anything.
    net().answer("buy_soulstar", Answer::json(object({{"ucMaintainenceMode", true}})));
    startScene();
    EXPECT_EQ(GameContext::getCtx()->getSceneID(), 1);
    EXPECT_EQ(game().loadPendingPurchase().data, "proof");
}

TEST_F(StartLayerTest, PushTokenIsRegisteredOnlyWhenTheServiceIsReady) {
    struct Case {
        const char* name;
        bool token, deviceId;
        bool sent;
    };
    const Case cases[] = {
        {"token and device id", true, true, true},
        {"token only", true, false, false},
        {"nothing yet", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        // Ends the shared service first, so the token and device id set by one case are not found
        // by the next.
        CCPNS::end();
        if (c.token) CCPNS::sharedPNS()->setToken("push-token-1");
        if (c.deviceId) CCPNS::sharedPNS()->setUuid("device-1");
        AbsStartLayer* layer = startScene();
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> expected = loginAndChain();
        // Registration comes after the chain, and a token without a device id is not enough for
        // it.
        if (c.sent) expected.push_back("push_device_add");
        EXPECT_EQ(net().commands(), expected);
        if (c.sent) {
            EXPECT_EQ(net().bodies().back(),
                      "cmd=push_device_add&slPlayerUniqueNumber=10005&ssDeviceType=2&strDeviceToken=push-token-1");
            EXPECT_EQ(layer->deviceToken(), "push-token-1");
        }
        // Registration is optional for the start: the layer gets ready in all three cases.
        EXPECT_EQ(layer->stage(), Stage::Ready);
    }
}

TEST_F(StartLayerTest, StartPressOpensTheMainMenuAfterFourTenthsOfASecond) {
    AbsStartLayer* layer = startScene();
    ASSERT_EQ(layer->stage(), Stage::Ready);
    pressStart(layer);
    EXPECT_EQ(layer->stage(), Stage::Leaving);
    ASSERT_FALSE(effects().empty());
    EXPECT_NE(effects().back().find("ZQ/Sound/52.mp3"), std::string::npos);
    EXPECT_FALSE(layer->startButton()->isVisible());
    pressStart(layer);  // a second press while leaving does nothing more
    // 23 frames are 23/60 = 0.383 s, still under 0.4, and two more make 25/60 = 0.417 s. Frame 24
    // would fall on 0.4 itself, where rounding decides, so it is not checked.
    frames(23);  // 0.383 s
    EXPECT_EQ(GameContext::getCtx()->getSceneID(), 2);
    frames(2);
    EXPECT_EQ(GameContext::getCtx()->getSceneID(), 3);
    EXPECT_EQ(capture_->named("start_pressed").size(), 1u);
    // Counted from the beginning of the test. A second press that started its own change of scene
    // would make this three.
    EXPECT_EQ(capture_->named("scene_created").size(), 2u) << "scene 2, then scene 3 once";
}

TEST_F(StartLayerTest, NewerServerVersionTurnsEveryPressIntoTheUpdatePopup) {
    // Any reply may carry the version; here the last step of the chain.
    net().answer("loadhistorylibraryinfo", Answer::json(object({{"success", "true"}, {"slGoogleVersion", 18010821}})));
    AbsStartLayer* layer = startScene();
    ASSERT_EQ(layer->stage(), Stage::Ready);
    // The second round shows that closing the popup does not use it up: the next press is stopped
    // in the same way.
    for (int round = 0; round < 2; ++round) {
        pressStart(layer);
        EXPECT_EQ(popupText(), "UpdatePlease");
        ASSERT_FALSE(effects().empty());
        EXPECT_NE(effects().back().find("ZQ/Sound/20.mp3"), std::string::npos);
        EXPECT_EQ(layer->stage(), Stage::Ready) << "the press did nothing else";
        // Emptied each round, so exactly one store page request must come from this press.
        java_.clear();
        pressPopup(105);
        EXPECT_EQ(popup(), nullptr);
        const auto store = java_.take(JavaChannel::kStorePage);
        ASSERT_EQ(store.size(), 1u);
        EXPECT_EQ(store[0].first.value_or(""), "market://zq");
    }
    // A full second, well beyond the 0.4 s a normal press takes to change scenes, so a change that
    // was merely delayed would show.
    frames(60);
    EXPECT_EQ(GameContext::getCtx()->getSceneID(), 2);
}

}  // namespace
}  // namespace start_test
