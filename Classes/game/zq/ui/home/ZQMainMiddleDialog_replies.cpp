// The home screen's requests of the entry chain and of the banners: the notice walk (one notice a
// request, newest first), the PVP opponent history with its detail popup, and the event entry of
// a banner.

#include <algorithm>
#include <string>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;

namespace {

constexpr const char* kNoticePopup = "ZQNoticePopupDialog.xml";
constexpr const char* kHistoryPopup = "ZQPVPHistoryPopup.xml";
constexpr const char* kDetailPopup = "ZQPVPRecordDetailInfoPopup.xml";
constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";

// Empty notice rows one walk skips at most, whatever the server's list says.
constexpr int kMaxEmptyNotices = 20;

constexpr int kNextOfChain = 105;
constexpr int kCloseDetail = 1106;

LayoutManager& layouts() {
    return *LayoutManager::getLayoutManager();
}

void setLabel(engine::Node* node, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(text);
}

void enableButton(engine::Node* popup, int tag, bool enabled) {
    auto* button = child<BaseButton>(popup, tag);
    if (engine::MenuItem* item = button ? button->getMenuItem() : nullptr) item->setEnabled(enabled);
}

// "rows"[0] of an answer, or null.
const Json::Value& firstRow(const Json::Value& body) {
    static const Json::Value kNull;
    const Json::Value& rows = JsonRead::array(body, "rows");
    return rows.empty() ? kNull : rows[0u];
}

bool knownFriend(const std::string& socialId) {
    ZQUserGameData* game = screenkit::gameData();
    return game && game->getZQUserCommonData()->GetMapSNSFriendOnGame(socialId) != 0;
}

}  // namespace

// ---- Notices ------------------------------------------------------------------------------------

void ZQMainMiddleDialog::createNoticeData(bool asked) {
    m_bNoticeAsked = asked;
    m_nNoticeIndex = 0;
    m_nNoticeCount = 0;
    m_nNoticeSkipped = 0;
    req_get_notice();
}

void ZQMainMiddleDialog::req_get_notice() {
    screenkit::ReplyLadder::openWaitingPopup(layouts().getRootDialog());
    NetworkManager::getNetworkManager()->req_get_noticelist(
        this, httpreply_selector(ZQMainMiddleDialog::res_get_noticelist), m_nNoticeIndex);
}

void ZQMainMiddleDialog::res_get_noticelist(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_noticelist")
            .withoutMaintenanceTest()
            .withoutResultCheck()
            .withoutServerVersion()
            .withRetag(kNextOfChain)
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
            .run(layouts().getRootDialog(), reply);
    if (!result.ok()) return;
    const Json::Value& row = firstRow(result.value);
    const bool empty = !row.isObject() || JsonRead::member(row, "slUniqueNumber").isNull();
    if (!empty) {
        showNoticePopup(result.value);
        return;
    }
    const bool pastKnownEnd = m_nNoticeCount > 0 && m_nNoticeIndex + 1 >= m_nNoticeCount;
    if (m_nNoticeIndex > 0 && !pastKnownEnd && m_nNoticeSkipped < kMaxEmptyNotices) {
        ++m_nNoticeSkipped;
        ++m_nNoticeIndex;
        req_get_notice();
        return;
    }
    engine::trace::emit("notice_walk_ended", {{"index", m_nNoticeIndex}, {"skipped", m_nNoticeSkipped}});
    if (m_nNoticeIndex == 0 && m_bNoticeAsked) {
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text("strNothingNotice"))
                                 .withButton(106, 111)
                                 .withButton(105, 111)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback)));
    } else if (!m_bNoticeAsked) {
        // The chain goes on past a walk that found nothing (more) to show.
        ShowNotiPopup();
    }
}

