/*
 * Shows one player's details, farthest map and cards, with the friend actions that fit the screen
 * it was opened from. updateData starts a chain of three requests, details, cleared maps and
 * cards, each sent after the one before succeeded; the last reply lets updateInfoData fill the
 * labels, the card list and the buttons in one go. One waiting popup spans the chain. Presses go
 * to menuCallback, answers to its popups to menuPopupCallback, and the remove, accept, refuse and
 * invite replies end in a popup or on the back layout.
 */
#include "game/zq/ui/social/ZQFriendInfoMiddleDialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/social/FriendRequests.h"
#include "game/zq/ui/social/SocialMessage.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCHttpData.h"
#include "platform/CCKakao.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"

namespace {

using screenkit::child;
using screenkit::text;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr const char* kComeBackLayout = "ZQDefualtPopup3.xml";
// Looked for inside the back target: which of these three lists opened the screen decides the
// buttons and whether flag and friendType are read.
constexpr const char* kFriendList = "ZQSocial_FriendListMiddleDialog.xml";
constexpr const char* kSearchList = "ZQSocial_SearchFriendListMiddleDialog.xml";
constexpr const char* kInviteList = "ZQSocial_InviteListMiddleDialog.xml";
constexpr const char* kSendMessage = "ZQSocial_SendMessageMiddleDialog.xml";
constexpr int kInfoPanel = 1000;
constexpr int kCountPanel = 2000;
constexpr int kLeaderBox = 3000;
// Tag 300 directly under the dialog; the same tag inside the info and count panels is another
// label.
constexpr int kCardCountLabel = 300;
constexpr int kIdLogin = 1;
constexpr int kKakaoLogin = 3;
constexpr float kTouchSeconds = 0.4f;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQUserCommonData& common() {
    return *game().getZQUserCommonData();
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// A whole decimal number of at most `digits` characters (0 for anything else).
int numberOf(const std::string& text, std::size_t digits = 10) {
    if (text.empty() || text.size() > digits) return 0;
    long long value = 0;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return 0;
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so value never outgrows long long: "2147483647" passes,
        // "2147483648" gives 0.
        if (value > 0x7fffffff) return 0;
    }
    return static_cast<int>(text[0] == '-' ? -value : value);
}

// A label's number when the key is present and not null.
void setNumber(const engine::Node* panel, int tag, const Json::Value& detail, const char* key) {
    // A missing key empties the label, so no number of an earlier player stays behind.
    screenkit::setChildText(panel, tag, JsonRead::has(detail, key) ? SafeFormat::format("%d", JsonRead::integer(detail, key)) : "");
}

}  // namespace

