#pragma once
// The UI framework's one way to the game: what the layout manager, the global reply receiver and
// the widgets ask of the game data, the scenes, the card composer, the main menu and the chat,
// which they cannot include. The game hands in its env when its context is made (GameContext) and
// takes it back when the context goes; tests hand in a recording double, usually a
// UiGameEnvWrapper that overrides only what the test watches.
//
// Before any env is handed in, and after it is taken back, the UI sees a game that has not
// started: no game data (setters change nothing and answer false, lookups answer 0, empty texts
// and the shared empty records), no card composer, no main menu, no chat.
//
// GL thread only, like the UI framework itself.

#include <cstdint>
#include <optional>
#include <string>

#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/CardRecords.h"

namespace Json {
class Value;
}
namespace engine {
class Node;
class Ref;
class Texture;
}  // namespace engine
class BaseTableView;
struct _ST_AVATAR;

// What the card cells show of a card the player owns.
struct OwnedCardFacts {
    int cardId = 0;
    int experience = 0;
    int overLevel = 0;
};

class UiGameEnv {
 public:
    virtual ~UiGameEnv() = default;

    // ---- Scenes and reports
    // Back to the init scene (a maintenance answer): CreateScene(1), then RunScene.
    virtual void runInitScene() = 0;
    // Offers the debug report of the last unusable server answer.
    virtual void sendDebugData() = 0;

    // ---- Game data that replies fill. Each answers false (and changes nothing) without game data.
    // The server version fields of any answer.
    [[nodiscard]] virtual bool setServerVersion(const Json::Value& reply) = 0;
    [[nodiscard]] virtual bool setIsJoinGuild(bool joined) = 0;
    [[nodiscard]] virtual bool setGuildUniqueNumber(int number) = 0;
    [[nodiscard]] virtual bool setGuildInfoBase(const Json::Value& info) = 0;
    [[nodiscard]] virtual bool setGuildInfoDefine(const Json::Value& define) = 0;
    [[nodiscard]] virtual bool setGuildOccupyPointInfo(const Json::Value& points) = 0;
    [[nodiscard]] virtual bool setGuildBoardURL(const std::string& url) = 0;
    // The guild's upgrade status ("status" of the guild status answer).
    [[nodiscard]] virtual bool setGuildInfoStatus(const Json::Value& status) = 0;
    // Replaces one exchange-house trade list (kind 1 to 4) with rows and recomputes it.
    [[nodiscard]] virtual bool setExchangeHouseTradeList(const Json::Value& rows, int kind) = 0;
    // The guild war's status as the bottom bar's mark shows it.
    [[nodiscard]] virtual bool setGuildBattleStatus(std::uint8_t status) = 0;

    // ---- Game data read. Without game data: 0 or nothing.
    // The battle zone the campaign screens are in.
    virtual int currentBattleZone() const = 0;
    // The player's unique number and the login reply's security key (requests that carry them).
    virtual int playerUniqueNumber() const = 0;
    virtual short securityKey() const = 0;
    // The server's clock now, in seconds; without game data the engine's clock.
    virtual std::int64_t serverTime() const = 0;
    // The first priority admin message, if any (the notice line shows it before its own text).
    [[nodiscard]] virtual std::optional<std::string> adminPriorityMessage() = 0;
    // The next admin message and the next activity message of the notice line, each once.
    [[nodiscard]] virtual std::optional<std::string> nextAdminMessage() = 0;
    [[nodiscard]] virtual std::optional<std::string> nextActivityMessage() = 0;
    // The locale's default font file (empty: the element's own font).
    virtual std::string defaultFont() const = 0;
    // The download server's base URL of the login answer (empty before it).
    virtual std::string downloadURL() const = 0;

