/*
 * Answers the UI framework's questions and passes its updates on, working against the one
 * GameContext given at construction. Guild, trade and chat updates go from the UI side into the
 * game; the const queries hand back time, card and menu facts. The class adds no state of its own
 * beyond a reference, so whatever these calls share lives behind that context.
 */
#pragma once
// What the UI framework sees of the game (UiGameEnv) while the game context lives: the context's
// scenes, the player's game data and master tables, the card composer, and the main menu and chat
// through their own env (MainMenuEnv). GameContext makes it and hands it in. GL thread only.

#include "manager/UiGameEnv.h"

// Only a reference is kept, so this declaration is enough and the header does not pull in the
// context's own.
class GameContext;

class GameUiEnv final : public UiGameEnv {
 public:
    // Binds the reference without reading through it, so the context may still be under
    // construction here.
    explicit GameUiEnv(GameContext& context) : context_(context) {}

    void runInitScene() override;
    void sendDebugData() override;
    bool setServerVersion(const Json::Value& reply) override;
    bool setIsJoinGuild(bool joined) override;
    bool setGuildUniqueNumber(int number) override;
    bool setGuildInfoBase(const Json::Value& info) override;
    bool setGuildInfoDefine(const Json::Value& define) override;
    bool setGuildOccupyPointInfo(const Json::Value& points) override;
    bool setGuildBoardURL(const std::string& url) override;
    bool setGuildInfoStatus(const Json::Value& status) override;
    bool setExchangeHouseTradeList(const Json::Value& rows, int kind) override;
    bool setGuildBattleStatus(std::uint8_t status) override;
    int currentBattleZone() const override;
    int playerUniqueNumber() const override;
    short securityKey() const override;
    std::int64_t serverTime() const override;
    // An empty optional differs from an empty string, so test for a value before using the text.
    std::optional<std::string> adminPriorityMessage() override;
    std::optional<std::string> nextAdminMessage() override;
    std::optional<std::string> nextActivityMessage() override;
    std::string defaultFont() const override;
    std::string downloadURL() const override;
    bool hasCardTables() const override;
    OwnedCardFacts ownedCard(const _ST_AVATAR& card) const override;
    // Returning a reference leaves no way to report an unknown id, and the record must outlive the
    // call.
    const _ST_ZQ_CARD_INFO& cardInfo(int cardId) const override;
    int cardLevel(int experience, int levelTable) const override;
    std::string cardName(int cardId) const override;
    std::string cardLineName(int cardId) const override;
    bool isCharacterCard(int cardId) const override;
    std::string itemCardArt(const _ST_BAKE_ITEMCARD& bake) const override;
    _ST_SKILL_NAME avatarSkillName(int skillId) const override;
    _ST_SKILL_NAME enemySkillName(int skillId) const override;
    int avatarSkillId(int cardId, int overLevel) const override;
    int enemySkillId(int enemyId) const override;
    bool hasCardComposer() const override;
    engine::Texture* bakeBigCard(const _ST_BAKE_CARD& bake) override;
    engine::Texture* bakeDefaultCard(const _ST_BAKE_CARD& bake) override;
    engine::Texture* bakeItemCard(const _ST_BAKE_ITEMCARD& bake) override;
    engine::Texture* bakeDefaultItemCard(const _ST_BAKE_ITEMCARD& bake) override;
    engine::Texture* bakeShopItemCard(const _ST_BAKE_SHOP_ITEMCARD& bake) override;
    bool isMainMenuRunning() const override;
    void resetMainMenuIdleTime() override;
    void cancelMainMenuChatConnect() override;
    void updateMainMenuGuildBattleStatus() override;
    void chatDeinit() override;
    void chatSetIsGuildMode(bool on) override;
    void chatClose() override;
    engine::Ref* chatObject() override;
    void setChatUI(BaseTableView* table) override;
    void setChatRoomTitle(engine::Node* title) override;

 private:
    // Not owned, and cannot be rebound. Constness does not pass through a reference, so const
    // methods can still call non-const ones on the context.
    GameContext& context_;
};
