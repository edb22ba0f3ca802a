/*
 * Builds card dialogs from XML layouts and renders them into textures that are cached by key. Each
 * bake method forms a key, returns a cached texture if there is one, and otherwise builds the
 * dialog and hands it to compose, which draws it off screen and stores the result. The builders
 * return null when they cannot make a card, and compose passes that null on without caching
 * anything, so the next request tries again. The layout documents are loaded once in the
 * constructor and shared by the builders.
 */
#include "game/zq/data/ZQCardData.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "network/PictureDownload.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"

BattleMemberStats battleMemberStats(const _ST_SKILL_ATTRIBUTE& member) {
    BattleMemberStats stats;
    stats.hp = member.HP;
    stats.attack = member.AP;
    stats.recovery = member.RP;
    stats.agility = member.AGP;
    return stats;
}


// --- Composer --------------------------------------------------------------------------------

namespace {

constexpr const char* kPlaceholderArt = "ZQ/Image/avatar/ZQ_UI_cardImage_0.jpg";
constexpr int kExperienceCounter = 400;
constexpr int kNextExperienceText = 306;
// Label tags in the order HP, attack, recovery, agility. The value arrays in writeBonusLabels use
// the same order, so index i must mean the same stat in each.
constexpr int kBonusLabels[4] = {321, 322, 323, 324};

ZQUserGameData* gameData() { return GameContext::getCtx()->getZQUserGameData(); }

const TiXmlElement* cardBackground(const TiXmlDocument* document) {
    // The const_cast is there because layout::rootChild is given a non-const document; only a
    // const element is handed back.
    const TiXmlElement* dialog = layout::rootChild(const_cast<TiXmlDocument*>(document), "DefaultDialog");
    return dialog ? dialog->FirstChildElement("CardBG") : nullptr;
}

std::string text(const char* key) { return StringManager::getStringManager()->getStringValue(key); }

}  // namespace

const char* ZQCardData::layoutName(Layout layout) {
    // Indexed by Layout, so the names must stay in the order of that enum.
    static const char* const kNames[kLayoutCount] = {"ZQCardFront.xml",    "ZQCardBack.xml",     "ZQSecretPlanCard.xml",
                                                     "ZQMaterialCard.xml", "ZQTreasureCard.xml", "ZQShopItemCard.xml"};
    return layout >= 0 && layout < kLayoutCount ? kNames[layout] : "";
}

ZQCardData::ZQCardData() {
    // Needs a working GameContext, since each layout document is fetched here and not on first
    // use.
    for (int i = 0; i < kLayoutCount; ++i)
        m_documents[i] = GameContext::getCtx()->getXmlDocWithFile(layoutName(Layout(i)), true, false);
}

ZQCardData::~ZQCardData() = default;

// Serves both front variants. The placeholder one uses the stock picture and differs in when the
// level is hidden and the type is shown.
DefaultDialog* ZQCardData::buildFront(const _ST_BAKE_CARD& bake, bool placeholder) {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    LayoutManager* lm = LayoutManager::getLayoutManager();
    DefaultDialog* card = lm->creatZQCard(m_documents[kFront].get());
    if (!card) return nullptr;
    ZQcardInfoData* table = game->getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = table->getZQcardInfobyID(bake.cardId);
    const bool enemy = bake.enemyId != 0;

    lm->SetCardImage(card, placeholder ? kPlaceholderArt : "ZQ/Image/avatar/" + info.normalImage, engine::Rect());
    lm->SetCardCountry(card, info.country);
    lm->SetCardFrame(card, info.rankGroup, cardBackground(m_documents[kFront].get()));
    if (!bake.plain) lm->SetCardLevelMax(card, bake.level == info.levelMax);
    // With the real picture an enemy's level is hidden, as is a plain card's; the placeholder
    // hides it only for a plain card.
    const bool hideLevel = placeholder ? bake.plain : (enemy || bake.plain);
    const bool single = placeholder ? bake.front : true;
    lm->SetCardLevel(card, bake.level, info.levelMax, hideLevel, single);
    lm->SetCardOverLevel(card, bake.overLevel, info.overLevelMax, info.rankGroup, hideLevel, single);
    lm->SetCardRank(card, info.rank);
    // An enemy's type comes from the enemy status table, other cards' from the card status table.
    // A plain card gets no type, except that a placeholder enemy gets one even when plain.
    if (enemy && (placeholder || !bake.plain))
        lm->SetCardType(card, table->getZQEnemyStatusbyID(bake.cardId).kind);
    else if (!bake.plain)
        lm->SetCardType(card, table->getZQcardStatusbyID(bake.cardId).cardType);
    lm->SetCardWeapon(card, info.element);
    lm->SetCardName(card, info.nameImage);
    return card;
}