// "1234:ZQSocial_FriendListMiddleDialog.xml:abc:3:1:0" gives player 1234, that back target, snsUID
// "abc", loginType 3, flag 1 and friendType 0. Items that are missing come out empty, and so as 0
// where a number is read.
ZQFriendInfoMiddleDialog::Parameter ZQFriendInfoMiddleDialog::parseParameter(const std::string& text) {
    Parameter parameter;
    StringManager* strings = StringManager::getStringManager();
    std::string item;
    const auto itemAt = [&](int index) {
        // Cleared on entry, because item is shared by the calls and a failed lookup must not
        // return the item before.
        item.clear();
        if (strings) {
            if (!strings->getStringByIndex(text, item, index)) item.clear();
            return item;
        }
        // Without the string table (tools): plain ':'-separated items.
        std::size_t start = 0;
        // Moves start behind one ':' per step. For "a:b:c" and index 1 it goes from 0 to 2, and
        // the cut up to the next ':' gives "b"; with too few ':' start ends as npos and the item
        // is empty.
        for (int i = 0; i < index && start != std::string::npos; ++i) {
            start = text.find(':', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos || start > text.size()) return item;
        item = text.substr(start, text.find(':', start) - start);
        return item;
    };
    // A negative or unreadable number becomes player 0.
    parameter.player = std::max(0, numberOf(itemAt(0)));
    parameter.backTarget = itemAt(1);
    parameter.snsUID = itemAt(2);
    parameter.loginType = numberOf(itemAt(3), 3);
    const std::string& back = parameter.backTarget;
    // From any other screen flag and friendType keep their defaults, even when the text has those
    // items.
    if (contains(back, kFriendList) || contains(back, kSearchList) || contains(back, kInviteList)) {
        parameter.flag = numberOf(itemAt(4));
        parameter.friendType = numberOf(itemAt(5));
    }
    return parameter;
}

// Works from its arguments alone, so it can be checked without a screen. A button may be in both
// lists: it is then shown but greyed. A back target that is none of the three lists gives no
// buttons.
ZQFriendInfoMiddleDialog::Buttons ZQFriendInfoMiddleDialog::buttonsFor(const Parameter& parameter, int ownNumber,
                                                                       int storedLoginType, bool snsFriendPlays) {
    Buttons buttons;
    const std::string& back = parameter.backTarget;
    if (contains(back, kFriendList)) {
        if (parameter.player == ownNumber) return buttons;
        // Removal is locked for LoginType 1 or 3 when the friend plays through the network or
        // friendType is above 0: LoginType 3 with friendType 1 greys it, LoginType 2 leaves it
        // free.
        buttons.shown = {kRemoveButton, kMessageButton, kComeBackButton};
        // A friend of the social network stays a friend while the player signs in with it.
        if ((storedLoginType == kIdLogin || storedLoginType == kKakaoLogin) && (snsFriendPlays || parameter.friendType > 0))
            buttons.disabled.push_back(kRemoveButton);
    } else if (contains(back, kInviteList)) {
        if (parameter.flag == 0) buttons.shown = {kAcceptButton, kRefuseButton};
    } else if (contains(back, kSearchList)) {
        // The button stays visible but is greyed unless flag is 2.
        buttons.shown = {kInviteButton};
        if (parameter.flag != 2) buttons.disabled.push_back(kInviteButton);
    }
    return buttons;
}

// Turns the reply into the cards the screen can draw. Their order is the reply's, and a card's
// place in the result is the index used later by the list cells and the touch areas.
std::vector<_ST_AVATAR> ZQFriendInfoMiddleDialog::listedCards(const Json::Value& reply,
                                                              const std::function<bool(int)>& known) {
    std::vector<_ST_AVATAR> cards;
    const Json::Value& list = JsonRead::member(reply, "avatar");
    if (!list.isArray()) return cards;
    for (const Json::Value& entry : list) {
        if (!entry.isObject()) continue;
        _ST_AVATAR card;
        card.cardId = JsonRead::integer(entry, "slAvatarXmlUnique");
        card.exp = JsonRead::integer(entry, "slAvatarExp");
        card.leader = JsonRead::uint8(entry, "ucAvatarLeader");
        card.overLevel = JsonRead::uint8(entry, "ucOverLevelAvatar");
        card.overSkill = JsonRead::uint8(entry, "ucOverLevelSkill");
        // Cards above kLastListedCard or unknown to the card table are dropped. Without a known
        // function nothing passes, so the result is empty.
        if (card.cardId > kLastListedCard || !known || !known(card.cardId)) continue;
        cards.push_back(card);
    }
    return cards;
}

// The highest map id up to kLastListedMap, 0 when there is none. Ids above the limit are passed
// over, not cut down to it: with a limit of 50, the entries 7, 12 and 60 would give 12.
int ZQFriendInfoMiddleDialog::farthestMap(const Json::Value& reply) {
    int farthest = 0;
    const Json::Value& list = JsonRead::member(reply, "mapclear");
    if (!list.isArray()) return 0;
    for (const Json::Value& entry : list) {
        if (!entry.isObject()) continue;
        const int map = JsonRead::integer(entry, "slMapXmlUnique");
        if (map <= kLastListedMap) farthest = std::max(farthest, map);
    }
    return farthest;
}

std::string ZQFriendInfoMiddleDialog::friendRefusal(int friendsNow, int friendMax, bool blocked) {
    return friendrequests::refusalOf(friendsNow, friendMax, blocked);
}

DefaultDialog* ZQFriendInfoMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQFriendInfoMiddleDialog(std::move(args)));
}

