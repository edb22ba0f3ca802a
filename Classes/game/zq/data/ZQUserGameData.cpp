/*
 * Ties the player's profile, card, map, team, guild and battle tables into one object and offers
 * that object's data to the purchase, string and network managers. The constructor links the
 * tables to each other with raw pointers and callbacks, opens the key-value store, then installs
 * the platform hooks; initXmData afterwards fills the tables from their files. Hooks that may
 * outlive the object share one pointer cell, which the destructor sets to null, so they test the
 * cell before following it. The remaining methods keep the refresh clock, look up item counts, and
 * pass updates to the main menu when it is the current scene.
 */
#include "game/zq/data/ZQUserGameData.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/AbsScene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/LocalPendingPurchaseStore.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQProfileLinks.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/NetworkManager.h"
#include "manager/RequestDataSource.h"
#include "manager/StringManager.h"
#include "platform/CCInAppPurchase.h"
#include "platform/Timer.h"

namespace {

// The store's "LANGUAGE" for the string table, while the store exists.
class StoreLanguage : public StringTableLanguage {
 public:
    explicit StoreLanguage(std::shared_ptr<AbsUserGameData*> store) : store_(std::move(store)) {}
    std::string languagePath() const override {
        // The cell is read on every call, since the game data may have gone since the last one. A
        // missing key gives null, which must not be turned into a std::string, so both cases end
        // as an empty path.
        AbsUserGameData* store = *store_;
        const char* path = store ? store->getCharValue("LANGUAGE") : nullptr;
        return path ? path : std::string();
    }

 private:
    std::shared_ptr<AbsUserGameData*> store_;
};

// What the request builders read of the game data (identity, store texts, the nickname and the
// material cards' names), while the game data exists.
class GameDataRequestSource : public RequestDataSource {
 public:
    GameDataRequestSource(std::shared_ptr<AbsUserGameData*> store, ZQUserCommonData* profile,
                          ZQTheOtherCardData* otherCards, const ZQItemData* items)
        : store_(std::move(store)), profile_(profile), otherCards_(otherCards), items_(items) {}

    // Answers 0 once the game data is gone; the test has to come before profile_ is followed.
    int GetPlayerUniqueNumber() const override { return *store_ ? profile_->GetPlayerUniqueNumber() : 0; }
    short GetSecurityKey() const override { return *store_ ? profile_->GetSecurityKey() : 0; }
    int getPlatformEnum() const override { return items_->getPlatformEnum(); }
    std::string getCharValue(const std::string& key) const override {
        AbsUserGameData* store = *store_;
        const char* value = store ? store->getCharValue(key) : nullptr;
        return value ? value : std::string();
    }
    std::string GetNickName() const override { return *store_ ? profile_->GetNickName() : std::string(); }
    std::string getMaterialCardName(int slMaterialXmlUnique) const override {
        if (!*store_) return std::string();
        // The name takes two lookups: the material card's row gives a script id, and the script
        // row with that id holds the name.
        const int script = otherCards_->getZQMaterialCardInfobyID(slMaterialXmlUnique).scriptId;
        return otherCards_->getZQCardScriptbyID(script).name;
    }

 private:
    std::shared_ptr<AbsUserGameData*> store_;
    // Points at a member of the game data object, so it dangles as soon as that object is
    // destroyed; the cell in store_ tells whether it may still be used.
    ZQUserCommonData* profile_;
    ZQTheOtherCardData* otherCards_;
    const ZQItemData* items_;
};

// The main menu, while it is the current scene; null in any other scene.
MainMenuEnv* mainMenu() {
    // The scene id is tested first, so MainMenuEnv::current() is not called in other scenes.
    return GameContext::getCtx()->getSceneID() == kSceneMainMenu ? &MainMenuEnv::current() : nullptr;
}

}  // namespace

// What the profile asks of the other tables of this aggregate.
class ZQUserGameData::Links : public ZQProfileLinks, public ZQGuideData::Progress {
 public:
    // Only keeps the pointer. It runs from the initialiser list of the ZQUserGameData constructor,
    // so it must not read the tables yet.
    explicit Links(ZQUserGameData* data) : data_(data) {}

