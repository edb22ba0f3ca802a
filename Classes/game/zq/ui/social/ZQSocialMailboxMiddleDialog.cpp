/*
 * Shows the player's messages, gifts and friend news in three tabs, one page of one tab at a time.
 * req_load_MailBoxData sets up the header for a tab and asks for the page. The reply handler
 * rebuilds m_entries, and showRows sizes and redraws the list. Drawing a row records its entry in
 * m_rowEntries, which is where a press on that row later finds it. Presses arrive in menuCallback
 * as plain numbers, and their ranges tell header buttons, page rows, checkboxes and row buttons
 * apart. The tabs share one m_paging, and a successful action on entries reloads the current tab
 * and page.
 */
#include "game/zq/ui/social/ZQSocialMailboxMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/CVkWordFilter.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace {

using screenkit::child;
using screenkit::text;

constexpr const char* kHeaderCellName = "buttonUI";
// Serves twice: as the tag of the dialog inside a list cell, in both lists, and as the base of the
// header's button tags, so that 45109 means header button 109.
constexpr int kHeaderCell = 45000;
constexpr int kMailBox = 1000;
constexpr int kPageBox = 2000;
// The same number as kMailBox, but looked up inside the mail box and not in the cell, so the two
// do not collide.
constexpr int kCheckPanel = 1000;
constexpr int kContentPanel = 3000;
constexpr int kCheckMark = 294;
constexpr int kHeaderMark = 201;
// The three tab buttons are 107, 108 and 109; the button minus 107 is the tab number.
constexpr int kFirstTabButton = 107;
constexpr int kSelectAll = 110;
constexpr int kAcceptChecked = 111;
constexpr int kCollectAll = 112;
constexpr int kRemoveNews = 113;
constexpr int kRemoveMessages = 114;

ZQUserGameData& game() { return *GameContext::getCtx()->getZQUserGameData(); }

ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }

// Gives null when the list, its view or the cell is absent. The negative test must come before the
// cast, which would turn -1 into a huge row number.
engine::Node* cellOf(BaseListView* list, int row) {
    CCListView* view = list ? list->getListView() : nullptr;
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    return cell ? cell->childByTag(kHeaderCell) : nullptr;
}

engine::MenuItem* itemOf(const engine::Node* node, int button) {
    auto* found = child<BaseButton>(node, button);
    return found ? found->getMenuItem() : nullptr;
}

// A header or row layout that lacks the button is passed over, so callers can name buttons without
// testing for them.
void enableItem(const engine::Node* node, int button, bool enabled) {
    if (engine::MenuItem* item = itemOf(node, button)) item->setEnabled(enabled);
}

// The tag set here is the number menuCallback receives when the button is pressed, so it carries
// the meaning of the press.
void setItemTag(const engine::Node* node, int button, int tag) {
    if (auto* found = child<BaseButton>(node, button)) found->setTagCCMenuItem(tag);
}

}  // namespace

DefaultDialog* ZQSocialMailboxMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialMailboxMiddleDialog(std::move(args)));
}

// The entry list starts with no rows, and showRows gives it its size once a page has arrived. The
// second list has one row, the header cell that cellOfHeader looks up.
ZQSocialMailboxMiddleDialog::ZQSocialMailboxMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(screenkit::ListPaging::social()) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(0);
    layouts->setListItemRowNumofListview2(1);
}

engine::Node* ZQSocialMailboxMiddleDialog::cellOfHeader() const {
    return cellOf(LayoutManager::getLayoutManager()->getListView2(), 0);
}

// Fills the tab badges from the stored counts, then loads the first page of the messages tab. A
// badge whose count is zero is hidden and keeps its old number.
void ZQSocialMailboxMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiMailBox", false);
    if (BaseListView* list = layouts->getListView2()) list->setClickEnable(false);
    const ZQUserCommonData& common = profile();
    engine::Node* cell = cellOfHeader();
    const int counts[] = {common.GetMessageCount(), common.GetGiftCount(), common.GetFriendNewsCount()};
    for (int i = 0; i < 3; ++i) {
        auto* badge = child<BaseCounter>(cell, 400 + i);
        if (!badge) continue;
        badge->setVisible(counts[i] > 0);
        if (counts[i] > 0) {
            badge->setScale(0.8f);
            badge->updateValue(counts[i]);
        }
    }
    m_paging.goToPage(0);
    req_load_MailBoxData(kMessages);
    // A total of 0 makes showFriendPoints display the stored balance without animating or changing
    // it, as long as that balance is not negative.
    showFriendPoints(0);
}