DefaultDialog* ZQCardData::buildBack(const _ST_BAKE_CARD& bake) {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    LayoutManager* lm = LayoutManager::getLayoutManager();
    DefaultDialog* card = lm->creatZQCard(m_documents[kBack].get());
    if (!card) return nullptr;
    ZQcardInfoData* table = game->getZQcardInfoData();
    const int id = bake.cardId;
    const _ST_ZQ_CARD_INFO& info = table->getZQcardInfobyID(id);
    const bool enemy = bake.enemyId != 0;

    lm->SetCardPatternSize(card, 512, 768);
    lm->SetCardFrameBack(card, info.rankGroup);
    lm->SetCardCountry(card, info.country);
    lm->SetCardLevel(card, bake.level, info.levelMax, enemy, false);
    lm->SetCardOverLevel(card, bake.overLevel, info.overLevelMax, info.rankGroup, enemy, false);
    lm->SetCardWeapon(card, info.element);
    // The back uses a second name picture, marked by a suffix: "abc" on the front becomes "abc_1"
    // here.
    lm->SetCardName(card, SafeFormat::format("%s_1", info.nameImage));
    // The four stats are looked up with the enemy id, and writeBonusLabels repeats these lookups
    // as its base, so its differences match the numbers set here. Change both places together.
    lm->SetCardSTA(card, table->getCardStatusHP(id, bake.level, bake.enemyId), enemy);
    lm->SetCardATT(card, table->getCardStatusATT(id, bake.level, bake.enemyId), enemy);
    lm->SetCardREC(card, table->getCardStatusREC(id, bake.level, bake.enemyId), enemy);
    lm->SetCardDEX(card, table->getCardStatusAGI(id, bake.level, bake.enemyId), enemy);
    lm->SetCardTitle(card, table->getwstrCardTitlebyID(info.scriptId));

    // Skills are left off only for an enemy, and only while the battle table's showEnemySkill
    // switch is off.
    const bool skills = !enemy || ZQBattleInfo::share()->getShowEnemySkill();
    if (skills) lm->SetCardSkill(card, id, bake.overSkillLevel, bake.enemyId);

    if (auto* counter = dynamic_cast<BaseCounter*>(card->childByTag(kExperienceCounter))) {
        // An enemy shows its raw experience against a maximum of 0, and a card at its level cap
        // keeps both numbers at 0.
        int highest = 0, value = 0;
        if (enemy || !skills) {
            value = bake.experience;
        } else if (bake.level < info.levelMax) {
            const _ST_ZQ_CARD_LEVEL row = table->getCardLevelInfobyLevel(bake.level, info.levelTable);
            highest = row.neededExp;
            // Experience is stored as a running total, so the part earned before this level is
            // taken off. With 1000 accrued, 500 needed and 1200 in total, the counter gets 200 of
            // 500 and the text gets 1000 + 500 - 1200 = 300 left.
            value = bake.experience - row.accruedExp;
            if (engine::Node* next = card->childByTag(kNextExperienceText)) {
                const std::string left =
                    SafeFormat::format(text("strNextEXP"), row.accruedExp + row.neededExp - bake.experience);
                if (auto* label = dynamic_cast<engine::LabelTTF*>(next)) label->setString(left);
            }
        }
        counter->setTextFormat("%d/%dEXP");
        counter->setMaxValue(highest);
        counter->setCurValue(value);
        counter->updateValue(value);
    }
    lm->SetCardCost(card, table->getCardCost(id, bake.level));
    lm->SetBondSkillAvatar(card, info.leaderPartners[0], info.leaderPartners[1], info.leaderPartners[2],
                           info.leaderPartners[3], info.leaderPartners[4]);
    return card;
}

// Builds the front whatever bake.front says; there the flag only affects how the level is drawn.
DefaultDialog* ZQCardData::getZQDefaultCard(const _ST_BAKE_CARD& bake) { return buildFront(bake, true); }

