#pragma once
// The card picture composer. A card on screen is a small widget tree (frame, art, rank, element,
// name, level, stats, skills) built from one of six card layouts and filled by the layout
// manager's card setters; the composer draws that tree once into an off-screen texture so that
// lists and popups show a card as one sprite.
//
// Created once after patching and handed to GameContext, which owns it. The six layout documents
// ("ZQCardFront.xml", "ZQCardBack.xml", "ZQSecretPlanCard.xml", "ZQMaterialCard.xml",
// "ZQTreasureCard.xml", "ZQShopItemCard.xml" in the writable folder) are read in the constructor
// and only read afterwards; one that cannot be read shows the file box there and builds nothing.
//
// Builders return a new card widget (autoreleased; null when its layout is missing or the kind
// has none). Composers return a texture the caller retains; it is stored upside down, as every
// render texture is, so a sprite showing it flips it vertically. Composed textures are kept by
// their request (and by whether the card's art is present), so a list that shows the same card
// again draws nothing new; the cache is bounded. GL thread.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include <tinyxml.h>

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "uicontrol/BakeCardRecords.h"

class DefaultDialog;

struct _ST_SKILL_ATTRIBUTE;

// A battle member's current stats as a card popup shows them (HP, AP, RP and AGP).
BattleMemberStats battleMemberStats(const _ST_SKILL_ATTRIBUTE& member);

class ZQCardData : public engine::Ref {
 public:
    // The layouts, in the order of the documents kept.
    enum Layout { kFront, kBack, kSecretPlan, kMaterial, kTreasure, kShopItem, kLayoutCount };
    static const char* layoutName(Layout layout);
    // Composed textures kept at most; when full, the cache is emptied before the next one is kept.
    static constexpr std::size_t kCacheLimit = 256;

    ZQCardData();

    // --- Builders -------------------------------------------------------------------------
    DefaultDialog* getZQDefaultCard(const _ST_BAKE_CARD& bake);
    DefaultDialog* getZQBigCardbyID(const _ST_BAKE_CARD& bake);
    // Null for a kind other than material, treasure or strategy.
    DefaultDialog* getZQItemCardbyID(const _ST_BAKE_ITEMCARD& bake);
    // The item card with the layout's own picture in place of the art.
    DefaultDialog* getZQDefaultItemCardbyID(const _ST_BAKE_ITEMCARD& bake);
    // Null for gift type 3.
    DefaultDialog* getZQShopItemCardbyID(const _ST_BAKE_SHOP_ITEMCARD& bake);
    // The back side's bonus labels 321 to 324: differences against the battle member (only with
    // show bonuses), else the over-level bonus plus, with show bonuses, the history-library bonus.
    // Nothing on the front.
    void writeBonusLabels(DefaultDialog* card, const _ST_BAKE_CARD& bake) const;

    // --- Composers (null when the card builds nothing or has no size) ---------------------
    engine::Texture* bakeDefaultCard(const _ST_BAKE_CARD& bake);
    engine::Texture* bakeBigCardbyID(const _ST_BAKE_CARD& bake);
    engine::Texture* bakeDefaultItemCardbyID(const _ST_BAKE_ITEMCARD& bake);
    engine::Texture* bakeItemCardbyID(const _ST_BAKE_ITEMCARD& bake);
    engine::Texture* bakeShopItemCardbyID(const _ST_BAKE_SHOP_ITEMCARD& bake);

    // The texture's size in pixels for a card widget: content size times scale times the content
    // scale factor, truncated.
    static void composedSize(const DefaultDialog* card, int& width, int& height);

    std::size_t cachedCount() const { return m_cache.size(); }
    void clearCache() { m_cache.clear(); }
    const TiXmlDocument* document(Layout layout) const { return m_documents[layout].get(); }

 protected:
    ~ZQCardData() override;

 private:
    // How a composed texture samples.
    enum class Sampling { Smooth, CardAlias };
    engine::Texture* cachedTexture(const std::string& key) const;
    engine::Texture* compose(const std::string& key, DefaultDialog* card, float scale, Sampling sampling);
    DefaultDialog* buildFront(const _ST_BAKE_CARD& bake, bool placeholder);
    DefaultDialog* buildBack(const _ST_BAKE_CARD& bake);
    DefaultDialog* buildItem(const _ST_BAKE_ITEMCARD& bake, bool withArt);

    std::unique_ptr<TiXmlDocument> m_documents[kLayoutCount];
    std::unordered_map<std::string, engine::RefPtr<engine::Texture>> m_cache;
};