    int playerUniqueNumber() const override { return data_->m_UserCommonData.GetPlayerUniqueNumber(); }
    int newestMapId() const override { return data_->m_MapInfoData.getNewMapID(); }
    // The level is worked out from the PVE experience on each call, so it follows every change of
    // experience without a copy to keep in step.
    int playerLevel() const override {
        return data_->m_PlayerData.getPlayerLevelbyEXP(data_->m_UserCommonData.GetPVEExp());
    }
    int treasureCompleteCount() const override { return data_->m_UserCommonData.GetTreasureCompleteCount(); }

    int cardType(int cardId) override { return ZQcardInfoData::getCardTypebyID(cardId); }
    void cardObtained(int cardId) override { data_->updateAchievement(cardId); }
    int scheduleStaminaFull(int delaySeconds) override {
        return data_->m_PushNotificationData.checkPNs(kStaminaFullNotification, 0, delaySeconds, 0, true);
    }
    int compositionDeckIndex(bool pvp) override {
        return (pvp ? data_->m_PVPTeamData : data_->m_TeamData).getCompositionDeckIndex();
    }
    void setCompositionDeckIndex(bool pvp, int index) override {
        // A deck index is 0 (none) or 1..3; anything else is no deck.
        const int deck = index >= 0 && index <= ZQTeamData::kDeckCount ? index : 0;
        (pvp ? data_->m_PVPTeamData : data_->m_TeamData).setCompositionDeckIndex(static_cast<std::uint8_t>(deck));
    }
    void ownedCardsReplaced(const std::vector<_ST_AVATAR>& cards) override {
        data_->updateHistoryMarks(cards, false);
    }

 private:
    static constexpr int kStaminaFullNotification = 5;

    ZQUserGameData* data_;
};

// The platform hooks this object installed, so the destructor takes back only its own.
class ZQUserGameData::Installed {
 public:
    // One heap cell holding this object's address. The hooks share ownership of the cell, not of
    // the game data, so the cell can still be read after the object has gone and then holds null.
    std::shared_ptr<AbsUserGameData*> alive;
    // Kept so that the destructor can compare addresses and see whether the network manager still
    // uses this very source.
    std::shared_ptr<RequestDataSource> requests;
};

// The links object is built before the body runs because the profile and the guide data receive
// its raw pointer in the first two lines.
ZQUserGameData::ZQUserGameData() : m_pLinks(std::make_unique<Links>(this)) {
    m_UserCommonData.setLinks(m_pLinks.get());
    m_GuideData.setProgress(m_pLinks.get());
    m_UserPVPData.setCardTable(&m_CardInfoData);
    // Costs are looked up anew on each call, one entry per owned card in list order, so duplicates
    // stay: cards costing 3, 5 and 3 give {3, 5, 3}. The lambda captures this, which is why the
    // destructor clears it.
    m_UserBattleData.setStrategyCardCosts([this] {
        std::vector<int> costs;
        for (const _ST_AVATAR& card : m_UserCommonData.GetListSecretPlan()) {
            costs.push_back(m_TheOtherCardData.getZQSecretPlanCardInfobyID(card.cardId).cost);
        }
        return costs;
    });
    m_CardInfoData.setPlayerSource(&m_UserCommonData);
    m_MapInfoData.setPlayerSource(&m_UserCommonData);
    m_MapInfoData.setCardTable(&m_CardInfoData);
    m_TeamData.setCardTable(&m_CardInfoData);
    m_PVPTeamData.setCardTable(&m_CardInfoData);
    m_CardInfoData.setTeams(&m_TeamData, &m_PVPTeamData);
    m_GuildData.setServerClock([this] { return m_UserCommonData.GetCurrentDeviceTimeToServerTime(); });
    // Opened before the store is handed to the two tables and to the platform hooks below, so that
    // none of them is given an unopened one.
    openStore(kStoreFileName);
    m_ZipFileDownloadListData.setLocalStore(this);
    m_StoryInfoData.setLocalStore(this);
    m_strNewAvatars.clear();
    m_tMapEventRefreshTime = 0;
    // The refresh clock starts at construction, so GetRefreshTime counts from here until
    // SetRefreshTime is first called.
    m_tLastRefreshTime = Timer::getCurTime();

    m_pInstalled = std::make_unique<Installed>();
    m_pInstalled->alive = std::make_shared<AbsUserGameData*>(this);
    CCInAppPurchase::setPendingPurchaseStore(
        std::make_unique<LocalPendingPurchaseStore>(m_pInstalled->alive));
    StringManager::getStringManager()->setLanguageSource(
        std::make_unique<StoreLanguage>(m_pInstalled->alive));
    m_pInstalled->requests = std::make_shared<GameDataRequestSource>(m_pInstalled->alive, &m_UserCommonData,
                                                                     &m_TheOtherCardData, &m_ItemData);
    NetworkManager::getNetworkManager()->setDataSource(m_pInstalled->requests);
    // Captures the shared cell and the profile's address instead of this; the profile is read only
    // after the cell shows that the object still exists.
    CCInAppPurchase::setPlayerNumberSource([alive = m_pInstalled->alive, profile = &m_UserCommonData]() {
        return *alive ? profile->GetPlayerUniqueNumber() : 0;
    });
}

