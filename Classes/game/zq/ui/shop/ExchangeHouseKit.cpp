/*
 * Lowers the player's local balances and owned-card lists by the cost of an exchange trade, and
 * builds the texts, cells and effects shown around it. Materials and choices are paired by index:
 * materials[k] says what slot k needs, selections[k].uniques which owned cards pay for it.
 * openCardChoice records the slot being worked on, toggleChoice works out the marks, and
 * spendMaterials later reads the stored selections and writes the new amounts through the profile.
 * The result functions then turn codes and rewards into popup text and a timed effect. Nothing
 * here keeps state between calls.
 */
#include "game/zq/ui/shop/ExchangeHouseKit.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "manager/ActionManager.h"
#include "manager/SoundManager.h"
#include "uicontrol/PopupDialog.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/CardRecords.h"

using nsExchangeHouse::_MATERIAL;
using nsExchangeHouse::_TRADE;

namespace {

// The assertion line carries this name rather than the path of the file the code is in, so search
// the log for this string.
constexpr const char* kAssertFile = "ZQShopExchangeHouseMiddleDialog.cpp";
constexpr int kCellFactor = 1000;
constexpr int kPremiumCounter = 401;
constexpr int kMoneyCounter = 402;
constexpr int kPveStaminaCounter = 403;
constexpr int kPvpStaminaCounter = 404;
constexpr int kLastCountry = 17;

const engine::Color3B kSatisfiedText(6, 179, 14);
const engine::Color3B kShortText(208, 7, 7);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrey(100, 100, 100);

// Subtracts in 64 bits so that extreme values stop at the int limits instead of overflowing. It
// does not stop at zero: 5 minus 8 gives -3.
int clampedDifference(int have, int spent) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(have) - spent, INT32_MIN, INT32_MAX));
}

// For the counters passed on as 16-bit values: 40000 becomes 32767, where a plain cast would wrap
// to a negative number.
std::int16_t clamped16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

// Removes the chosen cards of a card material from the owned-card list of its card kind.
int removeCards(ZQUserCommonData& profile, const _MATERIAL& material, const std::vector<std::int64_t>& chosen) {
    const int cardKind = ZQcardInfoData::getCardTypebyID(material.param);
    // This is a working copy. The erasures below reach the profile only through the matching
    // setter in the second switch, so both switches must name the same list for a kind.
    std::vector<_ST_AVATAR> list;
    switch (cardKind) {
        case ZQcardInfoData::kCardKindMaterial: list = profile.GetListTreasureMaterialCard(); break;
        case ZQcardInfoData::kCardKindStrategy: list = profile.GetListSecretPlan(); break;
        case ZQcardInfoData::kCardKindCharacter: list = profile.GetMapCard(); break;
        // Leaving here, before anything is written, is what lets the default of the second switch
        // stand for character cards alone.
        default: return 0;
    }
    const std::size_t before = list.size();
    for (std::int64_t unique : chosen) {
        deleteCardFromList(unique, list);
        profile.UpdatemapCollection(material.param, 3);
    }
    switch (cardKind) {
        case ZQcardInfoData::kCardKindMaterial: profile.SetListTreasureMaterialCard(list); break;
        case ZQcardInfoData::kCardKindStrategy: profile.SetListSecretPlan(list); break;
        default: profile.SetMapCard(list); break;
    }
    ZQUserGameData::updateMainMenuBottmLayer();
    // Counts the cards really erased, not the ones asked for: 3 chosen numbers of which one is
    // missing from a list of 20 give 20 - 18 = 2.
    return static_cast<int>(before - list.size());
}

}  // namespace

// The slot must lie between 0 and 999, or it spills into the row: row 12 slot 3 gives 12003, but
// row 12 slot 1000 would give 13000 and read back as row 13 slot 0.
int encodeCellDataIdx(int row, int slot) {
    return row * kCellFactor + slot;
}

// Undoes encodeCellDataIdx for values from 0 up: 12003 gives row 12 and slot 3. Division truncates
// toward zero, so -1 comes out as row 0 and slot -1, not as a negative row.
int decodeCellDataIdx(int value, int& row, int& slot) {
    row = value / kCellFactor;
    slot = value % kCellFactor;
    return row;
}

void deleteCardFromList(std::int64_t unique, std::vector<_ST_AVATAR>& list) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [unique](const _ST_AVATAR& card) { return card.uniqueNumber == unique; });
    // The test is needed because erasing end() is undefined; a number the list does not hold
    // simply leaves it unchanged.
    if (found != list.end()) list.erase(found);
}