ZQFriendInfoMiddleDialog::ZQFriendInfoMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void ZQFriendInfoMiddleDialog::updateData(const std::string& text) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiFriendInfo", false);
    ZQSocialData* social = game().getZQSocialData();
    // Kept in the social data, so that the screen can be entered again with an empty text and
    // still knows its player and back target.
    if (!text.empty()) social->SetFriendInfoData(text);
    m_parameter = parseParameter(text.empty() ? social->GetFriendInfoData() : text);
    // The frame's back button and the actions that lead back go to the screen that opened it.
    if (!m_parameter.backTarget.empty() && getElement()) getElement()->SetAttribute("backtarget", m_parameter.backTarget);
    // Hidden until the last reply: showButtons does not hide any button itself, so leftovers of an
    // earlier player would stay.
    for (const int button : {kRemoveButton, kAcceptButton, kInviteButton, kRefuseButton, kMessageButton, kComeBackButton})
        screenkit::showChild(this, button, false);
    // The replies of an earlier load must not count for this player, as updateInfoData draws once
    // the three flags are set.
    m_bHaveDetail = m_bHaveMaps = m_bHaveCards = false;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_get_user_detail_playerinfo(
        this, httpreply_selector(ZQFriendInfoMiddleDialog::res_get_user_detail_playerinfo), m_parameter.player);
}

// Ends the chain: the first two steps keep the waiting popup open for the next request, so a
// failure there has to close it by hand.
void ZQFriendInfoMiddleDialog::stopChain(const char* step) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    engine::trace::emit("friend_info_stopped", {{"step", step}});
}

void ZQFriendInfoMiddleDialog::res_get_user_detail_playerinfo(CCHttpData* reply) {
    // Set by the error handler while run works, so that the code after it does not stop the chain
    // a second time; that would remove the error popup just opened.
    bool stopped = false;
    // A refusal's code shows without the error sound; the waiting popup goes just before.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_user_detail_playerinfo")
            .keepingWaitingPopup()
            .withHandler(popups())
            .showingErrorsWith([this, &stopped](const screenkit::ReplyResult& judged, const std::string& message) {
                // Comes before showPopup, as it removes the popup in front, which is still the
                // waiting one.
                stopChain("detail");
                stopped = true;
                showPopup(message, 0, judged.code == 0);
            })
            .run(this, reply);
    if (!result.ok()) {
        if (!stopped) stopChain("detail");
        return;
    }
    m_detail = result.value;
    m_bHaveDetail = true;
    NetworkManager::getNetworkManager()->req_loadmapclear(
        this, httpreply_selector(ZQFriendInfoMiddleDialog::res_loadmapclear), m_parameter.player);
}

void ZQFriendInfoMiddleDialog::res_loadmapclear(CCHttpData* reply) {
    bool stopped = false;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("loadmapclear")
            .withoutResultCheck()
            .keepingWaitingPopup()
            .withHandler(popups())
            .showingErrorsWith([this, &stopped](const screenkit::ReplyResult& judged, const std::string& message) {
                stopChain("maps");
                stopped = true;
                showPopup(message, 0, judged.code == 0);
            })
            .run(this, reply);
    if (!result.ok()) {
        if (!stopped) stopChain("maps");
        return;
    }
    m_mapClear = result.value;
    m_bHaveMaps = true;
    NetworkManager::getNetworkManager()->req_loadavatarinfo(
        this, httpreply_selector(ZQFriendInfoMiddleDialog::res_loadavatarinfo), m_parameter.player);
}

// The last step does not ask the ladder to keep the waiting popup, so a failure needs just the
// trace and not stopChain.
void ZQFriendInfoMiddleDialog::res_loadavatarinfo(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("loadavatarinfo").withoutResultCheck().withHandler(popups()).run(this, reply);
    if (!result.ok()) {
        engine::trace::emit("friend_info_stopped", {{"step", "cards"}});
        return;
    }
    m_cardReply = result.value;
    m_bHaveCards = true;
    updateInfoData();
}

