// The mailbox's gift tab: the gift list, collecting one gift or all of them, the gift cards'
// popups and the advertising popup with its downloaded pictures and its link.

#include <utility>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/social/ZQSocialMailboxMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/JsonRead.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

namespace {

using screenkit::child;
using screenkit::text;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
// These are child tags inside a mail row. The check and content panels hang under the box a row
// draws into, while the page box is looked up under that box's parent, and kRowPicture is looked
// up inside the page box.
constexpr int kCheckPanel = 1000;
constexpr int kContentPanel = 3000;
constexpr int kPageBox = 2000;
constexpr int kRowPicture = 200;
// Tags from here to kCouponLabel belong to the advertising popup. The numbers are unique only
// within one parent: 200 to 202 also occur in a row's picture panel, where they mean other nodes.
constexpr int kLoading = 201;
constexpr int kAdvertiseImage = 202;
constexpr int kBarcodeArea = 203;
constexpr int kBarcodeImage = 204;
constexpr int kCouponLabel = 300;

// Both accessors dereference without a null test, so the game context and the user's data must
// exist before a gift function runs.
ZQUserGameData& game() { return *GameContext::getCtx()->getZQUserGameData(); }

ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }

// A plain function with one parameter, so that its address can be handed to the mailboxrules
// functions, which look up texts through it and need no screen code.
std::string textOf(const std::string& key) { return text(key); }

// Scales a row picture to the height of the row's own picture.
void fitHeight(engine::Node* picture, const engine::Node* reference) {
    // The target is the reference's height as drawn, its own scale included: a reference 100 high
    // at scale 0.8 and a picture 200 high give 80 / 200 = 0.4. A picture of height 0 keeps its
    // scale, which avoids a division by zero. A missing node leaves everything as it is.
    if (!picture || !reference) return;
    const float height = picture->contentSize().height;
    if (height > 0) picture->setScale(reference->contentSize().height * reference->scaleY() / height);
}

}  // namespace

