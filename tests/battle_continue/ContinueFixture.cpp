/*
 * Runs the real battle client against development servers in the same process, starting each test
 * from a reset state. SetUp lays out files, view, servers and a signed-in player; loseBattle then
 * plays until the continue popup is asked for and keeps the layer for the test. From there tests
 * set faults, press popup buttons and read two records, the servers' request log and the captured
 * trace events. Game time moves only through frames, so settle must run before a reply can be
 * checked.
 */
#include "battle_continue/ContinueFixture.h"

#include <filesystem>

#include "battle_flow/BattleFlowFixture.h"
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
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "manager/StringManager.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JavaEvents.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace continue_test {

namespace fs = std::filesystem;

// Only the zone and the first stage differ from battletest::smallSetup(). Zone 0 makes the
// continue free, so no request is sent for it.
BattleSetup losingSetup(int zone) {
    BattleSetup setup = battletest::smallSetup();
    setup.zone = zone;
    setup.stages[0] = battletest::stage(0, {battletest::enemy(1, 1, 900000, 5000, 1)});
    return setup;
}

// The order matters: the file roots must stand before the strings load, the servers must run
// before their address can be read, and the sign-in must come before its key is stored. A failed
// ASSERT ends SetUp; googletest then skips the test body but still calls TearDown.
void ContinueTest::SetUp() {
    testing_support::resetProcess();
    const fs::path writable = folder_.path() / "writable";
    fs::create_directories(writable);
    fs::create_directories(folder_.path() / "downloads");
    // The installed sample assets: the layouts, popups, pictures and strings the battle reads.
    const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
    fs::copy(assets / "ZQ", writable / "ZQ", fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::directory_iterator(assets)) {
        if (entry.path().extension() == ".xml") fs::copy(entry.path(), writable / entry.path().filename());
    }
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setAssetsRoot(assets.string() + "/");
    files.setWritableRoot(writable.string() + "/");
    files.setCachesRoot(writable.string() + "/");
    ASSERT_TRUE(engine::UserDefault::instance().reload());

    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize(640, 960);
    engine::Director& director = engine::Director::instance();
    director.setGLView(&view);
    view.setDesignResolutionSize(LayoutManager::kDesignWidth, LayoutManager::kDesignHeight,
                                 engine::ResolutionPolicy::FixedWidth);
    LayoutManager::getLayoutManager()->reset();
    LayoutManager::getLayoutManager()->setScreenSizeInPixels(640, 960);
    StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);

    devserver::DevServersConfig config;
    config.dataDir = (folder_.path() / "downloads").string();
    config.world.seed = 7;
    ASSERT_TRUE(servers_.start(config)) << servers_.lastError();
    const std::string base = servers_.gameBaseUrl();
    NetworkManager::getNetworkManager()->setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(), "NONE");

    // The player signs in to the development world; the game data hold what the sign-in gave.
    devserver::GameRequest login;
    login.cmd = "login";
    login.fields = {{"ssLoginType", "2"}, {"wstrPlayerID", "zqtester"}, {"wstrPlayerPW", "zqtester-pass"}};
    // Signs in on the world object directly, not over the transport, so the session key has to be
    // copied into the game data by hand below.
    servers_.world()->login(login);
    const std::optional<std::int16_t> key = servers_.world()->sessionKey(kPlayer);
    ASSERT_TRUE(key);

    GameContext* context = GameContext::getCtx();
    context->setPublisher(2);
    context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    context->bindXXOSFuncPtr(&sendJavaEvent);
    java_.install();
    ZQUserGameData& data = game();
    data.getZQUserCommonData()->SetPlayerUniqueNumber(kPlayer);
    data.getZQUserCommonData()->SetSecurityKey(*key);
    data.getZQUserCommonData()->SetRazideRadeCount(kStartBalance);
    data.getZQUserBattleData()->SetRetryRazideRade(kPrice);
    data.getZQMapInfoData()->setCurMapID(5);
    data.setIntValue("LoginType", 2);
    ZQ::ActionManager::getActionManager()->reset();
    // Capturing starts last, so the events of the set-up stay out of what events() returns.
    capture_.emplace();
}