// Fills the screen from the three stored replies. m_vecCards has to be ready before the list is
// reset, because drawListItemCallback reads it.
void ZQFriendInfoMiddleDialog::updateInfoData() {
    if (!m_bHaveDetail || !m_bHaveMaps || !m_bHaveCards) return;
    const Json::Value& details = JsonRead::member(m_detail, "detail");
    // An empty value for detail to refer to when the reply holds no entry.
    static const Json::Value kNone;
    const Json::Value& detail = details.isArray() && !details.empty() ? details[0u] : kNone;
    // Without details nothing is filled, and the buttons hidden by updateData stay hidden.
    if (!detail.isObject()) {
        engine::trace::emit("friend_info_shown", {{"player", m_parameter.player}, {"detail", false}});
        return;
    }
    ZQUserGameData& data = game();
    engine::Node* info = childByTag(kInfoPanel);
    if (JsonRead::has(detail, "wstrNickName")) {
        // Remembered for the message screen's parameter and the come-back text.
        m_strNickName = JsonRead::text(detail, "wstrNickName");
        screenkit::setChildText(info, 300, m_strNickName);
    }
    if (JsonRead::has(detail, "ssLv")) screenkit::setChildText(info, 301, SafeFormat::format("%d", JsonRead::integer(detail, "ssLv")));
    screenkit::showChild(info, 302, false);
    screenkit::showChild(info, 201, false);
    if (JsonRead::has(detail, "slPVPExp"))
        screenkit::setChildText(info, 303, data.getZQPlayerData()->getPlayerBttleLevelInfobyEXP(JsonRead::integer(detail, "slPVPExp")).name);
    if (JsonRead::has(detail, "wstrGuildName")) {
        screenkit::showChild(info, 202, true);
        screenkit::setChildText(info, 304, JsonRead::text(detail, "wstrGuildName"));
    }

    engine::Node* counts = childByTag(kCountPanel);
    std::string lastLogin;
    if (JsonRead::has(detail, "dtLoginTime")) {
        const int days = homerules::historyDaysAgo(Timer::convertString2time_t(JsonRead::text(detail, "dtLoginTime")),
                                                   common().GetCurrentDeviceTimeToServerTime());
        // -1 stands for today and a positive number for that many days; any other result, or no
        // login time, leaves the label empty.
        if (days == -1) lastLogin = text("dtToday");
        if (days > 0) lastLogin = SafeFormat::format(text("dtDayBefore"), days);
    }
    screenkit::setChildText(counts, 300, lastLogin);
    // Needs both numbers: 12 and 50 give "12/50", one alone gives an empty label.
    screenkit::setChildText(counts, 302, JsonRead::has(detail, "ssFriendNow") && JsonRead::has(detail, "ssFriendMax")
                                             ? SafeFormat::format("%d/%d", JsonRead::integer(detail, "ssFriendNow"),
                                                                  JsonRead::integer(detail, "ssFriendMax"))
                                             : "");
    // Tested here as well, because setNumber would empty the label; without the key it keeps what
    // it shows.
    if (JsonRead::has(detail, "slPublisherFriendCount")) setNumber(counts, 303, detail, "slPublisherFriendCount");
    setNumber(counts, 305, detail, "slFriendPoint");
    setNumber(counts, 306, detail, "slPVPPoint");
    setNumber(counts, 307, detail, "slGameMoney");
    setNumber(counts, 309, detail, "slGuildPoint");
    const int map = farthestMap(m_mapClear);
    // 0 means no cleared map, and the map table is not asked for it.
    screenkit::setChildText(counts, 301, map > 0 ? data.getZQMapInfoData()->getBattleMapInfobyKey(map).name : "");

    const ZQcardInfoData& table = *data.getZQcardInfoData();
    // The card table answers an unknown id with cardId -1, which is what the filter tests.
    m_vecCards = listedCards(m_cardReply, [&table](int id) { return table.getZQcardInfobyID(id).cardId != -1; });
    // The leader's box gets the index in m_vecCards, so a touch on it opens the same card as its
    // list cell.
    for (std::size_t i = 0; i < m_vecCards.size(); ++i)
        if (m_vecCards[i].leader == 1) updateCellData(child<engine::Node>(info, kLeaderBox), m_vecCards[i], static_cast<int>(i));
    std::string count = text("strFriendInfoCardCount");
    // Counts the listed cards after filtering, not the reply's entries: 12 cards and 60 slots add
    // "(12/60)".
    if (JsonRead::has(detail, "ssAvatarSlotMax"))
        count += SafeFormat::format("(%d/%d)", static_cast<int>(m_vecCards.size()), JsonRead::integer(detail, "ssAvatarSlotMax"));
    screenkit::setChildText(this, kCardCountLabel, count);
    // Rounded up, so a last row that is not full counts: with 5 cards a row, 11 cards would give
    // (11 + 4) / 5 = 3 rows, and no cards give 0.
    const int rows = (static_cast<int>(m_vecCards.size()) + kCardsPerRow - 1) / kCardsPerRow;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The row count goes first, so that it is in place when the list is reset and visited.
    layouts->setListItemRowNumofListview1(rows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
        // Row clicks are off; the cards answer through their own touch areas.
        list->setClickEnable(false);
    }
    showButtons();
    engine::trace::emit("friend_info_shown", {{"player", m_parameter.player},
                                              {"detail", true},
                                              {"cards", static_cast<int>(m_vecCards.size())},
                                              {"rows", rows},
                                              {"map", map},
                                              {"count", count}});
}