// Turns the server's gift list into the page: it filters the entries, prepares their texts, keeps
// at most one page of them in m_entries and lets showRows build the rows. Returning early on a
// failed reply leaves the old page standing.
void ZQSocialMailboxMiddleDialog::res_load_giftdata(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("gift_get")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    ZQUserCommonData& common = profile();
    // Opening the gift tab counts as having seen the gifts, so the stored count drops to zero
    // before the header badge 401 is updated. With a count already at zero the badge needs no
    // work.
    if (common.GetGiftCount() > 0) {
        common.SetGiftCount(0);
        updateBadge(401);
    }
    const Json::Value& list = JsonRead::member(result.value, "gift");
    // This counts what the server sent, before the filter below. Anything other than an array
    // counts as an empty page.
    const std::size_t count = list.isArray() ? list.size() : 0;
    // A later page can come back empty, for instance when its last gifts have been collected. The
    // paging then steps back and that page is asked for, and the return comes before clearPage so
    // that the present rows stay until the new reply.
    if (count == 0 && m_paging.page() > 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    if (count > 0) {
        for (int button : {110, 112})
            if (auto* found = child<BaseButton>(cellOfHeader(), button))
                if (engine::MenuItem* item = found->getMenuItem()) item->setEnabled(true);
    }
    clearPage();
    // One server-based time is taken for the whole loop, so each gift is tested against the same
    // moment.
    const std::int64_t now = common.GetCurrentDeviceTimeToServerTime();
    std::vector<_ST_MAILBOX> kept;
    for (const Json::Value& item : list) {
        if (!item.isObject()) continue;
        _ST_MAILBOX gift;
        gift.readGift(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        // The filter runs before the text is built and before the entry is counted, so a gift left
        // out here takes no place on the page and cannot cause a next-page row.
        if (!mailboxrules::giftListed(gift.received, gift.time, now)) continue;
        // Types 100, 1000 and 18 keep the text that readGift gave them; for the others giftText
        // builds it from the type and the parameter. The test is on type, which is a different
        // field from the kind that chooses the row's picture.
        if (gift.type != 100 && gift.type != 1000 && gift.type != 18)
            gift.displayText = mailboxrules::giftText(gift.displayText, gift.type, gift.giftParam, &textOf);
        kept.push_back(std::move(gift));
    }
    // The page shows 50; a 51st kept gift means a next page.
    const std::size_t shown = kept.size();
    // The count was taken before this cut and goes to showRows uncut: with 51 kept gifts m_entries
    // holds 50 while showRows gets 51.
    if (kept.size() > mailboxrules::kPageSize) kept.resize(mailboxrules::kPageSize);
    m_entries = std::move(kept);
    showRows(shown);
}

// Fills one gift row in three ways: an advertising gift shows its downloaded icon, a card gift
// (kind 3) the card itself, and other kinds an icon and a text chosen by the kind number. The
// branches only build the string; it is put into the scroll text once, at the end.
void ZQSocialMailboxMiddleDialog::drawGiftRow(engine::Node* box, int row, const _ST_MAILBOX& gift) {
    // Child 106 is for advertising gifts, received or not, and child 105 for other gifts still to
    // be collected. An ordinary gift already received turns on neither.
    if (gift.kind == mailboxrules::kAdvertiseGift) screenkit::showChild(box, 106, true);
    else if (!gift.received) screenkit::showChild(box, 105, true);
    engine::Node* content = box->childByTag(kContentPanel);
    engine::Node* picturePanel = content ? content->childByTag(1000) : nullptr;
    auto* scroll = child<BaseTextScrollSprite>(content, 300);
    // The height to match comes from the picture in the neighbouring page box. If that box or its
    // picture is absent, reference stays null and fitHeight leaves the card picture at its own
    // scale.
    const engine::Node* reference = box->parent() ? box->parent()->childByTag(kPageBox) : nullptr;
    reference = reference ? reference->childByTag(kRowPicture) : nullptr;
    ZQUserGameData& data = game();
    std::string shown;
    if (gift.kind == mailboxrules::kAdvertiseGift) {
        if (auto* icon = child<BaseSprite>(picturePanel, 200)) icon->initWithDownloadedFileOrURL(gift.iconURL.c_str(), nullptr);
        shown = SafeFormat::format("%s\n%s", gift.giftName.c_str(), gift.displayText.c_str());
    } else if (gift.kind == 3) {
        // For kind 3 giftParam is a card id, whereas for the ordinary kinds further down it is the
        // number put into the text.
        const int cardId = gift.giftParam;
        const ZQTheOtherCardData* others = data.getZQTheOtherCardData();
        auto* touch = child<TargetingSprite>(picturePanel, 201);
        // The row number travels as the touch index. targerSpriteCallback passes it on to
        // ShowCardInfo, which finds the gift under the same number in m_rowEntries, so the two
        // must use the same numbering.
        if (touch) touch->setData(row, layout::text(touch->getElement(), "src"), this,
                                  &ZQSocialMailboxMiddleDialog::targerSpriteCallback);
        switch (ZQcardInfoData::getCardTypebyID(cardId)) {
            case ZQcardInfoData::kCardKindCharacter: {
                const ZQcardInfoData* cards = data.getZQcardInfoData();
                const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(cardId);
                screenkit::showCardFace(picturePanel, info, {200, 0, 202});
                if (touch) touch->SetTouchDuration(0.4f);
                // param1 is the card's over-level, as ShowCardInfo also reads it: 3 is drawn as
                // "+3", and 0 draws no label.
                if (gift.param1 > 0) screenkit::setChildText(picturePanel, 330, SafeFormat::format("+%d", gift.param1));
                shown = SafeFormat::format("[%s]%s%s %s\n%s", text(SafeFormat::format("strGiftType%d", gift.kind)).c_str(),
                                           ZQcardInfoData::getCardRank(info.rank).c_str(), text("strCardRankText").c_str(),
                                           cards->getwstrCardNamebyID(cardId).c_str(), gift.displayText.c_str());
                break;
            }
            // Strategy and material cards take their name from the card script table and their
            // label from a suffixed key: kind 3 gives "strGiftType3_2" here and "strGiftType3_1"
            // for materials. creditCardGift uses the same two suffixes, so a new card kind has to
            // be added in both places.
            case ZQcardInfoData::kCardKindStrategy: {
                const _ST_SECRETPLANCARD_INFO& record = others->getZQSecretPlanCardInfobyID(cardId);
                if (auto* face = child<BaseSprite>(picturePanel, 200)) face->initWithFile("ZQ/Image/" + record.image);
                shown = SafeFormat::format("[%s]%s\n%s", text(SafeFormat::format("strGiftType%d_2", gift.kind)).c_str(),
                                           others->getZQCardScriptbyID(cardId).name.c_str(), gift.displayText.c_str());
                break;
            }
            case ZQcardInfoData::kCardKindMaterial: {
                const _ST_MATERIALCARD_INFO& record = others->getZQMaterialCardInfobyID(cardId);
                if (auto* face = child<BaseSprite>(picturePanel, 200)) face->initWithFile("ZQ/Image/" + record.image);
                shown = SafeFormat::format("[%s]%s\n%s", text(SafeFormat::format("strGiftType%d_1", gift.kind)).c_str(),
                                           others->getZQCardScriptbyID(cardId).name.c_str(), gift.displayText.c_str());
                break;
            }
            // An id of any other card kind leaves the text empty, and the row shows no
            // description.
            default:
                break;
        }
        fitHeight(child<engine::Node>(picturePanel, 200), reference);
    } else {
        if (auto* icon = child<BaseSprite>(picturePanel, 200))
            icon->initWithFile(SafeFormat::format("ZQ/Image/ZQ_Icon_GiftType%d.png", gift.kind));
        // The kind's own text is formatted first with the amount, and the result goes in as an
        // argument of the outer format. A percent sign in the finished text or in displayText is
        // therefore not read as a format again.
        shown = SafeFormat::format(
            "%s\n%s",
            SafeFormat::format(text(SafeFormat::format("strMailBoxText%d", gift.kind)), gift.giftParam).c_str(),
            gift.displayText.c_str());
    }
    if (scroll) scroll->initWithTextureByString(shown);
    // Gifts are not checked one by one like messages and news, so the row's check box is hidden.
    screenkit::showChild(box->childByTag(kCheckPanel), 105, false);
    screenkit::setChildText(box, 304, text("strGiftGetCompleteText"));
}

// The request names the gift by m_chosen, and res_gift_receive later reads kind, amount and number
// from the same field. m_chosen must therefore stay the same gift until the reply has come.
void ZQSocialMailboxMiddleDialog::receiveGift() {
    const ZQUserCommonData& common = profile();
    NetworkManager::getNetworkManager()->req_gift_receive(this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_gift_receive),
                                                          common.GetPlayerUniqueNumber(), m_chosen.uniqueNumber,
                                                          common.GetSecurityKey());
}

void ZQSocialMailboxMiddleDialog::receiveAllGifts() {
    const ZQUserCommonData& common = profile();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_gift_receive_all(
        this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_gift_receive_all), common.GetPlayerUniqueNumber(),
        common.GetSecurityKey());
}