ZQUserGameData::~ZQUserGameData() {
    // The cast gives null when another kind of store is installed, and usesStore then checks that
    // it works on this object's cell. A store set up by someone else is left in place.
    auto* purchases = dynamic_cast<LocalPendingPurchaseStore*>(&CCInAppPurchase::pendingPurchaseStore());
    if (purchases && purchases->usesStore(m_pInstalled->alive)) {
        // The proofs stay in the store's file; for the rest of the run they are kept in memory.
        CCInAppPurchase::setPendingPurchaseStore(std::make_unique<InMemoryPendingPurchaseStore>());
    }
    *m_pInstalled->alive = nullptr;
    NetworkManager* network = NetworkManager::getNetworkManager();
    // Taken out only if it is still ours. If a second game data object had installed its source in
    // the meantime, clearing it would cut off the live one.
    if (&network->dataSource() == m_pInstalled->requests.get()) network->setDataSource(nullptr);
    // Members are destroyed one after another once this body ends, so the pointers between them
    // are cleared first; otherwise a table could reach one that is already gone.
    m_StoryInfoData.setLocalStore(nullptr);
    m_ZipFileDownloadListData.setLocalStore(nullptr);
    m_PVPTeamData.setCardTable(nullptr);
    m_CardInfoData.setTeams(nullptr, nullptr);
    m_TeamData.setCardTable(nullptr);
    m_MapInfoData.setCardTable(nullptr);
    m_MapInfoData.setPlayerSource(nullptr);
    m_CardInfoData.setPlayerSource(nullptr);
    m_UserCommonData.setLinks(nullptr);
    m_UserBattleData.setStrategyCardCosts(nullptr);
    m_UserPVPData.setCardTable(nullptr);
}

void ZQUserGameData::initXmData() {
    // The order matters: later tables read earlier ones (the map states the card table's enemies,
    // the achievements the collections), and the battle configuration comes last.
    m_pGameIsPlayingDoc = getXmlDocWithFile("ZQGameIsPlaying.xml", &m_bGameIsPlayingWritable);
    m_pBattleDataDoc = getXmlDocWithFile("ZQBattleData.xml", &m_bBattleDataWritable);
    m_pOriginalBattleDataDoc = getXmlDocWithFile("ZQOriginalBattleData.xml", &m_bOriginalBattleDataWritable);
    m_MapInfoData.initXmData();
    m_ItemData.initXmData();
    m_LocaleData.initData();
    m_CommunityURLData.initXmlData();
    m_UserRankingData.ZQLoadXml(DataTableFiles::kRankingMapPoint.path, true, true);
    m_SoulStarPriceTableData.initXmlData();
    m_CardInfoData.initXmData();
    m_TheOtherCardData.initXmlData();
    m_MessageInfoData.initXmlData();
    m_CouponEventData.initXmlData();
    m_DailyLoginBonusInfoData.initXmlData();
    m_PlayerData.initXmData();
    m_GuildData.initXmlData();
    m_StoryInfoData.initXmlData();
    m_TutorialData.initXmlData();
    m_TeamData.initTeamData();
    m_PVPTeamData.initTeamData();
    m_ExchangeData.initXmlData();
    // The achievement counters go back to zero, so a second call of this method does not carry
    // over old counts or points.
    m_arrNewAchievement.fill(0);
    m_nNewAchievementTotal = 0;
    m_nAchievementPoint = 0;
    m_nLastAchievementPoint = 0;
    m_AchievementPairedCardData.initXmlData();
    m_AchievementStoryData.initXmlData();
    m_AchievementIdiomData.initXmlData();
    m_AchievementChronicleData.initXmlData();
    m_PushNotificationData.initXmlData();
    // The battle configuration lives in a shared instance and not in a member, so this load
    // changes state outside this object.
    ZQBattleInfo::share()->initXmlData();
    engine::trace::emit("game_data_loaded", {});
}