// Puts the header into its state for the tab and asks for the page m_paging stands on. It does not
// change the page itself: a tab press resets it first, page rows move it first, and a reload after
// an action leaves it alone.
void ZQSocialMailboxMiddleDialog::req_load_MailBoxData(int tab) {
    m_tab = tab;
    // The old rows stay until the reply comes. Without this, a press on their last row could still
    // count as a next-page press and move the page twice.
    m_rows.nextRow = false;
    engine::Node* cell = cellOfHeader();
    // The open tab's own button is disabled, so pressing it cannot ask for the same list again.
    for (int i = 0; i < 3; ++i) enableItem(cell, kFirstTabButton + i, i != tab);
    screenkit::showChild(cell, kHeaderMark, false);
    m_selectedAll = false;
    screenkit::showChild(cell, kRemoveMessages, false);
    // Select-all stays disabled until a reply brings at least one item.
    enableItem(cell, kSelectAll, false);
    const bool checks = tab != kGifts;
    for (int tag : {kSelectAll, 200, 202}) screenkit::showChild(cell, tag, checks);
    screenkit::showChild(cell, kAcceptChecked, tab == kNews);
    screenkit::showChild(cell, kCollectAll, tab == kGifts);
    if (tab == kGifts) enableItem(cell, kCollectAll, false);
    screenkit::showChild(cell, kRemoveNews, tab == kNews);
    screenkit::showChild(cell, kRemoveMessages, tab == kMessages);
    askPage();
}

// Sends the request for the current tab and page. Gifts have their own request; messages and news
// share one, told apart by its last argument, 1 for news and 0 for messages. m_tab must be set
// before the call, as the reply handlers also read it.
void ZQSocialMailboxMiddleDialog::askPage() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager* network = NetworkManager::getNetworkManager();
    const int player = profile().GetPlayerUniqueNumber();
    const int start = static_cast<int>(m_paging.start());
    if (m_tab == kGifts) {
        network->req_gift_get(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_load_giftdata), player, start,
                              m_paging.askCount());
        return;
    }
    network->req_message_get(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_load_messagedata), player,
                             start, m_paging.askCount(), static_cast<unsigned char>(m_tab == kNews ? 1 : 0));
}

// Callers set the matching count in the player data to zero first, so the main menu refresh comes
// after the change.
void ZQSocialMailboxMiddleDialog::updateBadge(int headerBadge) {
    MainMenuEnv::current().UpdateMainMenuSocialCount();
    screenkit::showChild(cellOfHeader(), headerBadge, false);
}

// Drops what belongs to the old page together: the drawn rows, the entries and the checks. Checks
// are kept by slot, so any left over would mark unrelated entries of the new page.
void ZQSocialMailboxMiddleDialog::clearPage() {
    m_rowEntries.clear();
    m_entries.clear();
    m_checks.clear();
    setMessageTopSelectBotton(false);
}

