/*
 * Runs the game's start scene against a scripted network and a throwaway folder, so its tests need
 * no server. SetUp builds the folder, points the engine at it and installs the wire factory. From
 * then on a request reaches ScriptedWire, which records its body, takes an answer by command name
 * and passes the bytes back to the transport. Tests script answers beforehand, drive frames until
 * the replies are handed over, then read back the commands, popups and traces. The network
 * singleton is touched from both the transport's thread and the test's, so its state is guarded by
 * one mutex.
 */
#include "start/StartFixture.h"

#include <json/writer.h>

#include <filesystem>
#include <memory>

#include "common/HttpSettle.h"
#include "common/ProcessReset.h"
#include "common/UiProbe.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "game/zq/ui/start/ZQStartScene.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "network/HttpWire.h"
#include "platform/NativeEntries.h"
#include "platform/JavaEvents.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {

namespace fs = std::filesystem;

namespace {

// Ends in a slash because SetUp appends the patch list's file name directly to it.
constexpr const char* kBase = "https://game.test/zq/";

// The root group with the base elements only.
constexpr const char* kStartLayout = R"(<?xml version="1.0"?>
<ROOT>
  <DefaultDialog tag="DEFAULTDLG_ROOT" src="ZQ/Image/zeropoint.png">
    <UnitSprite tag="SPRITE_2" src="ZQ/Image/zeropoint.png" x="320" y="700" hide="1"/>
    <UnitSprite tag="SPRITE_3" src="ZQ/Image/zeropoint.png" x="320" y="260"/>
    <UnitSprite tag="SPRITE_4" src="ZQ/Image/zeropoint.png" x="320" y="340" hide="1"/>
    <UnitSprite tag="SPRITE_5" src="ZQ/Image/zeropoint.png" x="320" y="200"/>
    <BaseButton tag="BUTTON_ACTION1" src="ZQ/Image/ZQ_Button.png" x="320" y="120"/>
    <UnitTTF tag="FONT_TEXT_1" fontName="Arial" fontSize="22" src=" " x="470" y="30"/>
  </DefaultDialog>
</ROOT>
)";

// A text that a test expects by its key must be listed here, since SetUp builds the string table
// from this list.
constexpr const char* kStringKeys[] = {"NetworkDisconnect", "WebError",   "ServerResponseDataError",
                                       "UpdatePlease",      "NetworkWait", "strDropOutUserLoginFail",
                                       "strBlockUserLoginFail", "LoginFail3", "ErrorCode", "strretryInputIDPW",
                                       "strInputIDPW", "strInfoSaveIDPW", "strGuestStartDesFacebook"};

// For "cmd=login&ssLoginType=0" the ampersand is at 9, so 9 - 4 = 5 characters from position 4
// give "login". A body that does not start with "cmd=" yields "", which take() answers like any
// unscripted command.
std::string commandOf(const std::string& body) {
    if (body.rfind("cmd=", 0) != 0) return "";
    const std::size_t end = body.find('&');
    return body.substr(4, end == std::string::npos ? std::string::npos : end - 4);
}

class ScriptedWire : public HttpWire {
 public:
    int perform(const HttpWireRequest& request, HttpWireReceiver& receiver) override {
        ScriptedNetwork& net = ScriptedNetwork::instance();
        // Recorded before the answer is looked up, so a request whose transfer then fails still
        // shows in commands().
        net.record(request.body);
        const Answer answer = net.take(commandOf(request.body));
        // A dropped connection has an empty body: the receiver gets no bytes and the transport
        // sees just the result code.
        if (!answer.body.empty()) receiver.onBody(answer.body.data(), answer.body.size());
        return answer.result;
    }
};

}  // namespace

// "success" is the string "false", not a JSON boolean, matching the string "true" of the login
// answer.
Answer Answer::refused(int errcode) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "false";
    reply["errcode"] = errcode;
    return json(reply);
}