    // ---- The card tables. Without game data: hasCardTables() is false, records are the shared
    // empty ones, texts empty and numbers 0 (levels 1).
    virtual bool hasCardTables() const = 0;
    // The facts of an owned card record (the game's own record; the UI never reads its fields).
    virtual OwnedCardFacts ownedCard(const _ST_AVATAR& card) const = 0;
    // The master row of a card id (the shared empty record for an unknown id).
    virtual const _ST_ZQ_CARD_INFO& cardInfo(int cardId) const = 0;
    // The level a card of the level table reaches with this experience.
    virtual int cardLevel(int experience, int levelTable) const = 0;
    // The card's name in the player's language.
    virtual std::string cardName(int cardId) const = 0;
    // The name a card line of the battle's skill information shows: the card script's display
    // name for material, treasure and strategy cards, the name and rank label for a character.
    virtual std::string cardLineName(int cardId) const = 0;
    // True for a character card id (not an item or shop card).
    virtual bool isCharacterCard(int cardId) const = 0;
    // The art file of an item card by its kind (empty for a kind without art).
    virtual std::string itemCardArt(const _ST_BAKE_ITEMCARD& bake) const = 0;
    // A skill's names: a card's own and bond skills, and an enemy's.
    virtual _ST_SKILL_NAME avatarSkillName(int skillId) const = 0;
    virtual _ST_SKILL_NAME enemySkillName(int skillId) const = 0;
    // The personal skill of a card at an over-skill level, and an enemy's fixed skill (0: none).
    virtual int avatarSkillId(int cardId, int overLevel) const = 0;
    virtual int enemySkillId(int enemyId) const = 0;

    // ---- The card composer. Without it hasCardComposer() is false and every bake answers null.
    // The textures are the composer's (cached by the record's key); the caller does not own them.
    virtual bool hasCardComposer() const = 0;
    virtual engine::Texture* bakeBigCard(const _ST_BAKE_CARD& bake) = 0;
    virtual engine::Texture* bakeDefaultCard(const _ST_BAKE_CARD& bake) = 0;
    virtual engine::Texture* bakeItemCard(const _ST_BAKE_ITEMCARD& bake) = 0;
    virtual engine::Texture* bakeDefaultItemCard(const _ST_BAKE_ITEMCARD& bake) = 0;
    virtual engine::Texture* bakeShopItemCard(const _ST_BAKE_SHOP_ITEMCARD& bake) = 0;

    // ---- The main menu (scene 3).
    // True while the main menu is the running scene.
    virtual bool isMainMenuRunning() const = 0;
    // The main menu layer's idle-time counter back to 0 (every screen change).
    virtual void resetMainMenuIdleTime() = 0;
    // Cancels the main menu layer's pending chat-connection attempt.
    virtual void cancelMainMenuChatConnect() = 0;
    // Redraws the main menu's guild-war mark.
    virtual void updateMainMenuGuildBattleStatus() = 0;

    // ---- The chat.
    // Leaves guild mode and forgets the chat's views.
    virtual void chatDeinit() = 0;
    virtual void chatSetIsGuildMode(bool on) = 0;
    // Stops polling, closes the connection, clears rooms and history.
    virtual void chatClose() = 0;
    // The data source of the chat tables (types 1, 2 and 4); null without a chat.
    virtual engine::Ref* chatObject() = 0;
    // The chat's table view (null detaches) and its room title node.
    virtual void setChatUI(BaseTableView* table) = 0;
    virtual void setChatRoomTitle(engine::Node* title) = 0;

    // The env in use: the one handed in last, else the not-started one.
    static UiGameEnv& current();
    // Hands in the env the UI uses from now on; not owned, it must stay alive until it is taken
    // back. Null takes it back (the not-started env again).
    static void use(UiGameEnv* env);
    // True when env is the one in use.
    static bool inUse(const UiGameEnv* env);
};

// Forwards every call to a target env (by default the one in use when the wrapper was made), so a
// test overrides only the calls it watches. The target must outlive the wrapper.
class UiGameEnvWrapper : public UiGameEnv {
 public:
    UiGameEnvWrapper();
    explicit UiGameEnvWrapper(UiGameEnv& target) : target_(&target) {}