namespace exchangehouse {

bool isCardKind(int kind) {
    return kind == kCardsOfId || kind == kCardsAtMaxLevel || kind == kServerChosenCards;
}

bool isGroupKind(int kind) {
    return kind >= kFirstGroup && kind <= kLastGroup;
}

// Either condition is enough: a slot of type 3 with count 0 is empty although its type is set.
bool isEmptySlot(const _MATERIAL& material) {
    return material.type == -1 || material.count == 0;
}

// Compares no balance with the amount needed; the trade's available flag is the only gate, so it
// has to be up to date before the call. The trade is const and is not marked as spent, so a second
// call lowers the balances again.
bool spendMaterials(ZQUserGameData& data, const _TRADE* trade, DefaultDialog* mainMenu, ServerChosen serverChosen) {
    // The null test must come first, since available is read through the pointer. Both refusals
    // return before the loop, so a refused trade is never partly spent.
    if (!trade || !trade->available) {
        engine::Log::assertion(kAssertFile, "expendMaterials", 0);
        engine::trace::emit("exchange_materials_spent", {{"spent", false}});
        return false;
    }
    ZQUserCommonData& profile = *data.getZQUserCommonData();
    int cards = 0;
    int left = 0;
    // Each slot reads the balance afresh, so two slots of the same currency add up: 500 with two
    // slots of 100 goes to 400 and then to 300.
    for (int k = 0; k < nsExchangeHouse::kMaterials; ++k) {
        const _MATERIAL& material = trade->materials[k];
        const int n = material.count;
        switch (material.type) {
            case ZQUserGameData::kGiftPremiumCurrency: {
                // The old amount is kept before the setter runs because the top counter is given
                // both ends, the old value and the new one.
                const int before = profile.GetRazideRadeCount();
                profile.SetRazideRadeCount(clampedDifference(before, n));
                if (mainMenu) {
                    ZQUserGameData::updateMainMenuBottmLayer();
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, kPremiumCounter), "%d", before,
                                        profile.GetRazideRadeCount(), 0);
                }
                break;
            }
            case ZQUserGameData::kGiftPVEStamina:
                // The difference is limited to the int range first and then to 16 bits, so neither
                // step can wrap.
                profile.SetPVEStaminaNow(clamped16(clampedDifference(profile.GetPVEStaminaNow(), n)));
                if (BaseCounter* counter = shopscreen::topCounter(mainMenu, kPveStaminaCounter)) {
                    // The format shows two numbers, so the maximum is refreshed before the current
                    // value is put on display.
                    counter->setTextFormat("%d/%d");
                    counter->setMaxValue(profile.GetPVEStaminaMax());
                    shopscreen::showAtOnce(counter, profile.GetPVEStaminaNow());
                }
                break;
            case ZQUserGameData::kGiftGameMoney: {
                const int before = profile.GetGameMoney();
                profile.SetGameMoney(clampedDifference(before, n));
                if (mainMenu) {
                    ZQUserGameData::updateMainMenuBottmLayer();
                    shopscreen::countTo(shopscreen::topCounter(mainMenu, kMoneyCounter), "%d", before,
                                        profile.GetGameMoney(), 0);
                }
                break;
            }
            case ZQUserGameData::kGiftFriendPoint:
                profile.SetFriendPoint(clampedDifference(profile.GetFriendPoint(), n));
                // Friend points and both coupon kinds refresh the bottom bar even without
                // mainMenu, unlike the premium and money cases above.
                ZQUserGameData::updateMainMenuBottmLayer();
                break;
            case ZQUserGameData::kGiftFreeCoupon:
                profile.SetFreeCoupon(clampedDifference(profile.GetFreeCoupon(), n));
                ZQUserGameData::updateMainMenuBottmLayer();
                break;
            case ZQUserGameData::kGiftPremiumCoupon:
                profile.SetPremiumCoupon(clampedDifference(profile.GetPremiumCoupon(), n));
                ZQUserGameData::updateMainMenuBottmLayer();
                break;
            case ZQUserGameData::kGiftPVPStamina:
                profile.SetPVPStaminaNow(clamped16(clampedDifference(profile.GetPVPStaminaNow(), n)));
                if (BaseCounter* counter = shopscreen::topCounter(mainMenu, kPvpStaminaCounter)) {
                    counter->setTextFormat("%d/%d");
                    counter->setMaxValue(profile.GetPVPStaminaMax());
                    shopscreen::showAtOnce(counter, profile.GetPVPStaminaNow());
                }
                break;
            case ZQUserGameData::kGiftPVPPoint:
                profile.SetPVPPoint(clampedDifference(profile.GetPVPPoint(), n));
                break;
            case ZQUserGameData::kGiftShieldItem:
                profile.SetShieldItem(clampedDifference(profile.GetShieldItem(), n));
                break;
            case ZQUserGameData::kGiftCardSlot:
                profile.SetCardSlotMax(clamped16(clampedDifference(profile.GetCardSlotMax(), n)));
                break;
            case ZQUserGameData::kGiftAchievementPoint:
                // Achievement points are kept in the game data itself, and the two guild goods
                // amounts below in its guild data, so these cases bypass profile.
                data.SetAchievementPoint(clampedDifference(data.GetAchievementPoint(), n));
                break;
            case ZQUserGameData::kGiftPlayerGuildGoods:
                data.getZQGuildData()->setPlayerGoodsNow(clampedDifference(data.getZQGuildData()->getPlayerGoodsNow(), n));
                break;
            case ZQUserGameData::kGiftGuildGoods:
                data.getZQGuildData()->setGuildGoodsNow(clampedDifference(data.getZQGuildData()->getGuildGoodsNow(), n));
                break;
            default:
                // A kind that is neither listed above nor a card or group kind spends nothing. The
                // break leaves only the switch, so the remaining slots are still handled and the
                // call still returns true.
                if (!isCardKind(material.type) && !isGroupKind(material.type)) break;
                if (material.type == kServerChosenCards && serverChosen == ServerChosen::Leave) {
                    // Counts the selected cards that stay in the local list. The caller is then
                    // expected to reload those kinds, which serverChosenCardKinds lists for it.
                    left += static_cast<int>(trade->selections[k].uniques.size());
                    break;
                }
                // Server-chosen cards under Remove take the same path as cards the player marked:
                // what leaves the list is whatever numbers selections[k] holds.
                cards += removeCards(profile, material, trade->selections[k].uniques);
                break;
        }
    }
    engine::trace::emit("exchange_materials_spent",
                        {{"spent", true}, {"trade", trade->unique}, {"cards", cards}, {"left", left}});
    return true;
}

