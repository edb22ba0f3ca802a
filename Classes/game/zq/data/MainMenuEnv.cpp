/*
 * Holds one process-wide pointer to the env in use and substitutes a shared do-nothing object
 * while that pointer is null. Callers can therefore go through current() without a null check,
 * though chatObject() may still give null. The pointer is neither owned nor locked, so whoever
 * hands in an env must take it back before destroying it.
 */
#include "game/zq/data/MainMenuEnv.h"

namespace {

class AbsentMainMenuEnv final : public MainMenuEnv {
 public:
    void sendDebugData() override {}
    void UpdateMainMenuBottomData() override {}
    void UpdateMainMenuSocialCount() override {}
    void updateMainMenuStamina() override {}
    void updateMainMenuPVEStamina() override {}
    void updateMainMenuPVPStamina() override {}
    void showRecoverPVEEnergyPopup() override {}
    void showRecoverPVPEnergyPopup() override {}
    void createNoticeData(bool) override {}
    void resetMainMenuIdleTime() override {}
    void cancelMainMenuChatConnect() override {}
    void updateMainMenuGuildBattleStatus() override {}
    // done is dropped without being run, so a caller must not depend on it while no env is handed
    // in.
    void connectToChatSrv(bool, int, ChatJoinDone) override {}
    void showChatTableView(bool) override {}
    void flushChatMessage() override {}
    void chatDeinit() override {}
    void chatSetIsGuildMode(bool) override {}
    void chatClose() override {}
    engine::Ref* chatObject() override { return nullptr; }
    void setChatUI(BaseTableView*) override {}
    void setChatRoomTitle(engine::Node*) override {}
};

AbsentMainMenuEnv& absent() {
    static AbsentMainMenuEnv env;
    return env;
}

MainMenuEnv* inUseEnv = nullptr;

}  // namespace

MainMenuEnv& MainMenuEnv::current() {
    return inUseEnv ? *inUseEnv : absent();
}

void MainMenuEnv::use(MainMenuEnv* env) {
    inUseEnv = env;
}

bool MainMenuEnv::inUse(const MainMenuEnv* env) {
    // Without the null test, a null env would count as in use whenever nothing is handed in, since
    // both pointers are null then.
    return env && inUseEnv == env;
}