void ZQMainMiddleDialog::showNoticePopup(const Json::Value& body) {
    PopupDialog* popup =
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kNoticePopup)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuNoticePopupCallback)));
    const Json::Value& row = firstRow(body);
    if (JsonRead::has(row, "slCounter")) m_nNoticeCount = JsonRead::integer(row, "slCounter");
    if (JsonRead::has(body, "slCounter")) m_nNoticeCount = JsonRead::integer(body, "slCounter");
    const std::string date = JsonRead::text(row, "dtDate");
    if (popup) {
        if (JsonRead::has(row, "strTitle")) setLabel(popup, 300, JsonRead::text(row, "strTitle"));
        if (JsonRead::has(row, "strContent")) {
            // The text goes into the multi-line text table (a plain label in a layout without one).
            const std::string content = homerules::repairNoticeLines(JsonRead::text(row, "strContent"));
            if (auto* table = child<BaseTextTableView>(popup, 200)) {
                table->dovisit(200, content);
            } else {
                setLabel(popup, 200, content);
            }
        }
        if (!date.empty()) setLabel(popup, 302, Timer::converttime_t2String_M(Timer::convertString2time_t(date)));
        enableButton(popup, 106, m_nNoticeCount != m_nNoticeIndex + 1);
        enableButton(popup, 107, m_nNoticeIndex != 0);
    }
    if (m_nNoticeIndex == 0) {
        if (ZQUserGameData* game = screenkit::gameData()) game->setCharValue("dtNoticeLastViewDate", date);
    }
    engine::trace::emit("notice_shown", {{"index", m_nNoticeIndex},
                                         {"count", m_nNoticeCount},
                                         {"next", m_nNoticeCount != m_nNoticeIndex + 1},
                                         {"previous", m_nNoticeIndex != 0}});
}

void ZQMainMiddleDialog::menuNoticePopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    DefaultDialog* root = layouts().getRootDialog();
    switch (id) {
        case 105:
            layouts().removePriorityPopupDialog(root);
            if (!m_bNoticeAsked) ShowNotiPopup();
            return;
        case 106:
            layouts().removePriorityPopupDialog(root);
            ++m_nNoticeIndex;
            req_get_notice();
            return;
        case 107:
            if (m_nNoticeIndex <= 0) return;
            --m_nNoticeIndex;
            layouts().removePriorityPopupDialog(root);
            req_get_notice();
            return;
        default:
            return;
    }
}

// ---- PVP opponent history ----------------------------------------------------------------------

void ZQMainMiddleDialog::res_pvp_getenemyhistory(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_getenemyhistory")
            .withoutMaintenanceTest()
            .withoutResultCheck()
            .withRetag(kNextOfChain)
            .onUnreadable([this] {
                // The history is only shown, never needed: after the report the chain goes on.
                engine::WeakRef<ZQMainMiddleDialog> screen(this);
                MainMenuEnv::current().sendDebugDataThen([screen] {
                    if (ZQMainMiddleDialog* live = screen.get())
                        if (live->isCurrentScreen()) live->ShowNotiPopup();
                });
            })
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
            .run(layouts().getRootDialog(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    const int fresh = profile.GetPVPHistoryCount();
    profile.SetPVPHistoryCount(0);
    if (JsonRead::has(result.value, "OldEnemyNow"))
        profile.SetOldEnemyNow(JsonRead::integer(result.value, "OldEnemyNow"));

    m_vecHistory.clear();
    for (const Json::Value& element : JsonRead::array(result.value, "EnemyHistory")) {
        if (element.isNull()) continue;
        m_vecHistory.push_back(_ST_PVP_HISTORY::read(element, knownFriend));
    }
    const int rows = std::min(static_cast<int>(m_vecHistory.size()), std::max(fresh, 0));
    engine::trace::emit("pvp_history_read", {{"entries", static_cast<int>(m_vecHistory.size())}, {"rows", rows}});
    if (m_vecHistory.empty()) {
        ShowNotiPopup();
        return;
    }
    PopupDialog* popup =
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kHistoryPopup)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuHistoryPopupCallback)));
    if (!popup) return;
    // The popup's rows: row dialog (row + 1) * 1000, drawn like a list cell.
    for (int row = 0; row < rows; ++row)
        if (auto* cell = child<DefaultDialog>(popup, (row + 1) * 1000)) {
            cell->setVisible(true);
            drawListItemCallback(cell, row, 0);
        }
}