Answer Answer::json(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return {0, Json::writeString(writer, value)};
}

// The player number and security key come back in later request bodies, where tests look for 10005
// and 4242. Change them here and those expectations break.
Json::Value guestLogin(const std::string& playerId, int version) {
    Json::Value login(Json::objectValue);
    login["success"] = "true";
    login["slGoogleVersion"] = version;
    login["ssLoginType"] = 0;
    login["slPlayerUniqueNumber"] = 10005;
    login["ssSecurityKey"] = 4242;
    login["dtCurrentServerTime"] = "2026-12-27 00:00:00";
    login["wstrPlayerID"] = playerId;
    login["ucRewardDay"] = 1;
    return login;
}

ScriptedNetwork& ScriptedNetwork::instance() {
    static ScriptedNetwork network;
    return network;
}

// Tests also call this between the cases of one test, so that commands() counts from zero and no
// leftover answer reaches the next case.
void ScriptedNetwork::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.clear();
    inTurn_.clear();
    bodies_.clear();
}

// Replaces an earlier standing answer together with its remaining count, but leaves answers queued
// by answerInTurn in place.
void ScriptedNetwork::answer(const std::string& cmd, Answer answer, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[cmd] = {std::move(answer), times};
}

void ScriptedNetwork::answerInTurn(const std::string& cmd, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<Answer>& queue = inTurn_[cmd];
    for (Answer& answer : answers) queue.push_back(std::move(answer));
}

// Looks in three places in order: the queue for the command, its standing answer, then the
// default. With times = 1 the first call returns the scripted answer and removes it, and the
// second gets the default.
Answer ScriptedNetwork::take(const std::string& cmd) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto turn = inTurn_.find(cmd);
    if (turn != inTurn_.end() && !turn->second.empty()) {
        Answer answer = std::move(turn->second.front());
        turn->second.pop_front();
        return answer;
    }
    auto it = answers_.find(cmd);
    if (it != answers_.end() && it->second.times != 0) {
        // Copied before the count is lowered, because the erase on the next line destroys the
        // stored entry.
        Answer answer = it->second.answer;
        if (it->second.times > 0 && --it->second.times == 0) answers_.erase(it);
        return answer;
    }
    // Sign-in needs a full answer by default: a bare success has no player number, and the start
    // layer treats that as a failed login.
    if (cmd == "login") return Answer::json(guestLogin());
    return {0, R"({"success":"true"})"};
}

void ScriptedNetwork::record(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_.push_back(body);
}

// Returns a copy made under the lock, so the caller can walk it while the transport's thread
// records more.
std::vector<std::string> ScriptedNetwork::bodies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
}

std::vector<std::string> ScriptedNetwork::commands() const {
    std::vector<std::string> out;
    // Goes through bodies(), which takes the mutex itself; locking here as well would deadlock, as
    // std::mutex is not recursive.
    for (const std::string& body : bodies()) out.push_back(commandOf(body));
    return out;
}