// Handles both the messages and the news tab, with m_tab telling which. Nothing of the old page is
// touched until the reply has passed its checks.
void ZQSocialMailboxMiddleDialog::res_load_messagedata(CCHttpData* reply) {
    // This list reads its reply whatever its result says, and knows no maintenance answer.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("message_get")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& list = JsonRead::member(result.value, "message");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // A page past the first can come back empty, for example after its last entry was deleted. The
    // paging then steps back and the page before is asked for, while the old rows stay in place
    // until that answer.
    if (count == 0 && m_paging.page() > 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    ZQUserCommonData& common = profile();
    // Loading the tab counts as having seen its entries, so its stored count and its badge are
    // cleared. The test on the count spares the main menu a refresh when there was nothing to
    // clear.
    if (m_tab == kMessages && common.GetMessageCount() > 0) {
        common.SetMessageCount(0);
        updateBadge(400);
    }
    if (m_tab == kNews && common.GetFriendNewsCount() > 0) {
        common.SetFriendNewsCount(0);
        updateBadge(402);
    }
    if (count > 0) enableItem(cellOfHeader(), kSelectAll, true);
    clearPage();
    // The limit counts the entries kept, not the items read, so an item that is skipped does not
    // use up a slot.
    for (Json::ArrayIndex i = 0; i < count && m_entries.size() < mailboxrules::kPageSize; ++i) {
        const Json::Value& item = list[i];
        if (!item.isObject()) continue;
        _ST_MAILBOX entry;
        entry.uniqueNumber = JsonRead::integer(item, "slMessageUniqueNumber");
        entry.fromPlayerUniqueNumber = JsonRead::integer(item, "slFromPlayerUniqueNumber");
        entry.type = JsonRead::integer(item, "ssMessageType");
        if (entry.type > 16) continue;
        const std::string content = JsonRead::text(item, "wstrMessageContent");
        std::string shown = getMessageDes(content, entry.type);
        // An empty text means no description could be made for the item, so it gets no row.
        if (shown.empty()) continue;
        entry.readMessage(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        // For type 11 the kind comes from the number inside the content, which has to be taken
        // from the raw content and not from the text made for display.
        if (entry.type == 11) entry.kind = mailboxrules::splitBoast(content).number;
        entry.displayText = std::move(shown);
        m_entries.push_back(std::move(entry));
    }
    // A reply longer than a page passes its full count, which lets the paging see that more
    // follows. Otherwise the kept entries are counted: with 10 items received within the page size
    // and 2 skipped, 8 entry rows are laid out and no blank ones.
    showRows(count > mailboxrules::kPageSize ? count : m_entries.size());
}

// Turns the row count into a layout of entry rows plus optional page rows. m_rows must be set
// before the list is visited, because drawing reads it to decide what each row is.
void ZQSocialMailboxMiddleDialog::showRows(std::size_t replyRows) {
    m_rows = m_paging.rowsFor(replyRows);
    engine::trace::emit("mailbox_list", {{"tab", m_tab},
                                         {"page", m_paging.page()},
                                         {"entries", static_cast<int>(m_entries.size())},
                                         {"rows", static_cast<int>(m_rows.cells())},
                                         {"next", m_rows.nextRow}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(static_cast<int>(m_rows.cells()));
    if (BaseListView* rows = layouts->getListView1()) {
        rows->resetBaseListView();
        rows->dovisit(rows->tag(), 0);
        rows->setClickEnable(false);
    }
}

// Gathers the game data that mailboxrules::messageText may need into lookups and lets it build the
// text. An unknown card, map or field is reported as nullopt, so the rules can tell it from a real
// name. When no text results the answer is an empty string, which res_load_messagedata takes as a
// reason to skip the item.
std::string ZQSocialMailboxMiddleDialog::getMessageDes(const std::string& content, int type) const {
    ZQUserGameData& data = game();
    mailboxrules::MessageLookups lookups;
    lookups.text = [](const std::string& key) { return text(key); };
    lookups.points = data.getZQMessageInfoData()->getMessageInfoList();
    const ZQcardInfoData* cards = data.getZQcardInfoData();
    lookups.card = [cards](int cardId) -> std::optional<std::pair<std::string, std::string>> {
        const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(cardId);
        if (info.cardId <= 0) return std::nullopt;
        return std::make_pair(cards->getwstrCardNamebyID(cardId), ZQcardInfoData::getCardRank(info.rank));
    };
    const ZQMapInfoData* maps = data.getZQMapInfoData();
    lookups.fieldName = [maps](int mapId) -> std::optional<std::string> {
        const _ST_BATTLEMAP_INFO& map = maps->getBattleMapInfobyKey(mapId);
        // The map only gives a field number, and the name belongs to the field, so two lookups are
        // needed and both are tested before the name is used.
        const _ST_BATTLEFIELD_INFO& field = maps->getBattleFieldInfobyKey(map.fieldNumber);
        if (map.fieldNumber <= 0 || field.fieldNumber <= 0) return std::nullopt;
        return field.name;
    };
    const ZQGuildData* guild = data.getZQGuildData();
    lookups.positionName = [guild](int position) { return guild->getPositionName(position); };
    lookups.filter = [](const std::string& message) {
        std::string out;
        CVkWordFilter::instanceBadWordChat()->replace(message, out);
        return out;
    };
    return mailboxrules::messageText(content, type, lookups).value_or(std::string());
}

// Decides what a row is: the previous-page row at the top, the next-page row at the bottom, or an
// entry between them. The header cell is recognised by its name and left alone.
void ZQSocialMailboxMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || layout::text(cell->getElement(), "name") == kHeaderCellName) return;
    engine::Node* mailBox = cell->childByTag(kMailBox);
    engine::Node* pageBox = cell->childByTag(kPageBox);
    // Both boxes are hidden first, so a row with neither an entry nor a page row stays blank.
    if (mailBox) mailBox->setVisible(false);
    if (pageBox) pageBox->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pageBox, false, row);
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells())) return screenkit::showPageRow(pageBox, true, row);
    if (const _ST_MAILBOX* entry = entryOfRow(row)) drawEntryRow(cell, row, *entry);
}