bool ZQFriendInfoMiddleDialog::snsFriendPlays() const {
    return !m_parameter.snsUID.empty() && common().GetMapSNSFriendOnGame(m_parameter.snsUID) != 0;
}

void ZQFriendInfoMiddleDialog::showButtons() {
    const Buttons buttons =
        buttonsFor(m_parameter, common().GetPlayerUniqueNumber(), game().getIntValue("LoginType"), snsFriendPlays());
    std::string shown;
    for (const int button : buttons.shown) {
        screenkit::showChild(this, button, true);
        shown += (shown.empty() ? "" : ":") + std::to_string(button);
    }
    for (const int button : buttons.disabled) {
        auto* widget = child<BaseButton>(this, button);
        if (engine::MenuItem* item = widget ? widget->getMenuItem() : nullptr) {
            item->setEnabled(false);
            item->setColor({100, 100, 100});
        }
    }
    engine::trace::emit("friend_info_buttons", {{"shown", shown}, {"disabled", static_cast<int>(buttons.disabled.size())}});
}

void ZQFriendInfoMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    for (int k = 0; k < kCardsPerRow; ++k) {
        // The boxes carry the tags 1000, 2000 and so on; with 5 a row, box 2000 of row 2 would
        // show card 2 * 5 + 1 = 11.
        engine::Node* box = cell->childByTag((k + 1) * 1000);
        const int index = row * kCardsPerRow + k;
        if (!box) continue;
        if (index < 0 || index >= static_cast<int>(m_vecCards.size())) {
            box->setVisible(false);
            continue;
        }
        box->setVisible(true);
        updateCellData(box, m_vecCards[static_cast<std::size_t>(index)], index);
    }
}

// Draws a card into a box, for list cells and for the leader's box alike; index is what a touch
// reports back.
void ZQFriendInfoMiddleDialog::updateCellData(engine::Node* box, const _ST_AVATAR& card, int index) {
    if (!box) return;
    if (auto* touch = child<TargetingSprite>(box, 202)) {
        touch->setVisible(true);
        touch->SetTouchDuration(kTouchSeconds);
        touch->setData(index, layout::text(touch->getElement(), "src"), this, &ZQFriendInfoMiddleDialog::targerSpriteCallback);
    }
    screenkit::showCardFace(box, game().getZQcardInfoData()->getZQcardInfobyID(card.cardId), {200, 201, 203});
    screenkit::setChildText(box, 330, card.overLevel != 0 ? SafeFormat::format("+%d", int(card.overLevel)) : "");
}

// Event 3 shows the card and is not claimed; 1, 2 and 4 are claimed without any action, and others
// such as 0 or 5 are refused.
bool ZQFriendInfoMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    if (event == 3) {
        ShowCardInfo(id);
        return false;
    }
    return event >= 1 && event <= 4;
}

void ZQFriendInfoMiddleDialog::ShowCardInfo(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecCards.size())) return;
    screenkit::showMemberCardInfo(this, m_vecCards[static_cast<std::size_t>(index)], index);
}

// Asks whether a friend may be added, not whether the player is one. m_bFriendBlocked is the flag
// friendRefusalText hands on by address, so a refusal learned from the server can count at the
// next press.
bool ZQFriendInfoMiddleDialog::checkIsFriend() {
    return friendrequests::mayAddFriend(this, m_bFriendBlocked, popups());
}