void ZQMainMiddleDialog::menuHistoryPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    const int tag = screenkit::tagOf(sender);
    if (tag < 1000) {
        if (tag >= 0 && tag < static_cast<int>(m_vecHistory.size())) {
            m_stSelectedHistory = m_vecHistory[static_cast<std::size_t>(tag)];
            m_bHistorySelected = true;
            showHistoryDetailInfoPopup();
        }
        return;
    }
    if (tag == kCloseDetail) {
        layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_2NDFLOOR);
        m_stSelectedHistory = _ST_PVP_HISTORY();
        m_bHistorySelected = false;
        return;
    }
    if (screenkit::actionOf(sender) == 105) {
        layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_1STFLOOR);
        ShowNotiPopup();
    }
}

namespace {

// A tournament entry's detail: the material card taken or lost (group 1000's 200) and the mark of
// the outcome.
void showTournamentDetail(PopupDialog* popup, const _ST_PVP_HISTORY& entry) {
    engine::Node* group = popup->childByTag(1000);
    if (!group) return;
    group->setVisible(true);
    ZQUserGameData* game = screenkit::gameData();
    const _ST_MATERIALCARD_INFO* card =
        game && entry.actionData != 0 ? &game->getZQTheOtherCardData()->getZQMaterialCardInfobyID(entry.actionData)
                                      : nullptr;
    const bool found = card && card->id != 0;
    if (found)
        if (auto* picture = child<BaseSprite>(group, 200)) {
            picture->initWithFile("ZQ/Image/" + card->image);
            picture->setScaleX(0.4f);
            picture->setScaleY(0.39f);
        }
    const int mark = homerules::tournamentDetailMark(entry.pvpType, entry.actionType, entry.actionData, found);
    screenkit::showChild(group, mark, true);
    engine::trace::emit("pvp_history_detail", {{"type", entry.pvpType}, {"mark", mark}, {"card", found ? card->id : 0}});
}

}  // namespace

void ZQMainMiddleDialog::showHistoryDetailInfoPopup() {
    const _ST_PVP_HISTORY& entry = m_stSelectedHistory;
    PopupDialog* popup = screenkit::openPopup(
        layouts().getRootDialog(),
        screenkit::PopupDescription(kDetailPopup)
            .onFloor(PRIORITY_2NDFLOOR)
            .withButton(105, kCloseDetail)
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuHistoryPopupCallback)));
    if (!popup) return;
    const bool won = entry.actionType == 1;
    if (!entry.tournament()) {
        if (entry.actionData > 0)
            setLabel(popup, 302, SafeFormat::format(
                                     screenkit::text(won ? "SinglecombatWinGamemoney" : "SinglecombatLoseGamemoney"),
                                     entry.actionData));
        setLabel(popup, 300, SafeFormat::format(screenkit::text("PVPHistoryDesSingleCombat"), entry.enemy.nickName));
    } else {
        showTournamentDetail(popup, entry);
        setLabel(popup, 300, SafeFormat::format(screenkit::text("PVPHistoryDesTournament"), entry.enemy.nickName));
    }
    setLabel(popup, 301, screenkit::text("strLastText"));
    if (engine::Node* mark = popup->childByTag(200)) mark->setVisible(won);
    if (engine::Node* mark = popup->childByTag(201)) mark->setVisible(entry.actionType == 2);
}

// ---- Banner event entry ---------------------------------------------------------------------------

void ZQMainMiddleDialog::res_event_bannerparticipate(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("event_bannerparticipate")
            .withoutResultCheck()
            .withRetag(107)
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
            .run(layouts().getRootDialog(), reply);
    if (!result.ok()) return;
    const Json::Value& row = firstRow(result.value);
    const int answer = JsonRead::integer(row, "ucResult");
    engine::trace::emit("banner_event_answer", {{"result", answer}});
    if (answer == 101 || answer == 102) {
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text(answer == 101 ? "strAlreadyParticipate" : "strNotExistEvent"))
                                 .withButton(105, 109)
                                 .withButton(106, 109)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
                                 .withErrorSound());
        return;
    }
    layouts().createWebviewPopupDialog(layouts().getRootDialog(),
                                       engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback),
                                       m_stBanner.openURL, true, PRIORITY_1STFLOOR);
}