// Maps a list row to its entry, allowing for the previous-page row. With that row present, row 1
// is m_entries[0] and row 0 gives null; without it, row 0 is m_entries[0]. Rows past the last
// entry give null too.
const _ST_MAILBOX* ZQSocialMailboxMiddleDialog::entryOfRow(int row) const {
    const int k = row - (m_rows.previousRow ? 1 : 0);
    if (k < 0 || k >= static_cast<int>(m_entries.size())) return nullptr;
    return &m_entries[static_cast<std::size_t>(k)];
}

// The slot is the entry's index on the page and the key of its check. A row above the first entry
// gives kPageSize, one past the last slot an entry can have.
std::size_t ZQSocialMailboxMiddleDialog::slotOfRow(int row) const {
    const int k = row - (m_rows.previousRow ? 1 : 0);
    return k < 0 ? mailboxrules::kPageSize : static_cast<std::size_t>(k);
}

int ZQSocialMailboxMiddleDialog::rowOfSlot(std::size_t slot) const {
    return static_cast<int>(slot) + (m_rows.previousRow ? 1 : 0);
}

// Fills an entry row and makes it pressable. Buttons 105 to 109 are all hidden first, then those
// that suit the tab and the entry's type are shown.
void ZQSocialMailboxMiddleDialog::drawEntryRow(engine::Node* cell, int row, const _ST_MAILBOX& entry) {
    engine::Node* box = cell->childByTag(kMailBox);
    if (!box) return;
    box->setVisible(true);
    engine::Node* checkPanel = box->childByTag(kCheckPanel);
    // The checkbox carries the bare row number, which pressRow tells from the row buttons because
    // it is below 1000.
    setItemTag(checkPanel, 105, row);
    for (int button = 105; button <= 109; ++button) screenkit::showChild(box, button, false);
    if (m_tab == kMessages) screenkit::showChild(box, 108, true);
    if (m_tab == kNews) {
        const int button = mailboxrules::newsButton(entry.type, game().getZQMessageInfoData()->getMessageInfoList());
        if (button != 0) screenkit::showChild(box, button, true);
    }
    if (m_tab == kGifts) drawGiftRow(box, row, entry);
    // Each button's tag joins its action and its row: on row 4, button 105 gets 1004, 107 gets
    // 3004 and 109 gets 5004. pressRow takes the tag apart again.
    for (int i = 0; i < 5; ++i) setItemTag(box, 105 + i, row + 1000 * (i + 1));
    // A copy is kept under the row number. pressRow finds entries through this map, so a row that
    // has not been drawn since the last clearPage does not react to its buttons.
    m_rowEntries[row] = entry;
    fillCommon(cell, entry);
    if (m_tab != kGifts) {
        engine::Node* content = box->childByTag(kContentPanel);
        const bool giftIcon =
            m_tab == kNews &&
            mailboxrules::newsShowsGiftIcon(entry.type, game().getZQMessageInfoData()->getMessageInfoList());
        if (auto* icon = child<BaseSprite>(content ? content->childByTag(1000) : nullptr, 200))
            icon->initWithFile(std::string(giftIcon ? "ZQ/Image/ZQ_Icon_GiftType4.png" : "ZQ/Image/ZQ_MessageType_0.png"));
        if (auto* scroll = child<BaseTextScrollSprite>(content, 300)) scroll->initWithTextureByString(entry.displayText);
    }
    // The mark is taken from m_checks at each draw, so a row checked while its cell did not exist
    // still shows it.
    screenkit::showChild(checkPanel, kCheckMark, m_checks.isChecked(slotOfRow(row)));
}