// Credits the one gift that was asked for. The amount of an ordinary gift comes from m_chosen and
// not from the reply; only a card gift needs the reply, because the server gives the new card its
// unique number.
void ZQSocialMailboxMiddleDialog::res_gift_receive(CCHttpData* reply) {
    // A failed collect shows nothing and leaves the list as it was.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("gift_receive")
                                              .withoutMaintenanceTest()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .run(this, reply);
    if (!result.ok()) return;
    // An advertising gift credits nothing and shows no reward popup; the tab is simply loaded
    // again.
    if (m_chosen.kind == mailboxrules::kAdvertiseGift) return req_load_MailBoxData(m_tab);
    const std::string key = SafeFormat::format("RewardsType%d", m_chosen.kind);
    if (m_chosen.kind == 3) return creditCardGift(result.value, key);
    ZQUserCommonData& common = profile();
    // collectGift applies the change to the player's data and returns the text with an optional
    // before and after. Without a change the trace reports zeros and the top bar is left alone,
    // but the popup still opens.
    const mailboxrules::Collected collected = mailboxrules::collectGift(common, m_chosen.kind, m_chosen.giftParam, &textOf);
    engine::trace::emit("mailbox_gift_received", {{"gift", m_chosen.uniqueNumber},
                                                  {"kind", m_chosen.kind},
                                                  {"before", collected.change ? collected.change->before : 0},
                                                  {"after", collected.change ? collected.change->after : 0}});
    if (collected.change) showTopBarCounts({*collected.change});
    showReward(collected.text);
}