    void runInitScene() override { target_->runInitScene(); }
    void sendDebugData() override { target_->sendDebugData(); }
    bool setServerVersion(const Json::Value& reply) override { return target_->setServerVersion(reply); }
    bool setIsJoinGuild(bool joined) override { return target_->setIsJoinGuild(joined); }
    bool setGuildUniqueNumber(int number) override { return target_->setGuildUniqueNumber(number); }
    bool setGuildInfoBase(const Json::Value& info) override { return target_->setGuildInfoBase(info); }
    bool setGuildInfoDefine(const Json::Value& define) override { return target_->setGuildInfoDefine(define); }
    bool setGuildOccupyPointInfo(const Json::Value& points) override {
        return target_->setGuildOccupyPointInfo(points);
    }
    bool setGuildBoardURL(const std::string& url) override { return target_->setGuildBoardURL(url); }
    bool setGuildInfoStatus(const Json::Value& status) override { return target_->setGuildInfoStatus(status); }
    bool setExchangeHouseTradeList(const Json::Value& rows, int kind) override {
        return target_->setExchangeHouseTradeList(rows, kind);
    }
    bool setGuildBattleStatus(std::uint8_t status) override { return target_->setGuildBattleStatus(status); }
    int currentBattleZone() const override { return target_->currentBattleZone(); }
    int playerUniqueNumber() const override { return target_->playerUniqueNumber(); }
    short securityKey() const override { return target_->securityKey(); }
    std::int64_t serverTime() const override { return target_->serverTime(); }
    std::optional<std::string> adminPriorityMessage() override { return target_->adminPriorityMessage(); }
    std::optional<std::string> nextAdminMessage() override { return target_->nextAdminMessage(); }
    std::optional<std::string> nextActivityMessage() override { return target_->nextActivityMessage(); }
    std::string defaultFont() const override { return target_->defaultFont(); }
    std::string downloadURL() const override { return target_->downloadURL(); }
    bool hasCardTables() const override { return target_->hasCardTables(); }
    OwnedCardFacts ownedCard(const _ST_AVATAR& card) const override { return target_->ownedCard(card); }
    const _ST_ZQ_CARD_INFO& cardInfo(int cardId) const override { return target_->cardInfo(cardId); }
    int cardLevel(int experience, int levelTable) const override {
        return target_->cardLevel(experience, levelTable);
    }
    std::string cardName(int cardId) const override { return target_->cardName(cardId); }
    std::string cardLineName(int cardId) const override { return target_->cardLineName(cardId); }
    bool isCharacterCard(int cardId) const override { return target_->isCharacterCard(cardId); }
    std::string itemCardArt(const _ST_BAKE_ITEMCARD& bake) const override { return target_->itemCardArt(bake); }
    _ST_SKILL_NAME avatarSkillName(int skillId) const override { return target_->avatarSkillName(skillId); }
    _ST_SKILL_NAME enemySkillName(int skillId) const override { return target_->enemySkillName(skillId); }
    int avatarSkillId(int cardId, int overLevel) const override { return target_->avatarSkillId(cardId, overLevel); }
    int enemySkillId(int enemyId) const override { return target_->enemySkillId(enemyId); }
    bool hasCardComposer() const override { return target_->hasCardComposer(); }
    engine::Texture* bakeBigCard(const _ST_BAKE_CARD& bake) override { return target_->bakeBigCard(bake); }
    engine::Texture* bakeDefaultCard(const _ST_BAKE_CARD& bake) override { return target_->bakeDefaultCard(bake); }
    engine::Texture* bakeItemCard(const _ST_BAKE_ITEMCARD& bake) override { return target_->bakeItemCard(bake); }
    engine::Texture* bakeDefaultItemCard(const _ST_BAKE_ITEMCARD& bake) override {
        return target_->bakeDefaultItemCard(bake);
    }
    engine::Texture* bakeShopItemCard(const _ST_BAKE_SHOP_ITEMCARD& bake) override {
        return target_->bakeShopItemCard(bake);
    }
    bool isMainMenuRunning() const override { return target_->isMainMenuRunning(); }
    void resetMainMenuIdleTime() override { target_->resetMainMenuIdleTime(); }
    void cancelMainMenuChatConnect() override { target_->cancelMainMenuChatConnect(); }
    void updateMainMenuGuildBattleStatus() override { target_->updateMainMenuGuildBattleStatus(); }
    void chatDeinit() override { target_->chatDeinit(); }
    void chatSetIsGuildMode(bool on) override { target_->chatSetIsGuildMode(on); }
    void chatClose() override { target_->chatClose(); }
    engine::Ref* chatObject() override { return target_->chatObject(); }
    void setChatUI(BaseTableView* table) override { target_->setChatUI(table); }
    void setChatRoomTitle(engine::Node* title) override { target_->setChatRoomTitle(title); }

 private:
    UiGameEnv* target_;
};

// Hands env in while it lives and puts back the env that was in use before (tests).
class ScopedUiGameEnv {
 public:
    explicit ScopedUiGameEnv(UiGameEnv& env);
    ~ScopedUiGameEnv();
    ScopedUiGameEnv(const ScopedUiGameEnv&) = delete;
    ScopedUiGameEnv& operator=(const ScopedUiGameEnv&) = delete;

 private:
    UiGameEnv* previous_;
};