void ZQSocialMailboxMiddleDialog::fillCommon(engine::Node* cell, const _ST_MAILBOX& entry) {
    engine::Node* box = cell->childByTag(kMailBox);
    screenkit::setChildText(box, 300, SafeFormat::format("%s :", text("strMailBoxFromText").c_str()));
    screenkit::setChildText(
        box, 301, SafeFormat::format(text("PlayerLevelString"), game().getZQPlayerData()->getPlayerLevelbyEXP(entry.exp)));
    screenkit::setChildText(box, 302, entry.nickName);
    screenkit::setChildText(box, 303,
                            SafeFormat::format("%s : %s", text("strMailBoxDate").c_str(), entry.dateText.c_str()));
    // An empty address or the literal text "NULL" leaves the picture as it is.
    if (!entry.userURL.empty() && entry.userURL != "NULL")
        if (auto* picture = child<BaseSprite>(cell->childByTag(kPageBox), 200))
            picture->initWithDownloadedFileOrURL(entry.userURL.c_str(), nullptr);
}

// Changes the mark on a cell that exists at this moment; for other rows nothing happens here, and
// drawEntryRow sets the mark when they are drawn.
void ZQSocialMailboxMiddleDialog::showMark(int row, bool shown) {
    engine::Node* cell = cellOf(LayoutManager::getLayoutManager()->getListView1(), row);
    engine::Node* box = cell ? cell->childByTag(kMailBox) : nullptr;
    screenkit::showChild(box ? box->childByTag(kCheckPanel) : nullptr, kCheckMark, shown);
}

// Flips one entry's check and switches the header's action buttons by whether any check remains.
// m_selectedAll is left as it is, so after select-all and one uncheck the next press on select-all
// clears the rest.
void ZQSocialMailboxMiddleDialog::setCheckingList(int row) {
    const _ST_MAILBOX* entry = entryOfRow(row);
    if (!entry) return;
    showMark(row, m_checks.toggle(slotOfRow(row), entry->uniqueNumber));
    setMessageTopSelectBotton(m_checks.any());
}

// Uses check and not toggle, so entries already checked stay checked. It covers the entries of the
// loaded page, not the whole mailbox.
void ZQSocialMailboxMiddleDialog::selectAll() {
    for (std::size_t slot = 0; slot < m_entries.size(); ++slot) {
        m_checks.check(slot, m_entries[slot].uniqueNumber);
        showMark(rowOfSlot(slot), true);
    }
    m_selectedAll = true;
    screenkit::showChild(cellOfHeader(), kHeaderMark, true);
    setMessageTopSelectBotton(true);
}

void ZQSocialMailboxMiddleDialog::selectAllCancel() {
    m_checks.clear();
    for (std::size_t slot = 0; slot < m_entries.size(); ++slot) showMark(rowOfSlot(slot), false);
    m_selectedAll = false;
    screenkit::showChild(cellOfHeader(), kHeaderMark, false);
    setMessageTopSelectBotton(false);
}

