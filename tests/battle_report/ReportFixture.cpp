/*
 * Brings up a whole game process against local servers for each test and then drives it frame by
 * frame. SetUp builds on its own order: folder and file roots, screen, servers and their
 * addresses, game data, and last a sign-in over the real transport whose player number and key the
 * later requests carry. A test then starts a battle, runs frames until the state it wants, lets
 * the transport settle, and looks at the popup, the server's log or the trace events. Nearly all
 * of this lives in process-wide singletons, which is why both SetUp and TearDown reset them.
 */
#include "battle_report/ReportFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <json/reader.h>

#include "common/HttpSettle.h"
#include "common/ProcessReset.h"
#include "common/UiProbe.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/SkillTables.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleSetupFromGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/NativeEntries.h"
#include "platform/BuildSettings.h"
#include "platform/CCPackFileSystem.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace report_test {

namespace fs = std::filesystem;

namespace {

// SetUp writes one table entry for each of these, with the key as its own value, so a popup's text
// can be compared with a plain key such as "BattleQuit". A text that a new test compares this way
// has to be added here.
constexpr const char* kStringKeys[] = {"NetworkDisconnect", "WebError",     "NetworkWait",    "ClearError",
                                       "strPleaseRetryLogin", "ErrorCode",   "Locale",         "SkillNoCost",
                                       "SkillDontUse",      "SkillNoOverlap", "SkillNoTarget",
                                       "BattleQuit",        "BattleRetryNot"};

// A reply target keeping the last body.
class LoginTarget : public engine::Ref {
 public:
    // The bytes are copied with their explicit size, so the body needs no terminating zero and can
    // be read after the reply object is gone.
    void onReply(CCHttpData* data) { body.assign(data->bytes(), static_cast<std::size_t>(data->size())); }
    std::string body;
};

}  // namespace

// A failed ASSERT here ends SetUp and skips the test's body, but TearDown still runs, so it has to
// cope with a half-finished set-up such as an empty capture_.
void ReportTest::SetUp() {
    testing_support::resetProcess();
    ZQ::ActionManager::getActionManager()->reset();
    const fs::path root = folder_.path();
    const fs::path writable = root / "writable";
    fs::create_directories(writable);
    const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
    fs::copy(assets / "ZQ", writable / "ZQ", fs::copy_options::recursive);
    for (const char* name : {"ZQDefualtPopup.xml", "ZQNetworkWait.xml", "ZQBattleSkillOnPopup.xml",
                             "ZQBattleStrategyCardPopup.xml", "ZQBattleSkillInfoPopup.xml"})
        fs::copy(assets / name, writable / name);
    // The built resource pack, for the card tables.
    fs::copy(fs::path(ZQ_BINARY_DIR) / "resources" / "download" / "ZQ.dat", writable / "ZQ.dat");
    std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString>";
    for (const char* key : kStringKeys) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
    strings += "</GameString></String>\n";
    testing_support::TempFolder::writeAll(writable / "strings.xml", strings);
    testing_support::TempFolder::writeAll(root / "assets/ZQUserGameData.xml",
                                          "<?xml version=\"1.0\"?>\n<ROOT><SOUNDEFF value=\"1\"/></ROOT>\n");
    engine::FileSystem& files = engine::FileSystem::instance();
    // The roots end in a slash because callers append relative paths directly, as written() in the
    // report tests does with the writable root.
    files.setWritableRoot(writable.string() + "/");
    files.setAssetsRoot((root / "assets").string() + "/");
    files.setCachesRoot(writable.string() + "/");
    ASSERT_TRUE(engine::UserDefault::instance().reload());
    StringManager::getStringManager()->initData((writable / "strings.xml").string(), false);
    engine::GLView::shared().setFrameSize(640, 960);
    engine::GLView::shared().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::FixedWidth);
    engine::Director::instance().setGLView(&engine::GLView::shared());
    LayoutManager::getLayoutManager()->reset();
    LayoutManager::getLayoutManager()->setScreenSizeInPixels(640, 960);

    devserver::DevServersConfig config;
    config.dataDir = (fs::path(ZQ_BINARY_DIR) / "resources" / "download").string();
    config.world.seed = 7;
    // The servers have to be running before gameBaseUrl() is read, since all the addresses set
    // below are built from it.
    ASSERT_TRUE(servers_.start(config)) << servers_.lastError();
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
    const std::string base = servers_.gameBaseUrl();
    setGameServerURLs(base, base, base + "patchlist.php", "market://zq");
    NetworkManager::getNetworkManager()->setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(), "NONE");
    CCAsyncHttp::setOriginalGameServerURL(base);

    GameContext* context = GameContext::getCtx();
    context->setPublisher(2);
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    SkillTables::shared().reset();
    context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    game().initXmData();
    useTestStrings();

    // The development world's sample player signs in.
    engine::RefPtr<LoginTarget> login = engine::RefPtr<LoginTarget>::adopt(new LoginTarget);
    // login holds the reply target until the end of SetUp, so it is still alive when settle(0)
    // runs the frames that deliver the answer.
    NetworkManager::getNetworkManager()->req_login(login.get(), httpreply_selector(LoginTarget::onReply), 2, 1,
                                                   "zqtester", "zqtester-pass", 0, "", "");
    settle(0);
    Json::Value answer;
    std::istringstream in(login->body);
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &answer, &errors)) << login->body;
    // The two values go into the game data for later requests and also stay in player_ and key_,
    // against which the tests compare the logged fields.
    player_ = answer["slPlayerUniqueNumber"].asInt();
    key_ = static_cast<short>(answer["ssSecurityKey"].asInt());
    ASSERT_GT(player_, 0);
    game().getZQUserCommonData()->SetPlayerUniqueNumber(player_);
    game().getZQUserCommonData()->SetSecurityKey(key_);
    // The capture starts last, so a test's events do not include those of the sign-in.
    capture_.emplace();
}