void StartTest::SetUp() {
    testing_support::resetProcess();
    net().reset();
    const fs::path root = folder_.path();
    const fs::path writable = root / "writable";
    fs::create_directories(writable);
    // The sample pictures, sounds and popups of the built assets.
    const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
    // Has to precede the files written below: without an overwrite option this copy fails if a
    // file it brings already exists.
    fs::copy(assets / "ZQ", writable / "ZQ", fs::copy_options::recursive);
    for (const char* name : {"ZQDefualtPopup.xml", "ZQNetworkWait.xml"}) fs::copy(assets / name, writable / name);
    testing_support::TempFolder::writeAll(writable / "ZQ/en/xml/ZQStart.xml", kStartLayout);
    std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
    for (const char* key : kStringKeys) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
    strings += "</GameString></String>\n";
    testing_support::TempFolder::writeAll(writable / "strings.xml", strings);
    testing_support::TempFolder::writeAll(root / "assets/ZQUserGameData.xml",
                                          "<?xml version=\"1.0\"?>\n<ROOT><SOUNDEFF value=\"1\"/></ROOT>\n");

    engine::FileSystem& files = engine::FileSystem::instance();
    // The roots need to be in place before the defaults and strings are loaded. The slash is added
    // because the path's string does not end in one.
    files.setWritableRoot(writable.string() + "/");
    files.setAssetsRoot((root / "assets").string() + "/");
    files.setCachesRoot(writable.string() + "/");
    // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
    ASSERT_TRUE(engine::UserDefault::instance().reload());
    StringManager::getStringManager()->initData((writable / "strings.xml").string(), false);

    CCAsyncHttp::setWireFactory([] { return std::make_unique<ScriptedWire>(); });
    setGameServerURLs(kBase, kBase, std::string(kBase) + "patchlist.php", "market://zq");
    GameContext* context = GameContext::getCtx();
    context->setPublisher(2);
    context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    context->bindXXOSFuncPtr(&sendJavaEvent);
    java_.install();
    // Started last, so traces of the setup itself stay out of the counts tests make.
    capture_.emplace();
}

// The transport is purged before its factory is removed, and the held scene is let go before the
// process state is reset.
void StartTest::TearDown() {
    CCAsyncHttp::purgeSharedAsyncHttp();
    CCAsyncHttp::setWireFactory(nullptr);
    capture_.reset();
    scene_.reset();
    testing_support::resetProcess();
    net().reset();
}

ZQUserGameData& StartTest::game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// Can be called again within a test to play a further start on the same stored data. Use the
// returned layer only until the next call or TearDown, when scene_ lets go of its scene.
AbsStartLayer* StartTest::startScene() {
    GameContext* context = GameContext::getCtx();
    context->CreateScene(ZQStartScene::kSceneId);
    auto* scene = dynamic_cast<ZQStartScene*>(context->getScene());
    // Held, so that the layer can be looked at after a reply has replaced the scene.
    scene_ = engine::RefPtr<AbsScene>(scene);
    context->RunScene();
    settle();
    return scene ? scene->layer() : nullptr;
}

void StartTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

void StartTest::settle(int extra) {
    testing_support::settleHttp([this](int n) { frames(n); }, extra);
}

void StartTest::useSampleLayouts(const std::vector<std::string>& names) {
    const fs::path writable = engine::FileSystem::instance().writableRoot();
    const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
    for (const std::string& name : names) {
        fs::create_directories((writable / name).parent_path());
        // Overwriting is allowed because SetUp may have put a file at the same path, as it does
        // for the start layout.
        fs::copy(assets / name, writable / name, fs::copy_options::overwrite_existing);
    }
}

PopupDialog* StartTest::popup() const {
    return testing_support::probe::popupOnFloor(1);
}

std::string StartTest::popupText() const {
    return testing_support::probe::textOf(popup(), 300);
}

// Settles after the press, so requests the button caused are answered by the time this returns.
void StartTest::pressPopup(int button) {
    PopupDialog* shown = popup();
    ASSERT_NE(shown, nullptr) << "a popup is open";
    ASSERT_TRUE(testing_support::probe::press(shown, button, [this] { settle(); }))
        << "the popup has button " << button;
}

void StartTest::pressStart(AbsStartLayer* layer) {
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->startButton(), nullptr);
    engine::MenuItem* item = layer->startButton()->getMenuItem();
    ASSERT_NE(item, nullptr);
    // Activates the item directly and runs no frames, so a caller can time what follows and can
    // even press a hidden button.
    item->activate();
}

std::vector<std::string> StartTest::effects() const {
    std::vector<std::string> out;
    for (const engine::TraceEvent& e : capture_->named("sound")) {
        if (e.text("kind") == "effect" && e.text("action") == "play") out.push_back(e.text("path"));
    }
    return out;
}

}  // namespace start_test