// Reads the new card from "slAvatar", adds it to the player's cards and words the reward by card
// kind. If the reply holds no usable card, nothing is credited and the popup opens without a text
// of its own.
void ZQSocialMailboxMiddleDialog::creditCardGift(const Json::Value& reply, const std::string& key) {
    const Json::Value& avatar = JsonRead::member(reply, "slAvatar");
    _ST_AVATAR card;
    // The array is positional: unique number, card id, then over-level, over-skill and experience.
    // The last three are read only when there are exactly five elements, so an array of two, three
    // or four gives just the number and the id, and the rest keep their defaults.
    if (avatar.isArray() && avatar.size() >= 2) {
        // The unique number is read as text and converted to 64 bits, while the card id goes
        // through the ordinary integer reader.
        card.uniqueNumber = std::atoll(JsonRead::text(avatar[0u]).c_str());
        card.cardId = JsonRead::integer(avatar[1u]);
        if (avatar.size() == 5) {
            card.overLevel = JsonRead::uint8(avatar[2u]);
            card.overSkill = JsonRead::uint8(avatar[3u]);
            card.exp = JsonRead::integer(avatar[4u]);
        }
    }
    std::string shown;
    if (card.uniqueNumber != 0 && card.cardId != 0) {
        ZQUserGameData& data = game();
        const ZQcardInfoData* cards = data.getZQcardInfoData();
        // The element is not part of the reply. It is filled in from the card table before
        // creditRecords takes the record.
        card.element = static_cast<std::uint8_t>(cards->getZQcardInfobyID(card.cardId).element);
        const int kind = ZQcardInfoData::getCardTypebyID(card.cardId);
        DrawCredit::creditRecords(profile(), *cards, {card});
        const std::string scriptName = data.getZQTheOtherCardData()->getZQCardScriptbyID(card.cardId).displayName;
        if (kind == ZQcardInfoData::kCardKindCharacter)
            shown = SafeFormat::format(text(key), cards->getwstrCardNamebyID(card.cardId).c_str(),
                                       ZQcardInfoData::getCardRank(cards->getZQcardInfobyID(card.cardId).rank).c_str());
        else if (kind == ZQcardInfoData::kCardKindStrategy)
            shown = SafeFormat::format(text(key + "_2"), scriptName.c_str());
        else if (kind == ZQcardInfoData::kCardKindMaterial)
            shown = SafeFormat::format(text(key + "_1"), scriptName.c_str());
        // Both refreshes depend on the player's cards and so come after creditRecords.
        data.rebuildExchangeTradeInfo(1);
        ZQUserGameData::updateMainMenuBottmLayer();
    }
    engine::trace::emit("mailbox_gift_received",
                        {{"gift", m_chosen.uniqueNumber}, {"kind", 3}, {"card", static_cast<int>(card.cardId)}});
    showReward(shown);
}

// Shows amounts that were already credited, by counting each display from the old value to the new
// one or refreshing it. It has to run after the crediting, which supplies the before and after
// values.
void ZQSocialMailboxMiddleDialog::showTopBarCounts(const std::vector<DrawCredit::ItemChange>& changes) {
    bool bottom = false;
    for (const DrawCredit::ItemChange& change : changes) {
        const int from = static_cast<int>(change.before), to = static_cast<int>(change.after);
        switch (change.giftKind) {
            case ZQUserGameData::kGiftPremiumCurrency:
                screenkit::countTopBarPremium(from, to);
                break;
            case ZQUserGameData::kGiftGameMoney:
                screenkit::countTopBarMoney(from, to);
                break;
            // The order of the two calls matters. For a change from 120 to 170 the stored total is
            // first put back to 120, and then showFriendPoints gets 170 as the new total.
            case ZQUserGameData::kGiftFriendPoint:
                // The friend points are counted by the mailbox's own counter.
                profile().SetFriendPoint(from);
                showFriendPoints(to);
                break;
            case ZQUserGameData::kGiftPVEStamina:
                MainMenuEnv::current().updateMainMenuPVEStamina();
                break;
            case ZQUserGameData::kGiftPVPStamina:
                MainMenuEnv::current().updateMainMenuPVPStamina();
                break;
            default:
                break;
        }
        // PVE stamina alone does not need the bottom layer; one change of another kind is enough
        // to ask for it. The flag gathers this over the loop, so the layer is updated once however
        // many changes there are.
        bottom = bottom || change.giftKind != ZQUserGameData::kGiftPVEStamina;
    }
    if (bottom) ZQUserGameData::updateMainMenuBottmLayer();
}

