/*
 * Holds the one pointer through which callers reach the running game's data and actions, with a
 * fallback that answers when none is installed. current() returns the installed environment or
 * that fallback, so its callers get a reference either way. use() swaps the pointer without taking
 * ownership, ScopedUiGameEnv does so for a scope and then puts the old pointer back, and
 * UiGameEnvWrapper remembers what was current when it was built.
 */
#include "manager/UiGameEnv.h"

#include "platform/Timer.h"

namespace {

// A game that has not started: no game data, no composer, no main menu, no chat.
class NotStartedUiGameEnv final : public UiGameEnv {
 public:
    void runInitScene() override {}
    void sendDebugData() override {}
    // The false answers of these setters mean the value was dropped; nothing is kept for a game
    // that starts later.
    bool setServerVersion(const Json::Value&) override { return false; }
    bool setIsJoinGuild(bool) override { return false; }
    bool setGuildUniqueNumber(int) override { return false; }
    bool setGuildInfoBase(const Json::Value&) override { return false; }
    bool setGuildInfoDefine(const Json::Value&) override { return false; }
    bool setGuildOccupyPointInfo(const Json::Value&) override { return false; }
    bool setGuildBoardURL(const std::string&) override { return false; }
    bool setGuildInfoStatus(const Json::Value&) override { return false; }
    bool setExchangeHouseTradeList(const Json::Value&, int) override { return false; }
    bool setGuildBattleStatus(std::uint8_t) override { return false; }
    int currentBattleZone() const override { return 0; }
    int playerUniqueNumber() const override { return 0; }
    short securityKey() const override { return 0; }
    // Time still has to move before the game starts, so this asks Timer instead of giving a fixed
    // number.
    std::int64_t serverTime() const override { return Timer::getCurTime(); }
    std::optional<std::string> adminPriorityMessage() override { return std::nullopt; }
    std::optional<std::string> nextAdminMessage() override { return std::nullopt; }
    std::optional<std::string> nextActivityMessage() override { return std::nullopt; }
    std::string defaultFont() const override { return std::string(); }
    std::string downloadURL() const override { return std::string(); }
    bool hasCardTables() const override { return false; }
    OwnedCardFacts ownedCard(const _ST_AVATAR&) const override { return OwnedCardFacts(); }
    // The result is a reference, so the empty record is static; every card number gets this same
    // object.
    const _ST_ZQ_CARD_INFO& cardInfo(int) const override {
        static const _ST_ZQ_CARD_INFO empty;
        return empty;
    }
    int cardLevel(int, int) const override { return 1; }
    std::string cardName(int) const override { return std::string(); }
    std::string cardLineName(int) const override { return std::string(); }
    bool isCharacterCard(int) const override { return false; }
    std::string itemCardArt(const _ST_BAKE_ITEMCARD&) const override { return std::string(); }
    _ST_SKILL_NAME avatarSkillName(int) const override { return _ST_SKILL_NAME(); }
    _ST_SKILL_NAME enemySkillName(int) const override { return _ST_SKILL_NAME(); }
    int avatarSkillId(int, int) const override { return 0; }
    int enemySkillId(int) const override { return 0; }
    bool hasCardComposer() const override { return false; }
    engine::Texture* bakeBigCard(const _ST_BAKE_CARD&) override { return nullptr; }
    engine::Texture* bakeDefaultCard(const _ST_BAKE_CARD&) override { return nullptr; }
    engine::Texture* bakeItemCard(const _ST_BAKE_ITEMCARD&) override { return nullptr; }
    engine::Texture* bakeDefaultItemCard(const _ST_BAKE_ITEMCARD&) override { return nullptr; }
    engine::Texture* bakeShopItemCard(const _ST_BAKE_SHOP_ITEMCARD&) override { return nullptr; }
    bool isMainMenuRunning() const override { return false; }
    void resetMainMenuIdleTime() override {}
    void cancelMainMenuChatConnect() override {}
    void updateMainMenuGuildBattleStatus() override {}
    void chatDeinit() override {}
    void chatSetIsGuildMode(bool) override {}
    void chatClose() override {}
    engine::Ref* chatObject() override { return nullptr; }
    void setChatUI(BaseTableView*) override {}
    void setChatRoomTitle(engine::Node*) override {}
};

// Built on the first call, so current() also works while globals of other source files are still
// being set up.
NotStartedUiGameEnv& notStarted() {
    static NotStartedUiGameEnv env;
    return env;
}

// Not owned: whoever calls use() keeps the object alive until another pointer replaces it. Null
// means the not-started environment answers.
UiGameEnv* inUseEnv = nullptr;

}  // namespace

UiGameEnv& UiGameEnv::current() {
    return inUseEnv ? *inUseEnv : notStarted();
}

void UiGameEnv::use(UiGameEnv* env) {
    inUseEnv = env;
}

bool UiGameEnv::inUse(const UiGameEnv* env) {
    // Without the null test, inUse(nullptr) would be true while nothing is installed, as both
    // pointers are null.
    return env && inUseEnv == env;
}

// The target is taken once, so a later use() does not change it. Build a wrapper before installing
// it, or it would point at itself.
UiGameEnvWrapper::UiGameEnvWrapper() : target_(&UiGameEnv::current()) {}

// Saves the raw pointer and not current(): with nothing installed previous_ is null, and the
// destructor goes back to that state instead of installing the not-started object.
ScopedUiGameEnv::ScopedUiGameEnv(UiGameEnv& env) : previous_(inUseEnv) {
    UiGameEnv::use(&env);
}

// Scopes have to end in the reverse order of their start. If A and then B are opened and A ends
// first, B's destructor puts A's environment back after A is gone.
ScopedUiGameEnv::~ScopedUiGameEnv() {
    UiGameEnv::use(previous_);
}