void ZQFriendInfoMiddleDialog::menuCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int tag = screenkit::tagOf(sender);
    // Keeps the last three digits: tag 2105 gives id 105.
    const int id = tag - tag / 1000 * 1000;
    ZQUserCommonData& own = common();
    NetworkManager* network = NetworkManager::getNetworkManager();
    switch (id) {
        case kRemoveButton:
            screenkit::openPopup(this, screenkit::PopupDescription(kQuestionLayout)
                                           .withText(text("SocialFriendListDelete"))
                                           .withButton(106, kRemove)
                                           .withHandler(popups()));
            return;
        case kAcceptButton:
            // Asked before the waiting popup opens, so a refusal leaves no popup waiting for a
            // reply that never comes.
            if (!checkIsFriend()) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            network->req_set_friend_request(this, httpreply_selector(ZQFriendInfoMiddleDialog::res_set_friend_request),
                                            own.GetPlayerUniqueNumber(), m_parameter.player, own.GetSecurityKey());
            return;
        case kInviteButton:
            if (!checkIsFriend()) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            network->req_set_friend_invite(this, httpreply_selector(ZQFriendInfoMiddleDialog::res_set_friend_invite),
                                           own.GetPlayerUniqueNumber(), m_parameter.player, "friend invite",
                                           SafeFormat::format(text("strPushInviteFriend"), own.GetNickName().c_str()),
                                           own.GetSecurityKey());
            return;
        case kRefuseButton:
            screenkit::ReplyLadder::openWaitingPopup(this);
            network->req_set_message_invite_remove(
                this, httpreply_selector(ZQFriendInfoMiddleDialog::res_set_message_invite_remove),
                own.GetPlayerUniqueNumber(), m_parameter.player, own.GetSecurityKey());
            return;
        case kMessageButton: {
            // Like "1234:ZQCommon_FriendInfo.xml:Ann": the player, the way back to this screen and
            // the nickname last.
            const std::string parameter =
                SafeFormat::format("%d:ZQCommon_FriendInfo.xml:%s", m_parameter.player, m_strNickName.c_str());
            LayoutManager* layouts = LayoutManager::getLayoutManager();
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kSendMessage),
                                                parameter.c_str());
            return;
        }
        case kComeBackButton:
            pressComeBack();
            return;
        default:
            return;
    }
}

void ZQFriendInfoMiddleDialog::pressComeBack() {
    if (socialmessage::refusedByCoolTime(this, m_parameter.player, popups())) return;
    const socialmessage::ComeBackOffer offer = socialmessage::comeBackOffer(
        snsFriendPlays(), m_parameter.flag != 0, game().getIntValue("LoginType"), m_strNickName);
    screenkit::PopupDescription popup(kComeBackLayout);
    popup.withText(offer.text).withHandler(popups());
    // Button 106 gets the action of the offered way; for any other way none is set here.
    if (offer.way == socialmessage::Way::Push) popup.withButton(106, kPushRequest);
    if (offer.way == socialmessage::Way::Kakao) popup.withButton(106, kKakaoRequest);
    screenkit::openPopup(this, popup);
}

void ZQFriendInfoMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds the dialog until the call ends, since a change of screen or signing out may release
    // it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserCommonData& own = common();
    switch (screenkit::actionOf(sender)) {
        case kRemove:
            // The question goes first: removing a popup after openWaitingPopup could take away the
            // waiting one.
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_set_friend_remove(
                this, httpreply_selector(ZQFriendInfoMiddleDialog::res_set_friend_remove), own.GetPlayerUniqueNumber(),
                m_parameter.player, own.GetSecurityKey());
            return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            changeMiddle(layout::text(getElement(), "backtarget"));
            return;
        case kHideRefuse:
            layouts->removePriorityPopupDialog(this);
            screenkit::showChild(this, kRefuseButton, false);
            return;
        case kPushRequest:
            socialmessage::askByPush(this, httpreply_selector(ZQFriendInfoMiddleDialog::res_help_push_send),
                                     m_parameter.player);
            return;
        case kKakaoRequest:
            socialmessage::askByKakao(this, kakaoresult_selector(ZQFriendInfoMiddleDialog::res_kakaoPleaseLogin),
                                      m_parameter.player, m_parameter.snsUID);
            return;
        case kSignOut:
            layouts->removePriorityPopupDialog(this);
            socialmessage::signOut();
            return;
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}

