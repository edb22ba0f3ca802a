/*
 * Stands in for the game's main menu while a scene runs: construction puts the object in use and
 * remembers the env it displaced, destruction puts that one back. The duties defined here go
 * through layer_, a weak slot filled by setLayer, and fall silent while it is empty. The chat
 * object's own calls are passed to previous_, so that env has to outlive this one.
 */
#include "game/zq/ui/mainmenu/MainMenuSceneEnv.h"

#include <utility>

#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"

namespace {

// The env a new main menu stands over: a main menu that is still in use is about to be replaced
// by this one, so it is passed over for the env it stood over itself.
MainMenuEnv* envBefore() {
    // Unwrapping one level is enough: a MainMenuSceneEnv got its own previous_ from this function,
    // so previous() is never another scene env.
    MainMenuEnv* before = &MainMenuEnv::current();
    if (auto* menu = dynamic_cast<MainMenuSceneEnv*>(before)) return menu->previous();
    return before;
}

}  // namespace

// previous_ is taken in the initializer list, before the body makes this object the current env.
MainMenuSceneEnv::MainMenuSceneEnv() : previous_(envBefore()) {
    MainMenuEnv::use(this);
}

MainMenuSceneEnv::~MainMenuSceneEnv() {
    if (MainMenuEnv::inUse(this)) MainMenuEnv::use(previous_);
}

void MainMenuSceneEnv::setLayer(ZQMainMenuLayer* layer) {
    // The slot does not keep the layer alive, and duties asked for before this call do nothing.
    layer_.reset(layer);
}

void MainMenuSceneEnv::sendDebugData() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->sendDebugData();
}

void MainMenuSceneEnv::sendDebugDataThen(std::function<void()> wayOn) {
    if (ZQMainMenuLayer* layer = layer_.get()) {
        layer->sendDebugData(std::move(wayOn));
    } else if (wayOn) {
        // Without a layer there is no report to wait for, so the continuation runs at once and the
        // caller is not left hanging. The test matters because calling an empty std::function
        // throws.
        wayOn();
    }
}

void MainMenuSceneEnv::UpdateMainMenuBottomData() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdateMainMenuBottomData();
}

void MainMenuSceneEnv::UpdateMainMenuSocialCount() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdateMainMenuSocialCount();
}

void MainMenuSceneEnv::resetMainMenuIdleTime() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->resetIdleTime();
}

void MainMenuSceneEnv::cancelMainMenuChatConnect() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->cancelChatConnect();
}

void MainMenuSceneEnv::updateMainMenuGuildBattleStatus() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdateMainMenuGuildBattleStatus();
}

void MainMenuSceneEnv::updateMainMenuStamina() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdateStaminaData();
}

void MainMenuSceneEnv::updateMainMenuPVEStamina() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdatePVEStaminaData();
}

void MainMenuSceneEnv::updateMainMenuPVPStamina() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->UpdatePVPStaminaData();
}

void MainMenuSceneEnv::showRecoverPVEEnergyPopup() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->showRecoverPVEEnergyPopup();
}

void MainMenuSceneEnv::showRecoverPVPEnergyPopup() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->showRecoverPVPEnergyPopup();
}

void MainMenuSceneEnv::createNoticeData(bool asked) {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->createNoticeData(asked);
}

void MainMenuSceneEnv::connectToChatSrv(bool guild, int mode, ChatJoinDone done) {
    // Without a layer, done is dropped uncalled, unlike wayOn in sendDebugDataThen.
    if (ZQMainMenuLayer* layer = layer_.get()) layer->connectToChatSrv(guild, mode, std::move(done));
}

void MainMenuSceneEnv::showChatTableView(bool room) {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->showChatTableView(room);
}

void MainMenuSceneEnv::flushChatMessage() {
    if (ZQMainMenuLayer* layer = layer_.get()) layer->flushChatMessage();
}