void ZQSocialMailboxMiddleDialog::showReward(const std::string& shown) {
    screenkit::PopupDescription popup(kPopupLayout);
    if (!shown.empty()) popup.withText(shown);
    // The popup's button 105 is given the action kReload, so pressing it reaches menuPopupCallback
    // as 107 and not as kLeave, which has the value 105.
    screenkit::openPopup(this, popup.withButton(105, kReload).withHandler(popups()));
}

void ZQSocialMailboxMiddleDialog::res_gift_receive_all(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("gift_receive_all")
                                              .withoutMaintenanceTest()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData& data = game();
    // collectAll credits everything in the reply in one pass and returns what changed. It must run
    // once per reply; the lines after it only display its result.
    const mailboxrules::CollectedAll all =
        mailboxrules::collectAll(profile(), *data.getZQcardInfoData(), result.value, &textOf);
    showTopBarCounts(all.changes);
    // The exchange data depends on the cards owned, so it is rebuilt only when at least one card
    // came in. The bottom layer below is updated in any case, since showTopBarCounts skips it when
    // there are no changes or only PVE stamina.
    if (all.cards > 0) data.rebuildExchangeTradeInfo(1);
    ZQUserGameData::updateMainMenuBottmLayer();
    const std::string summary = all.summary();
    engine::trace::emit("mailbox_gifts_received", {{"parts", static_cast<int>(all.parts.size())},
                                                   {"cards", all.cards},
                                                   {"summary", summary}});
    // An empty summary means that nothing could be collected, and the popup then says so with its
    // own text.
    showReward(summary.empty() ? text("strGiftNotGet") : SafeFormat::format(text("strGiftGetText"), summary.c_str()));
}

void ZQSocialMailboxMiddleDialog::res_gift_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("gift_remove")
                                              .withoutMaintenanceTest()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .run(this, reply);
    if (!result.ok()) return;
    // The popup is closed before the list is asked for again, so that the removed gift's popup
    // does not stay over the new page.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    req_load_MailBoxData(m_tab);
}

// Without a picture address the popup is complete at once, with its buttons and the coupon text.
// With one it starts on the loading animation, and the buttons appear in showAdvertise after the
// pictures have arrived.
void ZQSocialMailboxMiddleDialog::showAdvertisePopup() {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kAdvertiseLayout).withHandler(advertisePopups()));
    m_advertisePopup = engine::WeakRef<PopupDialog>(popup);
    if (!popup) return;
    if (m_chosen.advertiseURL.empty()) {
        screenkit::showChild(popup, 105, true);
        screenkit::showChild(popup, 106, true);
        screenkit::setChildText(popup, kCouponLabel, m_chosen.rewardCoupon);
        return;
    }
    LayoutManager::startLoadingAnimation(popup->childByTag(kLoading));
    // Both names must be empty before the first request, because initWithDownloadedFile tells the
    // advertisement from the barcode by whether m_advertiseImage is still empty.
    m_advertiseImage.clear();
    m_barcodeImage.clear();
    // The flag means that no further picture has to be asked for. Without a barcode address it is
    // true from the start, and the first picture leads straight to showAdvertise; with one it is
    // false until the barcode is requested.
    m_allImagesLoaded = m_chosen.barcodeURL.empty();
    askPicture(m_chosen.advertiseURL);
}

