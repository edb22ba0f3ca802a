#pragma once
// The mailbox ("ZQSocial_MailBoxMiddleDialog.xml", SOCIAL_MAILBOX): the player's mail in three
// tabs of 50 entries a page: messages (0), gifts (1) and friend news (2). List 2's one row is the
// header (tab buttons 107 to 109, select-all 110 with its mark 201, accept-all 111, collect-all
// 112, remove-checked 113 and 114, the count badges 400 to 402); list 1 holds the page (a
// previous-page row from the second page on, the entries, a next-page row when the server had
// more).
//
// Messages and news are checked one by one or all at once, then accepted or removed together
// ("strMessageUniqueNumberList", the checked numbers ":"-joined in slot order); a news entry can be
// collected or answered for friend points, a message answered with a message of the player's own.
// Gifts are collected one by one or all at once: what arrives is credited to the player's data
// once, through the shop's crediting rules and their caps, and told in a popup. An advertising
// gift opens a popup whose pictures are fetched from their URLs and whose picture opens the
// gift's link in the web view (web links only). The rules without the screen are MailboxRules.h.
// GL thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "game/zq/data/MailboxRecord.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/social/MailboxRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;

class ZQSocialMailboxMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    enum Tab : int { kMessages = 0, kGifts = 1, kNews = 2 };
    // Popup button ids.
    enum PopupAction : int { kLeave = 105, kClose = 106, kReload = 107, kCloseWebView = 108 };
    static constexpr const char* kLayout = "ZQSocial_MailBoxMiddleDialog.xml";
    static constexpr const char* kSendMessageLayout = "ZQSocial_SendMessageMiddleDialog.xml";
    static constexpr const char* kAdvertiseLayout = "ZQAdvertisePopup.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialMailboxMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuAdvertisePopupCallback(engine::Ref* sender);

    void req_load_MailBoxData(int tab);
    void res_load_messagedata(CCHttpData* reply);
    void res_receive_showoff(CCHttpData* reply);
    void res_reply_showoff(CCHttpData* reply);
    void res_message_remove(CCHttpData* reply);
    void res_message_multi_accept(CCHttpData* reply);
    void res_message_multi_remove(CCHttpData* reply);
    void res_load_giftdata(CCHttpData* reply);
    void res_gift_receive(CCHttpData* reply);
    void res_gift_receive_all(CCHttpData* reply);
    void res_gift_remove(CCHttpData* reply);
    void initWithDownloadedFile(CCHttpData* reply);
    bool targerSpriteCallback(int event, int index, float x, float y);
    void ShowCardInfo(int index);
    void showFriendPoints(int total);

    void setCheckingList(int row);
    void selectAll();
    void selectAllCancel();
    std::string getMessageUniqueNumberList() const { return m_checks.numberList(); }

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_MAILBOX>& entries() const { return m_entries; }
    int tab() const { return m_tab; }

 private:
    explicit ZQSocialMailboxMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* cellOfHeader() const;
    void askPage();
    void showRows(std::size_t replyRows);
    void clearPage();
    void updateBadge(int headerBadge);
    void setMessageTopSelectBotton(bool enable);
    std::string getMessageDes(const std::string& content, int type) const;
    // The entry a row shows (nullptr for a page row or an empty one).
    const _ST_MAILBOX* entryOfRow(int row) const;
    std::size_t slotOfRow(int row) const;
    int rowOfSlot(std::size_t slot) const;
    void showMark(int row, bool shown);
    void drawEntryRow(engine::Node* cell, int row, const _ST_MAILBOX& entry);
    void drawGiftRow(engine::Node* box, int row, const _ST_MAILBOX& entry);
    void fillCommon(engine::Node* cell, const _ST_MAILBOX& entry);
    void pressRow(int tag);
    void pressHeader(int id);
    void pointsAnswered(const screenkit::ReplyResult& result);
    void receiveGift();
    void receiveAllGifts();
    void showAdvertisePopup();
    void askPicture(const std::string& url);
    void showAdvertise();
    void creditCardGift(const Json::Value& reply, const std::string& key);
    void showReward(const std::string& text);
    void showTopBarCounts(const std::vector<DrawCredit::ItemChange>& changes);
    engine::MenuCallback popups() { return engine::MenuCallback(this, &ZQSocialMailboxMiddleDialog::menuPopupCallback); }
    engine::MenuCallback advertisePopups() {
        return engine::MenuCallback(this, &ZQSocialMailboxMiddleDialog::menuAdvertisePopupCallback);
    }

    std::vector<_ST_MAILBOX> m_entries;
    std::map<int, _ST_MAILBOX> m_rowEntries;
    _ST_MAILBOX m_chosen;
    mailboxrules::CheckList m_checks;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    int m_tab = kMessages;
    bool m_selectedAll = false;
    // The advertising popup's downloaded pictures (the advertisement, then the barcode).
    std::string m_advertiseImage;
    std::string m_barcodeImage;
    bool m_allImagesLoaded = false;
    engine::WeakRef<PopupDialog> m_advertisePopup;
};