// The transport is purged first and the servers stop last, so no request outlives its server.
// layer_ is only borrowed from the scene and is dropped before the process reset. folder_ is
// declared before servers_ and so is destroyed after it.
void ContinueTest::TearDown() {
    CCAsyncHttp::purgeSharedAsyncHttp();
    CCAsyncHttp::setOriginalGameServerURL("");
    capture_.reset();
    layer_ = nullptr;
    ZQBattleScene::clearNextBattle();
    testing_support::resetProcess();
    ZQ::ActionManager::getActionManager()->reset();
    servers_.stop();
}

ZQUserGameData& ContinueTest::game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

devserver::FaultTable& ContinueTest::faults() {
    return servers_.game().faults();
}

ZQBattleLayer* ContinueTest::loseBattle(const BattleSetup& setup) {
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    ZQBattleScene::setNextBattle(setup, 7);
    GameContext* context = GameContext::getCtx();
    context->CreateScene(ZQBattleScene::kSceneId);
    auto* scene = dynamic_cast<ZQBattleScene*>(context->getScene());
    context->RunScene();
    layer_ = scene ? scene->layer() : nullptr;
    if (!layer_ || !layer_->flow()) return nullptr;
    BattleFlow& flow = *layer_->flow();
    // At most 36000 frames, ten minutes of game time at 1/60 s, so a battle that is never lost
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 600 && !flow.RetryShown(); ++frame) {
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) {
            // Colour 0 means that no solving move was found. Then, or when the hinted drag is
            // refused, the first two blocks of row 0 are tried instead, so the battle does not
            // wait for input forever.
            const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
            if (hint.colour == 0 || !flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn))
                flow.DragBlock(0, 0, 0, 1);
        }
        frames(1);
    }
    settle();
    // Null means there was no layer, no flow or no defeat in time. layer_ may still be set then,
    // so tests check the result first.
    return flow.RetryShown() ? layer_ : nullptr;
}

void ContinueTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(dt);
}

void ContinueTest::settle(int extra) {
    testing_support::settleHttp([this](int n) { frames(n); }, extra);
}

PopupDialog* ContinueTest::popup() const {
    return testing_support::probe::popupOnFloor(1);
}

// The name comes from the trace, not from the popup: the last "popup_opened" on floor 1 wins. The
// popup must still be open, because its event stays in the capture after it closes. Clearing the
// capture under an open popup makes this return "".
std::string ContinueTest::popupLayout() const {
    if (!popup()) return "";
    std::string layout;
    for (const engine::TraceEvent& e : capture_->named("popup_opened")) {
        if (e.integer("floor") == 1) layout = e.text("layout");
    }
    return layout;
}

std::string ContinueTest::popupText(int tag) const {
    return testing_support::probe::textOf(popup(), tag);
}

// button is the tag of the button node, such as 107, not the id 1107 it sends. A failed ASSERT
// leaves only this function; the calling test runs on.
void ContinueTest::pressPopup(int button) {
    PopupDialog* shown = popup();
    ASSERT_NE(shown, nullptr) << "a popup is open";
    ASSERT_TRUE(testing_support::probe::press(shown, button, [this] { settle(); }))
        << "the popup has button " << button;
}

std::vector<std::string> ContinueTest::commands() {
    std::vector<std::string> out;
    for (const devserver::LoggedRequest& r : servers_.log().entries()) {
        if (r.server == "game") out.push_back(r.cmd);
    }
    return out;
}

std::vector<devserver::LoggedRequest> ContinueTest::requests(const std::string& cmd) {
    std::vector<devserver::LoggedRequest> out;
    // Unlike commands(), this does not filter by server.
    for (const devserver::LoggedRequest& r : servers_.log().entries()) {
        if (r.cmd == cmd) out.push_back(r);
    }
    return out;
}

std::vector<engine::TraceEvent> ContinueTest::events(const std::string& name) const {
    return capture_->named(name);
}

}  // namespace continue_test