void ZQSocialMailboxMiddleDialog::askPicture(const std::string& url) {
    // The download can outlast the screen. The callback holds only a weak reference, so a late
    // picture neither keeps the screen alive nor reaches a destroyed one.
    engine::WeakRef<ZQSocialMailboxMiddleDialog> weak(this);
    PictureDownload::request(url, this, [weak](CCHttpData* data) {
        if (ZQSocialMailboxMiddleDialog* screen = weak.get()) screen->initWithDownloadedFile(data);
    });
}

// Handles both pictures in turn. The first one saved becomes the advertisement and, if a barcode
// is wanted, starts the second request; the second becomes the barcode. A failed or empty download
// ends the chain, so showAdvertise is not reached.
void ZQSocialMailboxMiddleDialog::initWithDownloadedFile(CCHttpData* reply) {
    if (PictureDownload::failed(reply) || reply->size() <= 0) return;
    const std::string url = PictureDownload::replyUrl(reply);
    // This is a view into the reply's own buffer, not a copy, so it must not be kept beyond this
    // call.
    const std::string_view body(reply->bytes(), static_cast<std::size_t>(reply->size()));
    // Only a picture is kept, under "ZQ/" by the plain last segment of its address; anything else
    // leaves the popup on its loading animation.
    if (PictureDownload::sniff(body, false) == PictureDownload::PictureKind::None)
        return PictureDownload::refused(url, "not a picture");
    const std::string name = PictureDownload::cacheNameByLastSegment(url, "ZQ/");
    if (name.empty()) return PictureDownload::refused(url, "unsafe name");
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image || !image->initWithImageData(body.data(), body.size())) return PictureDownload::refused(url, "undecodable");
    // What is written is the decoded picture encoded anew as JPEG, whatever format was sent. The
    // received bytes themselves do not reach the disk.
    const std::optional<std::string> jpeg = image->encodeJPEG();
    if (!jpeg || !engine::FileSystem::instance().write(name, *jpeg).ok()) return PictureDownload::refused(url, "not written");
    engine::trace::emit("picture_download_saved", {{"url", url}, {"path", name}});
    // Drops the three characters of "ZQ/", so "ZQ/ad.png" is stored as "ad.png"; showAdvertise
    // puts the prefix back when it loads the file.
    const std::string file = name.substr(3);
    (m_advertiseImage.empty() ? m_advertiseImage : m_barcodeImage) = file;
    if (!m_allImagesLoaded) {
        // The flag is set before the second request goes out, so the barcode's reply skips this
        // branch and shows the popup.
        m_allImagesLoaded = true;
        return askPicture(m_chosen.barcodeURL);
    }
    showAdvertise();
}

void ZQSocialMailboxMiddleDialog::showAdvertise() {
    // The popup may have closed (or another replaced it) while the pictures came.
    PopupDialog* popup = m_advertisePopup.get();
    if (!popup || popup != LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR)) return;
    screenkit::showChild(popup, kLoading, false);
    screenkit::showChild(popup, 105, true);
    screenkit::showChild(popup, 106, true);
    if (auto* touch = child<TargetingSprite>(popup, kAdvertiseImage)) {
        touch->initWithFile("ZQ/" + m_advertiseImage);
        touch->setVisible(true);
        // The index -1 marks the advertisement in targerSpriteCallback, where card pictures in the
        // list carry their row number from 0 up.
        touch->setData(-1, "ZQ/" + m_advertiseImage, this, &ZQSocialMailboxMiddleDialog::targerSpriteCallback);
    }
    if (!m_barcodeImage.empty()) {
        if (auto* barcode = child<UnitSprite>(popup, kBarcodeImage)) {
            barcode->initWithFile("ZQ/" + m_barcodeImage);
            const engine::Node* area = popup->childByTag(kBarcodeArea);
            const float height = barcode->contentSize().height;
            // Fits the barcode into its area with 20 units to spare in height: an area 120 high
            // and a picture 200 high give (120 - 20) / 200 = 0.5.
            if (area && height > 0) barcode->setScale((area->contentSize().height - 20) / height);
            barcode->setVisible(true);
        }
    } else {
        // The coupon text takes the barcode's place when the gift has no barcode picture.
        screenkit::setChildText(popup, kCouponLabel, m_chosen.rewardCoupon);
    }
    engine::trace::emit("mailbox_advertise_shown",
                        {{"gift", m_chosen.uniqueNumber}, {"image", m_advertiseImage}, {"barcode", m_barcodeImage}});
}

