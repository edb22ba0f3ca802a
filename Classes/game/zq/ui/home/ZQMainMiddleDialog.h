#pragma once
// The home screen ("MAIN"): the leader card, the PVP grade, the shortcuts (buttons 105 to 115),
// the strip of banners and, each time it is fed, the entry chain of popups: the daily login bonus,
// the newest notice, the PVP opponent history, the reminder to play PVP, then the banners. Every
// popup of the chain leads back to ShowNotiPopup when its 105 closes it, so the chain goes on.
//
// Banner pictures are fetched through PictureDownload and kept as "ZQ/" and the URL's last
// segment; a name that is no plain file name is not fetched and the banner keeps its placeholder.
// Notable moments show in the trace: "home_chain" (the step run), "home_banner" (a banner shown).
// GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/SocialRecords.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class BaseSprite;
class CCHttpData;
class PopupDialog;

class ZQMainMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQMainMiddleDialog() override;

    std::string className() const override { return "ZQMainMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

    void menuPopupCallback(engine::Ref* sender);
    void menuPriorityPopupCallback(engine::Ref* sender);
    void menuHistoryPopupCallback(engine::Ref* sender);

    // The entry chain: the first step that applies runs.
    void ShowNotiPopup();
    bool checkShowNotice() const;
    bool checkThreeDaysPVPPlay() const;
    void ShowDailyBonus();


    void res_pvp_getenemyhistory(CCHttpData* reply);
    // One history row: the row's buttons carry the row, the outcome button and kind icon, the
    // opponent's leader face (a long touch opens its card), how long ago, the opponent's picture.
    void updateHistoryCellData(DefaultDialog* cell, const _ST_PVP_HISTORY& entry, int row);
    void showHistoryDetailInfoPopup();
    bool targerSpriteHistoryListCallback(int event, int row, float x, float y);
    void ShowCardInfo(int row);

    // Banners.
    void showBanner(bool firstOfChain);
    void schedule_SmallBannerChange(float dt);
    void initWithDownloadedSmallBannerFile(CCHttpData* reply);
    void initWithDownloadedBigBannerFile(CCHttpData* reply);
    void res_event_bannerparticipate(CCHttpData* reply);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowMyLeaderCard();

    // The trade counters: 402 with the doable trades, the bottom bar's badge with draws and trades.
    void callback_res_exchangehouse_list(engine::Ref* notification);

    const std::vector<_ST_PVP_HISTORY>& historyList() const { return m_vecHistory; }
    int bannerIndex() const { return m_nBannerIndex; }
    int bannerCount() const { return m_nBannerCount; }

    // The stored name of a banner picture: "ZQ/" and the URL's last segment, or empty when that
    // segment is no plain file name.
    static std::string bannerFileName(const std::string& url);

 private:
    ZQMainMiddleDialog(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    engine::Node* panel() const;
    // Whether this is still the main menu's screen: a late answer of a screen already replaced
    // opens nothing over the next one.
    bool isCurrentScreen() const;
    void showLeaderCard();
    void showGrade();
    // The glint over the draw button (203): a window sliding across its picture, for ever.
    void showGlint();
    // The invitation button's gating by publisher and sign-in; help and exchange shown.
    void showShortcuts();
    void showCounters();
    void openFile(const char* file);
    // The adventure (109): the newest map's entry, the world map, or the PVE recovery offer.
    void openAdventure();
    void openBigBanner();
    void restartBannerChange();
    void scheduleBannerChange(float delay);
    void stopBannerChange();
    void showStoredBanner(const std::string& name);
    // The slide of a banner of a strip of two or more coming in.
    void slideBanner(BaseSprite* banner);
    // The banner popup while a picture is fetched: the shade over the window, the loading mark.
    void showBannerLoading(PopupDialog* popup, bool firstOfChain);
    void onHistoryReplyFailed();

    std::vector<_ST_PVP_HISTORY> m_vecHistory;
    _ST_PVP_HISTORY m_stSelectedHistory;
    bool m_bHistorySelected = false;
    _ST_BANNER m_stBanner;
    int m_nBannerIndex = 0;
    int m_nBannerDirection = 0;
    int m_nBannerCount = 0;
    bool m_bBannerScheduled = false;
};