// Enables or disables the header buttons that act on checked entries, for the current tab. It
// depends on m_tab, so the tab must be set before it is called.
void ZQSocialMailboxMiddleDialog::setMessageTopSelectBotton(bool enable) {
    engine::Node* cell = cellOfHeader();
    if (m_tab == kMessages) enableItem(cell, kRemoveMessages, enable);
    if (m_tab == kGifts) enableItem(cell, kRemoveNews, enable);
    if (m_tab == kNews) {
        enableItem(cell, kRemoveNews, enable);
        enableItem(cell, kAcceptChecked, enable);
    }
}

// Shows the friend points and takes over a higher total. With 120 stored, a total of 150 counts up
// from 120 to 150, is stored and refreshes the main menu; a total of 100 just shows 120. The
// counter is optional: if a step on the way to it is missing, the balance is still updated.
void ZQSocialMailboxMiddleDialog::showFriendPoints(int total) {
    ZQUserCommonData& common = profile();
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* bar = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* title = bar ? bar->childByTag(1000) : nullptr;
    auto* counter = child<BaseCounter>(title ? title->childByTag(REMOTEDLG) : nullptr, 400);
    if (counter) counter->setTextFormat(text("BattleResultPrizeText3"));
    const int points = common.GetFriendPoint();
    if (points >= total) {
        if (counter) counter->updateValue(points);
        return;
    }
    if (counter) counter->start(points, total, 0, 0);
    common.SetFriendPoint(total);
    ZQUserGameData::updateMainMenuBottmLayer();
}

// The order of the tests matters, because page rows and checkboxes both use small numbers. Tag 0
// is the previous-page row from the second page on, but the first entry's checkbox on the first
// page. With 12 rows and a next-page row, tag 11 turns the page. What is left goes to pressRow.
void ZQSocialMailboxMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag / 1000 * 1000 == kHeaderCell) return pressHeader(tag - kHeaderCell);
    if (tag == 0 && m_paging.page() >= 1) {
        m_paging.previousPage();
        return req_load_MailBoxData(m_tab);
    }
    if (m_rows.nextRow && tag + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        return req_load_MailBoxData(m_tab);
    }
    pressRow(tag);
}

void ZQSocialMailboxMiddleDialog::pressHeader(int id) {
    ZQUserCommonData& common = profile();
    NetworkManager* network = NetworkManager::getNetworkManager();
    switch (id) {
        case kFirstTabButton:
        case kFirstTabButton + 1:
        case kFirstTabButton + 2:
            // The paging is shared by the tabs, so a page reached in one must not carry over to
            // another.
            m_paging.goToPage(0);
            return req_load_MailBoxData(id - kFirstTabButton);
        case kSelectAll:
            return m_selectedAll ? selectAllCancel() : selectAll();
        case kAcceptChecked:
            screenkit::ReplyLadder::openWaitingPopup(this);
            network->req_message_multi_accept(this,
                                              httpreply_selector(ZQSocialMailboxMiddleDialog::res_message_multi_accept),
                                              common.GetPlayerUniqueNumber(), getMessageUniqueNumberList(),
                                              common.GetSecurityKey());
            return;
        case kCollectAll:
            return receiveAllGifts();
        case kRemoveNews:
        case kRemoveMessages:
            screenkit::ReplyLadder::openWaitingPopup(this);
            network->req_message_multi_remove(this,
                                              httpreply_selector(ZQSocialMailboxMiddleDialog::res_message_multi_remove),
                                              common.GetPlayerUniqueNumber(), getMessageUniqueNumberList(),
                                              common.GetSecurityKey());
            return;
        default:
            return;
    }
}

