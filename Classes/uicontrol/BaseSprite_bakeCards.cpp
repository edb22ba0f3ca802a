// The composed-card loaders of BaseSprite: a card composed by the card composer, with its art
// fetched from the download server first when it is not cached.

#include <string>

#include "engine/Texture.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/SafeFormat.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseSprite.h"

namespace {

constexpr const char* kAvatarFolder = "ZQ/Image/avatar/";
constexpr const char* kImageFolder = "ZQ/Image/";

ZQCardData* composer() { return GameContext::getCtx()->getZQCardManager(); }

std::string downloadUrl() {
    ZQUserGameData* game = GameContext::getCtx()->getZQUserGameData();
    return game ? game->getZQUserCommonData()->GetDownloadURL() : std::string();
}

bool plainFileName(const std::string& name) {
    return SafePath::isSafeRelative(name) && name.find('/') == std::string::npos;
}

void request(BaseSprite* widget, const std::string& url, void (BaseSprite::*handler)(CCHttpData*)) {
    engine::WeakRef<BaseSprite> weak(widget);
    PictureDownload::request(url, widget, [weak, handler](CCHttpData* data) {
        if (BaseSprite* live = weak.get()) (live->*handler)(data);
    });
}

// The art of an item card by its kind; empty for a kind without one.
std::string itemArt(const _ST_BAKE_ITEMCARD& bake) {
    ZQUserGameData* game = GameContext::getCtx()->getZQUserGameData();
    if (!game) return "";
    const ZQTheOtherCardData* others = game->getZQTheOtherCardData();
    switch (bake.kind) {
        case _ST_BAKE_ITEMCARD::kMaterial: return others->getZQMaterialCardInfobyID(bake.cardId).image;
        case _ST_BAKE_ITEMCARD::kTreasure: return others->getZQTreasureCardInfobyID(bake.cardId).image;
        case _ST_BAKE_ITEMCARD::kStrategy: return others->getZQSecretPlanCardInfobyID(bake.cardId).image;
        default: return "";
    }
}

}  // namespace

bool BaseSprite::showComposed(engine::Texture* texture) {
    if (!texture) return false;
    const engine::Vec2 anchor = anchorPoint();
    if (!initWithTexture(texture)) return false;
    setFlipY(true);
    setAnchorPoint(anchor);
    m_fShownWidth = contentSize().width;
    m_fShownHeight = contentSize().height;
    return true;
}

int BaseSprite::initWithDownloadedBakeCardFileOrURL(_ST_BAKE_CARD bake) {
    m_bakeCard = bake;
    ZQCardData* cards = composer();
    ZQUserGameData* game = GameContext::getCtx()->getZQUserGameData();
    if (!cards || !game) return 1;
    const std::string art = game->getZQcardInfoData()->getZQcardInfobyID(bake.cardId).normalImage;
    if (plainFileName(art) && PictureDownload::cached(kAvatarFolder + art)) {
        showComposed(cards->bakeBigCardbyID(bake));
        return 1;
    }
    showComposed(cards->bakeDefaultCard(bake));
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
    if (name.empty() || !PictureDownload::isPicture(data, false) || !PictureDownload::store(data, name)) {
        PictureDownload::refused(url, name.empty() ? "no plain file name" : "not a picture");
        return reportFace(true);
    }
    if (ZQCardData* cards = composer()) {
        showComposed(cards->bakeBigCardbyID(m_bakeCard));
        engine::trace::emit("card_rebaked", {{"card", m_bakeCard.cardId}, {"front", m_bakeCard.front}});
    }
}

int BaseSprite::initWithDownloadedBakeItemCardFileOrURL(_ST_BAKE_ITEMCARD bake) {
    m_bakeItemCard = bake;
    ZQCardData* cards = composer();
    if (!cards) return 1;
    const std::string art = itemArt(bake);
    if (plainFileName(art) && PictureDownload::cached(kImageFolder + art)) {
        showComposed(cards->bakeItemCardbyID(bake));
        return 1;
    }
    showComposed(cards->bakeDefaultItemCardbyID(bake));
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
    const std::string name = PictureDownload::cacheNameByLastSegment(url, kImageFolder);
    if (name.empty() || !PictureDownload::isPicture(data, false) || !PictureDownload::store(data, name)) {
        PictureDownload::refused(url, name.empty() ? "no plain file name" : "not a picture");
        return reportFace(true);
    }
    if (ZQCardData* cards = composer()) {
        showComposed(cards->bakeItemCardbyID(m_bakeItemCard));
        engine::trace::emit("card_rebaked", {{"card", m_bakeItemCard.cardId}, {"front", true}});
    }
}

int BaseSprite::initWithDownloadedBakeShopItemCardFile(_ST_BAKE_SHOP_ITEMCARD bake) {
    m_bakeShopItemCard = bake;
    ZQCardData* cards = composer();
    const std::string art = SafeFormat::format("ZQ/Image/ZQ_UI_ShopItemCard_%d.jpg", bake.giftType);
    if (cards && PictureDownload::cached(art)) showComposed(cards->bakeShopItemCardbyID(bake));
    return 1;
}