// Goes with ServerChosen::Leave. Being a set, it names a card kind once even if two slots need it,
// so one reload per kind is enough; slots with a count of 0 or less add nothing.
std::set<int> serverChosenCardKinds(const _TRADE& trade) {
    std::set<int> kinds;
    for (const _MATERIAL& material : trade.materials)
        if (material.type == kServerChosenCards && material.count > 0)
            kinds.insert(ZQcardInfoData::getCardTypebyID(material.param));
    return kinds;
}

// Kind minus 100 is split into a tens part for the country and a last digit for the test. Kind 132
// gives country 3 and test 2, so the country's text is followed by the rank label of param.
std::optional<std::string> groupName(int kind, int param) {
    if (!isGroupKind(kind)) return std::nullopt;
    const int country = (kind - 100) / 10;
    const int test = (kind - 100) % 10;
    if (country > kLastCountry) return std::nullopt;
    // Country 0 leaves the name empty, so kind 103 shows only the type text.
    std::string name = country >= 1 ? screenkit::text("strCountryText" + std::to_string(country)) : std::string();
    std::string detail;
    switch (test) {
        case 1: break;
        case 2: detail = ZQcardInfoData::getCardRank(param) + screenkit::text("strCardRankText"); break;
        case 3: detail = screenkit::text("strAvatarType" + std::to_string(param)); break;
        case 4: detail = screenkit::text("strAvatarElement" + std::to_string(param)); break;
        // The text keys number the genders the other way round from param: 0 reads
        // strAvatarGender1 and 1 reads strAvatarGender0. Any other value falls back to
        // strAvatarGender0.
        case 5: detail = screenkit::text("strAvatarGender" + std::to_string(param == 0 || param == 1 ? 1 - param : 0)); break;
        default: return std::nullopt;
    }
    // The blank is added only between two parts. Test 1 has no detail, so kind 131 is the country
    // alone, and kind 101 yields an empty string, which is still a value and not nullopt.
    if (!detail.empty()) name += (name.empty() ? "" : " ") + detail;
    return name;
}