// Splits the tag set by drawEntryRow into action and row: 3004 is action 3000 on row 4. Above 5000
// just 5000 is taken off, so 6002 looks up row 1002 and ends in the last branch, as button 109
// does.
void ZQSocialMailboxMiddleDialog::pressRow(int tag) {
    if (tag < 1000) return setCheckingList(tag);
    const int group = tag / 1000 * 1000;
    const auto found = m_rowEntries.find(tag - (group > 5000 ? 5000 : group));
    if (found == m_rowEntries.end()) return;
    // Copied, because the map is emptied when a new page arrives while m_chosen is still read by
    // later steps.
    m_chosen = found->second;
    ZQUserCommonData& common = profile();
    NetworkManager* network = NetworkManager::getNetworkManager();
    const int player = common.GetPlayerUniqueNumber();
    const short key = common.GetSecurityKey();
    if (group == 1000) {
        screenkit::ReplyLadder::openWaitingPopup(this);
        if (m_tab == kGifts) return receiveGift();
        network->req_receive_showoff(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_receive_showoff), player,
                                     m_chosen.uniqueNumber, key);
        return;
    }
    if (group == 2000) return showAdvertisePopup();
    if (group == 3000) {
        screenkit::ReplyLadder::openWaitingPopup(this);
        network->req_message_remove(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_message_remove), player,
                                    m_chosen.uniqueNumber, key);
        return;
    }
    if (group == 4000) {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        // The sender's number, this screen's layout and the nickname go to the next screen as one
        // text joined by colons.
        return changeMiddle(kSendMessageLayout,
                            SafeFormat::format("%d:%s:%s", m_chosen.fromPlayerUniqueNumber, kLayout,
                                               m_chosen.nickName.c_str()));
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    // Type 2 is collected with the same request as button 105; the other types are answered with a
    // reply that also names the type.
    if (m_chosen.type == 2) {
        network->req_receive_showoff(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_receive_showoff), player,
                                     m_chosen.uniqueNumber, key);
        return;
    }
    network->req_reply_showoff(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_reply_showoff), player,
                               m_chosen.uniqueNumber, static_cast<unsigned char>(m_chosen.type), key);
}

void ZQSocialMailboxMiddleDialog::res_receive_showoff(CCHttpData* reply) {
    pointsAnswered(screenkit::ReplyLadder("receive_showoff").withoutMaintenanceTest().withHandler(popups()).run(this, reply));
}

void ZQSocialMailboxMiddleDialog::res_reply_showoff(CCHttpData* reply) {
    pointsAnswered(screenkit::ReplyLadder("reply_showoff").withoutMaintenanceTest().withHandler(popups()).run(this, reply));
}

void ZQSocialMailboxMiddleDialog::res_message_multi_accept(CCHttpData* reply) {
    pointsAnswered(
        screenkit::ReplyLadder("message_multi_accept").withoutResultCheck().withHandler(popups()).run(this, reply));
}

// Common ending for the three requests whose answer can change the friend points. A value of zero
// or less leaves the counter alone. The chosen entry is forgotten and the same page loaded again,
// and should it now be empty, res_load_messagedata steps back a page.
void ZQSocialMailboxMiddleDialog::pointsAnswered(const screenkit::ReplyResult& result) {
    if (!result.ok()) return;
    // The answer names the player's friend points after the news were taken.
    const int points = JsonRead::integer(result.value, "slFriendPoint");
    if (points > 0) showFriendPoints(points);
    m_chosen.uniqueNumber = 0;
    req_load_MailBoxData(m_tab);
}

void ZQSocialMailboxMiddleDialog::res_message_multi_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("message_multi_remove").withoutResultCheck().withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    req_load_MailBoxData(m_tab);
}

void ZQSocialMailboxMiddleDialog::res_message_remove(CCHttpData* reply) {
    // A failed single delete shows nothing.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("message_remove")
                                              .withoutMaintenanceTest()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .run(this, reply);
    if (!result.ok()) return;
    // The popup is removed before the reload, which opens a new waiting popup for this same
    // dialog.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    m_chosen.uniqueNumber = 0;
    req_load_MailBoxData(m_tab);
}

void ZQSocialMailboxMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to the dialog until the call returns, since removing the popup or changing
    // the screen could otherwise release it while its members are still being read.
    engine::RefPtr<engine::Ref> keep(this);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kLeave:
            layouts->removePriorityPopupDialog(this);
            return changeMiddle(layout::text(getElement(), "backtarget"), std::string());
        case kReload:
            layouts->removePriorityPopupDialog(this);
            return req_load_MailBoxData(m_tab);
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}