void ZQFriendInfoMiddleDialog::res_kakaoPleaseLogin(bool ok, int code, const char* answer) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The message went by Kakao: the server only records the request.
    if (ok)
        return socialmessage::recordKakaoRequest(this, httpreply_selector(ZQFriendInfoMiddleDialog::res_help_push_send),
                                                 m_parameter.player);
    // Both follow-ups, asking by push instead and signing out, come back through
    // menuPopupCallback.
    socialmessage::showKakaoFailure(this, code, answer, true, kPushRequest, kSignOut, popups());
}

// False means the caller has to stop without touching the friend count or the screen. ownText may
// be null, for commands with no refusal texts of their own.
bool ZQFriendInfoMiddleDialog::acceptedAction(const char* command, CCHttpData* reply,
                                              const std::function<std::string(std::int64_t code)>& ownText) {
    return friendrequests::accepted(this, command, reply, popups(), ownText);
}

// The codes for a full list and a blocked friend differ by command: 14009 and 14010 for a request,
// 14006 and 14007 for an invite.
std::string ZQFriendInfoMiddleDialog::friendRefusalText(std::int64_t code, std::int64_t fullCode, std::int64_t blockedCode) {
    return friendrequests::refusalText(code, fullCode, blockedCode, &m_bFriendBlocked);
}

void ZQFriendInfoMiddleDialog::res_set_friend_remove(CCHttpData* reply) {
    if (!acceptedAction("set_friend_remove", reply, nullptr)) return;
    ZQUserCommonData& own = common();
    // The local count is adjusted here instead of being loaded again; the cast is needed because
    // the subtraction gives an int.
    own.SetFriendNow(static_cast<std::int16_t>(own.GetFriendNow() - 1));
    engine::trace::emit("friend_removed", {{"friend", m_parameter.player}});
    changeMiddle(layout::text(getElement(), "backtarget"));
}

void ZQFriendInfoMiddleDialog::res_set_friend_request(CCHttpData* reply) {
    if (!acceptedAction("set_friend_request", reply,
                        [this](std::int64_t code) { return friendRefusalText(code, 14009, 14010); }))
        return;
    ZQUserCommonData& own = common();
    own.SetFriendNow(static_cast<std::int16_t>(own.GetFriendNow() + 1));
    showPopup(text("SettingFriend"), kBack);
}

void ZQFriendInfoMiddleDialog::res_set_message_invite_remove(CCHttpData* reply) {
    if (!acceptedAction("set_message_invite_remove", reply, nullptr)) return;
    showPopup(text("SocialInviteMessageDelete"), kBack);
}

void ZQFriendInfoMiddleDialog::res_set_friend_invite(CCHttpData* reply) {
    if (!acceptedAction("set_friend_invite", reply,
                        [this](std::int64_t code) { return friendRefusalText(code, 14006, 14007); }))
        return;
    // The screen stays open, so the popup's button hides refuse and the invite button is greyed,
    // which keeps a second invite from being sent.
    showPopup(text("SocialInviteMessageSend"), kHideRefuse);
    auto* invite = child<BaseButton>(this, kInviteButton);
    if (engine::MenuItem* item = invite ? invite->getMenuItem() : nullptr) {
        item->setEnabled(false);
        item->setColor({100, 100, 100});
    }
}

// Takes the answer of both ways: the push itself and the record of a Kakao message.
void ZQFriendInfoMiddleDialog::res_help_push_send(CCHttpData* reply) {
    socialmessage::comeBackAnswered(this, reply, popups());
}

// A closeRetag of 0 leaves the close button its own id, which falls to menuPopupCallback's default
// and just closes.
void ZQFriendInfoMiddleDialog::showPopup(const std::string& message, int closeRetag, bool errorSound) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(message).withHandler(popups());
    if (closeRetag != 0) popup.withButton(105, closeRetag);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}