// The transport is purged first and the servers are stopped near the end, so no request outlives
// the server it talks to.
void ReportTest::TearDown() {
    CCAsyncHttp::purgeSharedAsyncHttp();
    capture_.reset();
    ZQBattleScene::clearNextBattle();
    ZQ::ActionManager::getActionManager()->reset();
    testing_support::resetProcess();
    servers_.stop();
    CCAsyncHttp::setOriginalGameServerURL("");
}

void ReportTest::useTestStrings() {
    StringManager::getStringManager()->initData((folder_.path() / "writable" / "strings.xml").string(), false);
}

ZQUserGameData& ReportTest::game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQBattleLayer* ReportTest::battleWaitingForAMove() {
    ZQBattleLayer* layer = battle();
    if (!layer) return nullptr;
    // The bound of 2000 frames is about 33 seconds of game time. When it runs out the layer is
    // returned all the same, so a non-null result alone does not prove that the battle is waiting.
    for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
    return layer;
}

// Map 5 reads battle-map-5.json. An unreadable sample or a current scene of another type gives
// nullptr, which callers must check before they use the layer.
ZQBattleLayer* ReportTest::battle(int map, int zone, bool playerCards) {
    std::string why;
    std::optional<BattleSetup> setup =
        BattleSetupJson::readFile(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json",
                                  why);
    EXPECT_TRUE(setup) << why;
    if (!setup) return nullptr;
    // The caller's zone replaces the one in the sample, so the same map can be played as a ranking
    // battle, as the tests do with 1001.
    setup->zone = zone;
    if (playerCards) {
        // Just the secretPlans of the set-up made here are taken over; the rest stays as the
        // sample has it.
        BattleSetupSources sources;
        sources.player = game().getZQUserCommonData();
        setup->secretPlans = MakeBattleSetup(sources).secretPlans;
    }
    game().getZQMapInfoData()->setCurMapID(setup->mapId);
    // These counters are shared by the process, so they go back to zero for each battle a test
    // starts.
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    ZQBattleScene::setNextBattle(*setup, 11);
    GameContext* context = GameContext::getCtx();
    context->CreateScene(ZQBattleScene::kSceneId);
    auto* scene = dynamic_cast<ZQBattleScene*>(context->getScene());
    context->RunScene();
    frames(2);
    return scene ? scene->layer() : nullptr;
}

void ReportTest::playToTheReport(ZQBattleLayer* layer) {
    ASSERT_NE(layer, nullptr);
    BattleFlow* flow = layer->flow();
    ASSERT_NE(flow, nullptr);
    // The loop also ends when the retry popup shows, so a lost battle fails the assertion below at
    // once instead of running through 100000 frames, about 28 minutes of game time.
    for (int frame = 0; frame < 100000 && !flow->ResultSent() && !flow->RetryShown(); ++frame) {
        if (flow->CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow->MoveWindowOpen()) {
            // A hint of colour 0 means there is no move to make. In that case, or when the hinted
            // drag is turned down or opens no move window, the first two blocks of row 0 are
            // swapped so that the battle keeps moving.
            const PuzzleHint hint = FindSolutionIndicator(flow->board().grid());
            if (!(hint.colour != 0 && flow->DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn) &&
                  flow->MoveWindowOpen()))
                flow->DragBlock(0, 0, 0, 1);
        }
        frames(1);
    }
    ASSERT_TRUE(flow->ResultSent()) << "the sample battle is won";
}

void ReportTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

void ReportTest::settle(int extra) {
    testing_support::settleHttp([this](int n) { frames(n); }, extra);
}

PopupDialog* ReportTest::popup() const {
    return testing_support::probe::popupOnFloor(1);
}

std::string ReportTest::popupText() const {
    // Tests that expect no popup compare this with an empty text.
    return testing_support::probe::textOf(popup(), 300);
}

void ReportTest::pressPopup(int button) {
    PopupDialog* shown = popup();
    ASSERT_NE(shown, nullptr) << "a popup is open";
    // settle is handed to the press, and tests read the server's log right after this call,
    // expecting a request started by the button to be there. A failed assertion ends this helper
    // but not the calling test.
    ASSERT_TRUE(testing_support::probe::press(shown, button, [this] { settle(); }))
        << "the popup has button " << button;
}

std::vector<devserver::LoggedRequest> ReportTest::logged(const std::string& cmd) const {
    std::vector<devserver::LoggedRequest> out;
    // The const_cast lets a const method reach log(); the entries are just read, and the caller
    // gets copies that later requests do not change.
    for (const devserver::LoggedRequest& entry : const_cast<devserver::DevServers&>(servers_).log().entries())
        if (entry.cmd == cmd) out.push_back(entry);
    return out;
}

std::vector<engine::TraceEvent> ReportTest::events(const std::string& name) const {
    // capture_ must hold a value here, which is so from the end of SetUp until TearDown resets it.
    return capture_->named(name);
}

}  // namespace report_test