DefaultDialog* ZQCardData::getZQBigCardbyID(const _ST_BAKE_CARD& bake) {
    return bake.front ? buildFront(bake, false) : buildBack(bake);
}

// Fills the bonus labels of a card back in one of two ways: the signed difference between a battle
// member's stats and the base stats, or the gain from over-levels and the history library. It must
// run before compose, which draws the card only once. A null card is accepted, so the builder's
// result can be passed in unchecked.
void ZQCardData::writeBonusLabels(DefaultDialog* card, const _ST_BAKE_CARD& bake) const {
    ZQUserGameData* game = gameData();
    if (!card || !game || bake.front) return;
    const ZQcardInfoData* table = game->getZQcardInfoData();
    const int id = bake.cardId;
    const engine::Color3B gain(0, 255, 60), loss(255, 0, 60);
    // The cast skips a tag that is absent or belongs to another kind of node, so a layout may
    // leave labels out.
    auto write = [card](int tag, const std::string& value, const engine::Color3B& colour) {
        if (auto* label = dynamic_cast<engine::LabelTTF*>(card->childByTag(tag))) {
            label->setString(value);
            label->setColor(colour);
        }
    };
    if (bake.hasBattleMember) {
        if (!bake.showBonuses) return;
        const int base[4] = {table->getCardStatusHP(id, bake.level, bake.enemyId),
                             table->getCardStatusATT(id, bake.level, bake.enemyId),
                             table->getCardStatusREC(id, bake.level, bake.enemyId),
                             table->getCardStatusAGI(id, bake.level, bake.enemyId)};
        const int member[4] = {bake.memberHP, bake.memberAttack, bake.memberRecovery, bake.memberAgility};
        for (int i = 0; i < 4; ++i) {
            // Worked out in 64 bits so that two extreme ints cannot overflow. Against a base of
            // 1200, a member's 1500 writes "(+300)" in the gain colour and 1100 writes "(-100)" in
            // the loss colour, where the minus comes from the number itself. Equal values leave
            // the label as the layout made it.
            const long long difference = static_cast<long long>(member[i]) - base[i];
            if (difference == 0) continue;
            if (difference >= 1)
                write(kBonusLabels[i], SafeFormat::format("(+%lld)", difference), gain);
            else
                write(kBonusLabels[i], SafeFormat::format("(%lld)", difference), loss);
        }
        return;
    }
    const int over[4] = {table->getCardStatusOverHP(id, bake.overLevel, 0), table->getCardStatusOverATT(id, bake.overLevel, 0),
                         table->getCardStatusOverREC(id, bake.overLevel, 0),
                         table->getCardStatusOverAGI(id, bake.overLevel, 0)};
    const int library[4] = {table->getHistoryLibraryCardStatusHP(), table->getHistoryLibraryCardStatusATT(),
                            table->getHistoryLibraryCardStatusREC(), table->getHistoryLibraryCardStatusAGI()};
    for (int i = 0; i < 4; ++i) {
        // The over-level part always counts, the library part only when showBonuses is set: 50 and
        // 20 give "(+70)" with it and "(+50)" without. A sum of 0 or less writes nothing.
        const long long bonus = static_cast<long long>(over[i]) + (bake.showBonuses ? library[i] : 0);
        if (bonus > 0) write(kBonusLabels[i], SafeFormat::format("(+%lld)", bonus), gain);
    }
}