void ZQSocialMailboxMiddleDialog::menuAdvertisePopupCallback(engine::Ref* sender) {
    // Closing a popup below could drop the last reference to this screen, so one is held until the
    // function returns.
    engine::RefPtr<engine::Ref> keep(this);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const ZQUserCommonData& common = profile();
    switch (screenkit::actionOf(sender)) {
        case 105:
            layouts->removePriorityPopupDialog(this);
            return;
        case 106: {
            PopupDialog* question = screenkit::openPopup(
                this, screenkit::PopupDescription(kQuestionLayout).withText(text("strRealyDeleteGift")).withHandler(advertisePopups()));
            // The question's button 106 gets the id kReload. With its own id it would come back to
            // case 106 and open the question again instead of confirming.
            screenkit::setButtonId(question, 106, kReload);
            return;
        }
        // In this handler kReload is the confirmed removal of the gift, not a reload of the list.
        // The list is loaded again only after the server agrees, in res_gift_remove.
        case kReload:
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_gift_remove(
                this, httpreply_selector(ZQSocialMailboxMiddleDialog::res_gift_remove), common.GetPlayerUniqueNumber(),
                m_chosen.uniqueNumber, common.GetSecurityKey());
            return;
        // The web view popup uses this handler too. The web view is taken down first and then the
        // popup that framed it.
        case kCloseWebView:
            if (RBWebView* view = RBWebView::sharedWebView()) view->removeWebView();
            layouts->removePriorityPopupDialog(this);
            return;
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}

// Serves two kinds of picture, told apart by the index: event 2 on -1 follows the advertisement's
// link, and event 3 on a row number shows that row's card. Other events from 1 to 4 are taken
// without effect, and those outside that range are refused.
bool ZQSocialMailboxMiddleDialog::targerSpriteCallback(int event, int index, float, float) {
    if (event < 1 || event > 4) return false;
    if (event == 2 && index == -1) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        // The advertising popup goes first because the web view popup opens on the same floor. It
        // closes even when linkOpens turns the link down, and then nothing opens in its place.
        layouts->removePriorityPopupDialog(this);
        const bool opens = mailboxrules::linkOpens(m_chosen.advertiseLinkURL);
        engine::trace::emit("mailbox_advertise_link", {{"url", m_chosen.advertiseLinkURL}, {"opened", opens}});
        if (opens)
            layouts->createWebviewPopupDialog(this, advertisePopups(), m_chosen.advertiseLinkURL, true, PRIORITY_1STFLOOR);
        return true;
    }
    if (event == 3 && index >= 0) ShowCardInfo(index);
    return true;
}

// Builds a card record from the gift alone, since an uncollected card is not yet among the
// player's cards. It has no unique number from the server, and a row without an entry shows
// nothing.
void ZQSocialMailboxMiddleDialog::ShowCardInfo(int index) {
    const auto found = m_rowEntries.find(index);
    if (found == m_rowEntries.end()) return;
    const _ST_MAILBOX& gift = found->second;
    _ST_AVATAR card;
    card.cardId = gift.giftParam;
    card.overLevel = static_cast<std::uint8_t>(gift.param1);
    card.overSkill = static_cast<std::uint8_t>(gift.param2);
    ZQUserGameData& data = game();
    if (ZQcardInfoData::getCardTypebyID(card.cardId) == ZQcardInfoData::kCardKindCharacter) {
        const ZQcardInfoData* cards = data.getZQcardInfoData();
        // The gift states a level but the record holds experience, so the level is looked up in
        // the card's own level table: level 10 gives the experience accrued at level 10 there.
        // Cards of other kinds keep the default.
        card.exp = cards->getCardLevelInfobyLevel(gift.avatarLevel, cards->getZQcardInfobyID(card.cardId).levelTable).accruedExp;
    }
    screenkit::CardPicker::showCardInfoByKind(this, card, nullptr);
}
