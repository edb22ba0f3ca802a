/*
 * Builds a main menu that a test can drive and look into. SetUp fills the writable folder with
 * layouts and strings, openMenu runs the scene and keeps its layer, and the bar presses then find
 * their buttons below that layer's root dialog. showScreen and pressTag go through the
 * LayoutManager instead and so pass by the bars. The shared state is layer_, which is null until
 * openMenu has run: screenName then answers with an empty string, the bar presses fail, and
 * showScreen must not be called. What reached the wire is read back from the scripted network by
 * sent and body.
 */
#include "start/MainMenuFixture.h"

#include <filesystem>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/GameContext.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/mainmenu/ZQMainMenuScene.h"
#include "manager/LayoutManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

namespace start_test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSampleLayouts[] = {
    "ZQMainMenu.xml",          "ZQDefualtPopup2.xml",          "ZQPopupLayer.xml",
    "ZQWebViewPopup.xml",      "ZQMainMiddleDialog.xml",       "ZQTeam_UnitOrganizationMiddleDialog.xml", "ZQTeam_MiddleDialog.xml",
    "ZQShop_GambleMiddleDialog.xml", "ZQShop_MiddleDialog.xml", "ZQGuildMainMiddleDialog.xml", "ZQGuild_InfoMiddleDialog.xml",
    "ZQSocial_MailBoxMiddleDialog.xml", "ZQBattle_ResultMiddleDialog.xml", "ZQSocial_MiddleDialog.xml",
};

// With the key as its own text, a test can compare a popup's text with a key such as EXIT and does
// not depend on wording. A text that a test compares this way needs its key in this list.
constexpr const char* kStringKeys[] = {"NetworkDisconnect", "WebError", "ServerResponseDataError", "UpdatePlease",
                                       "NetworkWait", "EXIT", "strGuestBuyRazideradeDes",
                                       "strGuestBuyRazideradeDesFacebook", "ErrorCode", "PlayerLevelString"};

}  // namespace

void MainMenuTest::SetUp() {
    StartTest::SetUp();
    const fs::path writable = engine::FileSystem::instance().writableRoot();
    const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
    // Without overwrite_existing the copy would throw if the folder already held a layout of that
    // name.
    for (const char* name : kSampleLayouts) fs::copy(assets / name, writable / name, fs::copy_options::overwrite_existing);
    std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
    for (const char* key : kStringKeys) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
    strings += "</GameString></String>\n";
    testing_support::TempFolder::writeAll(writable / "menu-strings.xml", strings);
    StringManager::getStringManager()->initData((writable / "menu-strings.xml").string(), false);
    // The home screen, the menu's first screen, would otherwise open its reminder to play PVP over
    // every test of the frame; the home screen's own tests ask for it.
    game().getZQUserCommonData()->SetIsShowPVPPopup(false);
}

void MainMenuTest::giveCard() {
    _ST_AVATAR card;
    card.uniqueNumber = 7001;
    card.cardId = 101;
    game().getZQUserCommonData()->SetMapCard({card});
}

// The name and the attributes go into the XML unescaped, so they must be valid there as they
// stand. The layout gets a single button, BUTTON_ACTION1, for tests that press the screen.
void MainMenuTest::writeScreen(const std::string& file, const std::string& name, const std::string& attributes) {
    testing_support::TempFolder::writeAll(
        fs::path(engine::FileSystem::instance().writableRoot()) / file,
        "<?xml version=\"1.0\"?>\n<ROOT><DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" name=\"" + name +
            "\" src=\"ZQ/Image/zeropoint.png\" " + attributes +
            "><BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/ZQ_Button.png\" x=\"100\" y=\"100\"/>"
            "</DefaultDialog></ROOT>\n");
}

ZQMainMenuLayer* MainMenuTest::openMenu() {
    GameContext* context = GameContext::getCtx();
    context->CreateScene(ZQMainMenuScene::kSceneId);
    auto* scene = dynamic_cast<ZQMainMenuScene*>(context->getScene());
    // The scene is held before it runs, as layer_ is a plain pointer into it. If the scene is of
    // another type the cast gives null, and so does this method, which is why callers assert on
    // the result. A second call replaces both the scene and the layer.
    scene_ = engine::RefPtr<AbsScene>(scene);
    context->RunScene();
    settle();
    layer_ = scene ? scene->layer() : nullptr;
    return layer_;
}

std::string MainMenuTest::screenName() const {
    DefaultDialog* root = layer_ ? layer_->rootDialog() : nullptr;
    auto* screen = root ? dynamic_cast<DefaultDialog*>(root->childByTag(DEFAULTDLG_MIDDLE)) : nullptr;
    return screen ? layout::text(screen->getElement(), "name") : std::string();
}

// A failed ASSERT here leaves this helper but not the test that called it, so the test goes on
// with its next line. The press is given settle to run, so replies are in when the helper returns.
void MainMenuTest::pressTop(int id) {
    DefaultDialog* root = layer_ ? layer_->rootDialog() : nullptr;
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(testing_support::probe::press(root->childByTag(DEFAULTDLG_TOP), id, [this] { settle(); }))
        << "the top bar has button " << id;
}

void MainMenuTest::pressBottom(int id) {
    DefaultDialog* root = layer_ ? layer_->rootDialog() : nullptr;
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(testing_support::probe::press(root->childByTag(DEFAULTDLG_BOTTOM), id, [this] { settle(); }))
        << "the bottom bar has button " << id;
}

void MainMenuTest::showScreen(const std::string& file) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(layer_->rootDialog(), layouts->getMainMiddleXmlDocWithFile(file), nullptr);
}

// The search is tied to the start of the body and includes the closing ampersand, so a command
// that is merely the beginning of a longer one does not match. The loop runs to the end to keep
// the latest match.
std::string MainMenuTest::body(const std::string& cmd) const {
    std::string found;
    for (const std::string& b : ScriptedNetwork::instance().bodies())
        if (b.rfind("cmd=" + cmd + "&", 0) == 0) found = b;
    return found;
}

// Hands the current screen a bare node that has nothing but the tag, so the layout needs no button
// for it. The menu's own checks are not passed on this way.
void MainMenuTest::pressTag(int tag) {
    engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
    pressed->setTag(tag);
    auto* current = LayoutManager::getLayoutManager()->getCurrentMiddleDialog();
    ASSERT_NE(current, nullptr);
    current->menuCallback(pressed.get());
    settle();
}

// Compares whole command names and adds one for each match. The count is not reset between steps,
// so a test that wants the requests of one step subtracts the count taken before it.
int MainMenuTest::sent(const std::string& cmd) const {
    int n = 0;
    for (const std::string& c : ScriptedNetwork::instance().commands()) n += c == cmd;
    return n;
}

}  // namespace start_test