DefaultDialog* ZQCardData::buildItem(const _ST_BAKE_ITEMCARD& bake, bool withArt) {
    ZQUserGameData* game = gameData();
    if (!game) return nullptr;
    Layout layout;
    // The kind picks both the layout document and the table read further down, so a new kind needs
    // a case here and a branch there. An unknown kind yields no card.
    switch (bake.kind) {
        case _ST_BAKE_ITEMCARD::kStrategy: layout = kSecretPlan; break;
        case _ST_BAKE_ITEMCARD::kTreasure: layout = kTreasure; break;
        case _ST_BAKE_ITEMCARD::kMaterial: layout = kMaterial; break;
        default: return nullptr;
    }
    LayoutManager* lm = LayoutManager::getLayoutManager();
    DefaultDialog* card = lm->creatZQCard(m_documents[layout].get());
    if (!card) return nullptr;
    const ZQTheOtherCardData* others = game->getZQTheOtherCardData();
    std::string image;
    int scriptId = 0;
    if (layout == kSecretPlan) {
        const _ST_SECRETPLANCARD_INFO& row = others->getZQSecretPlanCardInfobyID(bake.cardId);
        image = row.image;
        scriptId = row.scriptId;
        lm->SetItemCardCost(card, row.cost);
        const std::string type = others->getZQSecretPlanCardTypeByID(bake.cardId);
        // The last argument differs by kind: a strategy card passes its type text, a treasure its
        // own name, and a material null.
        lm->SetItemCardName(card, others->getZQCardScriptbyID(scriptId).name, &type);
    } else if (layout == kTreasure) {
        const _ST_TREASURECARD_INFO& row = others->getZQTreasureCardInfobyID(bake.cardId);
        image = row.image;
        const std::string& name = others->getZQCardScriptbyID(row.scriptId).name;
        lm->SetItemCardName(card, name, &name);
    } else {
        const _ST_MATERIALCARD_INFO& row = others->getZQMaterialCardInfobyID(bake.cardId);
        image = row.image;
        lm->SetItemCardName(card, others->getZQCardScriptbyID(row.scriptId).name, nullptr);
    }
    // The art is the only difference between the default item card and the full one.
    if (withArt) lm->SetItemCardImage(card, image, engine::Rect());
    lm->SetItemCardPatternSize(card, 384, 574);
    if (const TiXmlElement* background = cardBackground(m_documents[layout].get()))
        lm->CreateScale9GridPopupDialog(card, background, engine::MenuCallback());
    return card;
}

DefaultDialog* ZQCardData::getZQItemCardbyID(const _ST_BAKE_ITEMCARD& bake) { return buildItem(bake, true); }
DefaultDialog* ZQCardData::getZQDefaultItemCardbyID(const _ST_BAKE_ITEMCARD& bake) { return buildItem(bake, false); }

DefaultDialog* ZQCardData::getZQShopItemCardbyID(const _ST_BAKE_SHOP_ITEMCARD& bake) {
    // Gift type 3 has no card here, so baking it yields null each time.
    if (bake.giftType == 3) return nullptr;
    LayoutManager* lm = LayoutManager::getLayoutManager();
    DefaultDialog* card = lm->creatZQCard(m_documents[kShopItem].get());
    if (!card) return nullptr;
    // Picture and name are both derived from the gift type: type 2 uses "ZQ_UI_ShopItemCard_2.jpg"
    // and the string "strGiftType2".
    lm->SetShopItemCardImage(card, SafeFormat::format("ZQ_UI_ShopItemCard_%d.jpg", bake.giftType));
    lm->SetShopItemCardCount(card, bake.count);
    lm->SetShopItemCardName(card, StringManager::getStringManager()->getStringValue(
                                      SafeFormat::format("strGiftType%d", bake.giftType)));
    return card;
}

// Gives the card's size in pixels, cut down to whole numbers. A width of 512 at scale 0.5 and a
// content scale factor of 2 gives 512. The absolute scale keeps the size positive for a mirrored
// card, and a null card measures 0 by 0.
void ZQCardData::composedSize(const DefaultDialog* card, int& width, int& height) {
    const float factor = engine::Director::instance().contentScaleFactor();
    width = card ? static_cast<int>(card->contentSize().width * std::fabs(card->scaleX()) * factor) : 0;
    height = card ? static_cast<int>(card->contentSize().height * std::fabs(card->scaleY()) * factor) : 0;
}