ZQUserGameData::Time ZQUserGameData::GetRefreshTime() const {
    // Time elapsed since the last refresh mark, not a point in time.
    return Timer::getCurTime() - m_tLastRefreshTime;
}

void ZQUserGameData::SetRefreshTime() {
    m_tLastRefreshTime = Timer::getCurTime();
}

void ZQUserGameData::SetForceRefreshTime(Time seconds) {
    // Moves the mark into the past so that the data looks older. With the mark at 1000 and the
    // clock at 1100 the age is 100; passing 50 moves the mark to 950 and the age becomes 150.
    m_tLastRefreshTime -= seconds;
}

std::int32_t ZQUserGameData::GetNewAchievement(int family) const {
    // The bounds are tested while the value is still signed; a negative family cast to size_t
    // would become a huge index.
    if (family < 0 || family >= kAchievementFamilies) return 0;
    return m_arrNewAchievement[static_cast<std::size_t>(family)];
}

// Maps a gift kind to the amount now held, taken from the profile, the guild data or this object's
// own achievement points. An unknown kind gives 0, which a caller can't tell from holding none.
int ZQUserGameData::getItemCountByType(int kind) {
    const ZQUserCommonData& profile = m_UserCommonData;
    switch (kind) {
        case kGiftPremiumCurrency:
            return profile.GetRazideRadeCount();
        case kGiftPVEStamina:
            return profile.GetPVEStaminaNow();
        case kGiftGameMoney:
            return profile.GetGameMoney();
        case kGiftFriendPoint:
            return profile.GetFriendPoint();
        case kGiftFreeCoupon:
            return profile.GetFreeCoupon();
        case kGiftPremiumCoupon:
            return profile.GetPremiumCoupon();
        case kGiftPVPStamina:
            return profile.GetPVPStaminaNow();
        case kGiftPVPPoint:
            return profile.GetPVPPoint();
        case kGiftShieldItem:
            return profile.GetShieldItem();
        case kGiftCardSlot:
            // For card slots the answer is the maximum, not the number of slots used or free.
            return profile.GetCardSlotMax();
        case kGiftAchievementPoint:
            return m_nAchievementPoint;
        case kGiftPlayerGuildGoods:
            return m_GuildData.getPlayerGoodsNow();
        case kGiftGuildGoods:
            return m_GuildData.getGuildGoodsNow();
        default:
            return 0;
    }
}

void ZQUserGameData::sendDebugData() {
    if (MainMenuEnv* menu = mainMenu()) menu->sendDebugData();
}

void ZQUserGameData::updateMainMenuBottmLayer() {
    if (MainMenuEnv* menu = mainMenu()) menu->UpdateMainMenuBottomData();
}

void ZQUserGameData::UpdateMainMenuNewGiftCount(std::int32_t count) {
    // Stored whatever the scene, so the count is kept even when no menu is there to show it. It
    // comes before the menu call because that call is not handed the number.
    m_UserCommonData.SetGiftCount(count);
    if (MainMenuEnv* menu = mainMenu()) menu->UpdateMainMenuSocialCount();
}

bool ZQUserGameData::getIsTutorialComplete() {
    return m_TutorialData.getIsTutorialComplete();
}
void ZQUserGameData::ResetTotalSecretPlan() {
    m_UserBattleData.ResetTotalSecretPlan();
}
