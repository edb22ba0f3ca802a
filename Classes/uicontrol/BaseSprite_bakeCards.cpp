// The composed-card loaders of BaseSprite: a card composed by the card composer, with its art
// fetched from the download server first when it is not cached.

#include <string>

#include "engine/Texture.h"
#include "engine/Trace.h"
#include "manager/UiGameEnv.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/SafeFormat.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseSprite.h"

namespace {

constexpr const char* kAvatarFolder = "ZQ/Image/avatar/";
constexpr const char* kImageFolder = "ZQ/Image/";

UiGameEnv& game() { return UiGameEnv::current(); }

std::string downloadUrl() { return game().downloadURL(); }

// The name is appended to a folder and to the download URL, so a slash is refused as well:
// "card_7.jpg" passes, "a/card_7.jpg" does not.
bool plainFileName(const std::string& name) {
    return SafePath::isSafeRelative(name) && name.find('/') == std::string::npos;
}

void request(BaseSprite* widget, const std::string& url, void (BaseSprite::*handler)(CCHttpData*)) {
    // The reply may come long after the widget is gone. A raw pointer in the lambda would then
    // dangle, while the weak one yields null and the reply is dropped.
    engine::WeakRef<BaseSprite> weak(widget);
    PictureDownload::request(url, widget, [weak, handler](CCHttpData* data) {
        if (BaseSprite* live = weak.get()) (live->*handler)(data);
    });
}

}  // namespace

bool BaseSprite::showComposed(engine::Texture* texture) {
    if (!texture) return false;
    // Read before initWithTexture and put back after it, so the widget stays placed as it was even
    // when the initialiser resets the anchor. A failed initialisation returns before the flip and
    // the recorded size are touched. The image path is not updated, as a composed texture has no
    // file of its own.
    const engine::Vec2 anchor = anchorPoint();
    if (!initWithTexture(texture)) return false;
    setFlipY(true);
    setAnchorPoint(anchor);
    m_fShownWidth = contentSize().width;
    m_fShownHeight = contentSize().height;
    return true;
}

int BaseSprite::initWithDownloadedBakeCardFileOrURL(_ST_BAKE_CARD bake) {
    // Kept before anything else because the reply handler composes from this record; the reply
    // itself brings only a URL and a body. A second call replaces it, so a late reply to the first
    // call composes the newer card.
    m_bakeCard = bake;
    UiGameEnv& cards = game();
    if (!cards.hasCardComposer() || !cards.hasCardTables()) return 1;
    const std::string art = cards.cardInfo(bake.cardId).normalImage;
    // The name check comes first, so a refused name is not even looked up in the cache.
    if (plainFileName(art) && PictureDownload::cached(kAvatarFolder + art)) {
        showComposed(cards.bakeBigCard(bake));
        return 1;
    }
    // Shown before the name is judged, so the widget has a card whether the art is then requested
    // or refused.
    showComposed(cards.bakeDefaultCard(bake));
    const std::string url = downloadUrl() + kAvatarFolder + art;
    if (!plainFileName(art)) {
        PictureDownload::refused(url, "no plain file name");
        return 1;
    }
    request(this, url, &BaseSprite::initWithDownloadedBakeCardFile);
    return 1;
}

void BaseSprite::initWithDownloadedBakeCardFile(CCHttpData* data) {
    const std::string url = PictureDownload::replyUrl(data);
    if (PictureDownload::failed(data)) return PictureDownload::refused(url, "transport error");
    const std::string name = PictureDownload::cacheNameByLastSegment(url, kAvatarFolder);
    // Evaluated left to right: the body is written only after the name and the picture check have
    // passed. A failed write is traced with the same words as a bad body.
    if (name.empty() || !PictureDownload::isPicture(data, false) || !PictureDownload::store(data, name)) {
        PictureDownload::refused(url, name.empty() ? "no plain file name" : "not a picture");
        return reportFace(true);
    }
    // Asked again because time has passed since the request and the composer may no longer be
    // there. The art must be stored by now, since the full card is composed from it.
    if (game().hasCardComposer()) {
        showComposed(game().bakeBigCard(m_bakeCard));
        engine::trace::emit("card_rebaked", {{"card", m_bakeCard.cardId}, {"front", m_bakeCard.front}});
    }
}

int BaseSprite::initWithDownloadedBakeItemCardFileOrURL(_ST_BAKE_ITEMCARD bake) {
    m_bakeItemCard = bake;
    UiGameEnv& cards = game();
    if (!cards.hasCardComposer()) return 1;
    // The art name comes from the composer, hence the check above. Unlike the big card, no card
    // tables are needed.
    const std::string art = cards.itemCardArt(bake);
    if (plainFileName(art) && PictureDownload::cached(kImageFolder + art)) {
        showComposed(cards.bakeItemCard(bake));
        return 1;
    }
    showComposed(cards.bakeDefaultItemCard(bake));
    const std::string url = downloadUrl() + kImageFolder + art;
    if (!plainFileName(art)) {
        PictureDownload::refused(url, "no plain file name");
        return 1;
    }
    request(this, url, &BaseSprite::initWithDownloadedBakeItemCardFile);
    return 1;
}

void BaseSprite::initWithDownloadedBakeItemCardFile(CCHttpData* data) {
    const std::string url = PictureDownload::replyUrl(data);
    if (PictureDownload::failed(data)) return PictureDownload::refused(url, "transport error");
    // Uses the same folder as the lookup in the loader; with a different one the art would be
    // stored where the next cache check misses it.
    const std::string name = PictureDownload::cacheNameByLastSegment(url, kImageFolder);
    if (name.empty() || !PictureDownload::isPicture(data, false) || !PictureDownload::store(data, name)) {
        PictureDownload::refused(url, name.empty() ? "no plain file name" : "not a picture");
        return reportFace(true);
    }
    if (game().hasCardComposer()) {
        showComposed(game().bakeItemCard(m_bakeItemCard));
        engine::trace::emit("card_rebaked", {{"card", m_bakeItemCard.cardId}, {"front", true}});
    }
}

int BaseSprite::initWithDownloadedBakeShopItemCardFile(_ST_BAKE_SHOP_ITEMCARD bake) {
    m_bakeShopItemCard = bake;
    // Gift type 3 gives "ZQ/Image/ZQ_UI_ShopItemCard_3.jpg". When that file is not cached the
    // widget keeps its present picture, though the record is already replaced.
    const std::string art = SafeFormat::format("ZQ/Image/ZQ_UI_ShopItemCard_%d.jpg", bake.giftType);
    if (game().hasCardComposer() && PictureDownload::cached(art)) showComposed(game().bakeShopItemCard(bake));
    return 1;
}