std::string codeErrorText(int code) {
    switch (code) {
        case 10710: return screenkit::text("strExHouseErrorTradeExpired");
        case 10711: return screenkit::text("strExHouseErrorNoMore");
        case 10712:
        case 10715:
        case 10716: return screenkit::text("strExHouseErrorCoolTime");
        case 10713: return screenkit::text("strExHouseErrorConditionMiss");
        case 10720: return screenkit::text("strExHouseErrorMaterial");
        // A code without a text of its own is still shown to the player, with its number put into
        // the general error format.
        default: return SafeFormat::format(screenkit::text("ErrorCode"), code);
    }
}

std::string rewardNameOf(int kind, int param) {
    switch (kind) {
        case 0: return screenkit::text("strRazideRadeText");
        case 1: return screenkit::text("strPVEEnergyText");
        case 2: return screenkit::text("strGameMoneyText");
        case 3: {
            // Only card rewards need the game data; the other kinds are answered from the text
            // table and work without it.
            ZQUserGameData* data = screenkit::gameData();
            if (!data) return std::string();
            ZQcardInfoData* cards = data->getZQcardInfoData();
            switch (ZQcardInfoData::getCardTypebyID(param)) {
                case ZQcardInfoData::kCardKindMaterial:
                case ZQcardInfoData::kCardKindStrategy: return cards->getwstrCardNamebyID(param);
                case ZQcardInfoData::kCardKindCharacter:
                    // The rank label follows the name directly, with no blank, just as
                    // fillCardPictureAndName writes it.
                    return cards->getwstrCardNamebyID(param) +
                           ZQcardInfoData::getCardRank(cards->getZQcardInfobyID(param).rank);
                default: return "card item";
            }
        }
        case 4: return screenkit::text("strFriendPointText");
        case 5: return screenkit::text("strFreeCouponText");
        case 6: return screenkit::text("strPremiunCouponText");
        case 7:
        case 8: return screenkit::text("strPVPEnergyText");
        case 9: return screenkit::text("strShieldItemText");
        case 10: return screenkit::text("strCardSlotText");
        default: return "Item";
    }
}

// Failure is decided before the reward is looked at, so the reward arguments do not matter for
// result 2.
std::string resultText(int result, int rewardKind, int rewardParam, int rewards) {
    if (result == 2) return screenkit::text("strExchangeFailed");
    if (result != 1 || rewards < 1) return std::string();
    const std::string name = rewardNameOf(rewardKind, rewardParam);
    if (rewards == 1) return SafeFormat::format(screenkit::text("strExchangeSuccess"), name);
    // For cards the named one is left out of the number, for other rewards it is counted: 5 cards
    // give the first name and 4, while 5 rewards of another kind give the name and 5.
    if (rewardKind == 3) return SafeFormat::format(screenkit::text("strExchangeMultiSuccess2"), name, rewards - 1);
    return SafeFormat::format(screenkit::text("strExchangeMultiSuccess1"), name, rewards);
}

// Works on its own copy, so the caller must store the returned list. With needed 2 and A, B
// chosen, a tap on C drops B and gives A, C; a tap on A then gives C alone.
std::vector<std::int64_t> toggleChoice(std::vector<std::int64_t> chosen, std::int64_t unique, std::size_t needed) {
    const auto found = std::find(chosen.begin(), chosen.end(), unique);
    if (found != chosen.end()) {
        chosen.erase(std::remove(chosen.begin(), chosen.end(), unique), chosen.end());
        return chosen;
    }
    while (!chosen.empty() && chosen.size() >= needed) chosen.pop_back();
    // The added card is always last, which is what makes the loop above drop the latest one first.
    // With needed 0 the loop empties the list and this still leaves one card chosen.
    chosen.push_back(unique);
    return chosen;
}

