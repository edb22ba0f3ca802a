#pragma once
// The world map ("ZQ/en/xml/ZQBattleMap_MiddleDialog.xml", BATTLEMAP): the campaign's front door.
// A map picture (the MapSprite 200) that drags and zooms, with one spot a zone (marker groups
// 1000, 2000, ...: spots 200 + j and, in the label group 1000, names 300 + j, each naming its zone
// in "name"), and a button panel (1000): the ranking zone (105), PVP (106), the special maps
// (107, 117), zoom in and out (108, 109), the ranking (110), the present box (111, in the top
// bar's remote panel) and the daily missions (112, badge 400).
//
// Entry chain, strictly in order: the daily-mission status (through the global receiver), the
// social-network friends on the map (sign-in types 1 and 3 only), the event and special maps
// (at most once per 600 s of server time, the stamp kept in the game data), then the end of the
// chain: the first-visit tutorial, a guide's next step, or the one-time app-review offer. An
// answer that fails stops the chain with its popup, whose OK leaves for the back target; the
// stored map lists and their stamp change only on a successful answer.
//
// First visit (no map cleared): no status request, the bottom bar and the top bar's back and
// shop buttons disabled, the panel dead, five tutorial lines and then the arrow over the first
// zone; only a zone spot leads on. Before each departure into the zone and field screens the map
// is saved as "ZQ/Image/viewingMap.jpg".
//
// Friends and ranking: the social sign-ins' friends stand on the map as folding icon lists (each
// marker group's group 2000, lists 200 + i naming their zone), ranked by the map each reached. A
// friend icon or the panel's 110 opens the ranking popup "ZQ/en/xml/ZQBattleMap_LankingsList.xml":
// one category a tab (kind, period, sub-period; its code sent as the rank type), the rows
// numbered with shared ranks and the player's own row below them, the PVP reward tables read from
// "ZQ/<locale>/data/ZQ_RankingReward_week.xml" and "_day.xml", and the countdown to the running
// period's reset. A row's button opens that player's profile, which comes back here. GL thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/campaign/WorldMapRanking.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;
struct DailyMissionReward;
class MapSprite;
class TiXmlDocument;
namespace screenkit {
struct ReplyResult;
}

class ZQMovingMapMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // What the popup buttons carry.
    enum PopupAction : int {
        kBackTarget = 105,
        kTeamScreen = 106,
        kStrategyCardSale = 107,
        kFriendsAgain = 108,
        kRankingAgain = 109,
        kAppReview = 110,
        kClose = 111,
    };
    static constexpr int kTutorialLines = 5;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQMovingMapMiddleDialog() override;

    std::string className() const override { return "ZQMovingMapMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuTutorialPopupCallback(engine::Ref* sender);
    // A zone spot's touch (event, zone, x, y): true when it took the touch.
    bool targerSpriteCallback(int event, int zone, float x, float y);

    void saveBakeViewingMap();
    void showNotiPopup();
    void showTutorialPopup();

    // The chain's notification and replies.
    void res_Quest_Goal_StatusGet(engine::Ref* object);
    void res_snsfriend_maplist_get(CCHttpData* reply);
    void res_load_eventmapdata(CCHttpData* reply);
    void res_load_specialmapdata(CCHttpData* reply);
    void res_snsreward(CCHttpData* reply);

    // The present box (top bar 51000 / 1000 / 47000: box 111, blink 202, ready 203, label 330).
    void updatePresentBoxUI();
    void schedule_PresentCoolTimeTimer(float dt);
    void res_buy_avatar_present(CCHttpData* reply);
    void menuEffPopupCallback(engine::Ref* sender);
    void callfunc_EffectEnd();

    // Friends on the map and the ranking popup (ZQMovingMapMiddleDialog_ranking.cpp).
    // A friend icon's touch (event, its list's first rank, x, y): event 1 opens the ranking.
    bool targerSpriteSNSCallback(int event, int id, float x, float y);
    void menuRankingPopupCallback(engine::Ref* sender);
    void updateMenu();
    void res_snsfriendrankinglist_get(CCHttpData* reply);
    void sortRankingListNDrawMyRank();
    // Fills a player row (part) of row (-1: the player's own panel).
    void drawUserData(engine::Node* part, int row, const _ST_SNSFRIENDRANKING& player);
    void drawRewardData(DefaultDialog* cell, int row);
    // A long touch (event 3) on a card of the ranking popup: id -1 the player's leader, a reward
    // card's id × 10000, else the row.
    bool targetSpriteSNSListCallback(int event, int id, float x, float y);
    void schedule_ResetTimeTimer(float dt);

    const std::vector<_ST_SNSFRIENDONMAP>& friendsOnMap() const { return m_vecFriendsOnMap; }
    const std::vector<_ST_SNSFRIENDRANKING>& rankingRows() const { return m_vecRanking; }
    const worldmapranking::Category& rankingCategory() const { return m_category; }
    std::int64_t resetCountdown() const { return m_nResetCountdown; }

    bool isFirstVisit() const { return m_bFirstVisit; }
    int tutorialStep() const { return m_nTutorialStep; }

 private:
    explicit ZQMovingMapMiddleDialog(MiddleDialogArgs&& args);

    MapSprite* mapWidget() const;
    engine::Node* panel() const;
    // The top bar's remote panel (51000 / 1000 / 47000); null when the bar has none.
    engine::Node* remotePanel() const;
    void placePanel();
    void setUpMiniMap();
    void setUpMarkers();
    void setUpLabels(engine::Node* group);
    void setUpSpots(engine::Node* group);
    void showBadge();
    void enterFirstVisit();

    void askStatus();
    void sendMapPackets();
    void refreshMaps();
    // Stores the lists and the stamp of a successful map answer; false when it failed (its popup
    // is open and the chain stops).
    bool applyMapReply(const char* command, CCHttpData* reply);
    // Both capacity checks of a departure: false, with the refusal popup open, when one is full.
    bool checkCardRoom();
    void showPopup(const char* layout, const std::string& text, int yesId, int noId, bool errorSound);
    void nextTutorialLine();
    void placeArrow();
    void leaveFor(const std::string& layout);
    void openWaiting();
    void closeWaiting();

    // Present box.
    void pressPresentBox();
    void showPresentReady();
    void presentEffectStarted(const Json::Value& reply);
    DailyMissionReward lastGift() const;

    // Friends and ranking.
    void placeFriendIcons();
    void openRankingPopup(bool fromPanel);
    void askRanking();
    void stopResetCountdown();
    void openRankingRetry(const std::string& text);
    PopupDialog* rankingPopup() const;
    _ST_SNSFRIENDRANKING readRankingRow(const Json::Value& element) const;
    _ST_SNSFRIENDRANKING ownRankingRow() const;
    _ST_AVATAR ownLeaderCard() const;
    const TiXmlElement* rewardTable() const;

    std::vector<_ST_SNSFRIENDONMAP> m_vecFriendsOnMap;
    std::vector<_ST_SNSFRIENDRANKING> m_vecRanking;
    Json::Value m_myInfo;
    worldmapranking::Category m_category;
    std::unique_ptr<TiXmlDocument> m_pRewardDay;
    std::unique_ptr<TiXmlDocument> m_pRewardWeek;
    engine::WeakRef<PopupDialog> m_ranking;
    std::int64_t m_nResetCountdown = 0;

    engine::WeakRef<PopupDialog> m_waiting;
    bool m_bFirstVisit = false;
    bool m_bObserving = false;
    int m_nTutorialStep = 0;
    // The last gift of the present box.
    int m_nGiftType = 0;
    int m_nGiftCardId = 0;
    std::int64_t m_nGiftUniqueNumber = 0;
};