engine::Texture* ZQCardData::compose(const std::string& key, DefaultDialog* card, float scale, Sampling sampling) {
    if (!card) return nullptr;
    // Holds a reference for the whole call, so the card stays alive while it is drawn and its
    // reference is dropped on every return path.
    engine::RefPtr<DefaultDialog> keep(card);
    // The scale has to be set before composedSize, which reads it back from the card.
    card->setScale(scale);
    int width = 0, height = 0;
    composedSize(card, width, height);
    const float factor = engine::Director::instance().contentScaleFactor();
    // Dividing by the factor turns pixels back into layout units. Rounding to the nearest whole
    // number keeps a tiny floating-point shortfall from costing a row or column.
    engine::RenderTexture* target = engine::RenderTexture::create(static_cast<int>(std::lround(width / factor)),
                                                                  static_cast<int>(std::lround(height / factor)));
    if (!target) return nullptr;
    if (sampling == Sampling::CardAlias && card->texture()) card->texture()->setAliasTexParameters();
    // Puts the card's corner on the target's origin. With a centred anchor at that position, three
    // quarters of the card would fall outside the texture.
    card->setAnchorPoint(engine::Vec2(0, 0));
    card->setPosition(0, 0);
    // Clears to full transparency so that areas the card does not cover stay see-through. The
    // visit must lie between begin and end to land in this target.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(card);
    target->end();
    engine::Texture* texture = target->texture();
    if (!texture) return nullptr;
    if (sampling == Sampling::Smooth) texture->setAntiAliasTexParameters();
    // At the limit the whole cache is dropped, not just the oldest entry, and this comes before
    // the insert so that the new texture survives. Callers get a raw pointer, so one that keeps a
    // texture beyond later bakes must hold its own reference.
    if (m_cache.size() >= kCacheLimit) m_cache.clear();
    m_cache[key] = texture;
    engine::trace::emit("card_composed", {{"card", key}, {"width", width}, {"height", height}});
    return texture;
}

namespace {

// Puts everything that changes the picture into the key. Kind "item", key "k", art present and
// factor 2 give "item/k/1/2.000", so a changed content scale factor misses the old entries and
// composes again at the new size.
std::string withFactor(const char* kind, const std::string& key, bool art) {
    return SafeFormat::format("%s/%s/%d/%.3f", kind, key, int(art),
                              double(engine::Director::instance().contentScaleFactor()));
}

}  // namespace

engine::Texture* ZQCardData::cachedTexture(const std::string& key) const {
    auto hit = m_cache.find(key);
    return hit == m_cache.end() ? nullptr : hit->second.get();
}

engine::Texture* ZQCardData::bakeDefaultCard(const _ST_BAKE_CARD& bake) {
    const std::string key = withFactor("default", bake.key(), false);
    if (engine::Texture* hit = cachedTexture(key)) return hit;
    return compose(key, getZQDefaultCard(bake), bake.scale, Sampling::Smooth);
}

engine::Texture* ZQCardData::bakeBigCardbyID(const _ST_BAKE_CARD& bake) {
    ZQUserGameData* game = gameData();
    const std::string art =
        game ? "ZQ/Image/avatar/" + game->getZQcardInfoData()->getZQcardInfobyID(bake.cardId).normalImage : "";
    // The key records whether the picture is already cached. A card baked before its picture
    // arrives is stored under 0; once it has arrived the key carries 1, misses, and the card is
    // composed again with the art.
    const std::string key = withFactor("big", bake.key(), PictureDownload::cached(art));
    if (engine::Texture* hit = cachedTexture(key)) return hit;
    DefaultDialog* card = getZQBigCardbyID(bake);
    writeBonusLabels(card, bake);
    return compose(key, card, bake.scale, Sampling::Smooth);
}

engine::Texture* ZQCardData::bakeDefaultItemCardbyID(const _ST_BAKE_ITEMCARD& bake) {
    // The leading kind keeps this picture apart from the full item card, whose bake key may be the
    // same.
    const std::string key = withFactor("default-item", bake.key(), false);
    if (engine::Texture* hit = cachedTexture(key)) return hit;
    return compose(key, getZQDefaultItemCardbyID(bake), bake.scale, Sampling::Smooth);
}

engine::Texture* ZQCardData::bakeItemCardbyID(const _ST_BAKE_ITEMCARD& bake) {
    const std::string key = withFactor("item", bake.key(), true);
    if (engine::Texture* hit = cachedTexture(key)) return hit;
    // CardAlias sets the card's own texture to unsmoothed sampling before the draw and leaves the
    // result's sampling as it was created, whereas Smooth changes only the result.
    return compose(key, getZQItemCardbyID(bake), bake.scale, Sampling::CardAlias);
}

engine::Texture* ZQCardData::bakeShopItemCardbyID(const _ST_BAKE_SHOP_ITEMCARD& bake) {
    const std::string key = withFactor("shop", bake.key(), true);
    if (engine::Texture* hit = cachedTexture(key)) return hit;
    return compose(key, getZQShopItemCardbyID(bake), bake.scale, Sampling::CardAlias);
}