void openCardChoice(nsExchangeHouse::_INFO& list, int row, int slot, DefaultDialog* mainMenu, const char* layout) {
    // The selection must be stored before the layout changes, because the choice screen takes its
    // trade and material from the list. Row and slot are not range-checked here.
    list.selectedTrade = row;
    list.selectedMaterial = slot;
    engine::trace::emit("exchange_choice_opened", {{"trade", row}, {"material", slot}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(layout), nullptr);
}

void colourMaterialCell(engine::Node* cell, bool satisfied) {
    if (!cell) return;
    if (engine::Node* picture = cell->childByTag(201)) picture->setColor(satisfied ? kWhite : kGrey);
    for (int tag : {301, 302})
        if (engine::Node* label = cell->childByTag(tag)) label->setColor(satisfied ? kSatisfiedText : kShortText);
}

std::string fillCardPictureAndName(engine::Node* cell, int cardId) {
    ZQUserGameData* data = screenkit::gameData();
    if (!cell || !data) return std::string();
    ZQcardInfoData* cards = data->getZQcardInfoData();
    auto* picture = screenkit::child<BaseSprite>(cell, 201);
    // Only the material and treasure case touches the frame; strategy and character cards leave it
    // as it was in the cell.
    auto* frame = screenkit::child<BaseSprite>(cell, 202);
    std::string name;
    const int kind = ZQcardInfoData::getCardTypebyID(cardId);
    switch (kind) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindTreasure: {
            if (frame) {
                frame->initWithFile("ZQ/Image/ZQ_Material_Frame.png");
                frame->setScaleX(0.95f);
                frame->setScaleY(0.9f);
            }
            ZQTheOtherCardData* other = data->getZQTheOtherCardData();
            // Both kinds share the frame and scale, but their image names come from separate
            // tables, so the kind decides which lookup is valid for the id.
            const std::string image = kind == ZQcardInfoData::kCardKindMaterial
                                          ? other->getZQMaterialCardInfobyID(cardId).image
                                          : other->getZQTreasureCardInfobyID(cardId).image;
            if (picture) {
                picture->initWithFile("ZQ/Image/" + image);
                picture->setScale(0.36f);
            }
            name = cards->getwstrCardNamebyID(cardId);
            break;
        }
        case ZQcardInfoData::kCardKindStrategy:
            // Strategy cards share one fixed picture, so only the name tells them apart.
            if (picture) picture->initWithFile("ZQ/Image/ZQ_Exchange_SecreatPlan.png");
            name = cards->getwstrCardNamebyID(cardId);
            break;
        case ZQcardInfoData::kCardKindCharacter: {
            const _ST_ZQ_CARD_INFO& info = cards->getZQcardInfobyID(cardId);
            if (picture) picture->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
            name = cards->getwstrCardNamebyID(cardId) + ZQcardInfoData::getCardRank(info.rank);
            break;
        }
        default:
            // Returns before the label is written, so the cell keeps the text it already had.
            return std::string();
    }
    screenkit::setChildText(cell, 300, name);
    return name;
}

// Plays the sound, opens the popup, then hangs the motion in it. A motion of 1.5 seconds returns
// 1.8, a missing one 0.5. The popup is not closed here.
float playResultEffect(engine::Node* parent, const engine::MenuCallback& handler, int result) {
    const char* effect = nullptr;
    if (result == 1) {
        SoundManager::getSoundManager()->playEffect("ZQ/Sound/ZQ_FXM_ExchangeSuccess.mp3", 1.0f, false);
        effect = "ExchangeSuccessEffect";
    } else if (result == 2) {
        SoundManager::getSoundManager()->playEffect("ZQ/Sound/ZQ_FXM_ExchangeFail.mp3", 1.0f, false);
        effect = "ExchangeFailEffect";
    } else {
        // Returns before the popup is created, so an unknown result does not leave the parent
        // blocked.
        return -1;
    }
    PopupDialog* popup =
        LayoutManager::getLayoutManager()->createPriorityPopupDialog(parent, handler, "ZQDummyPopup.xml", PRIORITY_1STFLOOR);
    float length = 0;
    engine::Node* node = ZQ::ActionManager::getActionManager()->startEffectStop("ZQ/effect/MenuEffect.xml", effect,
                                                                               &length, false, false, 0, 1.0f);
    if (node && popup) {
        // The motion goes into child 202 when the layout has it, otherwise straight onto the
        // popup.
        engine::Node* holder = popup->childByTag(202);
        (holder ? holder : static_cast<engine::Node*>(popup))->addChild(node, 0, 1);
        popup->setPosition(popup->position().x, popup->position().y + 50);
        screenkit::showChild(popup, 1000, true);
        if (engine::MenuItem* item = ZQBattleDailyMissionReward::coverWindow(popup)) item->setOpacity(200);
    } else {
        // Also replaces a length already filled in when the motion exists but the popup does not,
        // so the wait stays short when nothing is shown.
        length = 0.2f;
    }
    return length + 0.3f;
}

}  // namespace exchangehouse
